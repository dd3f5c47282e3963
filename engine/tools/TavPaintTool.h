#pragma once
// The brush tool: paints the tool's colour with its brush into the active raster layer through
// the paint drawable, which merges each stroke with the painting blend operation of the stroke's
// blend mode. Hard edges are the tool's own option; the warm-up dab is remembered in
// "everPrepared2".

#include "engine/tools/TavFreehandTool.h"

class TavPaintTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = kPaintType;
    static constexpr int kDrawableMode = 5;

    qint64 type() const override { return kType; }
    QString shortcut() const override { return QStringLiteral("B"); }
    QString iconName() const override { return QStringLiteral("ToolPaint"); }
    QString cursorName() const { return QStringLiteral("ToolPaintCursor"); }
    QString controllerName() const override { return QStringLiteral("TLPaintToolController"); }
    qint64 toolpack() const override { return 3; }
    QString defaultBuiltinBrushGroupName() const override { return QStringLiteral("Pencils"); }

    QString drawableClass() const override { return QStringLiteral("TavPaintDrawable"); }
    int drawableMode() const override { return kDrawableMode; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }
    bool hardEdge() const override;
    bool symmetryAllowed() const override { return true; }
    bool allowPredicting() const override { return true; }
    bool supportsFlow() const override { return true; }
    bool supportsBlending() const override { return true; }

protected:
    TavPaintTool() = default;
    void buildProperties() override;
};
