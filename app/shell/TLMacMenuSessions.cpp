// The main menu's Adjustments and Filter menus: each item starts its adjustment or filter by the
// name of its class through the application controller.

#include "app/shell/TLMacMenu.h"

#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLMenuCommands.h"
#include "engine/image/TavImage3.h"
#include "engine/adjustments/TavAdjustmentKind.h"
#include "engine/filters/TavFilterCatalog.h"
#include "engine/layers/TavLayerFilters.h"
#include "platform/TavLocalization.h"

#include <QMenu>

namespace sessionmenus {
namespace {
// Shared with the code that validates or looks up this item by its action name, so it has to stay
// in step with any such use.
const QString kEditAdjustmentLayerAction = QStringLiteral("editAdjustmentLayer");
const QString kEllipsis = QStringLiteral("...");
constexpr const char* kApplyLastFilterKey = "ApplyLastFilter";
constexpr const char* kApplyLastFilterTitle = "Apply Last Filter";

// The "Menu" table's text of the key; the English title while the table has none.
QString menuTextOrTitle(const char* key, const char* title)
{
    // A result equal to the key counts as a miss. The title is then looked up as a key of its own,
    // so a table that holds an entry only under the English text still translates it.
    const QString text = TavLocalization::tr("Menu", key);
    return text == QLatin1String(key) ? TavLocalization::tr("Menu", title) : text;
}
}  // namespace
}  // namespace sessionmenus

void TLMacMenu::installAdjustmentMenu()
{
    using namespace sessionmenus;
    QMenu* menu = addMenu(TavLocalization::tr("Menu", "Adjustments"));
    const auto documents = m_documents;
    // One list feeds both loops below, so the direct items and the New Adjustment Layer submenu
    // follow the same order. The group breaks come from the rows too: a separator goes in before a
    // row that starts a group.
    const auto rows = TavAdjustmentCatalog::menuRows();
    for (const TavAdjustmentIdentity* kind : rows) {
        if (kind->menu.startsGroup) menu->addSeparator();
        // Copied into the handler, which runs long after this loop has moved on to other rows.
        const QString className = QString::fromLatin1(kind->className);
        addItem(*menu, menu_commands::quickAdjustmentAction(*kind), TavLocalization::tr("Menu", kind->menu.title), 0,
                {[className](QAction&) { TLAppController::sharedInstance()->startQuickAdjustment(className); },
                 [documents](QAction&) {
                     // Looked up at each validation, not when the menu is built, so the item
                     // follows whichever document is active then; with no image it is disabled.
                     const auto image = documents->activeImage();
                     return image && image->sessions().canQuickAdjust();
                 }});
    }
    menu->addSeparator();
    QMenu* layers = addSubmenu(*menu, TavLocalization::tr("Menu", "New Adjustment Layer"));
    for (const TavAdjustmentIdentity* kind : rows) {
        const QString layerAction = menu_commands::adjustmentLayerAction(*kind);
        // Skipped before the separator is added, so a row without a layer action leaves neither an
        // item nor a divider in the submenu.
        if (layerAction.isEmpty()) continue;
        if (kind->menu.startsGroup) layers->addSeparator();
        const QString className = QString::fromLatin1(kind->className);
        addItem(*layers, layerAction, TavLocalization::tr("Menu", kind->menu.title), 0,
                {[className](QAction&) { TLAppController::sharedInstance()->addAdjustmentLayer(className); },
                 [documents](QAction&) {
                     const auto image = documents->activeImage();
                     return image && image->sessions().canAddAdjustmentLayer();
                 }});
    }
    addItem(*menu, kEditAdjustmentLayerAction, TavLocalization::tr("Menu", "Edit Adjustment Layer..."), 0,
            {[](QAction&) { TLAppController::sharedInstance()->editAdjustmentLayer(); }, [documents](QAction&) {
                 const auto image = documents->activeImage();
                 return image && image->sessions().canEditAdjustmentLayer();
             }});
}

void TLMacMenu::installFilterMenu()
{
    using namespace sessionmenus;
    QMenu* menu = addMenu(TavLocalization::tr("Menu", "Filter"));
    const auto documents = m_documents;
    // The text given here lasts until a validation finds an image and puts in the title for the
    // last filter. The shortcut is packed into one integer for addItem(); items without one pass
    // 0.
    addItem(*menu, kApplyLastFilterAction, menuTextOrTitle(kApplyLastFilterKey, kApplyLastFilterTitle), (Qt::CTRL | Qt::Key_F).toCombined(),
            {[documents](QAction&) {
                 if (const auto image = documents->activeImage()) image->sessions().applyLastFilter();
             },
             [documents](QAction& item) {
                 const auto image = documents->activeImage();
                 if (!image) return false;
                 // Renamed before the answer is given, so a disabled item gets its current title
                 // as well. Without an image the handler has already returned and the previous
                 // text stays.
                 item.setText(lastFilterItemTitle(*image));
                 return image->sessions().canApplyLastFilter();
             }});
    menu->addSeparator();
    QMenu* group = nullptr;
    for (const TavFilterIdentity* filter : TavFilterCatalog::menuRows()) {
        const TavFilterMenuPlace& place = filter->menu;
        const QString groupTitle = TavLocalization::tr("Menu", place.group);
        // Only the submenu made last is compared, so rows of one group must stand together: groups
        // A, A, B give two submenus, while A, B, A would give three, two of them titled A.
        if (!group || group->title() != groupTitle) group = addSubmenu(*menu, groupTitle);
        const QString className = QString::fromLatin1(filter->className);
        addItem(*group, QString::fromLatin1(place.action), menuTextOrTitle(place.key, place.title), 0,
                {[className](QAction&) { TLAppController::sharedInstance()->startFilter(className); },
                 // A filter whose class has not registered yet would start nothing.
                 [documents, className](QAction&) {
                     const auto image = documents->activeImage();
                     return image && TavLayerFilters::factoryForName(className) && image->sessions().canStartFilter(className);
                 }});
    }
}

// Works back from the title to a menu row: the item's own key first, then the key of each filter
// row. A match is given that row's menu text.
QString TLMacMenu::lastFilterItemTitle(const TavImage3& image)
{
    const QString title = image.sessions().lastFilterMenuTitle();
    // An untranslated name is the filter's key: its item's English text stands in.
    if (title == QLatin1String(sessionmenus::kApplyLastFilterKey))
        return sessionmenus::menuTextOrTitle(sessionmenus::kApplyLastFilterKey, sessionmenus::kApplyLastFilterTitle);
    for (const TavFilterIdentity* filter : TavFilterCatalog::menuRows()) {
        const TavFilterMenuPlace& place = filter->menu;
        // The dots are taken out of the row's text, so a title such as "Blur..." appears here as
        // "Blur".
        if (title == QLatin1String(place.key)) return sessionmenus::menuTextOrTitle(place.key, place.title).remove(sessionmenus::kEllipsis);
    }
    // A title that equals none of the keys is taken to be translated already and is used
    // unchanged.
    return title;
}
