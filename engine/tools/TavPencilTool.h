#pragma once
// The pencil: paints like the paint tool through the paint drawable, always hard-edged and without
// a flow control. Nothing creates it (type 3 has no class and the default tools hold no pencil);
// it stays so that a stored pencil reads as what it was.

#include "engine/tools/TavFreehandTool.h"

class TavPencilTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 3;

    qint64 type() const override { return kType; }
    QString shortcut() const override { return QStringLiteral("B"); }
    QString iconName() const override { return QStringLiteral("ToolPencil"); }
    QString cursorName() const { return QStringLiteral("ToolPaintIcon"); }
    QString controllerName() const override { return QStringLiteral("TLPencilToolController"); }
    qint64 toolpack() const override { return 3; }

    QString drawableClass() const override { return QStringLiteral("TavPaintDrawable"); }
    int drawableMode() const override { return 5; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }
    bool hardEdge() const override { return true; }
    bool symmetryAllowed() const override { return true; }
    bool allowPredicting() const override { return true; }
    bool supportsFlow() const override { return false; }
    bool supportsBlending() const override { return true; }

protected:
    TavPencilTool() = default;
};
