// The layers panel's three menus: the row context menu, the group button's and the adjustment
// button's. Each item carries its action's name as its object name; the command table decides
// what the item does and how it is shown.

#include "ui/layers/TLLayersPanelController.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "ui/controls/TLMenuLabel.h"

#include <QAction>
#include <QMenu>

namespace {

// The context menu's items: a title, or an empty title for a separator.
struct MenuItem {
    const char* title;
    // addMenuItem tests this field, not the title, to tell a separator from an item. The name must
    // match the command table's exactly, colon included.
    const char* action;
};

// An item added here also needs its action in one of the selectorsFor lists below, or
// treeViewMenuForItems hides it. "editAdjustment:" is in none of them and is appended there for an
// adjustment layer.
const QList<MenuItem>& contextMenuItems()
{
    static const QList<MenuItem> items{
        {"Duplicate Layer", "duplicateLayer:"},
        {"Duplicate as New Document", "duplicateLayerAsNewDocument:"},
        {"Layer via Copy", "addLayerViaCopy:"},
        {"", ""},
        {"Copy Layer", "copyLayers:"},
        {"Paste Layer", "pasteLayers:"},
        {"Delete Layer", "deleteLayer:"},
        {"", ""},
        {"Lock Transparency", "lockUnlockTransparency:"},
        {"Lock Pixels", "lockUnlockPixels:"},
        {"Lock Position", "lockUnlockPosition:"},
        {"", ""},
        {"Rasterize Layer", "rasterizeLayers:"},
        {"Reset Transform", "resetLayerTransform:"},
        {"", ""},
        {"Autoset Guides", "autosetGuides:"},
        {"Autoset Grid", "autosetGrid:"},
        {"Autoset Perspective Grid", "autosetPerspectiveGrid:"},
        {"", ""},
        {"Group Layers", "groupLayers:"},
        {"Ungroup Layers", "ungroupLayers:"},
        {"", ""},
        {"Create Mask", "enableMask:"},
        {"Create Clipping Mask", "enableClippingMask:"},
        {"Release Mask", "disableMaskOrClippingMask:"},
        {"", ""},
        {"Merge Down", "mergeDown:"},
        {"Merge Visible", "mergeVisible:"},
        {"", ""},
        {"Layer Effects…", "effectsAction:"},
        {"Copy Effects", "copyEffects:"},
        {"Paste Effects", "pasteEffects:"},
        {"Clear Effects", "clearEffects:"},
        {"Rasterize Effects", "rasterizeEffects:"},
        {"Enable Effects", "enableEffects:"},
        {"Disable Effects", "disableEffects:"},
        {"", ""},
        {"Reference Layer", "reference:"},
        {"Always Visible", "alwaysVisibleSettingDidChange:"},
        {"Edit Adjustment…", "editAdjustment:"},
    };
    return items;
}

const QList<MenuItem> kLayerMaskItems{
    {"Reveal All", "maskRevealAll:"},
    {"Hide All", "maskHideAll:"},
    {"Reveal Selection", "maskRevealSelection:"},
    {"Hide Selection", "maskHideSelection:"},
};

const QList<MenuItem> kMergeItems{
    {"Merge Group", "mergeGroup:"},
    {"Merge Selected", "mergeSelected:"},
};

// An action may stand in several menus, as "addLayerViaCopy:" does here and in the context menu.
// Each menu gets its own QAction, and both names lead to the same command.
const QList<MenuItem> kGroupMenuItems{
    {"New Group", "addGroup:"},
    {"Group Layers", "groupSelectedLayers:"},
    {"Duplicate Layer", "duplicateSingleLayer:"},
    {"Duplicate Group", "duplicateGroup:"},
    {"Duplicate Layers", "duplicateLayers:"},
    {"Layer via Copy", "addLayerViaCopy:"},
};

QStringList actionNames(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names) list.append(QString::fromLatin1(name));
    return list;
}

}  // namespace

