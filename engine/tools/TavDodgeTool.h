#pragma once
// The dodge tool: lightens the tones of one range ("mode": 1 shadows, 2 midtones, 3 highlights,
// 4 all) under the brush through the dodge-burn drawable, by the tool's "strength" as the
// stroke's flow, optionally protecting colours from shifting. The burn tool darkens with the
// same drawable and options.

#include "engine/tools/TavFreehandTool.h"

class TavDodgeTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 30;

    qint64 type() const override { return kType; }
    QString shortcut() const override { return QStringLiteral("O"); }
    QString iconName() const override { return QStringLiteral("ToolDodge"); }
    QString cursorName() const { return QStringLiteral("ToolSmudgeCursor"); }
    int interfaceType() const { return 2; }
    QString controllerName() const override { return QStringLiteral("TLDodgeBurnToolController"); }
    qint64 toolpack() const override { return 14; }

    QString drawableClass() const override { return QStringLiteral("TavDodgeBurnDrawable"); }
    int drawableMode() const override { return 5; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return false; }
    bool usesLongTap() const override { return true; }
    bool longTapEyedropper() const override { return true; }
    bool allowsAuxStamp() const override { return false; }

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
