// The crop tool's gestures: drawing a new rectangle, moving it by a drag inside, reshaping it by
// its handles within the ratio and the largest image size, and the overlays that follow it.

#include "engine/tools/TavCropTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavFilledRectangleHelper.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLinesHelper.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/tools/TavFreeTransformGeometry.h"
#include "engine/tools/TavProjectPointOnLineInRect.h"
#include "util/TavGeomUtilities.h"
#include "util/TavRequests.h"

#include <algorithm>
#include <cmath>

using namespace freetransform;

namespace {

// Every gesture comes down to placing the four corner handles; the edge handles, outline, thirds,
// dark area, info bar and guides are then brought in line by updateAll. A pointer gesture runs
// through beginWithEvent, moveWithEvent and endWithEvent, with m_creatingCropRect and m_dragInside
// telling which kind of drag is under way. A handle drag enters at moveHelper and is worked out
// from the handles' initial locations, not from the previous step, so rounding does not build up.
// Corners are stored as top left, top right, bottom left, bottom right, and the index arithmetic
// that finds neighbours and opposites relies on that order. Document y grows downwards.
TavPoint clampedToSize(TavPoint p, TavSize size) { return {std::clamp(p.x, 0.0, size.width), std::clamp(p.y, 0.0, size.height)}; }

TavPoint midpointOf(const TavImageHelper& a, const TavImageHelper& b)
{
    return ftTimes(ftPlus(a.locationInDocumentSpace(), b.locationInDocumentSpace()), 0.5);
}

// The foot of p on the line through a and b; p itself when the two coincide.
TavPoint projectedOrKept(TavPoint p, TavPoint a, TavPoint b) { return a == b ? p : TavProjectionOnLine(a, b, p); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Gestures

void TavCropTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Decided once, at the press, so a drag that starts inside goes on moving the rectangle even
    // when the pointer leaves it.
    m_dragInside = cropRectExists() && TavPolygonContainsPoint(cornerPoints(), event->location());
}

// Either draws a new rectangle or shifts the existing one. A drag that starts outside an existing
// rectangle sets neither flag and changes nothing here.
void TavCropTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    // The first move without a rectangle creates the handles, which the code below then places.
    // They stay hidden while the rectangle is drawn; endWithEvent shows them.
    if (!cropRectExists()) {
        m_creatingCropRect = true;
        createCornerAndEdgeHelpers();
        createLinesAndDarkAreaHelpers();
        hideCornerAndEdgeHelpers();
        // Whole-pixel corners would break a fixed ratio: at 3:2, a width of 100 needs a height of
        // 66.67, and 67 is no longer 3:2.
        isFree() ? enableSnappingToPixels() : disableSnappingToPixels();
        updateAspectRatioTextfields();
    }
    if (m_creatingCropRect) {
        // Configured before the snapped locations are read, with no layers counted as moving,
        // since the crop drag moves none.
        if (const auto& guides = image->helpers().guides()) guides->configureDynamicBeforeMovingMergersOtherMergers({}, image->layers().reallyVisibleContentMergers());
        const TavSize size = image->size();
        initialEvent()->updateSnappedLocation();
        const TavPoint a = clampedToSize(initialEvent()->snappedLocation(), size);
        TavPoint b;
        if (isFree()) {
            b = clampedToSize(event->snappedLocation(), size);
        } else {
            // The raw pointer location is used here, because snapping on both axes would leave the
            // diagonal. Guides come in further down, through the leading corner.
            const TavPoint p = clampedToSize(event->location(), size);
            const double ratio = properties()->floatForKey(QStringLiteral("aspectX")) / properties()->floatForKey(QStringLiteral("aspectY"));
            // With a fixed ratio the free corner must lie on one of two diagonals through the
            // start; the one nearer to the pointer wins. With ratio 2, start (100, 100) and
            // pointer (200, 140), the falling line passes through (196, 148), about 9 away, and
            // the rising one is about 80 away, so falling is taken.
            const TavPoint falling = ftPlus(a, TavPoint(ratio, 1)), rising = ftPlus(a, TavPoint(ratio, -1));
            const float toFalling = ftLength(ftMinus(p, TavProjectionOnLine(a, falling, p)));
            const float toRising = ftLength(ftMinus(p, TavProjectionOnLine(a, rising, p)));
            const TavPoint along = toFalling < toRising ? falling : rising;
            b = TavProjectPointOnLineInRect(p, a, along, TavRect(0, 0, size.width, size.height));
            const Helper leading = snappingHelperForDelta(ftMinus(b, a));
            // Just the corner under the pointer may snap. If the others snapped too when the
            // rectangle is applied, each could move by itself and spoil the ratio.
            for (const auto& corner : m_cornerHelpers) {
                corner->setSnapToGuidelines(corner == leading);
                corner->setUseSnappingLine(corner == leading);
            }
            if (leading) {
                // The line is set before the location, so that a guide can shift the corner along
                // the diagonal only; the location is then read back because snapping may have
                // changed it.
                leading->setSnappingLineWithP1AndP2(a, b);
                leading->setLocationInDocumentSpace(b);
                b = leading->locationInDocumentSpace();
            }
        }
        // The bounding rectangle puts the two points in order, so dragging up or to the left works
        // like dragging down and to the right.
        moveHelpersToRect(TavBoundingRectOfPoints({a, b}));
        updateAspectRatioTextfields();
    } else if (m_dragInside) {
        // Measured from the start of the gesture, to match the initial locations that the leading
        // handle is compared with below.
        TavPoint delta = ftMinus(event->location(), initialEvent()->location());
        // All nine handles compete for the snap, the centre included, so the rectangle can align
        // by a corner, an edge or its middle. The winner's snapped shift then replaces the
        // pointer's for the whole rectangle.
        QList<Helper> candidates(m_cornerHelpers.begin(), m_cornerHelpers.end());
        candidates.append(QList<Helper>(m_edgeHelpers.begin(), m_edgeHelpers.end()));
        if (const Helper leading = leadingSnappedHandle(candidates, delta))
            delta = ftMinus(leading->locationInDocumentSpace(), leading->initialLocationInDocumentSpace());
        moveWithDelta(delta);
        updatePropertiesForFreeCrop();
    }
}

