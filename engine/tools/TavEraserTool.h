#pragma once
// The eraser: the brush's dabs take pixels away through the eraser drawable. Hard edges are the
// tool's own option, and it keeps its own colour when a colour is set in all tools.

#include "engine/tools/TavFreehandTool.h"

class TavEraserTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = kEraserType;

    qint64 type() const override { return kType; }
    QString shortcut() const override { return QStringLiteral("E"); }
    QString iconName() const override { return QStringLiteral("ToolEraser"); }
    QString cursorName() const { return QStringLiteral("ToolEraserCursor"); }
    int interfaceType() const { return 2; }
    QString controllerName() const override { return QStringLiteral("TLEraserToolController"); }
    qint64 toolpack() const override { return 4; }
    QString defaultBuiltinBrushGroupName() const override { return QStringLiteral("Erasers"); }

    QString drawableClass() const override { return QStringLiteral("TavEraserDrawable"); }
    int drawableMode() const override { return 5; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }
    bool hardEdge() const override;
    bool symmetryAllowed() const override { return true; }
    bool allowPredicting() const override { return true; }
    bool supportsFlow() const override { return true; }
    bool separatedColor() const override { return true; }

protected:
    TavEraserTool() = default;
    void buildProperties() override;
};
