#pragma once
// The pop-up of the installed font families, bound by name to an object slot holding a family
// name (the text tool's "fontFamily"): one item per family of the font catalogue, in its order,
// each shown in its own family's face (a symbol font's in the menu's). It lists the families again, and selects the slot's value
// again, whenever the catalogue is reloaded.

#include "ui/controls/TLPopUpButton2.h"

class TLFontFamiliesPopUpButton : public TLPopUpButton2 {
public:
    // The size at which a family's item shows its face.
    static constexpr double kItemFontSize = 14;

    explicit TLFontFamiliesPopUpButton(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    void loadItems() override;
    void fontListChanged(const TavNotification& notification);
};
