/*
 * Runs the part of a selection gesture that the marquees share: it reads the combine mode, decides
 * whether a press starts a new selection or drags the existing one, and carries that drag through
 * to the mask. canSelectWithBeginEvent makes the decision and must run before beginWithEvent,
 * which acts on m_movingSelection. During a drag only the drawn outline is offset, by a delta that
 * is snapped to guides and kept on the canvas. The mask itself moves once, in
 * applyDeltaIfNecessary, at the end of the gesture or on a later event that settles a pending
 * delta. Arrow keys use the same commit without a drag.
 */
#include "engine/tools/TavSelectTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TLSettings.h"
#include "engine/tools/TavArrowNudge.h"
#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kSelectCombineModeKey = QStringLiteral("combineMode");
const QString kSelectBlurRadiusKey = QStringLiteral("blurRadius");
const QString kSelectMoveLabel = QStringLiteral("Move");
// Marks an axis on which a helper met no guide. It is compared with snappingDistance() for exact
// equality, so both sides must use this same value.
constexpr double kSelectNoSnap = std::numeric_limits<double>::max();

bool selectionMovingSettingOn() { return TLSettings::boolForKey(TLSettingSelectionMovingKey); }

// False without an active image or selection object, so a press there starts a selection instead
// of a move.
bool isActivePixelSelectedAtLocation(const TavPoint& location)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image && image->select() && image->select()->isPixelSelectedAtLocation(location);
}

}  // namespace

void TavSelectTool::buildProperties()
{
    TavTool::buildProperties();
    // The modes run from 1 to 4, which leaves 0 free to mean "not yet read" in
    // m_combineModeOnBegin.
    const auto combine = properties()->addRangedPropertyWithKey(kSelectCombineModeKey, QStringLiteral("Combine Mode"), 1, 4, 1, 1);
    combine->setDataObj(TavPresetManager::sharedInstance().combinesPresetContainer());
}

void TavSelectTool::addBlurRadiusOption()
{
    const auto blur = properties()->addRangedPropertyWithKey(kSelectBlurRadiusKey, QStringLiteral("Blur Radius"), 0, 250, 0, 1);
    blur->setUnitProcessor(TavUnitProcessor::createWithType(1));
    blur->setDefaultUnit(TavUnitPixels);
    blur->setDisplayUnit(TavUnitPixels);
    blur->setPxUnitDecimalPlaces(1);
    blur->setIncrementStep(1);
    // The curve repeats the property's 0 to 250 range; change the two together.
    blur->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BlurRadius, 0, 250));
}

float TavSelectTool::blurRadius() const { return properties()->floatForKey(kSelectBlurRadiusKey); }

std::shared_ptr<TavImage3> TavSelectTool::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

std::shared_ptr<TavImageGuides> TavSelectTool::activeGuides()
{
    const auto image = activeImage();
    return image ? image->helpers().guides() : nullptr;
}

std::shared_ptr<TavSelectable> TavSelectTool::activeMask()
{
    const auto image = activeImage();
    return image ? image->selectable() : nullptr;
}

// The mask must be added before it is read on the last line, or a first selection would have
// nothing to commit into. Returns null without an active image.
std::shared_ptr<TavSelectable> TavSelectTool::prepareOutlineCommit()
{
    const auto image = activeImage();
    if (!image) return nullptr;
    if (image->select()) image->select()->addSelectableIfNecessary();
    image->sessions().updateActiveLayerSizeIfNecessary();
    return image->selectable();
}

void TavSelectTool::refreshActiveCanvas()
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->fullRefreshSynchronously();
}

