#pragma once
// The blur tool: softens the pixels under the brush through the blur-sharpen drawable, by the
// tool's "strength" as the stroke's flow. The sharpen tool sharpens with the same drawable.

#include "engine/tools/TavFreehandTool.h"

class TavBlurTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 28;

    qint64 type() const override { return kType; }
    QString shortcut() const override { return QStringLiteral("D"); }
    QString iconName() const override { return QStringLiteral("ToolBlur"); }
    QString cursorName() const { return QStringLiteral("ToolSmudgeCursor"); }
    int interfaceType() const { return 2; }
    QString controllerName() const override { return QStringLiteral("TLBlurToolController"); }
    qint64 toolpack() const override { return 5; }

    QString drawableClass() const override { return QStringLiteral("TavBlurSharpenDrawable"); }
    int drawableMode() const override { return 6; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return false; }
    bool usesLongTap() const override { return true; }
    bool longTapEyedropper() const override { return true; }
    bool allowsAuxStamp() const override { return false; }

    using TavFreehandTool::updateParametersOfDrawable;
    void updateParametersOfDrawable(TavStrokeDrawing& drawable) override;

protected:
    TavBlurTool() = default;
    void buildProperties() override;
    // The drawable's "blurOrSharpen": 0 blurs.
    virtual int blurOrSharpen() const { return 0; }
};
