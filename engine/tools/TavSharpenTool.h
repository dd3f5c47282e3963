#pragma once
// The sharpen tool: the blur tool's options and drawable, sharpening instead of blurring.

#include "engine/tools/TavBlurTool.h"

class TavSharpenTool : public TavBlurTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 29;

    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolSharpen"); }

protected:
    TavSharpenTool() = default;
    int blurOrSharpen() const override { return 1; }
};
