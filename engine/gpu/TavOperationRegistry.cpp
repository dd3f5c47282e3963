/*
 * Maps operation names to factory functions: source files add entries during static
 * initialisation, and later lookups call the stored factory for a new instance each time.
 */
#include "engine/gpu/TavOperationRegistry.h"

#include <stdexcept>

std::map<QString, TavOperation2::Factory>& TavOperationRegistry::factories()
{
    // Built on first use, so registrations from any file's static initialisation find it.
    static std::map<QString, TavOperation2::Factory> registered;
    return registered;
}

bool TavOperationRegistry::registerOperationWithNameFactory(const QString& name, TavOperation2::Factory factory)
{
    // Refusing an empty factory here lets createOperationWithName call any entry it finds without
    // checking it.
    if (!factory) return false;
    // emplace leaves an existing entry alone and reports false in second.
    return factories().emplace(name, factory).second;
}

std::shared_ptr<TavOperation2> TavOperationRegistry::createOperationWithName(const QString& name)
{
    const auto found = factories().find(name);
    return found == factories().end() ? nullptr : found->second();
}

std::shared_ptr<TavOperation2> TavOperationRegistry::createRequiredOperationWithName(const QString& name)
{
    std::shared_ptr<TavOperation2> operation = createOperationWithName(name);
    if (!operation) throw std::logic_error("No operation registered as " + name.toStdString());
    return operation;
}
