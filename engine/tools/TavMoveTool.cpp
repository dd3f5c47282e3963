/*
 * Drags layers, a part lifted out of a layer, or a guide, and nudges layers or the part with the
 * arrow keys. beginWithEvent settles what a gesture moves, moveWithEvent recomputes the whole
 * offset from the press and snaps it, and endWithEvent or revokeWithEvent closes it. m_delta is
 * the raw offset, m_snappedDelta the one applied by drags, and m_prevDelta where earlier gestures
 * left a floating part. A part lifted without duplicating stays afloat between gestures under a
 * temporary undo manager, until a selection change, a duplicating move or deactivation commits it.
 */
#include "engine/tools/TavMoveTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavArrowNudge.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>
#include <limits>

TAV_REGISTER_PRESET_ITEM_CLASS(TavMoveTool, false)

namespace {

const QString kModeKey = QStringLiteral("mode");
const QString kDuplicateKey = QStringLiteral("duplicate");
const QString kLongPressPickKey = QStringLiteral("longPressPick");
// Stands for "does not snap on this axis". updateSnappedDelta compares with it for equality, so it
// must be the very value the helpers report.
constexpr double kNoDistance = std::numeric_limits<double>::max();
// Screen points within which a hovering pointer takes a guide.
constexpr double kGuideHoverRadius = 5;
// At or below this zoom a nudge moves by a screen point rather than a pixel.
constexpr double kNudgeScalingZoom = 0.9;

TavPoint plus(TavPoint a, TavPoint b) { return {a.x + b.x, a.y + b.y}; }
TavPoint minus(TavPoint a, TavPoint b) { return {a.x - b.x, a.y - b.y}; }

// The layer a part can be lifted from: the one selected layer beside the selection.
std::shared_ptr<TavMerger> firstLayer(const QList<std::shared_ptr<TavMerger>>& layersToMove)
{
    // The selection counts as one entry, hence two. Two entries alone do not prove that there is a
    // selection, so callers test for one before lifting.
    return layersToMove.size() == 2 ? layersToMove.first() : nullptr;
}

bool canLiftPartFrom(const QList<std::shared_ptr<TavMerger>>& layersToMove)
{
    const auto layer = firstLayer(layersToMove);
    return layer && layer->isLayerType();
}

template<class Function>
void forEachContentLayer(const QList<std::shared_ptr<TavMerger>>& mergers, Function function)
{
    for (const auto& merger : mergers)
        if (const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger)) function(*layer);
}

TavRect unionOfContentBounds(const QList<std::shared_ptr<TavMerger>>& mergers)
{
    // An empty list yields the null rectangle, which createHelpersIfNotExist and movingBounds test
    // for.
    TavRect bounds = TavRect::null();
    for (const auto& merger : mergers) bounds = bounds.unionWith(merger->contentBoundsInDocumentSpace());
    return bounds;
}

// The alert that refuses the selected layers: position-locked layers, or nothing to move.
struct LayerRefusal {
    const char* title;
    const char* description;
};
std::optional<LayerRefusal> layerRefusal(const TavImage3& image)
{
    // Checked before the empty list, so that locked layers get the message about the lock and not
    // the one about selecting layers.
    if (image.layers().selectedMovableLayersContainPositionLockedLayers())
        return LayerRefusal{"Disable 'Lock Position'", "Move tool works only with groups, raster and text layers with 'Lock Position' disabled."};
    if (image.layers().layersToMove().isEmpty())
        return LayerRefusal{"Select raster/text layers, or group containing them", "Move tool works only with groups, raster and text layers."};
    return std::nullopt;
}

void finishModification()
{
    TavCanvasRequests::finishLayerModification();
    TavCanvasRequests::updateCanvasContent();
}

}  // namespace

// ---- Identity and options ----------------------------------------------------------------------

void TavMoveTool::buildProperties()
{
    TavTool::buildProperties();
    const auto props = properties();
    // Needs the tool to be owned by a shared_ptr already, so this cannot run from the constructor.
    const auto self = std::static_pointer_cast<TavMoveTool>(shared_from_this());
    props->addActionTarget(QStringLiteral("alignLeft"), self, &TavMoveTool::alignLeft);
    props->addActionTarget(QStringLiteral("alignCenter"), self, &TavMoveTool::alignCenter);
    props->addActionTarget(QStringLiteral("alignRight"), self, &TavMoveTool::alignRight);
    props->addActionTarget(QStringLiteral("alignTop"), self, &TavMoveTool::alignTop);
    props->addActionTarget(QStringLiteral("alignMiddle"), self, &TavMoveTool::alignMiddle);
    props->addActionTarget(QStringLiteral("alignBottom"), self, &TavMoveTool::alignBottom);
    props->addActionTarget(QStringLiteral("distributeSpacingX"), self, &TavMoveTool::distributeSpacingX);
    props->addActionTarget(QStringLiteral("distributeSpacingY"), self, &TavMoveTool::distributeSpacingY);
    const auto mode = props->addRangedPropertyWithKey(kModeKey, QStringLiteral("Mode"), kPick, kPickMainGroupAndMove, kMove, 1);
    mode->setToolTipName(QStringLiteral("Mode"));
    mode->setDataObj(TavPresetManager::sharedInstance().moveModesContainer());
    props->addRangedPropertyWithKey(kDuplicateKey, QStringLiteral("Duplicate"), 0, 1, 0, 1);
    props->addRangedPropertyWithKey(kLongPressPickKey, QStringLiteral("Long Press Pick"), 0, 1, 1, 1);
}

