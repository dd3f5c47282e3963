#include "ui/dock/TLDockRegistry.h"

#include "app/canvas/TLDockController.h"
#include "platform/TavTypeName.h"

QHash<QString, TLDockRegistry::Factory>& TLDockRegistry::registry()
{
    static QHash<QString, Factory> factories;
    return factories;
}

bool TLDockRegistry::registerClassName(const QString& className, Factory factory)
{
    registry().insert(className, std::move(factory));
    return true;
}

void TLDockRegistry::unregisterClassName(const QString& className) { registry().remove(className); }

bool TLDockRegistry::isRegistered(const QString& className)
{
    const auto found = registry().constFind(className);
    return found != registry().cend() && *found;
}

std::shared_ptr<TLDockController> TLDockRegistry::createWithClassName(const QString& className)
{
    const auto found = registry().constFind(className);
    if (found == registry().cend() || !*found) return nullptr;
    return (*found)();
}

QString TLDockRegistry::classNameOf(const TLDockController& dock) { return demangledTypeName(typeid(dock)); }
