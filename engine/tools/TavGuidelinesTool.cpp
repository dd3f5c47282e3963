/*
 * Selects the guide near a press and moves it with the pointer, drawing the canvas anew after each
 * change. A press that finds a guide opens an edit on the guides object, moves set an absolute
 * location from the press, and the end either commits that edit or cancels it. The selection lives
 * in the guides object, so the move and end handlers ask it which guide is meant.
 */
#include "engine/tools/TavGuidelinesTool.h"

#include "engine/canvas/TavEvent.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavGuidelinesTool, false)

std::shared_ptr<TavGuidelines> TavGuidelinesTool::activeGuides()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides()) : nullptr;
}

void TavGuidelinesTool::deactivate()
{
    const auto guides = activeGuides();
    if (guides && guides->isAnyGuidelineSelected()) {
        guides->deselect();
        TavCanvasRequests::fullRefreshSynchronously();
    }
    TavTool::deactivate();
}

void TavGuidelinesTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto guides = activeGuides();
    if (!guides) return;
    if (const auto picked = guides->nearestVisibleStaticGuidelineAtLocationInRadius(event->location(), kPickRadius)) {
        // Opens the edit that endWithEvent must close, with endMoving after a drag or
        // cancelEditing after a click.
        guides->startMoving();
        guides->selectGuideline(picked);
        m_startLocation = picked->location();
    } else {
        guides->deselect();
    }
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavGuidelinesTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto guides = activeGuides();
    const auto guide = guides ? guides->selectedGuideline() : nullptr;
    if (!guide || !initialEvent()) return;
    // The guide follows the pointer along its own axis only; guides do not snap to each other.
    const TavPoint from = initialEvent()->location();
    const TavPoint to = event->location();
    // Measured from the press, which keeps the grab offset: a horizontal guide at 100 pressed at y
    // 103 and dragged to y 110 goes to 107 and does not jump to the pointer.
    guide->setLocation(m_startLocation + (guide->isHorizontal() ? to.y - from.y : to.x - from.x));
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavGuidelinesTool::endWithEvent(const std::shared_ptr<TavEvent>&)
{
    const auto guides = activeGuides();
    if (!guides || !guides->isAnyGuidelineSelected()) return;
    // A click leaves the guide selected; a drag deselects it and is one undo step, even when it
    // ends where it began.
    if (cancelled() || moved()) {
        guides->deselect();
        TavCanvasRequests::fullRefreshSynchronously();
    }
    if (moved()) {
        guides->endMoving();
    } else {
        guides->cancelEditing();
    }
}
