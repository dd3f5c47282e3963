#pragma once
// The fill tool's working layer: the whole layer filled with one colour, shown over the layer's
// pixels by the merge node through the blend mode, the opacity, the transparency lock and the
// selection, and committed by a blit. Every parameter change refills the content and asks the
// canvas for a refresh, so the preview follows the options at once. Registered by name as
// "TavFillDrawable".

#include "engine/layers/TavDrawable3.h"

class TavColorPresetItem;

class TavFillDrawable : public TavDrawable3 {
public:
    static constexpr int kBlendBehind = 32;
    static constexpr int kBlendClear = 33;

    static std::shared_ptr<TavDrawable3> newFillDrawable();
    Ptr makeEmpty() const override { return newFillDrawable(); }

    // Black while painting black, otherwise the colour set.
    std::shared_ptr<TavColorPresetItem> fillColor() const;
    // Keeps a copy when the colour differs from the current one and refills the content at once.
    void setFillColor(const std::shared_ptr<TavColorPresetItem>& color);
    bool lockTransparency() const { return m_lockTransparency; }
    void setLockTransparency(bool lock) { m_lockTransparency = lock; }
    float fillOpacity() const { return m_fillOpacity; }
    void setFillOpacity(float opacity) { m_fillOpacity = opacity; }
    int fillBlendMode() const { return m_fillBlendMode; }
    void setFillBlendMode(int mode) { m_fillBlendMode = mode; }

    // Clear on a layer mask that is not over another mask paints black into it.
    virtual bool paintBlack() const;
    // 1 paints behind the pixels (Behind), 2 clears (Clear unless it paints black), else 0.
    int clearBehind() const;
    // Marks the content wholly dirty, reads the parameters afresh and refreshes the canvas.
    void refresh();

    // ---- Drawable answers -----------------------------------------------------------------------
    OperationFactory mergeNodeOperation() override;
    float mergeNodeOpacity() const override { return m_fillOpacity; }
    bool eraseBlendMode() const override { return m_fillBlendMode == kBlendClear; }
    bool cleanAfterBlit() const override { return false; }
    bool selectionCutsCurrentContent() const override { return false; }
    // The transparency lock keeps each pixel's alpha unless the fill goes behind or clears; then
    // the content is made.
    void updateOperationsParameters() override;

protected:
    TavFillDrawable() = default;
    // Fills every tile of the content with the fill colour; kinds with generated content replace it.
    virtual void updateContent();

private:
    std::shared_ptr<TavColorPresetItem> m_fillColor;
    bool m_lockTransparency = false;
    float m_fillOpacity = 1;
    int m_fillBlendMode = 1;
};
