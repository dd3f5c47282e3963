// Rotating and flipping the whole picture through one perspective transform of every layer and
// the selection. A rotation or flip is undone by its inverse transform, not by a copy of the
// document: both land the picture's pixels on whole pixels, so the round trip is exact.

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3Internals.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavLocalization.h"
#include "util/TavPerspectiveTransform.h"
#include "util/TavGeomUtilities.h"

#include <cmath>
#include <numbers>

namespace {

using namespace TavImage3Internals;

constexpr int kLinearInterpolation = 2;
constexpr double kQuarterTurnTolerance = 1e-12;

// Maps the canvas corners (top left, top right, bottom left, bottom right) onto the quad.
TavPerspectiveTransform orientationTransformToCorners(TavSize size, const QList<TavPoint>& corners)
{
    return TavPerspectiveTransformMakeRectToQuad(corners[0], corners[1], corners[2], corners[3], TavRect(0, 0, size.width, size.height));
}

}  // namespace

void TavImage3::imageTransformRotate90Right() { imageTransformRotate(std::numbers::pi / 2); }

void TavImage3::imageTransformRotate90Left() { imageTransformRotate(-std::numbers::pi / 2); }

void TavImage3::imageTransformRotate180() { imageTransformRotate(std::numbers::pi); }

void TavImage3::imageTransformFlipHorizontal()
{
    const double w = m_size.width, h = m_size.height;
    applyInvertibleImageTransform(orientationTransformToCorners(m_size, {TavPoint(w, 0), TavPoint(0, 0), TavPoint(w, h), TavPoint(0, h)}));
}

void TavImage3::imageTransformFlipVertical()
{
    const double w = m_size.width, h = m_size.height;
    applyInvertibleImageTransform(orientationTransformToCorners(m_size, {TavPoint(0, h), TavPoint(w, h), TavPoint(0, 0), TavPoint(w, 0)}));
}

void TavImage3::imageTransformRotate(double angle)
{
    const double cx = m_size.width / 2, cy = m_size.height / 2;
    // Quarter turns get their exact cosine and sine: the corners then land exactly on whole or
    // half pixels and no pixel takes a trace of its neighbours.
    const auto exact = [](double value) { return std::abs(value) < kQuarterTurnTolerance ? 0.0 : value; };
    const double cosine = exact(std::cos(angle)), sine = exact(std::sin(angle));
    QList<TavPoint> rotated;
    for (const TavPoint corner : TavQuadFromRect(TavRect(0, 0, m_size.width, m_size.height))) {
        const double x = corner.x - cx, y = corner.y - cy;
        rotated.append(TavPoint(cx + x * cosine - y * sine, cy + x * sine + y * cosine));
    }
    applyInvertibleImageTransform(orientationTransformToCorners(m_size, rotated));
}

void TavImage3::applyInvertibleImageTransform(const TavPerspectiveTransform& transform)
{
    m_undoTransformValue = TavPerspectiveTransformInvert(transform);
    imageTransformPerspective(transform);
    m_undoTransformValue.reset();
}

void TavImage3::imageTransformPerspective(const TavPerspectiveTransform& transform)
{
    activateToolWithClass(QStringLiteral("TavFeatureTool"));
    m_sessions.featuring = true;

    const TavRect bounds = TavBoundingRectOfPoints(TavPointsApplyPerspectiveTransform(TavQuadFromRect(TavRect(0, 0, m_size.width, m_size.height)), transform));
    const TavSize newSize(std::round(bounds.size.width), std::round(bounds.size.height));
    // The unrounded origin: the picture's pixels land on whole pixels of the new canvas.
    const TavPerspectiveTransform placed = TavPerspectiveTransformTranslate(transform, -bounds.origin.x, -bounds.origin.y);
    const TavSize oldSize = m_size;
    const bool selection = m_layers->hasSelection();

    startOperation();
    runUndoStep(TavLocalization::tr("MenuSettings", "Transform Image"), true, "TavImage3::imageTransformPerspective", [&] {
        hideAndResetSymmetry();
        if (m_undoTransformValue) {
            // Undone by the inverse, whose own undo is this transform again: redo stays as cheap.
            registerUndo([inverse = *m_undoTransformValue](TavImage3& image) { image.applyInvertibleImageTransform(inverse); });
        } else {
            registerUndo([newSize](TavImage3& image) { image.fullUndoEnd(newSize); });
            m_rootLayers->addFullUndo();
            if (selection) m_selectable->addFullUndo();
            registerUndo([oldSize](TavImage3& image) { image.fullUndoStart(oldSize); });
        }
        setSize(newSize);
        m_rootLayers->transformInterpolation(placed, kLinearInterpolation);
        if (selection) m_selectable->transformInterpolation(placed, kLinearInterpolation);

        endOperation();
        TavCanvasRequests::scaleToFit();
        updateLayersTreeView();
    });

    m_sessions.featuring = false;
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
}
