#pragma once
// The blur tool: softens the pixels under the brush through the blur-sharpen drawable, by the
// tool's "strength" as the stroke's flow. The sharpen tool sharpens with the same drawable.

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolKind.h"

class TavBlurTool : public TavToolKind<TavBlurTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 28;

    static constexpr TavToolAnswers kAnswers =
        kTavRetouchToolAnswers.with({.type = kType, .shortcut = "D", .iconName = "ToolBlur", .controllerName = "TLBlurToolController",
                                     .toolpack = 5, .drawableClass = "TavBlurSharpenDrawable", .drawableMode = 6});

    using TavFreehandTool::updateParametersOfDrawable;
    void updateParametersOfDrawable(TavStrokeDrawing& drawable) override;

protected:
    TavBlurTool() = default;
    void buildProperties() override;
    // The drawable's "blurOrSharpen": 0 blurs.
    virtual int blurOrSharpen() const { return 0; }
};
