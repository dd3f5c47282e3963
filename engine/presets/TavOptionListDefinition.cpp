/*
 * Keeps one registry of option list definitions for the whole program, filled table by table and
 * searched by exact name. Callers receive pointers into it, so entries are added but not removed
 * or moved.
 */
#include "engine/presets/TavOptionListDefinition.h"

#include <deque>

namespace {
// A deque keeps the definitions where they are while later tables register.
std::deque<TavOptionListDefinition>& definitionRegistry()
{
    static std::deque<TavOptionListDefinition> definitions;
    return definitions;
}
}  // namespace

bool TavOptionListDefinition::registerDefinitions(std::vector<TavOptionListDefinition> definitions)
{
    // Each definition is checked after the ones before it were added, so a name repeated within
    // one table is dropped as well.
    for (TavOptionListDefinition& definition : definitions)
        if (!definitionNamed(QString::fromUtf8(definition.name))) definitionRegistry().push_back(std::move(definition));
    // The constant answer lets a table register by initialising a static constant.
    return true;
}

const TavOptionListDefinition* TavOptionListDefinition::definitionNamed(const QString& name)
{
    for (const TavOptionListDefinition& definition : definitionRegistry())
        if (name == QString::fromUtf8(definition.name)) return &definition;
    return nullptr;
}

QStringList TavOptionListDefinition::names()
{
    QStringList names;
    for (const TavOptionListDefinition& definition : definitionRegistry()) names.append(QString::fromUtf8(definition.name));
    return names;
}