int TavMoveTool::mode() const { return properties()->integerForKey(kModeKey); }

// The option key acts as a passing "duplicate". Gestures copy the answer into m_duplicateOnBegin
// at the start, so pressing or releasing the key during a drag changes nothing.
bool TavMoveTool::duplicate() const { return properties()->integerForKey(kDuplicateKey) == 1 || isOptionKeyDown(); }

bool TavMoveTool::usesLongTap() const { return properties()->boolForKey(kLongPressPickKey); }

QString TavMoveTool::descriptionAttributedString() const
{
    const auto image = activeImage();
    const QString moving = image && image->layers().hasSelection() ? QStringLiteral("Drag inside to move selection.  Drag outside to move layer.")
                                                          : QStringLiteral("Drag to move.");
    const QString text = moving + QStringLiteral("  ⌘ to show layer bounds.  ←↓→↑ to move.  ⇧+←↓→↑ to move more.  ⌃ to disable snapping.");
    QStringList bold;
    for (const char* word : {"Drag", "⇧", "⌘", "⌃", "←↓→↑"}) bold.append(QRegularExpression::escape(QString::fromUtf8(word)));
    return addAttributesToDescription(text, bold);
}

bool TavMoveTool::doubleTapAction()
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->scaleToFit();
    return true;
}

std::shared_ptr<TavImage3> TavMoveTool::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

std::shared_ptr<TavGuidelines> TavMoveTool::activeGuides()
{
    const auto image = activeImage();
    return image ? std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides()) : nullptr;
}

bool TavMoveTool::hasNothingToMove(const TavImage3& image) { return image.layers().layersToMove().isEmpty(); }

// ---- Activation ---------------------------------------------------------------------------------

void TavMoveTool::activate()
{
    m_movingLayerPart = false;
    m_movingGuidelineBlocked = false;
    m_delta = m_snappedDelta = m_prevDelta = TavPoint::zero();
    m_movingInitialBounds = TavRect::null();
    // A bare token whose only use is its identity: the observer is registered under it and removed
    // by it.
    m_selectionObserver = std::make_shared<int>(0);
    // The handler holds the tool weakly, so the notification centre does not keep it alive and a
    // late notification finds nothing to call.
    const std::weak_ptr<TavMoveTool> weakSelf = std::static_pointer_cast<TavMoveTool>(shared_from_this());
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_selectionObserver),
        [weakSelf](const TavNotification&) {
            if (const auto self = weakSelf.lock()) self->selectionWillChange();
        },
        TavSelectable::TavSelectionWillChange);
    // Balanced by unlockSize in deactivate.
    if (const auto image = activeImage()) image->sessions().lockSize();
    TavTool::activate();
}

void TavMoveTool::deactivate()
{
    // Removed first, so that the commit below cannot come back in through selectionWillChange.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_selectionObserver));
    m_selectionObserver.reset();
    // The floating part is committed while the tool is still active and the session size still
    // locked; afterwards the tool would leave it hanging.
    applyMovingLayerPartIfNecessary();
    const auto image = activeImage();
    if (image) image->sessions().unlockSize();
    TavTool::deactivate();
    if (const auto guides = activeGuides()) {
        guides->resetDynamic();
        // A guide edit still open at this point is abandoned, not committed.
        if (guides->isMoving() || guides->isAdding()) guides->cancelEditing();
    }
    dropHelpers();
    m_showingLayerBounds = false;
    m_guidelineBelowMouse = m_draggedGuideline = nullptr;
    if (image) {
        setMarchingAntsDelta(*image, TavPoint::zero());
        // A guide drag switches this snapping off and does not switch it on again itself, so it is
        // restored here for whatever follows.
        image->helpers().enableSnappingToGuidelines();
    }
    TavCanvasRequests::finishLayerModification();
}

void TavMoveTool::dropHelpers()
{
    for (auto& helper : m_cornerHelpers) helper = nullptr;
    for (auto& helper : m_edgeHelpers) helper = nullptr;
    // The empty centre helper is the sign by which createHelpersIfNotExist knows that it has to
    // make the whole set again.
    m_centerHelper = nullptr;
}

