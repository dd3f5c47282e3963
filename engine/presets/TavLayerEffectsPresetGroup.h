#pragma once
// A group of layer effects.

#include "engine/presets/TavPresetGroup.h"

class TavLayerEffectsPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return false; }

protected:
    using TavPresetGroup::TavPresetGroup;
};