// The object name is the only link between an item and its command: validateMenuItem and
// performMenuItem both look the command up by it.
QAction* TLLayersPanelController::addMenuItem(QMenu* menu, const QString& title, const QString& action)
{
    if (action.isEmpty()) return menu->addSeparator();
    QAction* item = menu->addAction(menuLabel(title));
    item->setObjectName(action);
    // The item is also the connection's context, so the connection goes when the item is deleted.
    // The lambda holds the controller without owning it.
    QObject::connect(item, &QAction::triggered, item, [this, item] { performMenuItem(item); });
    return item;
}

// Meant to run once, as a second call would build new menus and connect the earlier ones again.
// The closing loop searches the view's children recursively and so also reaches the Layer Mask and
// Merge submenus. It has to stay last: a menu created after it would not be validated on showing.
void TLLayersPanelController::buildMenus()
{
    const auto fill = [this](QMenu* menu, const QList<MenuItem>& items) {
        // Titles are read as UTF-8 because some hold an ellipsis character; the action names are
        // plain ASCII.
        for (const MenuItem& item : items) addMenuItem(menu, QString::fromUtf8(item.title), QString::fromLatin1(item.action));
    };
    m_contextMenu = new QMenu(view());
    fill(m_contextMenu, contextMenuItems());
    m_contextMenu->addSeparator();
    fill(m_contextMenu->addMenu(QStringLiteral("Layer Mask")), kLayerMaskItems);
    fill(m_contextMenu->addMenu(QStringLiteral("Merge")), kMergeItems);

    m_addGroupMenu = new QMenu(view());
    fill(m_addGroupMenu, kGroupMenuItems);

    m_addAdjustmentMenu = new QMenu(view());
    for (const auto& adjustment : TLLayerCommands::adjustments())
        addMenuItem(m_addAdjustmentMenu, QString::fromUtf8(adjustment.title), QString::fromLatin1(adjustment.action));

    // Every item is validated each time its menu is about to show.
    for (QMenu* menu : view()->findChildren<QMenu*>()) QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { validateMenu(menu); });
}

// The three lists are only searched by name, so their order has no effect on the menu, which keeps
// the order of contextMenuItems.
const QStringList& TLLayersPanelController::selectorsForSingleLayer()
{
    static const QStringList list = actionNames(
        {"duplicateLayer:",      "duplicateLayerAsNewDocument:", "addLayerViaCopy:",    "copyLayers:",         "pasteLayers:",
         "deleteLayer:",         "lockUnlockTransparency:",      "lockUnlockPixels:",   "lockUnlockPosition:", "rasterizeLayers:",
         "resetLayerTransform:", "autosetGuides:",               "autosetGrid:",        "autosetPerspectiveGrid:", "groupLayers:",
         "enableMask:",          "enableClippingMask:",          "disableMaskOrClippingMask:", "mergeDown:", "mergeVisible:",
         "effectsAction:",       "copyEffects:",                 "pasteEffects:",       "clearEffects:",       "rasterizeEffects:",
         "enableEffects:",       "disableEffects:",              "reference:",          "alwaysVisibleSettingDidChange:"});
    return list;
}

// Unlike the list for a single layer, this one has "ungroupLayers:" and leaves out layer via copy,
// rasterizing of layers and effects, the transform reset and the three mask actions.
const QStringList& TLLayersPanelController::selectorsForSingleGroup()
{
    static const QStringList list =
        actionNames({"duplicateLayer:", "duplicateLayerAsNewDocument:", "copyLayers:", "pasteLayers:", "lockUnlockTransparency:",
                     "lockUnlockPixels:", "lockUnlockPosition:", "autosetGuides:", "autosetGrid:", "autosetPerspectiveGrid:", "deleteLayer:",
                     "groupLayers:", "ungroupLayers:", "mergeDown:", "mergeVisible:", "effectsAction:", "copyEffects:", "pasteEffects:",
                     "clearEffects:", "enableEffects:", "disableEffects:", "reference:", "alwaysVisibleSettingDidChange:"});
    return list;
}