void TavMoveTool::selectionWillChange()
{
    // Heard while the selection is changing: committing the part changes no selection itself
    // beyond moving the ants with the part.
    applyMovingLayerPartIfNecessary();
}

// ---- Layer check --------------------------------------------------------------------------------

bool TavMoveTool::showLayerRefusal()
{
    const auto image = activeImage();
    const auto refusal = image ? layerRefusal(*image) : std::nullopt;
    if (refusal) TavShowAlert(QString::fromUtf8(refusal->title), QString::fromUtf8(refusal->description));
    return refusal.has_value();
}

bool TavMoveTool::isCorrectLayerSelectedForTool() const
{
    // The order of the tests matters because the last one shows an alert: it is reached only in
    // move mode, once a gesture has really moved. The picking modes choose their layer themselves.
    return mode() != kMove || !gestureStarted() || !moved() || !showLayerRefusal();
}

int TavMoveTool::isCorrectLayerSelected() const
{
    // Dragging a guide needs no suitable layer, and a mere click must not raise a complaint.
    if (m_guidelineBelowMouse || !gestureStarted() || !moved()) return kLayerFine;
    return TavTool::isCorrectLayerSelected();
}

// ---- Gestures -----------------------------------------------------------------------------------

void TavMoveTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    m_gestureRefused = false;
    m_beginLocation = event->location();
    const auto image = activeImage();
    if (longTap() || !image) return;
    const auto guides = activeGuides();
    // A guide being added or moved elsewhere owns the guides object. The flag makes the later
    // events of this gesture stand aside too.
    m_movingGuidelineBlocked = guides && (guides->isAdding() || guides->isMoving());
    if (m_movingGuidelineBlocked) return;
    // A guide under the pointer wins over the layers beneath it.
    if (m_guidelineBelowMouse) {
        beginGuideDrag(*image);
        return;
    }
    m_duplicateOnBegin = duplicate();
    // A part is still afloat from an earlier gesture. A duplicating drag commits it first and then
    // starts afresh below; a plain drag picks it up again and skips the lifting.
    if (m_movingLayerPart) {
        if (m_duplicateOnBegin) {
            applyMovingLayerPartIfNecessary();
        } else {
            // The floating part moves on from where the last gesture left it.
            m_prevDelta = m_delta;
            image->helpers().enableSnappingToGuidelines();
            configureDynamicGuides(*image, image->layers().layersToMove());
            createHelpersIfNotExist();
            return;
        }
    }
    m_delta = m_snappedDelta = m_prevDelta = TavPoint::zero();
    image->helpers().enableSnappingToGuidelines();
    // Picking alone is done when the gesture ends.
    if (mode() == kPick) return;
    // A press on selected pixels lifts them, provided a single real layer is concerned. Anywhere
    // else the picking modes first activate what lies under the pointer.
    if (image->select()->isPixelSelectedAtLocation(event->location()) && canLiftPartFrom(image->layers().layersToMove())) {
        startFloatingPart(*image);
    } else if (mode() == kPickMainGroupAndMove) {
        image->layers().activateRootGroupWithVisibleMovableLayerAtLocation(event->location());
    } else if (mode() == kPickLayerAndMove) {
        image->layers().activateVisibleMovableLayerAtLocation(event->location());
    }
    // Comes after the picking, since it reads the list of layers to move, which the picking may
    // have changed.
    prepareMoveOfLayers(*image);
}

void TavMoveTool::startFloatingPart(TavImage3& image)
{
    m_movingLayerPart = true;
    // A plain lift gets a temporary undo manager, so that undo can put the part back while it
    // floats. A duplicate is committed at the end of the same gesture and needs none.
    if (!m_duplicateOnBegin) {
        startTempUndoManager();
        tempUndoManager()->registerUndoWithTargetHandler(std::static_pointer_cast<TavMoveTool>(shared_from_this()),
                                                         [](const std::shared_ptr<TavMoveTool>& tool) { tool->resetMovingLayerPart(); });
    }
    image.sessions().startMovingLayerPartWithDuplicate(m_duplicateOnBegin);
}

void TavMoveTool::prepareMoveOfLayers(TavImage3& image)
{
    const auto layers = image.layers().layersToMove();
    if (layers.isEmpty()) return;
    if (m_movingLayerPart) {
        m_movingInitialBounds = image.selectable()->contentBoundsInDocumentSpace();
    } else {
        // When duplicating, the originals stay where they are, so they are not marked as moving.
        if (!m_duplicateOnBegin) forEachContentLayer(layers, [](TavContentMerger& layer) { layer.startMoving(); });
        m_movingInitialBounds = unionOfContentBounds(layers);
    }
    configureDynamicGuides(image, layers);
    // Must follow the bounds, from which the helpers take their starting places.
    createHelpersIfNotExist();
}

