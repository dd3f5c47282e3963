#pragma once
// The smudge tool: the wet paint tool without paint. It smears the pixels already on the canvas,
// never loads paint and uses no colour, but keeps the wet paint tool's "sample" option.

#include "engine/tools/TavWetPaintTool.h"
#include "engine/tools/TavToolKind.h"

class TavSmudgeTool : public TavToolKind<TavSmudgeTool, TavWetPaintTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 5;

    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "D", .iconName = "ToolSmudge",
                                             .controllerName = "TLSmudgeToolController",
                                             .defaultBuiltinBrushGroupName = "Smudging", .toolpack = 5,
                                             .interfaceType = 2, .needsColor = false};
    // The brush's "smudgeWithoutSpacing".
    bool forceSinglePixelSpacing() const override;

protected:
    TavSmudgeTool() = default;
    bool loadsPaint() const override { return false; }
};
