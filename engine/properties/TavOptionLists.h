#pragma once
// The option lists (preset containers) that pop-up properties offer, found by the preset
// manager's getter name ("numbersContainer"). The preset floor installs the lookup when it is
// loaded; until then every name answers null.

#include "platform/TavHook.h"

#include <QString>

#include <memory>

class TavPresetContainer;

class TavOptionLists {
public:
    using Lookup = std::shared_ptr<TavPresetContainer> (*)(const QString& getterName);
    static std::shared_ptr<TavPresetContainer> containerWithName(const QString& getterName) { return s_lookup(getterName); }
    static void setLookup(Lookup lookup) { s_lookup.install(lookup); }

private:
    static constinit inline TavHook<std::shared_ptr<TavPresetContainer>, const QString&> s_lookup;
};
