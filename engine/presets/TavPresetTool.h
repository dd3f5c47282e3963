#pragma once
// A tool as the preset libraries see it: a preset item with a type number that says whether it
// paints with a brush. The tool framework's base class (TavPresetTool, engine/tools) derives from it;
// the libraries hold and activate tools through this view.

#include "engine/presets/TavPresetItem.h"

class TavPresetTool : public TavPresetItem {
public:
    // Every tool kind answers.
    virtual bool needsBrush() const = 0;
    virtual QString iconName() const { return {}; }
    // The tools library calls them when the tool becomes, and stops being, the active tool.
    virtual void activate() {}
    virtual void deactivate() {}

protected:
    TavPresetTool() = default;
};
