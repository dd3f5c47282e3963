#pragma once
// The least of a tool that the preset groups need: a preset item with a type number that says
// whether it paints with a brush. The tool framework completes the class.

#include "engine/presets/TavPresetItem.h"

class TavTool : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    // Every tool kind answers; the base throws TavUnimplemented.
    virtual bool needsBrush() const;

protected:
    TavTool() = default;
};
