#pragma once
// The sponge tool: changes the saturation under the brush through the sponge drawable in one of
// four modes (1 desaturate, 2 saturate, 3 devibrance, 4 vibrance), by the tool's "strength".

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolKind.h"

class TavSpongeTool : public TavToolKind<TavSpongeTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 32;

    static constexpr TavToolAnswers kAnswers =
        kTavRetouchToolAnswers.with({.type = kType, .shortcut = "O", .iconName = "ToolSponge", .controllerName = "TLSpongeToolController",
                                     .toolpack = 14, .drawableClass = "TavSpongeDrawable", .drawableMode = 5});

    using TavFreehandTool::updateParametersOfDrawable;
    void updateParametersOfDrawable(TavStrokeDrawing& drawable) override;

protected:
    TavSpongeTool() = default;
    void buildProperties() override;
};