void TavMoveTool::configureDynamicGuides(TavImage3& image, const QList<std::shared_ptr<TavMerger>>& moving)
{
    // The moving layers are passed apart from the others, so that they line up with the rest and
    // not with themselves.
    if (const auto guides = activeGuides()) guides->configureDynamicBeforeMovingMergersOtherMergers(moving, image.layers().unselectedReallyVisibleContentMergers());
}

void TavMoveTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto image = activeImage();
    const auto guides = activeGuides();
    if (longTap() || !image || m_movingGuidelineBlocked || m_gestureRefused || (guides && guides->isAdding())) return;
    if (m_guidelineBelowMouse) {
        moveGuideWithEvent(event);
        return;
    }
    if (mode() == kPick) return;
    // The alert is shown on the first drag event only; the flag makes the rest of the gesture
    // return early.
    if (mode() == kMove && showLayerRefusal()) {
        m_gestureRefused = true;
        return;
    }
    if (hasNothingToMove(*image)) return;
    TavCanvasRequests::startLayerModification();
    // Counted from the press and not from the last event, so rounding and snapping do not add up.
    // With a part left at (30, 0), a drag by (5, 2) gives (35, 2); for layers m_prevDelta is zero.
    m_delta = plus(m_prevDelta, minus(event->location(), m_beginLocation));
    // Must come before the guides are updated, because movingBounds shifts the bounds by the
    // snapped offset.
    updateSnappedDelta();
    if (guides) guides->updateDynamicWithRect(movingBounds());
    if (m_movingLayerPart) {
        image->sessions().setMovingLayerPartOffset(m_snappedDelta);
    } else {
        // The copies are made once, on the gesture's first drag event, and only they move.
        image->layers().changeMergersOriginsWithDeltaDuplicate(m_snappedDelta, m_duplicateOnBegin && !moved());
    }
    updateInfoWithTavEventAutohide(event, false);
    refreshAfterMove();
}

void TavMoveTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto image = activeImage();
    const auto guides = activeGuides();
    if (longTap() || !image || m_movingGuidelineBlocked || m_gestureRefused || (guides && guides->isAdding())) return;
    if (m_draggedGuideline) {
        endGuideDrag(event);
        return;
    }
    // A click on a guide without a drag ends here, so it does not act on the layers below.
    if (m_guidelineBelowMouse || showlayerErrorAlertIfNecessary(false)) return;
    if (mode() == kPick) {
        showLayersPickerWithEvent(event);
        return;
    }
    // A click in a picking mode moved nothing, so the bar names the picked layer or group in place
    // of an offset.
    if (!moved() && mode() != kMove && image->activeLayer()) {
        showPickedLayerInfo(*image);
    } else {
        updateInfoWithTavEventAutohide(event, true);
    }
    if (hasNothingToMove(*image)) return;
    if (m_movingLayerPart) {
        if (m_duplicateOnBegin) {
            commitDuplicatedPart(*image);
        } else {
            // A plain part is not committed here. It stays afloat for the next gesture, and only
            // the marching ants follow it.
            setMarchingAntsDelta(*image, m_snappedDelta);
        }
    } else {
        endMovingOfLayers(*image);
    }
    if (guides) guides->resetDynamic();
    finishModification();
    TavCanvasRequests::updateLayerThumbnails();
}

void TavMoveTool::showPickedLayerInfo(const TavImage3& image)
{
    // Requires an active layer; endWithEvent checks for one before calling.
    const auto& layer = image.activeLayer();
    const char* format = layer->isLayersGroupType() ? "Group '%1' selected" : "Layer '%1' selected";
    TavShowInfoBar(TavLocalization::tr("Tools", format).arg(layer->name()), true);
}

bool TavMoveTool::revokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Zeroed before anything else, so that the info bar updates below find no offset and hide the
    // bar.
    m_delta = m_snappedDelta = TavPoint::zero();
    if (m_draggedGuideline || m_guidelineBelowMouse) {
        cancelGuideDrag(event);
        return true;
    }
    const auto image = activeImage();
    // Nothing was moved in these cases, so there is nothing to take back.
    if (!image || mode() == kPick || m_movingGuidelineBlocked || m_gestureRefused || hasNothingToMove(*image)) return true;
    TavCanvasRequests::startLayerModification();
    // Offsets are counted from where the layers started, so a zero offset puts them back there.
    if (!m_movingLayerPart) image->layers().changeMergersOriginsWithDeltaDuplicate(TavPoint::zero(), m_duplicateOnBegin && !moved());
    updateInfoWithTavEventAutohide(event, true);
    if (m_movingLayerPart && m_duplicateOnBegin) {
        commitDuplicatedPart(*image);
    } else if (m_movingLayerPart) {
        // Back to where this gesture began, not to where the part started.
        m_delta = m_prevDelta;
        // Snapped afresh from the earlier offset: a part that stood at (30, 0) and was dragged to
        // (35, 2) is taken back to about (30, 0), subject to the same snapping as a drag.
        updateSnappedDelta();
        image->sessions().setMovingLayerPartOffset(m_snappedDelta);
        setMarchingAntsDelta(*image, m_snappedDelta);
    } else {
        endMovingOfLayers(*image);
    }
    if (const auto guides = activeGuides()) guides->resetDynamic();
    finishModification();
    TavCanvasRequests::fullRefreshSynchronously();
    return true;
}

