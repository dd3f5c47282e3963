/*
 * Keeps every bar factory in one shared table, so making a bar is a lookup by name and a call.
 */
#include "ui/dock/TLToolOptionsRegistry.h"

// Built on the first call, so registrations made during static initialisation find it whatever
// their order.
TavFactoriesByName<TLToolOptionsRegistry::Factory>& TLToolOptionsRegistry::registry()
{
    static TavFactoriesByName<Factory> factories;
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
    const Factory* factory = className.isEmpty() ? nullptr : registry().find(className);
    return factory ? (*factory)() : nullptr;
}
