// Rotating and flipping the whole picture through one perspective transform of every layer and
// the selection. A rotation or flip is undone by its inverse transform, not by a copy of the
// document: both land the picture's pixels on whole pixels, so the round trip is exact.

#include "engine/image/geometry/TavImageGeometry.h"

#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/sessions/TavImageSessions.h"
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

void TavImageGeometry::imageTransformRotate90Right() { imageTransformRotate(std::numbers::pi / 2); }

void TavImageGeometry::imageTransformRotate90Left() { imageTransformRotate(-std::numbers::pi / 2); }

void TavImageGeometry::imageTransformRotate180() { imageTransformRotate(std::numbers::pi); }

void TavImageGeometry::imageTransformFlipHorizontal()
{
    const double w = m_image.size().width, h = m_image.size().height;
    applyInvertibleImageTransform(orientationTransformToCorners(m_image.size(), {TavPoint(w, 0), TavPoint(0, 0), TavPoint(w, h), TavPoint(0, h)}));
}

void TavImageGeometry::imageTransformFlipVertical()
{
    const double w = m_image.size().width, h = m_image.size().height;
    applyInvertibleImageTransform(orientationTransformToCorners(m_image.size(), {TavPoint(0, h), TavPoint(w, h), TavPoint(0, 0), TavPoint(w, 0)}));
}

void TavImageGeometry::imageTransformRotate(double angle)
{
    const double cx = m_image.size().width / 2, cy = m_image.size().height / 2;
    // Quarter turns get their exact cosine and sine: the corners then land exactly on whole or
    // half pixels and no pixel takes a trace of its neighbours.
    const auto exact = [](double value) { return std::abs(value) < kQuarterTurnTolerance ? 0.0 : value; };
    const double cosine = exact(std::cos(angle)), sine = exact(std::sin(angle));
    QList<TavPoint> rotated;
    for (const TavPoint corner : TavQuadFromRect(TavRect(0, 0, m_image.size().width, m_image.size().height))) {
        const double x = corner.x - cx, y = corner.y - cy;
        rotated.append(TavPoint(cx + x * cosine - y * sine, cy + x * sine + y * cosine));
    }
    applyInvertibleImageTransform(orientationTransformToCorners(m_image.size(), rotated));
}

void TavImageGeometry::applyInvertibleImageTransform(const TavPerspectiveTransform& transform)
{
    m_undoTransformValue = TavPerspectiveTransformInvert(transform);
    imageTransformPerspective(transform);
    m_undoTransformValue.reset();
}

void TavImageGeometry::imageTransformPerspective(const TavPerspectiveTransform& transform)
{
    activateToolWithClass(QStringLiteral("TavFeatureTool"));
    m_image.m_sessions->m_flags.featuring = true;

    const TavRect bounds = TavBoundingRectOfPoints(TavPointsApplyPerspectiveTransform(TavQuadFromRect(TavRect(0, 0, m_image.size().width, m_image.size().height)), transform));
    const TavSize newSize(std::round(bounds.size.width), std::round(bounds.size.height));
    // The unrounded origin: the picture's pixels land on whole pixels of the new canvas.
    const TavPerspectiveTransform placed = TavPerspectiveTransformTranslate(transform, -bounds.origin.x, -bounds.origin.y);
    const TavSize oldSize = m_image.size();
    const bool selection = m_image.layers().hasSelection();

    m_image.startOperation();
    m_image.runUndoStep(TavLocalization::tr("MenuSettings", "Transform Image"), true, "TavImageGeometry::imageTransformPerspective", [&] {
        m_image.helpers().hideAndResetSymmetry();
        if (m_undoTransformValue) {
            // Undone by the inverse, whose own undo is this transform again: redo stays as cheap.
            m_image.registerUndo([inverse = *m_undoTransformValue](TavImage3& image) { image.geometry().applyInvertibleImageTransform(inverse); });
        } else {
            m_image.registerUndo([newSize](TavImage3& image) { image.fullUndoEnd(newSize); });
            m_image.rootLayers()->addFullUndo();
            if (selection) m_image.selectable()->addFullUndo();
            m_image.registerUndo([oldSize](TavImage3& image) { image.fullUndoStart(oldSize); });
        }
        m_image.setSize(newSize);
        m_image.rootLayers()->transformInterpolation(placed, kLinearInterpolation);
        if (selection) m_image.selectable()->transformInterpolation(placed, kLinearInterpolation);

        m_image.endOperation();
        TavCanvasRequests::scaleToFit();
        m_image.updateLayersTreeView();
    });

    m_image.m_sessions->m_flags.featuring = false;
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
}