void TavMoveTool::endMovingOfLayers(TavImage3& image)
{
    forEachContentLayer(image.layers().layersToMove(), [](TavContentMerger& layer) { layer.endMoving(); });
}

// Turns the copied part into pixels as one undo step. The part no longer floats afterwards, so the
// ants lose their offset and the next gesture lifts anew.
void TavMoveTool::commitDuplicatedPart(TavImage3& image)
{
    image.sessions().applyMovingLayerPartWithUndoTitle(TavLocalization::tr("Tools", "Duplicate And Move"));
    m_movingLayerPart = false;
    setMarchingAntsDelta(image, TavPoint::zero());
}

void TavMoveTool::setMarchingAntsDelta(TavImage3& image, TavPoint delta)
{
    if (const auto selection = image.selectable()) selection->setMarchingAntsDelta(delta);
}

void TavMoveTool::refreshAfterMove()
{
    const auto guides = activeGuides();
    // A guide drawn now or just before has to appear or be erased outside the moved layer as well,
    // which takes a full refresh. Otherwise the lighter request is enough.
    if (guides && guides->isOrWasAnyDynamicGuidelineVisible()) {
        TavCanvasRequests::fullRefreshSynchronously();
    } else {
        TavCanvasRequests::layerModified();
    }
}

// ---- Nudges -------------------------------------------------------------------------------------

bool TavMoveTool::keyDown(int keyCode)
{
    const std::optional<TavPoint> nudge = tavArrowNudge(keyCode, isShiftKeyDown());
    if (nudge) moveWithDelta(*nudge);
    // An arrow key counts as handled even when nothing could be moved, so it does not go on to do
    // something else.
    return nudge.has_value();
}

// A nudge is a whole gesture in one call and does not snap. It moves a part when there is a
// selection that can be lifted, otherwise the layers.
void TavMoveTool::moveWithDelta(TavPoint d)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // On a mirrored canvas the sideways direction is turned round, so that the left arrow still
    // moves things left on the screen.
    if (canvas && canvas->mirror()) d.x = -d.x;
    const auto image = activeImage();
    if (!image || mode() == kPick || hasNothingToMove(*image)) return;
    m_duplicateOnBegin = duplicate();
    // As with a drag, a duplicate starts from a fresh lift, so the floating part is committed
    // first.
    if (m_movingLayerPart && m_duplicateOnBegin) applyMovingLayerPartIfNecessary();
    // Here any selection will do, as there is no pointer position to test against it.
    if (!m_movingLayerPart && image->layers().hasSelection() && canLiftPartFrom(image->layers().layersToMove())) {
        m_delta = m_prevDelta = TavPoint::zero();
        startFloatingPart(*image);
        TavCanvasRequests::finishLayerModification();
    }
    // At low zoom a nudge moves by a screen point: whole pixels, rounded half away from zero.
    const double zoom = canvas ? double(canvas->convertDistanceFromDocumentSpace(1)) : 1.0;
    // At zoom 0.25 a step of 1 becomes 4 pixels; at 0.8 it is 1.25, which rounds to 1. The test
    // for zoom above 0 prevents a division by zero.
    if (zoom > 0 && zoom <= kNudgeScalingZoom) d = TavPoint(std::round(d.x / zoom), std::round(d.y / zoom));

    if (m_movingLayerPart) {
        // Nudges add up: two steps of (1, 0) put the part at (2, 0). The next drag starts from
        // this sum by way of m_prevDelta.
        m_delta = plus(m_delta, d);
        image->sessions().setMovingLayerPartOffset(m_delta);
        if (m_duplicateOnBegin) {
            commitDuplicatedPart(*image);
        } else {
            setMarchingAntsDelta(*image, m_delta);
        }
        image->selectable()->updateMarchingAnts();
        finishModification();
        TavCanvasRequests::fullRefreshSynchronously();
        return;
    }
    // startMoving and endMoving enclose the single change, so the layers are not left in a moving
    // state between key presses.
    forEachContentLayer(image->layers().layersToMove(), [](TavContentMerger& layer) { layer.startMoving(); });
    // With duplicate every nudge moves a fresh copy.
    image->layers().changeMergersOriginsWithDeltaDuplicate(d, m_duplicateOnBegin);
    endMovingOfLayers(*image);
    if (const auto guides = activeGuides()) guides->resetDynamic();
    if (const auto selection = image->selectable()) selection->updateMarchingAnts();
    TavCanvasRequests::updateCanvasContent();
}

