#pragma once
// The painting tool behind brush previews: a freehand tool that paints a brush's sample stroke
// into a preview image's paint drawable. It never starts an airbrush, always shows its dabs, and
// its hard edges and size limit follow the tool the user paints with.

#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavToolKind.h"

class TavBrushPreviewTool : public TavToolKind<TavBrushPreviewTool, TavFreehandTool> {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 1001;
    static constexpr int kDrawableMode = 5;

    static constexpr TavToolAnswers kAnswers{.type = kType, .toolpack = 1, .drawableClass = "TavPaintDrawable",
                                             .drawableMode = kDrawableMode, .needsBrush = true,
                                             .needsColor = true, .supportsBlending = true};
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
