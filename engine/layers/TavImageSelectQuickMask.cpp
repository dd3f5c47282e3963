/*
 * Switches the selection mask's view mode between quick mask and marching ants; without an image
 * or a mask nothing counts as visible and toggling does nothing.
 */
#include "engine/layers/TavImageSelect.h"

#include "engine/layers/TavSelectable.h"

bool TavImageSelect::isQuickMaskVisible() const
{
    const auto owner = image();
    const auto mask = owner ? owner->selectable() : nullptr;
    return mask && mask->viewMode() == TavSelectable::kViewQuickMask;
}

void TavImageSelect::showQuickMask()
{
    const auto owner = image();
    const auto mask = owner ? owner->selectable() : nullptr;
    if (!mask) return;
    mask->setViewModeQuiet(mask->viewMode() == TavSelectable::kViewQuickMask ? TavSelectable::kViewMarchingAnts
                                                                              : TavSelectable::kViewQuickMask);
}

void TavImageSelect::storeQuickMask()
{
    // showQuickMask is a toggle, so the visibility is noted before the call. Follow each store
    // with one restore: a second restore would toggle the overlay off again.
    m_restoreQuickMask = isQuickMaskVisible();
    if (m_restoreQuickMask) showQuickMask();
}

void TavImageSelect::restoreQuickMask()
{
    if (m_restoreQuickMask) showQuickMask();
}
