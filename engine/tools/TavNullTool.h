#pragma once
// The placeholder tool (type 1002) that the tools library keeps active while no document is: it
// paints nothing, needs no brush, colour or drawable, has no icon and answers no input.

#include "engine/tools/TavTool.h"

class TavNullTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = kNullType;
    qint64 type() const override { return kType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }

protected:
    TavNullTool() = default;
};
