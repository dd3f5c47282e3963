#pragma once
// The pop-up of the typefaces of one font family, bound by name to an object slot holding a
// typeface name (the text tool's "fontTypeface"). The bar gives it the family; each item is shown
// in its own typeface (a symbol font's in the menu's). Without a family it is empty and disabled. It lists the typefaces again,
// and selects the slot's value again, whenever the catalogue is reloaded.

#include "ui/controls/TLPopUpButton2.h"

class TLFontTypeFacePopUpButton : public TLPopUpButton2 {
public:
    // The size at which a typeface's item shows its face.
    static constexpr double kItemFontSize = 12;

    explicit TLFontTypeFacePopUpButton(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    const QString& familyName() const { return m_familyName; }
    // A new family (or none) is kept and listed; the family it lists already changes nothing.
    void updateFromFontFamily(const QString& family);
    void loadItems() override;
    void fontListChanged(const TavNotification& notification);

private:
    QString m_familyName;
};
