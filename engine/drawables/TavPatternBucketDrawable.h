#pragma once
// The pattern bucket's drawable: the bucket drawable's coverage, coloured white, cuts the alpha
// of a pattern repeated from the document's top-left corner at "fillScale", and the merge node
// merges that instead of a flat colour. Registered by name as "TavPatternBucketDrawable".

#include "engine/drawables/TavBucketDrawable.h"
#include "engine/drawables/TavDrawablePattern.h"

class TavNode3;

class TavPatternBucketDrawable : public TavLayerCoveringDrawable<TavBucketDrawable>, public TavDrawablePattern {
public:
    static std::shared_ptr<TavDrawable3> newPatternBucketDrawable();
    Ptr makeEmpty() const override { return newPatternBucketDrawable(); }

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

protected:
    TavPatternBucketDrawable() = default;
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;

private:
    std::shared_ptr<TavNode3> m_patternMaskedNode;
    bool m_cleanedUp = false;
};
