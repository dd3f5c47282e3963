#pragma once
// The painting tool behind brush previews: a freehand tool that paints a brush's sample stroke
// into a preview image's paint drawable. It never starts an airbrush, always shows its dabs, and
// its hard edges and size limit follow the tool the user paints with.

#include "engine/tools/TavFreehandTool.h"

class TavBrushPreviewTool : public TavFreehandTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 1001;
    static constexpr int kDrawableMode = 5;

    qint64 type() const override { return kType; }
    qint64 toolpack() const override { return 1; }
    QString drawableClass() const override { return QStringLiteral("TavPaintDrawable"); }
    int drawableMode() const override { return kDrawableMode; }
    bool needsBrush() const override { return true; }
    bool needsColor() const override { return true; }
    bool supportsBlending() const override { return true; }
    bool hardEdge() const override { return m_forceHardEdge; }
    bool forceHardEdge() const { return m_forceHardEdge; }
    void setForceHardEdge(bool forceHardEdge) { m_forceHardEdge = forceHardEdge; }
    // The brush-size limit of the tool the user paints with.
    float maxStampSize() const override;

protected:
    TavBrushPreviewTool() = default;
    bool isBrushPreviewTool() const override { return true; }

private:
    bool m_forceHardEdge = false;
};
