/*
 * Runs the editing of a text layer on the canvas. A click starts an edit on the text under it or
 * on a new layer; a later click outside the text frame, or leaving the tool, commits it. Meanwhile
 * the active text layer carries typing values, and two handles change its width and offset. The
 * frame set by setTextViewFrameInScreenSpace places the handles and decides which clicks belong to
 * the text. Steps within an edit go to a temporary undo manager, where neighbouring steps of one
 * kind merge, except typing after its range has settled.
 */
#include "engine/tools/TavTextTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavDotTextMoveHelper.h"
#include "engine/canvas/TavDotTextWidthHelper.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavRectangleHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/text/TavTextLayer.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavTextTool, false)

namespace {

const QString kDoneLabel = QStringLiteral("Done");
const QString kEditTextLabel = QStringLiteral("Edit Text");
const QString kMoveTextLabel = QStringLiteral("Move Text");
const QString kChangeWidthLabel = QStringLiteral("Change Text Width");

void post(const QString& name, const QVariantMap& object = {})
{
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(name, object));
}

// The undo step being taken back only hands its value over while this lives.
class RemovingUndo {
public:
    // Tied to a scope so that the removing state ends however the undo is left. The restore
    // methods read it through details::isRemovingUndo(). Copying is barred because a second
    // destructor would finish the same removal twice.
    explicit RemovingUndo(TavUndoManager& manager) : m_manager(manager) { details::startRemovingUndo(m_manager); }
    ~RemovingUndo() { details::finishRemovingUndo(m_manager); }
    RemovingUndo(const RemovingUndo&) = delete;
    RemovingUndo& operator=(const RemovingUndo&) = delete;

private:
    TavUndoManager& m_manager;
};

}  // namespace

std::shared_ptr<TavTextLayer> TavTextTool::activeTextLayer()
{
    // Null stands both for no image and for no active text layer, so callers need a single test.
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? std::dynamic_pointer_cast<TavTextLayer>(image->layers().textTypeActiveLayer()) : nullptr;
}

std::shared_ptr<TavPresetItem> TavTextTool::colorItem() const { return m_color; }

void TavTextTool::setColorItem(const std::shared_ptr<TavPresetItem>& color)
{
    // An item that is not a colour becomes null in the cast, and null is then what
    // replaceColorItem receives.
    replaceColorItem(m_color, std::dynamic_pointer_cast<TavColorPresetItem>(color));
}

// ---------------------------------------------------------------------------------------------
// Activation

void TavTextTool::activate()
{
    TavTool::activate();
    updatePropertiesFromSelectedLayers();
}

void TavTextTool::deactivate()
{
    // Leaving the tool in the middle of an edit commits the text rather than dropping it. This
    // comes before the base deactivation, while the tool is still active. The cleanup below also
    // runs when no edit was open.
    if (const auto image = TavDocumentControllerInterface::currentActiveImage(); image && image->isTyping())
        endEditingAndApplyWithUndoTitle(kEditTextStepName);
    m_typingRangeTimer.reset();
    removeHelpersIfExist();
    TavTool::deactivate();
    allowSmallZoom(false);
}

void TavTextTool::allowSmallZoom(bool allow) const
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->allowSmallZoom(allow);
}

// ---------------------------------------------------------------------------------------------
// Clicks and pointer moves

void TavTextTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image || !event) return;
    const TavPoint location = event->location();
    if (image->isTyping()) {
        const TavPoint screen = event->screenLocation();
        if (m_textViewFrameInScreenSpace.containsPoint(screen)) {
            // The request carries the point relative to the frame's top left corner: with the
            // frame starting at (300, 200), a click at (340, 215) is sent as (40, 15).
            const TavPoint inFrame(screen.x - m_textViewFrameInScreenSpace.minX(), screen.y - m_textViewFrameInScreenSpace.minY());
            post(TavTextToolContinueEditingRequest, {{QStringLiteral("location"), QVariant::fromValue(inFrame)}});
        } else {
            // This click is used up by the commit. The return below keeps it from also opening a
            // new edit where it landed.
            endEditingAndApplyWithUndoTitle(kEditTextStepName);
        }
        return;
    }
    if (const auto found = image->layers().activeOrTopmostVisibleTextLayerAtLocation(location)) {
        // The hit test can find a text layer that is not the active one, while the handles and the
        // undo steps reach their layer through activeTextLayer(). The found layer therefore has to
        // be active before the edit starts.
        if (found != image->layers().textTypeActiveLayer()) image->layers().activateMerger(found);
        // Kept for cancel(), which removes the layer only if this edit created it.
        m_layerAdded = false;
        startEditingAtLocationAddLayer(location, false);
    } else {
        m_layerAdded = true;
        startEditingAtLocationAddLayer(location, true);
    }
}

void TavTextTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!event) return;
    const TavPoint screen = event->screenLocation();
    const auto answers = [&](const std::shared_ptr<TavImageHelper>& helper) {
        // A handle being dragged still counts when the pointer has run ahead of it, so the label
        // does not flicker during the drag.
        return helper && (helper->isTouchedAtScreenLocation(screen) || draggedHelper() == helper);
    };
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    QString label;
    // The order settles overlaps: a handle wins over the running edit, and the edit wins over text
    // lying under the pointer. With no match the label stays empty, which clears the previous one.
    if (answers(m_widthHelper))
        label = kChangeWidthLabel;
    else if (answers(m_moveHelper))
        label = kMoveTextLabel;
    else if (image && image->isTyping())
        label = kDoneLabel;
    else if (image && image->layers().activeOrTopmostVisibleTextLayerAtLocation(event->location()))
        label = kEditTextLabel;
    setToolCursorLabel(label);
}

// ---------------------------------------------------------------------------------------------
// Starting and ending an edit

void TavTextTool::startEditingAtLocationAddLayer(TavPoint location, bool addLayer)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    if (addLayer) {
        image->sessions().startTypingStartingOrEnding();
        const auto added = image->sessions().addTextLayerAndStartTypingWithStringOrigin(defaultNewText().jsonDict(), location);
        image->sessions().endTypingStartingOrEnding();
        // A refused layer leaves nothing to type into.
        if (!added) {
            image->sessions().endTyping();
            return;
        }
    } else {
        image->sessions().startTypingAtLocation(location);
    }
    allowSmallZoom(true);
    post(TavTextToolBeginEditingRequest,
         {{QStringLiteral("location"), QVariant::fromValue(location)}, {QStringLiteral("justAdded"), addLayer}});
    createHelpers();
    setToolCursorLabel(kDoneLabel);
}

// With a title the typed state is applied under that name; without one the edit ends with nothing
// applied. Outside an edit the call returns at once, so callers need not check first.
void TavTextTool::endEditingAndApplyWithUndoTitle(const std::optional<QString>& title)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image || !image->isTyping()) return;
    if (title) {
        image->sessions().applyTypingWithUndoTitle(*title);
    } else if (const auto layer = activeTextLayer()) {
        // Ending folds the typing offset into the layer's transform, and nothing could undo that
        // move: without a commit the box stays where it was, as its text does.
        layer->setTypingTextOffset(TavPoint());
    }
    // Both branches above need the typing state, so the session can end only after them.
    image->sessions().endTyping();
    removeHelpersIfExist();
    setToolCursorLabel({});
    // The bar shows the corrected style without writing it into the text again.
    image->sessions().startTypingStartingOrEnding();
    updatePropertiesToCorrectValuesIfNecessaryQuiet(false);
    image->sessions().endTypingStartingOrEnding();
    allowSmallZoom(false);
}

void TavTextTool::done() { endEditingAndApplyWithUndoTitle(kEditTextStepName); }

void TavTextTool::cancel()
{
    endEditingAndApplyWithUndoTitle(std::nullopt);
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // The edit has already ended here. Going on only with a single selected layer and an active
    // text layer keeps the removal below from reaching layers that this edit did not add.
    if (!m_layerAdded || !image || image->selectedLayers().size() != 1 || !image->layers().textTypeActiveLayer()) return;
    // The layer came with this edit: taking its add back leaves the document as it was, with no
    // step to undo or redo and no change to save.
    const auto& undoManager = image->undoManager();
    // The title check makes sure that the undo takes back the adding of the layer and not some
    // other step that happens to be on top. If another step is there, the layer is deleted in the
    // ordinary way instead.
    if (undoManager && undoManager->canUndo() && details::undoTitle(*undoManager) == TavImageSessions::kAddTextLayerStepName) {
        undoManager->undo();
        undoManager->removeTopRedoStep();
        return;
    }
    image->layers().deleteSelectedLayers();
}

