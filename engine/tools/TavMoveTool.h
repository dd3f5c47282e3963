#pragma once
// The move tool (type 1), as far as moving whole layers and a selected part of a layer needs it:
// a drag moves the layers to move by the pointer's offset from where it went down, consecutive
// drags of the same layers making one undo step, and a gesture taken back puts them back; a part
// that is being moved is applied as the step "Move" when another tool takes over and before
// another layer becomes active. Its align and distribute actions check the selection first.

#include "engine/tools/TavSessionHostTool.h"
#include "platform/TavGeometry.h"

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

    // Whole-layer drags; nothing while a part floats.
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;

protected:
    TavMoveTool() = default;

private:
    void closeSession(TavImage3& image) override { applyPendingMove(image); }
    static void applyPendingMove(TavImage3& image);
    // The drag's layers end their move; the canvas shows the result.
    void finishLayerDrag(TavImage3& image);

    bool m_draggingLayers = false;
    TavPoint m_dragBeginLocation;
};