// Finishes a new rectangle, or decides whether the existing one stays.
void TavCropTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_creatingCropRect) {
        // The rounded rectangle is tested, since a sliver that rounds to no width or no height
        // holds no pixels to crop to.
        const TavRect rounded = roundedCropRect();
        if (rounded.width() > 0 && rounded.height() > 0) {
            showCornerAndEdgeHelpers();
            setCropRectExistsOption(true);
            m_creatingCropRect = false;
            // Undoes the guide snapping that moveWithEvent turned on for the leading corner of a
            // fixed-ratio rectangle.
            for (const auto& corner : m_cornerHelpers) {
                corner->setSnapToGuidelines(false);
                corner->setUseSnappingLine(false);
            }
        } else {
            removeHelpersIfExist();
        }
        return;
    }
    // A drag that ended outside still keeps the rectangle, because moved() is checked as well as
    // the release point.
    if ((cropRectExists() && TavPolygonContainsPoint(cornerPoints(), event->location())) || moved()) {
        m_dragInside = false;
    } else {
        // A click outside the rectangle discards it.
        removeHelpersIfExist();
    }
}

// ---------------------------------------------------------------------------------------------
// Handle drags

bool TavCropTool::isCorner(const Helper& helper) const { return std::ranges::find(m_cornerHelpers, helper) != m_cornerHelpers.end(); }

// The handle already stands at the pointer when this runs; the corner or edge routine corrects
// that place and brings the other corners along. A helper that is neither corner nor edge is
// ignored, without a refresh.
void TavCropTool::moveHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (isCorner(helper)) moveCornerHelper(helper);
    else if (std::ranges::find(m_edgeHelpers, helper) != m_edgeHelpers.end()) moveEdgeHelper(helper);
    else return;
    updateAll();
    updatePropertiesForFreeCrop();
}

// The last move has already settled the geometry, so the release just refreshes the canvas
// content.
void TavCropTool::endHelper(const std::shared_ptr<TavImageHelper>&)
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->updateCanvasContent();
}

