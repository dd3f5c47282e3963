/*
 * Maps dock class names to factories; dock files fill the map during static initialisation, and
 * docks are later created from it by name.
 */
#include "ui/dock/TLDockRegistry.h"

#include "engine/canvasview/TLDockController.h"
#include "platform/TavTypeName.h"

TavFactoriesByName<TLDockRegistry::Factory>& TLDockRegistry::registry()
{
    // Built on first use, because registrations in other files may run before a global of this
    // file would be initialised.
    static TavFactoriesByName<Factory> factories;
    return factories;
}

bool TLDockRegistry::registerClassName(const QString& className, Factory factory)
{
    registry().insert(className, std::move(factory));
    return true;
}

void TLDockRegistry::unregisterClassName(const QString& className) { registry().remove(className); }

bool TLDockRegistry::isRegistered(const QString& className) { return registry().find(className) != nullptr; }

std::shared_ptr<TLDockController> TLDockRegistry::createWithClassName(const QString& className)
{
    const Factory* factory = registry().find(className);
    return factory ? (*factory)() : nullptr;
}

// typeid looks through the reference to the concrete class, so the result matches a registry key
// only if the dock was registered under its C++ class name.
QString TLDockRegistry::classNameOf(const TLDockController& dock) { return demangledTypeName(typeid(dock)); }
