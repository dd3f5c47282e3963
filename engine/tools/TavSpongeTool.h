#pragma once
// The sponge tool: changes the saturation under the brush through the sponge drawable in one of
// four modes (1 desaturate, 2 saturate, 3 devibrance, 4 vibrance), by the tool's "strength".

#include "engine/tools/TavFreehandTool.h"

class TavSpongeTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 32;

    qint64 type() const override { return kType; }
    QString shortcut() const override { return QStringLiteral("O"); }
    QString iconName() const override { return QStringLiteral("ToolSponge"); }
    QString cursorName() const { return QStringLiteral("ToolSmudgeCursor"); }
    int interfaceType() const { return 2; }
    QString controllerName() const override { return QStringLiteral("TLSpongeToolController"); }
    qint64 toolpack() const override { return 14; }

    QString drawableClass() const override { return QStringLiteral("TavSpongeDrawable"); }
    int drawableMode() const override { return 5; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return false; }
    bool usesLongTap() const override { return true; }
    bool longTapEyedropper() const override { return true; }
    bool allowsAuxStamp() const override { return false; }

    using TavFreehandTool::updateParametersOfDrawable;
    void updateParametersOfDrawable(TavStrokeDrawing& drawable) override;

protected:
    TavSpongeTool() = default;
    void buildProperties() override;
};
