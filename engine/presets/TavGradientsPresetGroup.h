/*
 * Allows the same gradient several times and turns optimized saving off; the rest comes from
 * TavPresetGroup.
 */
#pragma once
// A group of gradients.

#include "engine/presets/TavPresetGroup.h"

class TavGradientsPresetGroup : public TavPresetGroup {
    friend class TavPresetGroup;

public:
    bool duplicatesAllowed() const override { return true; }
    bool useOptimizedSaving() const override { return false; }

protected:
    using TavPresetGroup::TavPresetGroup;
};
