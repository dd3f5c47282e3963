#pragma once
// What a tool bar button tells its tool bar.

#include <cstdint>

class TLToolMacButton2;

class TLToolMacButtonDelegate {
public:
    virtual ~TLToolMacButtonDelegate() = default;
    // A click that should activate the button's tool; modifier flags in the engine's layout.
    virtual void buttonClickedModifierFlags(TLToolMacButton2& button, uint64_t modifierFlags) = 0;
    virtual void buttonDoubleClicked(TLToolMacButton2& button) = 0;
    // The press became long, or a click on the selected button of a pack with more tools was not
    // followed by a second click: the pack's tools should be offered.
    virtual void buttonLongPressedBegan(TLToolMacButton2& button) = 0;
    // Every release of a button whose pack has more tools.
    virtual void buttonLongPressedEnded(TLToolMacButton2& button) = 0;
    // A long press on a button whose tool is not active ended without choosing.
    virtual void buttonLongPressedEndedWithoutClick(TLToolMacButton2& button) = 0;
};