// The longer side of the ratio gets the largest image size and the other follows. With a largest
// size of 30000, 3:2 gives 30000 by 20000 and 2:3 gives 20000 by 30000; 1:1 takes the second
// branch and gives 30000 both ways.
TavSize TavCropTool::sizeLimits() const
{
    const double largest = double(TavStorageManager::sharedInstance().maxImageSize());
    TavSize limits(largest, largest);
    if (!isFree()) {
        const double x = properties()->floatForKey(QStringLiteral("aspectX")), y = properties()->floatForKey(QStringLiteral("aspectY"));
        if (x > y) limits.height = std::round(y * largest / x);
        else limits.width = std::round(x * largest / y);
    }
    return limits;
}

// Holds the corner to the size limits, then keeps it off its neighbours (free) or on the diagonal
// (fixed ratio), and lastly lines up the two neighbouring corners. The opposite corner is not
// moved.
void TavCropTool::moveCornerHelper(const Helper& helper)
{
    const Helper opposite = oppositeHelper(helper);
    const TavSize limits = sizeLimits();
    const bool left = helper == topLeftHelper() || helper == bottomLeftHelper();
    const bool top = helper == topLeftHelper() || helper == topRightHelper();
    TavPoint p = helper->locationInDocumentSpace();
    const TavPoint o = opposite->locationInDocumentSpace();
    const bool tooWide = std::abs(p.x - o.x) > limits.width, tooTall = std::abs(p.y - o.y) > limits.height;
    // The limit is counted from the side that stays put: with the right side at 5000 and a limit
    // of 4000, a left corner dragged to 900 goes to 1000.
    if (tooWide)
        p.x = std::trunc(left ? topRightHelper()->locationInDocumentSpace().x - limits.width : topLeftHelper()->locationInDocumentSpace().x + limits.width);
    if (tooTall)
        p.y = std::trunc(top ? bottomLeftHelper()->locationInDocumentSpace().y - limits.height : topLeftHelper()->locationInDocumentSpace().y + limits.height);
    // Placed again only when limited, so that the pointer's own point stays known below.
    if (tooWide || tooTall) helper->setLocationInDocumentSpace(p);

    // The horizontal neighbour shares this corner's y and marks the opposite side's x; the
    // vertical one shares its x and marks the opposite side's y.
    const Helper horizontal = cornerHelperConnectedToCornerHelperAxis(helper, 0);
    const Helper vertical = cornerHelperConnectedToCornerHelperAxis(helper, 1);
    if (isFree()) {
        // The rectangle never collapses: the corner stays a pixel off its neighbour, on the
        // pointer's side.
        const bool snapping = helper->snapToGuidelines();
        // Off while the corner is nudged, or a guide lying on the neighbour could pull it straight
        // back; the former setting returns afterwards.
        helper->setSnapToGuidelines(false);
        TavPoint at = helper->locationInDocumentSpace();
        const TavPoint unsnapped = helper->unsnappedLocationInDocumentSpace();
        const double nx = horizontal->locationInDocumentSpace().x, ny = vertical->locationInDocumentSpace().y;
        // If the corner snapped to a neighbour at x = 50, a pointer at 50.3 puts it at 51, while
        // one at 49.8, or at exactly 50, puts it at 49.
        if (at.x == nx) at.x = unsnapped.x > nx ? nx + 1 : nx - 1;
        if (at.y == ny) at.y = unsnapped.y > ny ? ny + 1 : ny - 1;
        if (at != helper->locationInDocumentSpace()) helper->setLocationInDocumentSpace(at);
        helper->setSnapToGuidelines(snapping);
        helper->setUseSnappingLine(false);
    } else {
        // A fixed ratio keeps the corner on the diagonal; guide snapping can only slide it there.
        const TavPoint from = helper->initialLocationInDocumentSpace(), towards = opposite->initialLocationInDocumentSpace();
        // The diagonal comes from the initial locations, so it stays the same through the drag.
        // From (0, 0) towards (200, 100), a pointer at (50, 0) lands on (40, 20), which leaves 160
        // by 80, still 2:1.
        const TavPoint foot = projectedOrKept(helper->locationInDocumentSpace(), from, towards);
        helper->setSnappingLineWithP1AndP2(from, towards);
        helper->setUseSnappingLine(true);
        helper->setLocationInDocumentSpace(foot);
    }
    // Read back after placing, because snapping may have moved the corner from the point it was
    // given.
    const TavPoint q = helper->locationInDocumentSpace();
    // Each neighbour takes one coordinate from the dragged corner and keeps its own initial value
    // for the other, so the rectangle stays upright and the far sides stay in place.
    horizontal->setLocationInDocumentSpace({horizontal->initialLocationInDocumentSpace().x, q.y});
    vertical->setLocationInDocumentSpace({q.x, vertical->initialLocationInDocumentSpace().y});
}

