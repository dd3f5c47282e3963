#pragma once
// The burn tool: the dodge tool's options and drawable, darkening instead of lightening (the
// drawable's adjust modes 5-8), at a stronger default.

#include "engine/tools/TavDodgeTool.h"

class TavBurnTool : public TavDodgeTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 31;

    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolBurn"); }

protected:
    TavBurnTool() = default;
    float defaultStrength() const override { return 0.5f; }
    int adjustModeOffset() const override { return 4; }
};