// ---------------------------------------------------------------------------------------------
// Handles

void TavTextTool::createHelpers()
{
    // Handles of an earlier edit are taken off first; otherwise replacing the pointers would lose
    // the only members through which they can be removed.
    removeHelpersIfExist();
    m_rectangleHelper = TavRectangleHelper::create();
    m_widthHelper = TavDotTextWidthHelper::create();
    m_widthHelper->setMovable(true);
    m_widthHelper->setSnapToGuidelines(true);
    m_moveHelper = TavDotTextMoveHelper::create();
    m_moveHelper->setMovable(true);
    // The outline is drawn, never dragged: it is no handle of the tool's.
    m_rectangleHelper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    m_rectangleHelper->show();
    addHelper(m_widthHelper);
    addHelper(m_moveHelper);
    // Uses the frame last set, which may still be that of an earlier edit. The next
    // setTextViewFrameInScreenSpace moves everything to the new place.
    placeHelpers();
}

// May be called repeatedly or with no handles present, since each pointer is tested and then
// cleared. Cleared pointers also make placeHelpers and isTextHelper ignore the old handles.
void TavTextTool::removeHelpersIfExist()
{
    if (m_rectangleHelper) m_rectangleHelper->hide();
    if (m_widthHelper) removeHelper(m_widthHelper);
    if (m_moveHelper) removeHelper(m_moveHelper);
    m_rectangleHelper = nullptr;
    m_widthHelper = nullptr;
    m_moveHelper = nullptr;
}

void TavTextTool::setTextViewFrameInScreenSpace(const TavRect& frame)
{
    // Besides placing the handles, this frame is the hit area for clicks in endWithEvent and gives
    // the left edge from which moveHelper measures the width.
    m_textViewFrameInScreenSpace = frame;
    placeHelpers();
}

void TavTextTool::placeHelpers()
{
    const TavRect& frame = m_textViewFrameInScreenSpace;
    if (m_rectangleHelper) m_rectangleHelper->setRectangleBoundsInScreenSpace(frame);
    // The width handle sits in the middle of the right edge and the move handle in the middle of
    // the bottom edge. A frame from (100, 200) to (500, 300) puts them at (500, 250) and (300,
    // 300).
    if (m_widthHelper) m_widthHelper->setLocationInViewSpace({frame.maxX(), frame.midY()});
    if (m_moveHelper) m_moveHelper->setLocationInViewSpace({frame.midX(), frame.maxY()});
}

bool TavTextTool::isTextHelper(const std::shared_ptr<TavImageHelper>& helper) const
{
    return helper && (helper == m_widthHelper || helper == m_moveHelper);
}

void TavTextTool::beginHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isTextHelper(helper)) {
        TavTool::beginHelper(helper);
        return;
    }
    // The values at the start of the drag serve twice: moveHelper adds the travel to the offset,
    // and endHelper's undo steps restore to them.
    if (const auto layer = activeTextLayer()) {
        m_initialTypingOffset = layer->typingTextOffset();
        m_initialTypingWidth = layer->typingTextWidth();
    }
    m_widthHelperMoved = false;
    m_originHelperMoved = false;
}