// Moves one side along its own axis. A free rectangle takes the side's two corners along; a fixed
// ratio rescales all four.
void TavCropTool::moveEdgeHelper(const Helper& helper)
{
    // The centre has no opposite: oppositeHelper returns null for it, and the code below would
    // dereference that.
    if (helper == edgeCenterHelper()) return;
    const Helper opposite = oppositeHelper(helper);
    const TavSize limits = sizeLimits();
    const bool sideways = helper == edgeLeftHelper() || helper == edgeRightHelper();
    TavPoint p = helper->locationInDocumentSpace();
    const TavPoint o = opposite->locationInDocumentSpace();
    // The distance is truncated first, so an excess of less than a pixel is let through: with a
    // limit of 4000, 4000.7 is kept and 4001 is cut back.
    if (sideways && limits.width < std::trunc(std::abs(p.x - o.x)))
        p.x = std::trunc(helper == edgeLeftHelper() ? edgeRightHelper()->locationInDocumentSpace().x - limits.width
                                                    : edgeLeftHelper()->locationInDocumentSpace().x + limits.width);
    if (!sideways && limits.height < std::trunc(std::abs(p.y - o.y)))
        p.y = std::trunc(helper == edgeTopHelper() ? edgeBottomHelper()->locationInDocumentSpace().y - limits.height
                                                   : edgeTopHelper()->locationInDocumentSpace().y + limits.height);
    // The location read above already includes any guide snapping; from here on the handle must
    // land exactly where it is put.
    const bool snapping = helper->snapToGuidelines();
    helper->setSnapToGuidelines(false);
    helper->setLocationInDocumentSpace(p);

    const TavPoint initial = helper->initialLocationInDocumentSpace(), anchor = opposite->initialLocationInDocumentSpace();
    const TavPoint at = helper->locationInDocumentSpace();
    // The coordinate along the side is held at its initial value. A left handle that began at (10,
    // 50) and is now at (42.6, 71) goes to (43, 50).
    TavPoint moved = sideways ? TavPoint(std::round(at.x), initial.y) : TavPoint(initial.x, std::round(at.y));
    moved = projectedOrKept(moved, initial, anchor);
    const TavPoint unsnapped = helper->unsnappedLocationInDocumentSpace();
    // Landing on the opposite side would leave no width, so the handle goes one pixel to the
    // pointer's side of it, or to the lower coordinate when the pointer is exactly on it.
    if (sideways && o.x == moved.x) moved.x += o.x < unsnapped.x ? 1 : -1;
    if (!sideways && o.y == moved.y) moved.y += o.y < unsnapped.y ? 1 : -1;
    helper->setLocationInDocumentSpace(moved);

    if (isFree()) {
        for (const auto& corner : cornerHelpersConnectedToEdgeHelper(helper)) moveHelperWithDelta(corner, ftMinus(moved, initial));
    } else {
        // Every corner is scaled about the opposite edge's midpoint, so the ratio holds; past the
        // opposite edge the rectangle flips.
        double norm = 0;
        // The norm is the share of the way from the initial place to the opposite side. With the
        // sides 100 apart, moving 25 inwards gives 0.25 and a rectangle 75% as large; moving 130
        // gives 1.3, a flipped one at 30%. It stays 0 if the two sides began in the same place,
        // which leaves the corners at their initial locations.
        if (initial != anchor) {
            const float start = ftLength(ftMinus(initial, anchor)), travel = ftLength(ftMinus(initial, moved));
            const float now = ftLength(ftMinus(moved, anchor));
            norm = travel / start;
            // Outward moves count as negative: 50 outwards gives now 150, travel 50 and a norm of
            // -0.5, so the size grows to 150%. Both tests are needed: 25 inwards also has now (75)
            // above travel, and 250 inwards, far past the opposite side, also has now (150) above
            // start.
            if (now > travel && now > start) norm = -norm;
        }
        // The corners of the opposite side are scaled too. They slide along that side towards its
        // midpoint or away from it, which is how the other dimension follows the ratio.
        for (const auto& corner : m_cornerHelpers) moveHelperTowardsWithDistanceNorm(corner, anchor, norm);
    }
    helper->setSnapToGuidelines(snapping);
}

