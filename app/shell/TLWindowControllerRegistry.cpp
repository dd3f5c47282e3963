#include "app/shell/TLWindowControllerRegistry.h"

#include <QDialog>

QHash<QString, TLWindowControllerRegistry::Factory>& TLWindowControllerRegistry::registry()
{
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
    return !controllerName.isEmpty() && found != registry().cend() && *found;
}

std::unique_ptr<QDialog> TLWindowControllerRegistry::createWithName(const QString& controllerName, QWidget* parent)
{
    if (!isRegistered(controllerName)) return nullptr;
    auto window = registry().value(controllerName)(parent);
    if (window) window->setObjectName(controllerName);
    return window;
}
