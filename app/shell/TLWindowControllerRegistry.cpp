/*
 * Keeps a map from controller name to window factory and makes dialogs from it. Lookups try this
 * map first and then the filter windows' registry, so a factory registered here takes precedence
 * over a filter window of the same name. isRegistered() follows the same rules as
 * createWithName().
 */
#include "app/shell/TLWindowControllerRegistry.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "ui/dialogs/TLFilterController.h"

#include <QDialog>

QHash<QString, TLWindowControllerRegistry::Factory>& TLWindowControllerRegistry::registry()
{
    // Created on first use, so registrations made during static initialisation in other files find
    // a constructed map whatever the order.
    static QHash<QString, Factory> factories;
    return factories;
}

bool TLWindowControllerRegistry::registerControllerName(const QString& controllerName, Factory factory)
{
    registry().insert(controllerName, std::move(factory));
    return true;
}

void TLWindowControllerRegistry::unregisterControllerName(const QString& controllerName) { registry().remove(controllerName); }

bool TLWindowControllerRegistry::isRegistered(const QString& controllerName)
{
    const auto found = registry().constFind(controllerName);
    // The entry must also hold a callable: a name registered with an empty factory counts as
    // unknown here unless the filter registry has it.
    return !controllerName.isEmpty() && ((found != registry().cend() && *found) || TLFilterController::isRegistered(controllerName));
}

std::unique_ptr<QDialog> TLWindowControllerRegistry::createWithName(const QString& controllerName, QWidget* parent)
{
    if (controllerName.isEmpty()) return nullptr;
    // value() gives an empty factory for an unknown name. The copy stays valid even if the call
    // changes the map.
    const Factory factory = registry().value(controllerName);
    // The filter and adjustment windows edit the active pseudo-tool's parameters.
    if (!factory && TLFilterController::isRegistered(controllerName)) {
        const auto tools = TavPresetManager::sharedInstance().toolsContainer();
        return TLFilterController::createWithNameTool(controllerName, tools ? std::dynamic_pointer_cast<TavTool>(tools->activeTool()) : nullptr, parent);
    }
    auto window = factory ? factory(parent) : nullptr;
    if (window) window->setObjectName(controllerName);
    return window;
}