// Reports the tap as handled even when there is nothing to deselect.
bool TavSelectTool::doubleTapAction()
{
    if (const auto image = activeImage(); image && image->select()) image->select()->deselect();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Combine mode

qint64 TavSelectTool::combineMode() const
{
    // The held keys override the stored option, and the pair is tested first because either single
    // test would also match it.
    const bool shift = isShiftKeyDown();
    const bool option = isOptionKeyDown();
    if (shift && option) return TavSelectable::kCombineIntersect;
    if (shift) return TavSelectable::kCombineAdd;
    if (option) return TavSelectable::kCombineSubtract;
    return properties()->integerForKey(kSelectCombineModeKey);
}

// Reads the stored option once and keeps it while m_combineModeOnBegin is nonzero, so changing the
// option midway does not alter the running gesture. Unlike combineMode(), it does not look at the
// keys here.
qint64 TavSelectTool::currentCombineMode()
{
    if (m_combineModeOnBegin == 0) m_combineModeOnBegin = properties()->integerForKey(kSelectCombineModeKey);
    return m_combineModeOnBegin;
}

// Uses combineMode(), so the text follows Shift and Option as they are held. New falls to the
// default text.
void TavSelectTool::showCombineInfo() const
{
    const char* text = "New selection";
    switch (combineMode()) {
    case TavSelectable::kCombineIntersect: text = "Intersect with selection"; break;
    case TavSelectable::kCombineSubtract: text = "Subtract from selection"; break;
    case TavSelectable::kCombineAdd: text = "Add to selection"; break;
    default: break;
    }
    TavShowInfoBar(TavLocalization::tr("Tools", text), true);
}

// ---------------------------------------------------------------------------------------------
// Selecting or moving

bool TavSelectTool::canSelectWithBeginEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_selectingInProgress || !selectionMovingSettingOn() || currentCombineMode() != TavSelectable::kCombineNew) {
        m_movingSelection = false;
        return true;
    }
    // Without an event there is no location to test, so the previous decision stands.
    if (!event) return !m_movingSelection;
    if (isActivePixelSelectedAtLocation(event->location())) {
        m_movingSelection = true;
        return false;
    }
    setToolCursorLabel({});
    m_movingSelection = false;
    // A press outside the selection settles a delta that is still pending before the new selection
    // starts.
    applyDeltaIfNecessary();
    return true;
}

void TavSelectTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const bool wouldMove = currentCombineMode() == TavSelectable::kCombineNew && selectionMovingSettingOn() &&
                           isActivePixelSelectedAtLocation(event->location());
    setToolCursorLabel(wouldMove ? kSelectMoveLabel : QString());
}

void TavSelectTool::beginWithEvent(const std::shared_ptr<TavEvent>&)
{
    // Runs for selecting gestures as well, so no offset from an earlier drag stays on the outline.
    setDeltas({});
    applyMovingDelta();
    if (!m_movingSelection) return;
    const auto mask = activeMask();
    // Snapping and clamping are measured from these bounds for the whole drag; the mask does not
    // move until the commit, so they stay valid.
    m_movingInitialBounds = mask ? mask->contentBoundsInDocumentSpace() : TavRect::zero();
    if (const auto guides = activeGuides()) guides->configureDynamicBeforeMovingMergersOtherMergers({}, {});
    createMovingHelpersIfNotExist();
    placeMovingHelpersAtInitialBounds();
}

void TavSelectTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_movingSelection) return;
    // The delta is the total since the press, not since the last event, so snapping adjustments do
    // not add up from one event to the next.
    const TavPoint& start = initialEvent() ? initialEvent()->location() : event->location();
    m_movingDelta = TavPoint(event->location().x - start.x, event->location().y - start.y);
    // Must come before the guides and the info text, which show the snapped position.
    updateSnappedDelta();
    if (const auto guides = activeGuides()) guides->updateDynamicWithRect(movingBounds());
    refreshActiveCanvas();
    updateInfoWithTavEvent(event);
    applyMovingDelta();
}

void TavSelectTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavTool::endWithEvent(event);
    // The commit clears the deltas, so the info update below hides the bar instead of showing the
    // last offset.
    applyDeltaIfNecessary();
    removeMovingHelpersIfExist();
    updateInfoWithTavEvent(event);
    if (const auto guides = activeGuides()) guides->resetDynamic();
    const auto image = activeImage();
    // A mask is reached only through the active image, so image is not null inside this branch.
    // With nothing selected the mode falls back to New, since there is nothing to combine with.
    if (const auto mask = activeMask())
        mask->setCombineMode(image->layers().hasSelection() ? int(currentCombineMode()) : TavSelectable::kCombineNew);
}

