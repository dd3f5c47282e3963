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

std::unique_ptr<QDialog> TLWindowControllerRegistry::createWithName(const QString& controllerName, QWidget* parent)
{
    const auto found = registry().constFind(controllerName);
    if (controllerName.isEmpty() || found == registry().cend() || !*found) return nullptr;
    auto window = (*found)(parent);
    if (window) window->setObjectName(controllerName);
    return window;
}
