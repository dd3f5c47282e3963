#pragma once
// The burn tool: the dodge tool's options and drawable, darkening instead of lightening (the
// drawable's adjust modes 5-8), at a stronger default.

#include "engine/tools/TavDodgeTool.h"
#include "engine/tools/TavToolKind.h"

class TavBurnTool : public TavToolKind<TavBurnTool, TavDodgeTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 31;

    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolBurn"};

protected:
    TavBurnTool() = default;
    float defaultStrength() const override { return 0.5f; }
    int adjustModeOffset() const override { return 4; }
};