void TavCropTool::moveHelperWithDelta(const Helper& helper, TavPoint delta) { helper->moveFromInitialLocationBy(delta); }

// Steps from the initial location: 0 leaves the helper there, 1 puts it on the target, more than 1
// goes beyond it and a negative norm moves it away.
void TavCropTool::moveHelperTowardsWithDistanceNorm(const Helper& helper, TavPoint target, double norm)
{
    const TavPoint from = helper->initialLocationInDocumentSpace();
    helper->setLocationInDocumentSpace(ftPlus(from, ftTimes(ftMinus(target, from), norm)));
}

// Picks the corner on the side the drag heads for; a zero shift counts as right and down. The null
// return is reached only when delta.x is not a number, as both comparisons then fail.
TavCropTool::Helper TavCropTool::snappingHelperForDelta(TavPoint delta) const
{
    if (delta.x >= 0) return delta.y >= 0 ? bottomRightHelper() : topRightHelper();
    if (delta.x < 0) return delta.y >= 0 ? bottomLeftHelper() : topLeftHelper();
    return nullptr;
}

void TavCropTool::updateSnappingDistanceForHelperWithDelta(const Helper& helper, TavPoint delta)
{
    helper->measureSnappingAtDeltaFromInitialLocation(delta);
}

// ---------------------------------------------------------------------------------------------
// Handle sets

void TavCropTool::createCornerAndEdgeHelpers()
{
    // The slots are left, right, top and bottom, the pairing oppositeHelper relies on.
    for (size_t i = 0; i < 4; ++i) m_edgeHelpers[i] = addMovableDotHelper();
    // The centre is no movable dot, yet it has a location, so it can lead the snapping when the
    // whole rectangle is moved.
    m_edgeHelpers[4] = addEmptyHelper();
    for (auto& corner : m_cornerHelpers) corner = addMovableDotHelper();
}

void TavCropTool::createLinesAndDarkAreaHelpers()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    m_darkAreaHelper = TavFilledRectangleHelper::create();
    m_linesHelper = TavLinesHelper::create();
    // Reserves eight lines, since later updates address them by index: 0 to 3 for the outline, 4
    // to 7 for the thirds. Their points are placeholders until updateAll runs.
    for (int i = 0; i < 8; ++i) m_linesHelper->addLinePointsP1AndP2(TavPoint(), TavPoint());
    for (const auto& overlay : {std::static_pointer_cast<TavHelper>(m_darkAreaHelper), std::static_pointer_cast<TavHelper>(m_linesHelper)}) {
        overlay->setCanvas(canvas);
        overlay->show();
    }
}

void TavCropTool::showCornerAndEdgeHelpers()
{
    for (const auto& corner : m_cornerHelpers) corner->show();
    for (const auto& edge : m_edgeHelpers) edge->show();
}

void TavCropTool::hideCornerAndEdgeHelpers()
{
    for (const auto& corner : m_cornerHelpers) corner->hide();
    for (const auto& edge : m_edgeHelpers) edge->hide();
}

void TavCropTool::enableSnappingToPixels()
{
    // Empty slots are skipped, so this can also run before the handles have been created.
    for (const auto& corner : m_cornerHelpers)
        if (corner) corner->setSnapToPixels(true);
}

