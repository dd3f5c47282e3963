#pragma once
// A group of colours. The same colour may stand in it several times; every change is announced
// as a change of the colours library ("TavPresetGroupChangedNotification" with the library as
// object).

#include "engine/presets/TavPresetGroup.h"

class TavColorsPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return false; }
    void groupChanged() override;

protected:
    using TavPresetGroup::TavPresetGroup;
};
