#pragma once
// The pixel work of the selection commands on the mask's working storage (the RAM copy of the
// whole mask that the mask holds while a command runs): the whole-mask passes (select all,
// invert, hard edge, move), the antialiased shapes (rectangle with round corners, ellipse,
// polygon; smoothed and feathered on request) and the combine of a source into the mask by the
// mask's combine mode, by the source's alpha or by its luminance over white.
//
// Shapes arrive in the working storage's pixels. Main thread; the combine fans its rows out over
// the parallel workers and returns when all are done.

#include "platform/TavGeometry.h"

#include <QList>

#include <memory>

class TavSelectable;
class TavStorage2;

class TavSelectionShapeProcessor {
public:
    static std::unique_ptr<TavSelectionShapeProcessor> createWithSelection(const std::shared_ptr<TavSelectable>& selection);

    // Select All: the image area becomes 255 and the rest 0, whatever the combine mode.
    void processAll();
    // v becomes 255 − v.
    void processInvert();
    // Hard edge: 255 from 128 on, else 0.
    void processSharpen();
    // Moves the mask by the delta rounded half away from zero; what is uncovered becomes 0, and
    // what leaves the storage is lost.
    void processMoveWithDelta(TavPoint delta);
    // Combines the source, read at the mask's own pixel coordinates, by its alpha or (mask true)
    // by its luminance over white.
    void processFromStorageMask(TavStorage2& source, bool mask);
    void processRectangleBlurCorners(const TavRect& rect, float blur, int corners);
    void processEllipseHardEdgesBlur(const TavRect& rect, bool hardEdges, float blur);
    void processPolygonHardEdgesBlurSmooth(const QList<TavPoint>& points, bool hardEdges, float blur, float smooth);
    // The magic wand: the pixels of the source (a render over the whole canvas, consumed here)
    // whose colour lies within the tolerance of the colour at the point (mask pixels), only those
    // 4-connected to it when contiguous, with hard (1), antialiased (2) or smart (3) edges,
    // combined by the mode. No source (no active layer) selects everything.
    void processMagicWand(TavPoint point, const std::shared_ptr<TavStorage2>& source, float tolerance, bool contiguous, int edge);

    // In mode New the working storage is cleared before a shape or a combine.
    void preProcess();
    // Combines every pixel of the working storage with the source's value there (0 outside the
    // source): Add min(m + s, 255), Subtract max(m − s, 0), Intersect min(m, s), New s. Hard edges
    // threshold s at 128 first.
    void postProcessWithStorageHardEdgesMask(TavStorage2& source, bool hardEdges, bool mask);
    // A morphological opening of the storage by the radius (two distance passes).
    void smoothWithRadiusStorage(float radius, const std::shared_ptr<TavStorage2>& storage);
    // Feathering: a gaussian blur of the storage by the radius.
    void blurWithRadiusStorage(float radius, const std::shared_ptr<TavStorage2>& storage);

private:
    explicit TavSelectionShapeProcessor(const std::shared_ptr<TavSelectable>& selection) : m_selection(selection) {}
    std::shared_ptr<TavStorage2> workingStorage() const;
    int combineMode() const;
    // Renders the shape operation into the target chosen for the mode, smooths, feathers and
    // combines it as a shape command does.
    void processShape(const std::shared_ptr<class TavOperation2>& render, bool hardEdges, float blur, float smooth);

    std::weak_ptr<TavSelectable> m_selection;
};