void TavCropTool::disableSnappingToPixels()
{
    for (const auto& corner : m_cornerHelpers)
        if (corner) corner->setSnapToPixels(false);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void TavCropTool::moveHelpersToRect(const TavRect& rect)
{
    if (!cropRectExists()) return;
    topLeftHelper()->setLocationInDocumentSpace({rect.minX(), rect.minY()});
    topRightHelper()->setLocationInDocumentSpace({rect.maxX(), rect.minY()});
    bottomLeftHelper()->setLocationInDocumentSpace({rect.minX(), rect.maxY()});
    bottomRightHelper()->setLocationInDocumentSpace({rect.maxX(), rect.maxY()});
    // The new places become the starting point that later shifts and handle drags are measured
    // from.
    updateHelpersInitialLocations();
    updateAll();
}

// Goes around the rectangle, bottom right before bottom left, unlike the storage order, which
// would give a self-crossing polygon and a wrong inside test. Empty while there are no handles.
QList<TavPoint> TavCropTool::cornerPoints() const
{
    if (!topLeftHelper()) return {};
    return {topLeftHelper()->locationInDocumentSpace(), topRightHelper()->locationInDocumentSpace(),
            bottomRightHelper()->locationInDocumentSpace(), bottomLeftHelper()->locationInDocumentSpace()};
}

TavCropTool::Helper TavCropTool::oppositeHelper(const Helper& helper) const
{
    // Corners are kept TL, TR, BL, BR and edges left, right, top, bottom: the opposite of a corner
    // is at 3 − i, of an edge at i ^ 1.
    for (size_t i = 0; i < 4; ++i)
        if (helper == m_cornerHelpers[i]) return m_cornerHelpers[3 - i];
    // The exclusive or swaps 0 with 1 and 2 with 3, so right (1) gives left (0) and bottom (3)
    // gives top (2). The centre at index 4 is left out of the loop and falls through to null.
    for (size_t i = 0; i < 4; ++i)
        if (helper == m_edgeHelpers[i]) return m_edgeHelpers[i ^ 1];
    return nullptr;
}

TavCropTool::Helper TavCropTool::cornerHelperConnectedToCornerHelperAxis(const Helper& helper, int axis) const
{
    // Horizontal neighbours differ in bit 0 of the corner index, vertical ones in bit 1.
    for (size_t i = 0; i < 4; ++i)
        if (helper == m_cornerHelpers[i]) return m_cornerHelpers[axis == 0 ? i ^ 1 : i ^ 2];
    // Reached for a helper that is no corner. For a corner such as bottom left, index 2, axis 0
    // gives 3, bottom right, and axis 1 gives 0, top left.
    return nullptr;
}

// The two corners that lie on the given side and must travel with it; the centre has none and
// gives an empty list.
QList<TavCropTool::Helper> TavCropTool::cornerHelpersConnectedToEdgeHelper(const Helper& helper) const
{
    if (helper == edgeLeftHelper()) return {topLeftHelper(), bottomLeftHelper()};
    if (helper == edgeRightHelper()) return {topRightHelper(), bottomRightHelper()};
    if (helper == edgeTopHelper()) return {topLeftHelper(), topRightHelper()};
    if (helper == edgeBottomHelper()) return {bottomLeftHelper(), bottomRightHelper()};
    return {};
}

// ---------------------------------------------------------------------------------------------
// Overlays

void TavCropTool::updateAll()
{
    if (!cropRectExists()) return;
    updateDarkAreas();
    updateOverlayHelpers();
    // The edge handles are derived from the corners, so the corners must be in their final places
    // before updateAll is called.
    updateEdgeHelpersLocationsBasedOnCornerHelpers();
    updateLineHelpers();
    updateInfo();
    updateGuidelines();
}

void TavCropTool::updateDarkAreas()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!image || !m_darkAreaHelper) return;
    // One screen pixel beyond the picture, whatever the zoom.
    const double zoom = canvas ? double(canvas->convertDistanceFromDocumentSpace(1)) : 1.0;
    // At a zoom of 0.25 the margin is 4 document pixels, at a zoom of 4 it is 0.25. A zoom of 0
    // falls back to 1 rather than dividing by zero.
    const double margin = zoom > 0 ? 1 / zoom : 1;
    const TavRect bounds(-margin, -margin, image->size().width + 2 * margin, image->size().height + 2 * margin);
    m_darkAreaHelper->setRectangleBounds(bounds);
    // The hole is cut from the rounded rectangle, the same one the info bar reports, and clipped
    // because a handle can be dragged beyond the picture.
    m_darkAreaHelper->setRectangleHole(roundedCropRect().intersection(bounds));
}