void TavTextTool::moveHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isTextHelper(helper)) {
        TavTool::moveHelper(helper);
        return;
    }
    const auto layer = activeTextLayer();
    if (!layer) return;
    if (helper == m_widthHelper) {
        m_widthHelperMoved = true;
        const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
        const QTransform toScreen = canvas ? canvas->documentSpaceToScreenSpaceTransform() : QTransform();
        // The length of the transform's first column gives the zoom even on a turned canvas: at
        // zoom 2 turned by 90 degrees, m11 is 0 and m21 is 2 or -2, so the result is still 2.
        const double scale = std::hypot(toScreen.m11(), toScreen.m21());
        // Dragging past the left edge gives zero, never a negative width. With the edge at 100,
        // the handle at 500 and a scale of 2, the 400 points on screen become a text width of 200.
        const double width = std::max(0.0, helper->locationInViewSpace().x - m_textViewFrameInScreenSpace.minX());
        layer->setTypingTextWidth(float(scale > 0 ? width / scale : width));
        post(TavTextToolTextWidthChanged);
    } else {
        m_originHelperMoved = true;
        const TavPoint travel(helper->locationInDocumentSpace().x - helper->initialLocationInDocumentSpace().x,
                              helper->locationInDocumentSpace().y - helper->initialLocationInDocumentSpace().y);
        // The travel is counted from the start of the drag, so repeated moves do not add up. From
        // an offset of (5, 0), a handle taken from (100, 100) to (130, 90) gives (35, -10).
        layer->setTypingTextOffset({m_initialTypingOffset.x + travel.x, m_initialTypingOffset.y + travel.y});
        post(TavTextToolTextOriginChanged);
    }
    if (m_rectangleHelper) m_rectangleHelper->setRectangleBoundsInScreenSpace(m_textViewFrameInScreenSpace);
}

void TavTextTool::endHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isTextHelper(helper)) {
        TavTool::endHelper(helper);
        return;
    }
    // Without a move neither flag is set, so merely pressing a handle leaves no undo step.
    if (m_widthHelperMoved)
        addWidthUndoStep();
    else if (m_originHelperMoved)
        addMovingUndoStep();
    m_widthHelperMoved = false;
    m_originHelperMoved = false;
    TavCanvasRequests::updateCanvasContent();
}

// ---------------------------------------------------------------------------------------------
// Temporary undo steps

bool TavTextTool::canMergeIntoTopStepNamed(const QString& name) const
{
    const auto& manager = tempUndoManager();
    // The last two tests keep removeTopTemporaryStep from starting an undo inside one that is
    // already running.
    return manager && manager->undoActionName() == name && !manager->isUndoing() && !manager->isRedoing();
}

void TavTextTool::removeTopTemporaryStep()
{
    // Requires a temporary manager and a step on top. The undo runs that step's handler, which
    // under the removing state only stores its value in the matching ForUndo member and leaves the
    // layer untouched.
    TavUndoManager& manager = *tempUndoManager();
    const RemovingUndo removing(manager);
    manager.undo();
}

void TavTextTool::addMovingUndoStep()
{
    if (!tempUndoManager()) return;
    // This value is what the step restores unless a merge replaces it. Dragging from 0 to 10 and
    // then to 25 first registers 0; the second drag sets 10 here, the removed step hands back 0,
    // and 0 is registered again. One undo then covers both drags.
    m_offsetForUndo = m_initialTypingOffset;
    if (canMergeIntoTopStepNamed(kMoveStepName)) removeTopTemporaryStep();
    if (!activeTextLayer()) return;
    registerOffsetRestore(m_offsetForUndo);
    tempUndoManager()->setActionName(kMoveStepName);
}

void TavTextTool::addWidthUndoStep()
{
    if (!tempUndoManager()) return;
    // Merges as the moves do: widths going from 200 to 260 and then to 300 leave one step that
    // restores 200.
    m_widthForUndo = m_initialTypingWidth;
    if (canMergeIntoTopStepNamed(kWidthStepName)) removeTopTemporaryStep();
    if (!activeTextLayer()) return;
    registerWidthRestore(m_widthForUndo);
    tempUndoManager()->setActionName(kWidthStepName);
}

void TavTextTool::addTypingUndoStepWithUndoRange(TavTextRange range)
{
    const auto layer = activeTextLayer();
    if (!layer || !tempUndoManager()) return;
    // The string and range are set before the merge, because the removed step overwrites both with
    // its older ones. The merged step then leads back to the start of the run of typing.
    m_stringForUndo = layer->typingString();
    m_rangeForUndo = m_undoRange;
    // A settled range marks a pause or a new place in the text, so the next typing starts its own
    // step. The flag is used up at once, and the typing after that merges again.
    if (canMergeIntoTopStepNamed(kTypingStepName) && !m_undoRangeSettled) removeTopTemporaryStep();
    m_undoRangeSettled = false;
    registerTypingRestore(m_stringForUndo, m_rangeForUndo);
    tempUndoManager()->setActionName(kTypingStepName);
    // The given range is kept for the next step; the one just registered carries the range from
    // before.
    m_undoRange = range;
    m_typingRangeTimer.reset();
}

