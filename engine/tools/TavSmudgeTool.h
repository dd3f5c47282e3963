#pragma once
// The smudge tool: the wet paint tool without paint. It smears the pixels already on the canvas,
// never loads paint and uses no colour, but keeps the wet paint tool's "sample" option.

#include "engine/tools/TavWetPaintTool.h"

class TavSmudgeTool : public TavWetPaintTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 5;

    qint64 type() const override { return kType; }
    QString shortcut() const override { return QStringLiteral("D"); }
    QString iconName() const override { return QStringLiteral("ToolSmudge"); }
    QString controllerName() const override { return QStringLiteral("TLSmudgeToolController"); }
    qint64 toolpack() const override { return 5; }
    int interfaceType() const { return 2; }
    QString defaultBuiltinBrushGroupName() const override { return QStringLiteral("Smudging"); }
    bool needsColor() const override { return false; }
    // The brush's "smudgeWithoutSpacing".
    bool forceSinglePixelSpacing() const override;

protected:
    TavSmudgeTool() = default;
    bool loadsPaint() const override { return false; }
};
