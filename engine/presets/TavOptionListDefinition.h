#pragma once
// What defines an option list: the name of its container class, its name (also its folder and its
// key in settings dictionaries), whether its groups are key-number groups, the class its options
// are read as, and the rows of its code-made default group (none for lists whose options come only
// from the application's resources). The tables register themselves by name when their files are
// initialised.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TavPresetItemClass;

struct TavOptionRow {
    qint64 number;
    const char* key;
    const char* title;
    bool separator = false;
};

constexpr TavOptionRow separatorRow() { return {-1, "Separator", "Separator", true}; }

struct TavOptionListDefinition {
    const char* containerClassName;
    const char* name;
    bool keyNumberGroups;
    const TavPresetItemClass& (*itemClass)();
    std::optional<std::vector<TavOptionRow>> rows;

    // Registering a name twice keeps the first; answers true.
    static bool registerDefinitions(std::vector<TavOptionListDefinition> definitions);
    // Null for a name no table registered.
    static const TavOptionListDefinition* definitionNamed(const QString& name);
    // Every registered list, in registration order.
    static QStringList names();
};
