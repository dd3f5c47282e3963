#pragma once
// The pattern fill tool's working layer: a pattern repeated from the document's top-left corner
// at "fillScale" covers the layer and is shown and committed as the fill drawable's colour is.
// Registered by name as "TavPatternFillDrawable".

#include "engine/drawables/TavDrawablePattern.h"
#include "engine/drawables/TavFillDrawable.h"

class TavNode3;

class TavPatternFillDrawable : public TavLayerCoveringDrawable<TavFillDrawable>, public TavDrawablePattern {
public:
    static std::shared_ptr<TavDrawable3> newPatternFillDrawable();
    Ptr makeEmpty() const override { return newPatternFillDrawable(); }

    // Clear clears, on a mask too.
    bool paintBlack() const override { return false; }
    std::shared_ptr<TavNode3> processedMipmapNode() override { return patternNode() ? patternNode() : TavFillDrawable::processedMipmapNode(); }
    void cleanup() override;

protected:
    TavPatternFillDrawable() = default;
    void initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format) override;
    // The pattern's storage at the scale, premultiplied, on the pattern node.
    void updateContent() override { updatePattern(); }

private:
    bool m_cleanedUp = false;
};
