/*
 * Lists the shared preset manager's layer blendings in a pop-up and reports choices.
 */
#include "ui/controls/TLLayerBlendingsButton.h"

#include "engine/presets/TavPresetManager.h"

TLLayerBlendingsButton::TLLayerBlendingsButton(QWidget* parent) : TLBasicPresetPopUpButton(parent) { setup(); }

std::shared_ptr<TavPresetContainer> TLLayerBlendingsButton::presetContainer() { return TavPresetManager::sharedInstance().layerBlendingsContainer(); }

void TLLayerBlendingsButton::didSelectItem(const std::shared_ptr<TavPresetItem>& item)
{
    // The delegate is optional; without one, the choice is not passed on.
    if (m_delegate) m_delegate->didSelectBlendingItem(item);
}