void TavTextTool::updateTypingUndoRange(TavTextRange range)
{
    const std::weak_ptr<TavTextTool> weakSelf = sharedTextTool();
    // A new call replaces the timer, so only a range that stays unchanged for the whole interval
    // is taken over. The weak pointer lets the tool go away while the timer is pending.
    m_typingRangeTimer = TavTimerService::shared().scheduleTimer(kTypingRangeSettleInterval, false, [weakSelf, range] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->m_undoRange = range;
        self->m_undoRangeSettled = true;
    });
}

void TavTextTool::registerOffsetRestore(TavPoint offset)
{
    // The offset is captured by value, so the step keeps its own number when a later merge or drag
    // changes m_offsetForUndo.
    tempUndoManager()->registerUndoWithTargetHandler(sharedTextTool(),
                                                     [offset](const std::shared_ptr<TavTextTool>& tool) { tool->restoreUndoWithOffset(offset); });
}

void TavTextTool::registerWidthRestore(float width)
{
    tempUndoManager()->registerUndoWithTargetHandler(sharedTextTool(),
                                                     [width](const std::shared_ptr<TavTextTool>& tool) { tool->restoreUndoWithWidth(width); });
}

void TavTextTool::registerTypingRestore(const std::optional<TavAttributedString>& string, TavTextRange range)
{
    tempUndoManager()->registerUndoWithTargetHandler(sharedTextTool(), [string, range](const std::shared_ptr<TavTextTool>& tool) {
        tool->restoreTypingUndoWithStringRange(string, range);
    });
}

void TavTextTool::restoreUndoWithOffset(TavPoint offset)
{
    // In a merge the step is being taken away, not carried out: it passes its offset to
    // addMovingUndoStep and must neither change the layer nor register a counterpart.
    if (details::isRemovingUndo()) {
        m_offsetForUndo = offset;
        return;
    }
    const auto layer = activeTextLayer();
    if (!layer || !tempUndoManager()) return;
    const TavPoint current = layer->typingTextOffset();
    layer->setTypingTextOffset(offset);
    post(TavTextToolTextOriginChanged);
    if (m_rectangleHelper) m_rectangleHelper->setRectangleBoundsInScreenSpace(m_textViewFrameInScreenSpace);
    // Registering the replaced offset lets this restore be reversed in turn. It had to be read
    // before the layer was changed.
    registerOffsetRestore(current);
    tempUndoManager()->setActionName(kMoveStepName);
}

void TavTextTool::restoreUndoWithWidth(float width)
{
    if (details::isRemovingUndo()) {
        m_widthForUndo = width;
        return;
    }
    const auto layer = activeTextLayer();
    if (!layer || !tempUndoManager()) return;
    // Read before the new width is set, as this is the value the opposite step has to bring back.
    const float current = layer->typingTextWidth();
    layer->setTypingTextWidth(width);
    post(TavTextToolTextWidthChanged);
    registerWidthRestore(current);
    tempUndoManager()->setActionName(kWidthStepName);
}

void TavTextTool::restoreTypingUndoWithStringRange(const std::optional<TavAttributedString>& string, TavTextRange range)
{
    if (details::isRemovingUndo()) {
        m_stringForUndo = string;
        m_rangeForUndo = range;
        return;
    }
    const auto layer = activeTextLayer();
    if (!layer || !tempUndoManager()) return;
    // The string and range in force are read before the post below announces the new ones; read
    // later, they could already be the restored values.
    const std::optional<TavAttributedString> current = layer->typingString();
    const TavTextRange previousRange = m_undoRange;
    m_undoRange = range;
    // The string is not written to the layer here but handed to the observers together with its
    // range. A missing string is sent as an empty one.
    post(TavTextToolStringChanged, {{QStringLiteral("string"), QVariant::fromValue(string.value_or(TavAttributedString()))},
                                    {QStringLiteral("range"), QVariant::fromValue(range)}});
    registerTypingRestore(current, previousRange);
    tempUndoManager()->setActionName(kTypingStepName);
}
