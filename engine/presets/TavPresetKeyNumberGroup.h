#pragma once
// A group of option values; an option already in the list is refused. Options are found by
// number in list order, separators included (-1 finds the first separator).

#include "engine/presets/TavPresetGroup.h"

class TavPresetKeyNumberGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return false; }
    bool useOptimizedSaving() const override { return false; }
    // The first option with the number; null when none has it.
    std::shared_ptr<TavPresetItem> itemForIntValue(qint32 value) const;

protected:
    using TavPresetGroup::TavPresetGroup;
};
