/*
 * Fills a pop-up with the typefaces the font catalogue lists for one family, in the catalogue's
 * order. A change of family only lists the items anew; the selection is brought back to the slot's
 * value by updateSelectedItem, which the reload handler calls after listing.
 */
#include "ui/dock/TLFontTypeFacePopUpButton.h"

#include "engine/text/TavFontManager.h"
#include "platform/TavNotificationCenter.h"

#include <QAction>
#include <QFontDatabase>

TLFontTypeFacePopUpButton::TLFontTypeFacePopUpButton(QWidget* parent, TLControlSize size) : TLPopUpButton2(parent, size)
{
    // The base's destructor ends every observation of this button.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { fontListChanged(n); }, TavFontManager::fontListDidChangeNotification);
}

void TLFontTypeFacePopUpButton::updateFromFontFamily(const QString& family)
{
    // Null never counts as unchanged, so clearing runs again even when no family was set before.
    if (!m_familyName.isNull() && !family.isNull() && m_familyName == family) return;
    m_familyName = family;
    if (family.isNull())
        clearItems();
    else
        loadItems();
}

void TLFontTypeFacePopUpButton::loadItems()
{
    // Undoes the disabled state of a pop-up that had no family.
    setEnabled(true);
    removeAllItems();
    const TavFontManager& fonts = TavFontManager::sharedInstance();
    // A symbol font cannot write its typefaces' names: their items keep the menu's font.
    const bool writesNames = QFontDatabase::writingSystems(m_familyName).contains(QFontDatabase::Latin);
    for (const QString& typeface : fonts.sortedTypefaceNamesForFamilyName(m_familyName)) {
        addItemWithTitle(typeface);
        if (!writesNames) continue;
        // The PostScript name picks the exact face, which the family name alone would not.
        const TavFont font{fonts.postscriptNameForFamilyNameAndTypefaceName(m_familyName, typeface), kItemFontSize};
        lastItem()->setFont(font.qFont());
    }
}

void TLFontTypeFacePopUpButton::fontListChanged(const TavNotification&)
{
    loadItems();
    updateSelectedItem();
}
