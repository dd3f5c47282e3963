#include "ui/dock/TLToolMenuItem.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"

TLToolMenuItem::TLToolMenuItem(const QString& title, QString toolClassName, QObject* parent)
    : QAction(title, parent), m_toolClassName(std::move(toolClassName))
{
    setCheckable(true);
}

bool TLToolMenuItem::validateMenuItem()
{
    const auto tool = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
    setChecked(tool && tool->itemClass().name() == m_toolClassName);
    setEnabled(true);
    return true;
}

void TLToolMenuItem::performAction()
{
    if (m_toolClassName.isEmpty() || isChecked()) return;
    TavPresetManager::sharedInstance().toolsContainer()->setActiveToolWithClass(m_toolClassName);
}
