#pragma once
// The pattern bucket's drawable: the bucket drawable's coverage, coloured white, cuts the alpha
// of a pattern repeated from the document's top-left corner at "fillScale", and the merge node
// merges that instead of a flat colour. Registered by name as "TavPatternBucketDrawable".

#include "engine/drawables/TavBucketDrawable.h"

class TavNode3;
class TavPatternPresetItem;

class TavPatternBucketDrawable : public TavBucketDrawable {
public:
    static std::shared_ptr<TavDrawable3> newPatternBucketDrawable();
    Ptr makeEmpty() const override { return newPatternBucketDrawable(); }

    float fillScale() const { return m_fillScale; }
    void setFillScale(float scale) { m_fillScale = scale; }
    const std::shared_ptr<TavPatternPresetItem>& fillPattern() const { return m_fillPattern; }
    // Keeps a copy of the pattern unless it equals the current one.
    void setFillPattern(const std::shared_ptr<TavPatternPresetItem>& pattern);
    const std::shared_ptr<TavNode3>& patternNode() const { return m_patternNode; }
    const std::shared_ptr<TavNode3>& patternMaskedNode() const { return m_patternMaskedNode; }

    // No fill colour: the coverage is coloured white.
    std::shared_ptr<TavColorPresetItem> fillColor() const override { return nullptr; }
    // The bucket's parameters, then the pattern's: its storage at the scale, premultiplied.
    void updateOperationsParameters() override;
    std::shared_ptr<TavNode3> processedMipmapNode() override
    {
        return m_patternMaskedNode ? m_patternMaskedNode : TavBucketDrawable::processedMipmapNode();
    }
    void connectNodes() override;
    void disconnectNodes() override;
    void cleanup() override;

    // The pattern covers the layer: the drawable answers the layer's geometry and ignores moves
    // of its own, which the layer passes on to it.
    TavRect rectInDocumentSpace() const override;
    TavPoint offsetToDocumentTopLeftCornerInDocumentSpace() const override;
    TavRect contentBoundsInDocumentSpace() const override;
    void setRectInDocumentSpace(const TavRect&) override {}
    void setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint) override {}

protected:
    TavPatternBucketDrawable() = default;
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;

private:
    std::shared_ptr<TavNode3> m_patternNode;
    std::shared_ptr<TavNode3> m_patternMaskedNode;
    bool m_cleanedUp = false;
    float m_fillScale = 1;
    std::shared_ptr<TavPatternPresetItem> m_fillPattern;
};
