#pragma once
// The stroke drawable of the paint tool and of the brush preview. Dabs are drawn as coverage
// with one of the mono draw operations, optionally textured by a pattern (per dab, or once over
// the whole stroke in the finalize pass), combined with a second tip and embossed, and merged into
// the layer with the painting blend operation of the stroke's blend mode; the eraser, dodge-burn
// and sponge kinds merge with their own operations. Registered by name as "TavPaintDrawable".

#include "engine/dabs/TavPaintDrawableSettings.h"
#include "engine/drawables/TavStrokeDrawable.h"

class TavPaintDrawable : public TavStrokeDrawable {
public:
    static std::shared_ptr<TavDrawable3> newPaintDrawable();
    Ptr makeEmpty() const override { return newPaintDrawable(); }
    // The freehand tool pushes the paint group of its settings.
    Kind strokeDrawingKind() const override { return Kind::Paint; }

    // The tool's values that decide the operations; the stroke drawable's own fields (dual brush,
    // wet edges, emboss, pattern offset randomness) are read from it.
    TavPaintDrawableSettings settings() const;
    void setPaintColorsDynamics(bool v) override { m_settings.paintColorsDynamics = v; }
    void setPaintFlowPerStrokeDynamics(bool v) override { m_settings.paintFlowPerStrokeDynamics = v; }
    void setBlendEachStamp(bool v) override { m_settings.blendEachStamp = v; }
    int64_t paintBlendMode() const { return m_settings.paintBlendMode; }
    void setPaintBlendMode(int64_t mode) override { m_settings.paintBlendMode = mode; }

    // The second tip's emboss the tool pushes from the brush.
    void setAuxEmboss(float v) override { m_auxEmboss = v; }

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
    void updateOperationsParameters() override;
    void updateDrawOperationWithSecondBrush(bool secondBrush) override;
    // Wet edges, the second tip, the pattern and who applies the colour (each dab when the colour
    // or the blending varies per dab, else the finalize pass over the drawn coverage), then the
    // stroke drawable's per-batch step.
    void updateFromToolPropertiesWithSecondBrush(bool secondBrush) override;
    // The stroke drawable's transfer, then the dab's pattern offset.
    void updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke, const std::shared_ptr<TavNode3>& finalizeNode,
                                                           bool secondBrush) override;
    // A pattern laid over the whole stroke goes to the finalize pass; otherwise that pass has none.
    void updatePatternDataInMergeNode();
    TavPoint randomizedPatternOffsetForStroke(const TavPaintStroke& stroke) const;

protected:
    explicit TavPaintDrawable(TavPaintDrawableKind kind = TavPaintDrawableKind::Paint) { m_settings.kind = kind; }

private:
    void updateSecondTip(const std::shared_ptr<TavOperation2>& finalize);

    TavPaintDrawableSettings m_settings;
    TavDrawOperationSlots m_drawSlots;
    float m_auxEmboss = 0;
};