// ---- Floating part ------------------------------------------------------------------------------

void TavMoveTool::applyMovingLayerPartIfNecessary()
{
    const auto image = activeImage();
    // Without a temporary undo manager there is no plain lift to commit: a duplicated part goes
    // through commitDuplicatedPart. This makes the method harmless to call at any time.
    if (!m_movingLayerPart || !tempUndoManager() || !image) return;
    // The temporary undo manager, which covered only the floating stage, is closed before the move
    // is committed under its own title.
    endTempUndoManager();
    image->sessions().applyMovingLayerPartWithUndoTitle(TavLocalization::tr("Tools", "Move"));
    setMarchingAntsDelta(*image, TavPoint::zero());
    m_movingLayerPart = false;
    finishModification();
    TavCanvasRequests::updateLayerThumbnails();
    if (const auto selection = image->selectable()) selection->setMarchingAntsDeltaInScreenSpace(TavPoint::zero());
}

void TavMoveTool::resetMovingLayerPart()
{
    // Called by the temporary undo manager while it undoes: it must outlive this call, so the
    // last reference goes on a later turn of the event loop.
    if (const auto running = tempUndoManager()) QMetaObject::invokeMethod(QCoreApplication::instance(), [running] {}, Qt::QueuedConnection);
    // Undoing the lift puts the part back and commits nothing. The flag is cleared before the
    // session cancels, so that applyMovingLayerPartIfNecessary would return at once if the
    // cancelling led to it.
    m_movingLayerPart = false;
    m_delta = m_snappedDelta = m_prevDelta = TavPoint::zero();
    m_movingInitialBounds = TavRect::null();
    const auto image = activeImage();
    if (image) image->sessions().cancelMovingLayerPart();
    TavHideInfoBar();
    refreshAfterMove();
    endTempUndoManager();
    if (image) setMarchingAntsDelta(*image, TavPoint::zero());
    if (const auto guides = activeGuides()) guides->resetDynamic();
    finishModification();
    TavCanvasRequests::updateLayerThumbnails();
}

// ---- Command key --------------------------------------------------------------------------------

void TavMoveTool::keyCommandFlagChanged()
{
    // Ignored during a gesture, because the code below replaces m_movingInitialBounds, which the
    // running drag still measures from.
    if (gestureStarted() || isFingerOrLeftMouseButtonDown()) return;
    // Off unless the key is down and there are movable layers, so releasing the key and pressing
    // it with nothing selected both end without bounds.
    m_showingLayerBounds = false;
    const auto image = activeImage();
    const auto guides = activeGuides();
    if (!image) return;
    if (isCommandKeyDown()) {
        const auto layers = image->layers().selectedMovableLayersInclLayersFromSelectedGroup();
        if (!layers.isEmpty()) {
            m_movingInitialBounds = unionOfContentBounds(layers);
            configureDynamicGuides(*image, layers);
            m_showingLayerBounds = true;
        }
    } else if (guides) {
        // Releasing the key clears the guides that pressing it set up.
        guides->resetDynamic();
    }
    TavCanvasRequests::fullRefreshSynchronously();
}

// ---- Snapping -----------------------------------------------------------------------------------

QList<std::shared_ptr<TavImageHelper>> TavMoveTool::allHelpers() const
{
    // The order of corners, edges and centre must match the table of places in
    // createHelpersIfNotExist, which is applied by index. Before the helpers exist the list is
    // empty, and the offset stays unsnapped.
    if (!m_centerHelper) return {};
    QList<std::shared_ptr<TavImageHelper>> helpers(m_cornerHelpers.begin(), m_cornerHelpers.end());
    helpers.append(QList<std::shared_ptr<TavImageHelper>>(m_edgeHelpers.begin(), m_edgeHelpers.end()));
    helpers.append(m_centerHelper);
    return helpers;
}

void TavMoveTool::createHelpersIfNotExist()
{
    // The helpers are made once and reused; each gesture only gives them new starting places.
    if (!m_centerHelper) {
        for (auto& helper : m_cornerHelpers) helper = addEmptyHelper();
        for (auto& helper : m_edgeHelpers) helper = addEmptyHelper();
        m_centerHelper = addEmptyHelper();
    }
    const TavRect& b = m_movingInitialBounds;
    if (b.isNull()) return;
    // Centres are rounded down to whole pixels: bounds from 0 to 5 have their middle at 2.5, and
    // the helper is put at 2.
    const double midX = std::floor(b.midX());
    const double midY = std::floor(b.midY());
    const TavPoint initial[] = {{b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.minX(), b.maxY()}, {b.maxX(), b.maxY()},
                                {b.minX(), midY},     {b.maxX(), midY},     {midX, b.minY()},     {midX, b.maxY()},
                                {midX, midY}};
    const auto helpers = allHelpers();
    for (qsizetype i = 0; i < helpers.size(); ++i) helpers[i]->setInitialLocationInDocumentSpace(initial[i]);
}

