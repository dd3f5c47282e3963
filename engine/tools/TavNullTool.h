#pragma once
// The placeholder tool (type 1002) that the tools library keeps active while no document is: it
// paints nothing, needs no brush, colour or drawable, has no icon and answers no input.

#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKind.h"

class TavNullTool : public TavToolKind<TavNullTool, TavTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = kNullType;
    static constexpr TavToolAnswers kAnswers{.type = kType, .toolpack = 1, .drawableClass = "",
                                             .drawableMode = 1, .requiredLayerMode = kAnyLayer,
                                             .needsBrush = false, .needsColor = false};

protected:
    TavNullTool() = default;
};