void TavCropTool::updateOverlayHelpers()
{
    // The unrounded rectangle is used for the lines. With a top of 30 and a height of 90, the
    // horizontal thirds lie at 60 and 90.
    const TavRect r = cropRect();
    const double w = r.width(), h = r.height();
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(4, {r.minX(), r.minY() + h * kOneThird}, {r.maxX(), r.minY() + h * kOneThird});
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(5, {r.minX(), r.minY() + h * kTwoThirds}, {r.maxX(), r.minY() + h * kTwoThirds});
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(6, {r.minX() + w * kOneThird, r.minY()}, {r.minX() + w * kOneThird, r.maxY()});
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(7, {r.minX() + w * kTwoThirds, r.minY()}, {r.minX() + w * kTwoThirds, r.maxY()});
}

void TavCropTool::updateEdgeHelpersLocationsBasedOnCornerHelpers()
{
    // Guide snapping is off while the midpoints are set, or a guide could pull an edge handle away
    // from the middle of its side. The left handle's setting stands for all five when it is put
    // back.
    const bool snapping = edgeLeftHelper()->snapToGuidelines();
    for (const auto& edge : m_edgeHelpers) edge->setSnapToGuidelines(false);
    const TavPoint left = midpointOf(*topLeftHelper(), *bottomLeftHelper());
    const TavPoint top = midpointOf(*topLeftHelper(), *topRightHelper());
    edgeLeftHelper()->setLocationInDocumentSpace(left);
    edgeRightHelper()->setLocationInDocumentSpace(midpointOf(*topRightHelper(), *bottomRightHelper()));
    edgeTopHelper()->setLocationInDocumentSpace(top);
    edgeBottomHelper()->setLocationInDocumentSpace(midpointOf(*bottomLeftHelper(), *bottomRightHelper()));
    // The top midpoint gives x and the left one y: corners (0, 0) and (200, 100) put the centre at
    // (100, 50).
    edgeCenterHelper()->setLocationInDocumentSpace({top.x, left.y});
    for (const auto& edge : m_edgeHelpers) edge->setSnapToGuidelines(snapping);
}

void TavCropTool::updateLineHelpers()
{
    const TavRect r = cropRect();
    // Slots 0 to 3 hold top, bottom, left and right; updateOverlayHelpers owns the slots from 4
    // on.
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(0, {r.minX(), r.minY()}, {r.maxX(), r.minY()});
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(1, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()});
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(2, {r.minX(), r.minY()}, {r.minX(), r.maxY()});
    m_linesHelper->moveLinePointsAtIndexToP1AndP2(3, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()});
}

void TavCropTool::updateInfo()
{
    // updateAll returns earlier when there is no rectangle, so this branch serves calls made from
    // elsewhere, to take the old figures off the bar.
    if (!cropRectExists()) {
        TavHideInfoBar();
        return;
    }
    const TavRect r = roundedCropRect();
    TavShowInfoBar(QString::asprintf("X:%d Y:%d W:%d H:%d", int(r.minX()), int(r.minY()), int(r.width()), int(r.height())), false);
}

void TavCropTool::updateGuidelines()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image || !image->helpers().guides()) return;
    const auto& guides = image->helpers().guides();
    // Without a rectangle the guides are given the null rectangle, so none are matched against the
    // former crop.
    guides->updateDynamicWithRect(cropRectExists() ? roundedCropRect() : TavRect::null());
    // Guides that were shown are erased at once when they go.
    if (const auto lines = std::dynamic_pointer_cast<TavGuidelines>(guides); lines && lines->isOrWasAnyDynamicGuidelineVisible())
        TavCanvasRequests::fullRefreshSynchronously();
}