bool TavSelectTool::revokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // The mask has not moved yet, so zeroing the deltas and showing them puts the outline back; no
    // move has to be undone.
    if (m_movingSelection) {
        setDeltas({});
        applyMovingDelta();
        removeMovingHelpersIfExist();
        updateInfoWithTavEvent(event);
        if (const auto guides = activeGuides()) guides->resetDynamic();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The dragged outline

void TavSelectTool::setDeltas(TavPoint delta)
{
    m_movingDelta = delta;
    m_movingSnappedDelta = delta;
}

TavPoint TavSelectTool::marchingAntsDeltaInScreenSpace() const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!m_movingSelection || !canvas) return {};
    return TavCanvas::snapPoint(canvas->convertVectorFromDocumentSpaceToOpenGL(m_movingSnappedDelta));
}

// Shows the offset without changing the mask's content, and tells the subclass so that its handles
// can follow.
void TavSelectTool::applyMovingDelta()
{
    if (const auto mask = activeMask()) mask->setMarchingAntsDeltaInScreenSpace(marchingAntsDeltaInScreenSpace());
    selectionWasMovedWithDelta(m_movingSnappedDelta);
}

void TavSelectTool::applyDeltaIfNecessary()
{
    // Clearing the deltas after the commit makes a second call do nothing, so ending a gesture and
    // then deactivating moves the mask once.
    if (m_movingSnappedDelta == TavPoint()) return;
    if (const auto mask = activeMask()) mask->moveWithDelta(m_movingSnappedDelta);
    setDeltas({});
    applyMovingDelta();
}

void TavSelectTool::updateInfoWithTavEvent(const std::shared_ptr<TavEvent>&) const
{
    // int() drops the fraction, so 12.7 shows as 12 and -12.7 as -12.
    if (m_movingSelection && m_movingSnappedDelta != TavPoint())
        TavShowInfoBar(QString::asprintf("DX:%d DY:%d", int(m_movingSnappedDelta.x), int(m_movingSnappedDelta.y)), false);
    else
        TavHideInfoBar();
}

void TavSelectTool::createMovingHelpersIfNotExist()
{
    if (!m_movingCornerHelpers.isEmpty()) return;
    for (int i = 0; i < 4; ++i) m_movingCornerHelpers.append(addEmptyHelper());
    for (int i = 0; i < 5; ++i) m_movingEdgeHelpers.append(addEmptyHelper());
}

void TavSelectTool::removeMovingHelpersIfExist()
{
    for (const auto& helper : allMovingHelpers()) removeHelper(helper);
    m_movingCornerHelpers.clear();
    m_movingEdgeHelpers.clear();
}

void TavSelectTool::placeMovingHelpersAtInitialBounds()
{
    const TavRect& b = m_movingInitialBounds;
    // Whole coordinates for the middle: bounds from 10 to 21 give 15, not 15.5.
    const double midX = std::floor(b.midX());
    const double midY = std::floor(b.midY());
    // Four corners, then left, right, top, bottom and centre. Entries are matched by index to the
    // nine helpers, so another helper needs another point here or the loop reads past the array.
    const TavPoint locations[] = {
        {b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.minX(), b.maxY()}, {b.maxX(), b.maxY()},
        {b.minX(), midY}, {b.maxX(), midY}, {midX, b.minY()}, {midX, b.maxY()}, {midX, midY},
    };
    const auto helpers = allMovingHelpers();
    for (qsizetype i = 0; i < helpers.size(); ++i) {
        helpers[i]->setInitialLocationInDocumentSpace(locations[i]);
        helpers[i]->setLocationInDocumentSpace(locations[i]);
    }
}

void TavSelectTool::updateSnappingDistanceForHelperWithDelta(TavImageHelper& helper, TavPoint delta)
{
    helper.measureSnappingAtDeltaFromInitialLocation(delta);
}

