#include "ui/dock/TLFontFamiliesPopUpButton.h"

#include "engine/text/TavFontManager.h"
#include "platform/TavNotificationCenter.h"

#include <QAction>
#include <QFontDatabase>

TLFontFamiliesPopUpButton::TLFontFamiliesPopUpButton(QWidget* parent, TLControlSize size) : TLPopUpButton2(parent, size)
{
    // The base's destructor ends every observation of this button.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { fontListChanged(n); }, TavFontManager::fontListDidChangeNotification);
}

void TLFontFamiliesPopUpButton::loadItems()
{
    removeAllItems();
    for (const QString& family : TavFontManager::sharedInstance().sortedFamilyNames()) {
        addItemWithTitle(family);
        // A symbol font cannot write its own name: its item keeps the menu's font.
        if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin)) continue;
        QFont face(family);
        face.setPointSizeF(kItemFontSize);
        lastItem()->setFont(face);
    }
}

void TLFontFamiliesPopUpButton::fontListChanged(const TavNotification&)
{
    loadItems();
    updateSelectedItem();
}
