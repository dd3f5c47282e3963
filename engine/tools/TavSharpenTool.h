#pragma once
// The sharpen tool: the blur tool's options and drawable, sharpening instead of blurring.

#include "engine/tools/TavBlurTool.h"
#include "engine/tools/TavToolKind.h"

class TavSharpenTool : public TavToolKind<TavSharpenTool, TavBlurTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 29;

    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolSharpen"};

protected:
    TavSharpenTool() = default;
    int blurOrSharpen() const override { return 1; }
};
