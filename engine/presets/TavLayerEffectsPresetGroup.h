#pragma once
// A group of layer effects. Every change is announced as a change of the layer-effects library
// ("TavPresetGroupChangedNotification" with the library as object).

#include "engine/presets/TavPresetGroup.h"

class TavLayerEffectsPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return false; }
    void groupChanged() override;

protected:
    using TavPresetGroup::TavPresetGroup;
};