void TavMoveTool::moveHelperWithDelta(const std::shared_ptr<TavImageHelper>& helper, TavPoint delta)
{
    helper->moveFromInitialLocationBy(delta);
}

void TavMoveTool::updateSnappingDistanceForHelperWithDelta(const std::shared_ptr<TavImageHelper>& helper, TavPoint delta)
{
    helper->measureSnappingAtDeltaFromInitialLocation(delta);
}

// Finds the one of the nine helper points that snaps best and lets the whole move follow it. Each
// point is tried at the raw offset, the winner's shift becomes the offset, and with no winner the
// raw offset is kept.
void TavMoveTool::updateSnappedDelta()
{
    std::shared_ptr<TavImageHelper> best;
    bool bestSnapsBothAxes = false;
    double lowestScore = kNoDistance;
    double bestDistance = kNoDistance;
    for (const auto& helper : allHelpers()) {
        updateSnappingDistanceForHelperWithDelta(helper, m_delta);
        const TavPoint d = helper->snappingDistance();
        if (d.x == kNoDistance && d.y == kNoDistance) continue;
        const bool both = d.x != kNoDistance && d.y != kNoDistance;
        // An axis without a snap holds the largest double, so the minimum picks the axis that does
        // snap.
        const double nearest = std::min(d.x, d.y);
        // A point that snaps on both axes is favoured by a little over half a pixel.
        const double score = both ? nearest - 0.51 : nearest;
        // With a best score of 2 from a point snapping on x alone, a point at (2.3, 4) scores 1.79
        // and goes on, while one at (3, 4) scores 2.49 and is dropped.
        if (score > lowestScore) continue;
        lowestScore = score;
        // A point that snaps on one axis never replaces one that snaps on both, though its score
        // still raises the bar for later points.
        if (bestSnapsBothAxes && !both) continue;
        const double distance = both ? std::sqrt(d.x * d.x + d.y * d.y) : nearest;
        // The first point that snaps on both axes wins even when it is farther: (2.3, 4) lies
        // about 4.6 away and still replaces a single-axis point at 2. Between points of the same
        // kind the shorter distance decides.
        if (distance < bestDistance || (both && !bestSnapsBothAxes)) {
            best = helper;
            bestDistance = distance;
            bestSnapsBothAxes = both;
        }
    }
    TavPoint snapped = best ? minus(best->locationInDocumentSpace(), best->initialLocationInDocumentSpace()) : m_delta;
    // Applied after snapping, so the other axis is held at exactly zero: (12, -5) becomes (12, 0).
    if (isShiftKeyDown()) {
        // The dominant axis only; at exactly 45 degrees the vertical one.
        if (std::abs(snapped.x) > std::abs(snapped.y)) {
            snapped.y = 0;
        } else {
            snapped.x = 0;
        }
    }
    // Pixels are moved by whole steps only, so a fraction left in the raw or snapped offset is
    // rounded off here.
    m_snappedDelta = TavPoint(std::round(snapped.x), std::round(snapped.y));
}

TavRect TavMoveTool::movingBounds() const
{
    // A null rectangle is returned as it is, since it has no place that could be shifted.
    if (m_movingInitialBounds.isNull()) return m_movingInitialBounds;
    return m_movingInitialBounds.offsetBy(m_snappedDelta.x, m_snappedDelta.y);
}

// ---- Guides -------------------------------------------------------------------------------------

void TavMoveTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (longTap()) return;
    const auto guides = activeGuides();
    // The guide found while hovering is what the next press will drag; beginWithEvent does not
    // search again.
    m_guidelineBelowMouse = guides ? guides->nearestVisibleStaticGuidelineAtLocationInRadius(event->location(), kGuideHoverRadius) : nullptr;
    if (!m_guidelineBelowMouse) {
        setSpecialCursorName({});
    } else {
        setSpecialCursorName(m_guidelineBelowMouse->isHorizontal() ? QStringLiteral("resizeUpDownCursor") : QStringLiteral("resizeLeftRightCursor"));
    }
}

bool TavMoveTool::mouseOnCanvas(const std::shared_ptr<TavEvent>& event) const
{
    // Only the axis along which the guide moves is tested, so a horizontal guide dragged past the
    // side of the view is not taken as dropped outside.
    const auto& guide = m_draggedGuideline ? m_draggedGuideline : m_guidelineBelowMouse;
    if (guide && guide->isHorizontal()) return mouseOverCanvasViewBottomToTop(event);
    return mouseOverCanvasViewLeftToRight(event);
}

void TavMoveTool::beginGuideDrag(TavImage3& image)
{
    // The guide snaps to the edges and centres of the selected visible layers, not to the guides.
    image.helpers().disableSnappingToGuidelines();
    if (const auto guides = activeGuides()) guides->configureDynamicBeforeMovingMergersOtherMergers({}, image.layers().visibleLayersToSnap());
}

