#pragma once
// The free transform tool (type 12), as far as the transform session needs it: activating it
// puts transform previews on the selected layers, and taking another tool ends the session
// without applying it. While it shows the untransformed picture, a commit is ignored.

#include "engine/image/TavImageSessionTools.h"
#include "engine/tools/TavSessionHostTool.h"

class TavFreeTransformTool : public TavSessionHostTool, public TavImageFreeTransformTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 12;
    static inline const QString kClassName = QStringLiteral("TavFreeTransformTool");
    qint64 type() const override { return kType; }
    QString iconName() const override { return QStringLiteral("ToolTransform"); }

    // TavImageFreeTransformTool.
    QString className() const override { return kClassName; }
    bool isOriginalShown() const override { return m_originalShown; }
    void setOriginalShown(bool shown) { m_originalShown = shown; }

protected:
    TavFreeTransformTool() = default;

private:
    void openSession(TavImage3& image) override;
    void closeSession(TavImage3& image) override;

    bool m_originalShown = false;
};
