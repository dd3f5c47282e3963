#pragma once
// The free transform tool (type 12), as far as the transform session needs it: activating it
// puts transform previews on the selected layers, and taking another tool ends the session
// without applying it.

#include "engine/tools/TavSessionHostTool.h"

class TavFreeTransformTool : public TavSessionHostTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 12;
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolTransform"); }

protected:
    TavFreeTransformTool() = default;

private:
    void openSession(TavImage3& image) override;
    void closeSession(TavImage3& image) override;
};