void TavMoveTool::moveGuideWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto guides = activeGuides();
    if (!guides) return;
    // The edit opens on the first move and not on the press, so a click on a guide leaves no edit
    // to close. The starting location is kept for cancelGuideDrag.
    if (!m_draggedGuideline) {
        guides->startMoving();
        m_draggedGuideline = m_guidelineBelowMouse;
        m_startGuidelineLocation = m_draggedGuideline->location();
    }
    const TavPoint snapped = event->snappedLocation();
    // The guide takes the pointer's snapped place itself, without keeping the distance at which it
    // was grabbed.
    m_draggedGuideline->setLocation(m_draggedGuideline->isHorizontal() ? snapped.y : snapped.x);
    updateInfoWithTavEventAutohide(event, false);
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavMoveTool::endGuideDrag(const std::shared_ptr<TavEvent>& event)
{
    const auto guides = activeGuides();
    // A guide dropped off the canvas is deleted. This happens before endMoving, so the deletion
    // falls within the edit that the drag opened.
    if (guides && !mouseOnCanvas(event)) {
        guides->deleteGuideline(m_draggedGuideline);
        // Forgotten at once, or the next press would try to drag the deleted guide.
        m_guidelineBelowMouse = nullptr;
        TavCanvasRequests::fullRefreshSynchronously();
    }
    if (guides) {
        guides->endMoving();
        guides->resetDynamic();
    }
    updateInfoWithTavEventAutohide(event, true);
    // Cleared after the info bar update, which reads the dragged guide to show its final place.
    m_draggedGuideline = nullptr;
}

void TavMoveTool::cancelGuideDrag(const std::shared_ptr<TavEvent>& event)
{
    const auto guides = activeGuides();
    if (m_draggedGuideline) {
        // The guide goes back to its place before the edit is cancelled, and only if a drag had
        // really begun.
        m_draggedGuideline->setLocation(m_startGuidelineLocation);
        if (guides) guides->cancelEditing();
    }
    if (guides) guides->resetDynamic();
    // Cleared before the info bar update here: the bar then looks at m_snappedDelta, which
    // revokeWithEvent has set to zero, and hides.
    m_draggedGuideline = nullptr;
    updateInfoWithTavEventAutohide(event, true);
    TavCanvasRequests::fullRefreshSynchronously();
}

// ---- Info bar -----------------------------------------------------------------------------------

void TavMoveTool::updateInfoWithTavEventAutohide(const std::shared_ptr<TavEvent>& event, bool autohide)
{
    if (m_draggedGuideline) {
        // Off the canvas a release would delete the guide, so no position is shown there.
        if (!mouseOnCanvas(event)) {
            TavHideInfoBar();
            return;
        }
        const QString axis = m_draggedGuideline->isHorizontal() ? QStringLiteral("Y:") : QStringLiteral("X:");
        TavShowInfoBar(axis + QString::number(m_draggedGuideline->location(), 'f', 2), autohide);
        return;
    }
    // No offset means nothing worth showing, and this also removes the text of an earlier move.
    if (m_snappedDelta == TavPoint::zero()) {
        TavHideInfoBar();
        return;
    }
    // The snapped offset is already rounded to whole pixels, so the conversion to int drops
    // nothing.
    TavShowInfoBar(QStringLiteral("DX:%1 DY:%2").arg(int(m_snappedDelta.x)).arg(int(m_snappedDelta.y)), autohide);
}

// ---- Align and distribute -----------------------------------------------------------------------

bool TavMoveTool::checkAlignAndShowAlert()
{
    const auto image = activeImage();
    if (image && image->layers().canAlign()) return true;
    TavShowAlert(QStringLiteral("Select two or more layers"), QStringLiteral("Align / distribute feature needs multiple layers."));
    return false;
}

// Every align and distribute command passes through here, so the check for enough layers and its
// alert exist once. The operation is a member function of the image's layers, called on the active
// image.
void TavMoveTool::align(void (TavImageLayers::*operation)())
{
    if (!checkAlignAndShowAlert()) return;
    if (const auto image = activeImage()) (image->layers().*operation)();
}

void TavMoveTool::alignLeft() { align(&TavImageLayers::alignLeft); }
void TavMoveTool::alignCenter() { align(&TavImageLayers::alignCenter); }
void TavMoveTool::alignRight() { align(&TavImageLayers::alignRight); }
void TavMoveTool::alignTop() { align(&TavImageLayers::alignTop); }
void TavMoveTool::alignMiddle() { align(&TavImageLayers::alignMiddle); }
void TavMoveTool::alignBottom() { align(&TavImageLayers::alignBottom); }
void TavMoveTool::distributeSpacingX() { align(&TavImageLayers::distributeSpacingX); }
void TavMoveTool::distributeSpacingY() { align(&TavImageLayers::distributeSpacingY); }
