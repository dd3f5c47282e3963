#pragma once
// The move tool (type 1), as far as moving a selected part of a layer needs it: a part that is
// being moved is applied as the step "Move" when another tool takes over and before another
// layer becomes active. Its align and distribute actions check the selection first.

#include "engine/tools/TavSessionHostTool.h"

class TavMoveTool : public TavSessionHostTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 1;
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolMove"); }

    // Applies the active image's pending part move, if any.
    static void applyMovingLayerPartIfNecessary();
    // Whether the active image can align or distribute its selected layers; when it cannot, an
    // alert tells the user to select two or more layers.
    static bool checkAlignAndShowAlert();

protected:
    TavMoveTool() = default;

private:
    void closeSession(TavImage3& image) override { applyPendingMove(image); }
    static void applyPendingMove(TavImage3& image);
};
