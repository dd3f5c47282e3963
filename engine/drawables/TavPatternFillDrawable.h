#pragma once
// The pattern fill tool's working layer: a pattern repeated from the document's top-left corner
// at "fillScale" covers the layer and is shown and committed as the fill drawable's colour is.
// Registered by name as "TavPatternFillDrawable".

#include "engine/drawables/TavFillDrawable.h"

class TavNode3;
class TavPatternPresetItem;

class TavPatternFillDrawable : public TavFillDrawable {
public:
    static std::shared_ptr<TavDrawable3> newPatternFillDrawable();
    Ptr makeEmpty() const override { return newPatternFillDrawable(); }

    float fillScale() const { return m_fillScale; }
    void setFillScale(float scale) { m_fillScale = scale; }
    const std::shared_ptr<TavPatternPresetItem>& fillPattern() const { return m_fillPattern; }
    // Keeps a copy of the pattern unless it equals the current one.
    void setFillPattern(const std::shared_ptr<TavPatternPresetItem>& pattern);
    const std::shared_ptr<TavNode3>& patternNode() const { return m_patternNode; }

    // Clear clears, on a mask too.
    bool paintBlack() const override { return false; }
    std::shared_ptr<TavNode3> processedMipmapNode() override { return m_patternNode ? m_patternNode : TavFillDrawable::processedMipmapNode(); }
    void cleanup() override;

    // The pattern covers the layer: the drawable answers the layer's geometry and ignores moves
    // of its own, which the layer passes on to it.
    TavRect rectInDocumentSpace() const override;
    TavPoint offsetToDocumentTopLeftCornerInDocumentSpace() const override;
    TavRect contentBoundsInDocumentSpace() const override;
    void setRectInDocumentSpace(const TavRect&) override {}
    void setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint) override {}

protected:
    TavPatternFillDrawable() = default;
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;
    // The pattern's storage at the scale, premultiplied, on the pattern node.
    void updateContent() override;

private:
    std::shared_ptr<TavNode3> m_patternNode;
    bool m_cleanedUp = false;
    float m_fillScale = 1;
    std::shared_ptr<TavPatternPresetItem> m_fillPattern;
};
