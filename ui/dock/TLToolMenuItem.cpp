/*
 * Keeps a menu item's check mark in step with the active tool's class and activates that class on
 * command.
 */
#include "ui/dock/TLToolMenuItem.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "ui/controls/TLMenuLabel.h"

TLToolMenuItem::TLToolMenuItem(const QString& title, const QString& toolClassName, QObject* parent) : QAction(menuLabel(title), parent)
{
    setToolClassName(toolClassName);
    // Without this isChecked would stay false, and performAction could not tell that the tool is
    // active.
    setCheckable(true);
}

bool TLToolMenuItem::validateMenuItem()
{
    const auto tool = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
    // Compares class names, so any tool of the class checks the item; with no active tool it is
    // unchecked.
    setChecked(tool && tool->itemClass().name() == toolClassName());
    setEnabled(true);
    return true;
}

void TLToolMenuItem::performAction()
{
    const QString className = toolClassName();
    // Validation has just set the check mark: an active tool stays as it is.
    if (className.isEmpty() || isChecked()) return;
    TavPresetManager::sharedInstance().toolsContainer()->setActiveToolWithClass(className);
}
