#pragma once
// What the document asks of the application's active tool when it changes layers: the painting
// drawable the tool needs (its mode, 1 for none, and the class name of the drawable), getting
// ready for a drawable it was given, committing a pending move of a selected part and ending a
// stroke in progress, and refreshing the active stroke drawable before the graph is processed.
// The tools floor, which owns the tools, installs the active tool here whenever it changes; no
// tool is installed until then. Main thread only.

#include "platform/TavGeometry.h"

#include <QString>

#include <memory>
#include <optional>

class TavDrawable3;
class TavProperties;

class TavImageActiveTool {
public:
    virtual ~TavImageActiveTool() = default;

    virtual int drawableMode() const = 0;
    virtual QString drawableClass() const = 0;
    // Gets ready to paint into the active layer's drawable, which was just given or moved to it.
    virtual void prepare() {}
    virtual bool isMoveTool() const { return false; }
    virtual void applyMovingLayerPartIfNecessary() {}
    virtual void cancelToolInProgress() {}
    // Before the graph is processed, with the active raster layer's stroke drawable: a freehand
    // painting tool recomputes its stroke blending mode and pushes its brush values into it;
    // other tools leave it alone.
    virtual void refreshStrokeDrawableBeforeProcessing(TavDrawable3& /*drawable*/) {}
    // The fill tool and the selection tools paint no stroke: nothing is refreshed for them.
    virtual bool isFillOrSelectionTool() const { return false; }
    // The canvas shows the dynamic guides for this tool also outside a gesture.
    virtual bool forceShowingDynamicGuidelines() const { return false; }
    // The guides offer their dynamic guides for snapping while this tool is active.
    virtual bool snapToDynamicGuides() const { return false; }
    // The tool's own parameters (its "snap" switch overrides the document's); null without any.
    virtual std::shared_ptr<TavProperties> properties() const { return nullptr; }

    // The smoothing rope a painting tool shows: the pen end, the painted end, the rope's length
    // and the radius of the circle around the painted end (0 outside the Rope mode), in view
    // points. Smoothing modes: 1 live spring, 2 spring, 3 rope; tools without smoothing answer 0
    // and no rope.
    struct SmoothingRope {
        TavPoint p1;
        TavPoint p2;
        float length = 0;
        float radius = 0;
    };
    virtual int smoothingMode() const { return 0; }
    virtual std::optional<SmoothingRope> smoothingRopeLengthAndPoints() const { return std::nullopt; }

    // The active tool, held weakly; null when none is installed or it has gone.
    static std::shared_ptr<TavImageActiveTool> activeTool() { return s_activeTool.lock(); }
    static void setActiveTool(const std::shared_ptr<TavImageActiveTool>& tool) { s_activeTool = tool; }

private:
    static inline std::weak_ptr<TavImageActiveTool> s_activeTool;
};
