#include "ui/dock/TLToolOptionsRegistry.h"

QHash<QString, TLToolOptionsRegistry::Factory>& TLToolOptionsRegistry::registry()
{
    static QHash<QString, Factory> factories;
    return factories;
}

bool TLToolOptionsRegistry::registerClassName(const QString& className, Factory factory)
{
    registry().insert(className, std::move(factory));
    return true;
}

void TLToolOptionsRegistry::unregisterClassName(const QString& className) { registry().remove(className); }

std::shared_ptr<TLToolOptions2Controller> TLToolOptionsRegistry::createWithClassName(const QString& className)
{
    const auto found = registry().constFind(className);
    if (className.isEmpty() || found == registry().cend() || !*found) return nullptr;
    return (*found)();
}
