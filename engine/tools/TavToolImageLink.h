#pragma once
// The active tool as the floors below the tools see it: the document (the drawable the tool paints
// into, getting the tool ready for it, the stroke drawable's refresh before processing), the raster
// layer making a drawable, and the brush engine (the tool's brush, its limits and the warm-up dab).
// While a tool is active its link is installed in all three; the link holds the tool weakly and the
// tool holds the link for as long as it is active, so every view answers no tool once it is gone.

#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/layers/TavDrawableTool.h"

#include <memory>

class TavFreehandTool;
class TavTool;

class TavToolImageLink : public TavImageActiveTool, public TavDrawableTool, public TavActiveBrushTool {
public:
    explicit TavToolImageLink(std::weak_ptr<TavTool> tool) : m_tool(std::move(tool)) {}

    // Makes the link the active tool of the document, the layers and the brush engine.
    static void install(const std::shared_ptr<TavToolImageLink>& link);

    // TavImageActiveTool.
    int drawableMode() const override;
    QString drawableClass() const override;
    void prepare() override;
    bool isMoveTool() const override;
    void applyMovingLayerPartIfNecessary() override;
    void refreshStrokeDrawableBeforeProcessing(TavDrawable3& drawable) override;
    bool isFillOrSelectionTool() const override;
    bool forceShowingDynamicGuidelines() const override;
    bool snapToDynamicGuides() const override;
    int smoothingMode() const override;
    std::optional<SmoothingRope> smoothingRopeLengthAndPoints() const override;

    // TavDrawableTool.
    bool brushWillBeSet() const override;
    void updateParametersOfDrawable(TavDrawable3& drawable) override;

    // TavActiveBrushTool: only freehand tools have a brush.
    std::shared_ptr<TavBrushPresetItem> brush() const override;
    std::shared_ptr<TavProperties> properties() const override;
    void updateSizePropertyMaximumValueWithQuiet(bool quiet) override;
    void updateFlowPropertyMaximumValueWithQuiet(bool quiet) override;
    void drawFakeDot() override;

private:
    static std::shared_ptr<TavToolImageLink> installedLink();
    std::shared_ptr<TavFreehandTool> freehandTool() const;

    std::weak_ptr<TavTool> m_tool;
};
