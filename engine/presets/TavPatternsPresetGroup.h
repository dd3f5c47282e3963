#pragma once
// A group of patterns, whose pixel storages items may share.

#include "engine/presets/TavPresetGroup.h"

class TavPatternsPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return true; }
    // Announced as a change of the library the group belongs to.
    void groupChanged() override;

protected:
    using TavPresetGroup::TavPresetGroup;
};
