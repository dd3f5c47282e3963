#pragma once
// A group of option values; an option already in the list is refused.

#include "engine/presets/TavPresetGroup.h"

class TavPresetKeyNumberGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return false; }
    bool useOptimizedSaving() const override { return false; }

protected:
    using TavPresetGroup::TavPresetGroup;
};