// The same actions as for a single layer, except "addLayerViaCopy:".
const QStringList& TLLayersPanelController::selectorsForTwoOrMoreSelected()
{
    static const QStringList list = actionNames(
        {"duplicateLayer:",     "duplicateLayerAsNewDocument:", "copyLayers:",          "pasteLayers:",         "deleteLayer:",
         "lockUnlockTransparency:", "lockUnlockPosition:",      "lockUnlockPixels:",    "rasterizeLayers:",     "resetLayerTransform:",
         "autosetGuides:",      "autosetGrid:",                 "autosetPerspectiveGrid:", "groupLayers:",      "enableMask:",
         "enableClippingMask:", "disableMaskOrClippingMask:",   "mergeDown:",           "mergeVisible:",        "effectsAction:",
         "copyEffects:",        "pasteEffects:",                "clearEffects:",        "rasterizeEffects:",    "enableEffects:",
         "disableEffects:",     "reference:",                   "alwaysVisibleSettingDidChange:"});
    return list;
}

// The context's callback holds the controller weakly, so a context that outlives the controller
// does nothing when its effects action runs. This needs the controller to be owned by a
// shared_ptr; otherwise weak_from_this is empty and the callback has no effect.
std::optional<TLLayerCommandContext> TLLayersPanelController::commandContext()
{
    const std::weak_ptr<TLLayersPanelController> weakSelf = weak_from_this();
    return TLLayerCommands::activeContext([weakSelf] {
        if (const auto self = weakSelf.lock()) self->effectsAction();
    });
}

// The menu follows the image's selection, not the items passed in. Without a context the count is
// 0 and no ordinary item is listed as shown.
QMenu* TLLayersPanelController::treeViewMenuForItems(TLTreeView&, const QList<TLTreeItemPtr>&)
{
    const auto context = commandContext();
    const qint64 count = context ? context->selectedCount : 0;
    QStringList shown;
    if (count >= 2) shown = selectorsForTwoOrMoreSelected();
    else if (count == 1) shown = context->isSingleGroup() ? selectorsForSingleGroup() : selectorsForSingleLayer();
    const auto activeLayer = context ? context->image->activeLayer() : nullptr;
    if (activeLayer && activeLayer->isAdjustmentType()) shown.append(QStringLiteral("editAdjustment:"));
    // Separators and submenus stay visible for any selection; QMenu by default collapses
    // separators that end up next to each other. Visibility is set before validateMenu, where a
    // command's own hidden test overrides it.
    for (QAction* item : m_contextMenu->actions())
        item->setVisible(item->isSeparator() || item->menu() || shown.contains(item->objectName()));
    validateMenu(m_contextMenu);
    return m_contextMenu;
}

// Goes down into submenus, whose own entries in the parent menu are neither enabled nor disabled
// here.
void TLLayersPanelController::validateMenu(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        if (QMenu* submenu = item->menu()) validateMenu(submenu);
        else item->setEnabled(validateMenuItem(item));
    }
}

// Returns whether the item is enabled and, on the way, updates its visibility, check mark and
// title. Without a context, or when the document cannot show a menu, it returns false early and
// leaves those three as they were.
bool TLLayersPanelController::validateMenuItem(QAction* item)
{
    TavProcessingManager::sharedInstance().updateLastInputEvent();
    const auto context = commandContext();
    if (!activeDocumentCanShowMenu() || !context) return false;
    const TLLayerCommand* command = m_commands.commandForAction(item->objectName());
    // An item whose action has no command stays enabled, but performMenuItem does nothing for it.
    if (!command) return true;
    if (command->hidden) item->setVisible(!command->hidden(*context));
    if (command->checked) {
        // A check mark needs a checkable item, so this comes first. Qt toggles a checkable item
        // when it is triggered; the next validation sets the mark from the context again.
        item->setCheckable(true);
        item->setChecked(command->checked(*context));
    }
    if (command->title) item->setText(command->title());
    // A command without an enabled test counts as enabled.
    return !command->enabled || command->enabled(*context);
}

// Takes a new context at the moment of the click, since the one used for validation is not kept.
// The enabled test is not repeated here.
void TLLayersPanelController::performMenuItem(QAction* item)
{
    const auto context = commandContext();
    const TLLayerCommand* command = m_commands.commandForAction(item->objectName());
    if (context && command && command->perform) command->perform(*context);
}
