/*
 * Feeds a preset pop-up from the shared preset manager and reports choices.
 */
#include "ui/controls/TLInterpolationsButton.h"

#include "engine/presets/TavPresetManager.h"

TLInterpolationsButton::TLInterpolationsButton(QWidget* parent) : TLBasicPresetPopUpButton(parent) { setup(); }

std::shared_ptr<TavPresetContainer> TLInterpolationsButton::presetContainer() { return TavPresetManager::sharedInstance().interpolationsContainer(); }

void TLInterpolationsButton::didSelectItem(const std::shared_ptr<TavPresetItem>& item)
{
    // With no delegate set, the choice goes no further from here.
    if (m_delegate) m_delegate->didSelectInterpolationItem(item);
}
