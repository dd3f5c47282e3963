#pragma once
// The gradient tool's working layer: a gradient between two document points, generated over the
// layer from the gradient's lookup table, shown over the layer's pixels through the blend mode,
// the opacity, the transparency lock and the selection, and committed by a blit. While the
// gradient is not shown both points are the zero point, so the content is transparent.
// Registered by name as "TavGradientDrawable".

#include "engine/layers/TavDrawable3.h"

class TavGradientPresetItem;
class TavNode3;

class TavGradientDrawable : public TavDrawable3 {
public:
    static std::shared_ptr<TavDrawable3> newGradientDrawable();
    Ptr makeEmpty() const override { return newGradientDrawable(); }

    bool showGradient() const { return m_showGradient; }
    void setShowGradient(bool show) { m_showGradient = show; }
    bool invert() const { return m_invert; }
    void setInvert(bool invert) { m_invert = invert; }
    bool dither() const { return m_dither; }
    void setDither(bool dither) { m_dither = dither; }
    bool lockTransparency() const { return m_lockTransparency; }
    void setLockTransparency(bool lock) { m_lockTransparency = lock; }
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }
    float ditherSeed() const { return m_ditherSeed; }
    int blendMode() const { return m_blendMode; }
    void setBlendMode(int mode) { m_blendMode = mode; }
    int shape() const { return m_shape; }
    void setShape(int shape) { m_shape = shape; }
    int repeat() const { return m_repeat; }
    void setRepeat(int repeat) { m_repeat = repeat; }
    TavPoint point1() const { return m_point1; }
    void setPoint1(TavPoint point) { m_point1 = point; }
    TavPoint point2() const { return m_point2; }
    void setPoint2(TavPoint point) { m_point2 = point; }
    const std::shared_ptr<TavGradientPresetItem>& gradientItem() const { return m_gradientItem; }
    // Keeps a copy of the item unless it equals the current one.
    void setGradientItem(const std::shared_ptr<TavGradientPresetItem>& item);
    const std::shared_ptr<TavNode3>& gradientNode() const { return m_gradientNode; }

    // Reads the parameters afresh, marks the content wholly dirty and redraws the canvas at once.
    void refresh();

    // ---- Drawable answers -----------------------------------------------------------------------
    OperationFactory mergeNodeOperation() override;
    float mergeNodeOpacity() const override { return m_opacity; }
    bool eraseBlendMode() const override { return m_blendMode == 33; }
    bool cleanAfterBlit() const override { return false; }
    bool selectionCutsCurrentContent() const override { return false; }
    std::shared_ptr<TavNode3> processedMipmapNode() override { return m_gradientNode ? m_gradientNode : TavDrawable3::processedMipmapNode(); }
    void updateOperationsParameters() override;
    void cleanup() override;

    // The gradient covers the layer: the drawable answers the layer's geometry and ignores moves
    // of its own, which the layer passes on to it.
    TavRect rectInDocumentSpace() const override;
    TavPoint offsetToDocumentTopLeftCornerInDocumentSpace() const override;
    TavRect contentBoundsInDocumentSpace() const override;
    void setRectInDocumentSpace(const TavRect&) override {}
    void setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint) override {}

protected:
    TavGradientDrawable() = default;
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;

private:
    std::shared_ptr<TavNode3> m_gradientNode;
    bool m_cleanedUp = false;
    bool m_showGradient = false;
    bool m_invert = false;
    bool m_dither = false;
    bool m_lockTransparency = false;
    float m_opacity = 1;
    float m_ditherSeed = 0;
    std::shared_ptr<TavGradientPresetItem> m_gradientItem;
    int m_blendMode = 1;
    int m_shape = 1;
    int m_repeat = 1;
    TavPoint m_point1;
    TavPoint m_point2;
};