std::shared_ptr<TavImageHelper> TavSelectTool::bestSnappingMovingHelper()
{
    // A handle that meets guides on both axes gets a bonus, so that a corner landing on a guide
    // crossing beats an edge that is marginally nearer to a single guide.
    std::shared_ptr<TavImageHelper> best;
    double bestScore = kSelectNoSnap;
    double bestDistance = kSelectNoSnap;
    bool bestBothAxes = false;
    for (const auto& helper : allMovingHelpers()) {
        updateSnappingDistanceForHelperWithDelta(*helper, m_movingDelta);
        const TavPoint distance = helper->snappingDistance();
        const bool snappedX = distance.x != kSelectNoSnap;
        const bool snappedY = distance.y != kSelectNoSnap;
        if (!snappedX && !snappedY) continue;
        const bool bothAxes = snappedX && snappedY;
        // An axis without a guide holds the largest double, so the minimum picks the axis that
        // snapped.
        const double nearest = std::min(distance.x, distance.y);
        const double score = bothAxes ? nearest - kBothAxesSnappingBonus : nearest;
        const double length = bothAxes ? std::sqrt(distance.x * distance.x + distance.y * distance.y) : nearest;
        if (score > bestScore) continue;
        // A helper snapped on both axes is not replaced by a single-axis one, while it replaces a
        // single-axis best even when its length is greater. Otherwise the length must be strictly
        // smaller, so on a tie the earlier helper stays.
        if ((bestBothAxes && !bothAxes) || !(length < bestDistance || (bothAxes && !bestBothAxes))) {
            bestScore = score;
            continue;
        }
        best = helper;
        bestScore = score;
        bestDistance = length;
        bestBothAxes = bothAxes;
    }
    return best;
}

void TavSelectTool::updateSnappedDelta()
{
    TavPoint delta = m_movingDelta;
    if (const auto best = bestSnappingMovingHelper()) {
        // The winner's displacement from its initial location becomes the delta for the whole
        // selection, which is why the helpers must be measured first.
        delta = {best->locationInDocumentSpace().x - best->initialLocationInDocumentSpace().x,
                 best->locationInDocumentSpace().y - best->initialLocationInDocumentSpace().y};
    }
    // Shift keeps the larger component, and on a tie the vertical one. It comes after guide
    // snapping so that a guide cannot bring back movement on the dropped axis.
    if (isShiftKeyDown()) {
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = 0;
        else
            delta.x = 0;
    }
    delta = TavCanvas::snapPoint(delta);
    if (const auto image = activeImage()) {
        const TavRect& bounds = m_movingInitialBounds;
        const TavSize size = image->size();
        // Clamped last so that no earlier step can push the bounds out. With a canvas 100 wide and
        // bounds from 30 to 50, delta.x stays between -30 and 50.
        delta.x = delta.x < -bounds.minX() ? -bounds.minX() : std::min(delta.x, size.width - bounds.maxX());
        delta.y = delta.y < -bounds.minY() ? -bounds.minY() : std::min(delta.y, size.height - bounds.maxY());
    }
    m_movingSnappedDelta = delta;
}

// ---------------------------------------------------------------------------------------------
// Nudges

bool TavSelectTool::keyDown(int keyCode)
{
    const std::optional<TavPoint> nudge = tavArrowNudge(keyCode, isShiftKeyDown());
    if (nudge) moveWithDelta(*nudge);
    // Keys that give no nudge are reported as unhandled.
    return nudge.has_value();
}

void TavSelectTool::moveWithDelta(TavPoint delta)
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) {
        // On a mirrored canvas the horizontal step is flipped, so the selection still moves the
        // way the arrow points on screen.
        if (canvas->mirror()) delta.x = -delta.x;
        const double zoom = canvas->canvasZoom();
        // Zoomed out, the step grows to stay visible: at zoom 0.5 a step of 1 becomes 2 in the
        // document. Above 0.9 it is left as it is.
        if (zoom > 0 && zoom <= 0.9) delta = {delta.x / zoom, delta.y / zoom};
    }
    // The nudge goes straight to the commit and does not pass through updateSnappedDelta, so
    // neither guides nor the canvas clamp change it.
    setDeltas(delta);
    applyDeltaIfNecessary();
    refreshActiveCanvas();
}

// ---------------------------------------------------------------------------------------------
// Activation

void TavSelectTool::activate()
{
    TavTool::activate();
    setDeltas({});
    applyMovingDelta();
}

void TavSelectTool::deactivate()
{
    TavTool::deactivate();
    const auto image = activeImage();
    // A mask with nothing selected is deleted instead of being left on the image; otherwise a
    // pending move is committed before the tool goes.
    if (image && image->selectable() && !image->layers().hasSelection()) {
        if (image->select()) image->select()->deleteSelectable();
    } else {
        applyDeltaIfNecessary();
    }
    // The base removed every handle.
    m_movingCornerHelpers.clear();
    m_movingEdgeHelpers.clear();
}
