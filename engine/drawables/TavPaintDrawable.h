#pragma once
// The stroke drawable of the paint tool and of the brush preview. Dabs are drawn as coverage
// with one of the mono draw operations and merged into the layer with the painting blend
// operation of the stroke's blend mode; the eraser, dodge-burn and sponge kinds merge with
// their own operations. Registered by name as "TavPaintDrawable".

#include "engine/dabs/TavPaintDrawableSettings.h"
#include "engine/drawables/TavStrokeDrawable.h"

class TavPaintDrawable : public TavStrokeDrawable {
public:
    static std::shared_ptr<TavDrawable3> newPaintDrawable();
    Ptr makeEmpty() const override { return newPaintDrawable(); }

    // The tool's values that decide the operations; the stroke drawable's own fields (dual brush,
    // wet edges, emboss, pattern offset randomness) are read from it.
    TavPaintDrawableSettings settings() const;
    void setPaintPatternEnabled(bool v) { m_settings.paintPatternEnabled = v; }
    void setPaintPatternEachStroke(bool v) { m_settings.paintPatternEachStroke = v; }
    void setPaintColorsDynamics(bool v) { m_settings.paintColorsDynamics = v; }
    void setPaintFlowPerStrokeDynamics(bool v) { m_settings.paintFlowPerStrokeDynamics = v; }
    void setBlendEachStamp(bool v) { m_settings.blendEachStamp = v; }
    int64_t paintBlendMode() const { return m_settings.paintBlendMode; }
    void setPaintBlendMode(int64_t mode) { m_settings.paintBlendMode = mode; }

    bool useGLMonoOperation() const { return settings().useGLMonoOperation(); }
    const std::shared_ptr<TavOperation2>& cachedDrawOperationMain() const { return m_drawSlots.cachedDrawOperationMain(); }
    const std::shared_ptr<TavOperation2>& cachedDrawOperationAux() const { return m_drawSlots.cachedDrawOperationAux(); }

    bool cleanAfterBlit() const override { return true; }
    bool selectionCutsCurrentContent() const override { return false; }
    bool highQualityResizeAllowed() const override { return true; }
    bool allowSortedDrawing() const override { return true; }
    bool hasFinalizeNode() const override { return settings().hasFinalizeNode(); }
    bool paintBlack() const override;
    int clearBehind() const override { return settings().clearBehind(paintBlack()); }
    bool eraseBlendMode() const override { return settings().eraseBlendMode(); }
    OperationFactory mergeNodeOperation() override { return settings().mergeNodeOperation(); }
    void updateDrawOperationWithSecondBrush(bool secondBrush) override;
    // The wet-edge curve, no pattern and no second tip (the only kinds built so far), then who
    // applies the colour: each dab when the colour or the blending varies per dab, else the
    // finalize pass over the drawn coverage.
    void updateFromToolPropertiesWithSecondBrush(bool secondBrush) override;

protected:
    TavPaintDrawable() = default;

private:
    TavPaintDrawableSettings m_settings;
    TavDrawOperationSlots m_drawSlots;
};
