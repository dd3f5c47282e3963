#pragma once
// A group of colours.

#include "engine/presets/TavPresetGroup.h"

class TavColorsPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return false; }

protected:
    using TavPresetGroup::TavPresetGroup;
};
