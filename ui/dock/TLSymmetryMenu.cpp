/*
 * Builds a context menu whose items call a member function on a tool, and sets the state of those
 * items each time the menu is about to show. An item is recognised by its title, so the titles
 * must stay equal to the class's constants. The state comes from the image active at that moment,
 * not from the tool.
 */
#include "ui/dock/TLSymmetryMenu.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "ui/dock/TLContextMenu.h"

#include <QMenu>

namespace {
bool activeDocumentAllowsMenus()
{
    const auto documents = TLDocumentController::sharedDocumentController();
    const auto document = documents ? documents->activeDocument() : nullptr;
    return document && document->canShowMenu();
}
}  // namespace

std::unique_ptr<QMenu> TLSymmetryMenu::createForTool(const std::shared_ptr<TavTool>& tool)
{
    auto menu = createContextualMenu();
    // The items hold the tool weakly, so a choice made after the tool is gone does nothing.
    const std::weak_ptr<TavTool> weakTool = tool;
    const auto add = [&](const QString& title, void (TavTool::*command)()) {
        QAction* item = menu->addAction(title);
        QObject::connect(item, &QAction::triggered, item, [weakTool, command] {
            if (const auto shown = weakTool.lock()) ((*shown).*command)();
        });
    };
    add(kEnabled, &TavTool::symmEnable);
    menu->addSeparator();
    add(kHorizontal, &TavTool::symmHorizontal);
    add(kVertical, &TavTool::symmVertical);
    menu->addSeparator();
    add(kVisible, &TavTool::symmVisible);
    add(kEditable, &TavTool::symmEditable);
    menu->addSeparator();
    QMenu* shown = menu.get();
    QObject::connect(shown, &QMenu::aboutToShow, shown, [shown] {
        for (QAction* item : shown->actions()) {
            if (!item->isSeparator()) validateMenuItem(item);
        }
    });
    return menu;
}

void TLSymmetryMenu::showForTool(const std::shared_ptr<TavTool>& tool)
{
    // The menu is destroyed when this function returns, so it can be used no longer than the
    // pop-up call lasts.
    const auto menu = createForTool(tool);
    popUpContextMenuAtPointer(*menu);
}

void TLSymmetryMenu::validateMenuItem(QAction* item)
{
    if (!activeDocumentAllowsMenus()) {
        item->setEnabled(false);
        return;
    }
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Without an active image each switch reads as off: "Visible" and "Editable" are then
    // disabled, while "Enabled" can still be chosen.
    const auto switchOn = [&image](const char* key) { return image && image->properties()->boolForKey(QString::fromLatin1(key)); };
    const bool enabled = switchOn("symmEnabled");
    const bool visible = switchOn("symmVisible");
    const QString title = item->text();
    // "Horizontal" and "Vertical" skip the block below, so they can be chosen even with symmetry
    // off.
    bool canChoose = true;
    if (title == kEnabled || title == kVisible || title == kEditable) {
        item->setCheckable(true);
        item->setChecked(switchOn(title == kEnabled ? "symmEnabled" : title == kVisible ? "symmVisible" : "symmEditable"));
        if (title == kVisible) canChoose = enabled;
        if (title == kEditable) canChoose = enabled && visible;
    }
    item->setEnabled(canChoose);
}
