#pragma once
// The dodge tool: lightens the tones of one range ("mode": 1 shadows, 2 midtones, 3 highlights,
// 4 all) under the brush through the dodge-burn drawable, by the tool's "strength" as the
// stroke's flow, optionally protecting colours from shifting. The burn tool darkens with the
// same drawable and options.

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolKind.h"

class TavDodgeTool : public TavToolKind<TavDodgeTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 30;

    static constexpr TavToolAnswers kAnswers =
        kTavRetouchToolAnswers.with({.type = kType, .shortcut = "O", .iconName = "ToolDodge", .controllerName = "TLDodgeBurnToolController",
                                     .toolpack = 14, .drawableClass = "TavDodgeBurnDrawable", .drawableMode = 5});

    using TavFreehandTool::updateParametersOfDrawable;
    // The tone range (a "mode" outside 1-4 leaves the drawable's as it was) and "protectColors".
    void updateParametersOfDrawable(TavStrokeDrawing& drawable) override;

protected:
    TavDodgeTool() = default;
    void buildProperties() override;
    virtual float defaultStrength() const { return 0.2f; }
    // What the drawable's adjust mode adds to the tone range: dodging is 1-4.
    virtual int adjustModeOffset() const { return 0; }
};
