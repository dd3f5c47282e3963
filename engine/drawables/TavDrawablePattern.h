#pragma once
// What the pattern fill and pattern bucket drawables share: a pattern repeated from the
// document's top-left corner at a scale, rendered by its own node, and the geometry of a
// drawable that covers its whole layer. Main thread only.

#include "platform/TavGeometry.h"

#include <memory>

class TavNode3;
class TavPatternPresetItem;

class TavDrawablePattern {
public:

    float fillScale() const { return m_fillScale; }
    void setFillScale(float scale) { m_fillScale = scale; }
    const std::shared_ptr<TavPatternPresetItem>& fillPattern() const { return m_fillPattern; }
    // Keeps a copy of the pattern unless it equals the current one.
    void setFillPattern(const std::shared_ptr<TavPatternPresetItem>& pattern);
    const std::shared_ptr<TavNode3>& patternNode() const { return m_patternNode; }

protected:
    // The pattern node with the default pattern at scale 1.
    void initPattern();
    // Hands the pattern's storage at the scale, premultiplied, to the pattern node.
    void updatePattern();
    void cleanupPattern();

private:
    std::shared_ptr<TavNode3> m_patternNode;
    float m_fillScale = 1;
    std::shared_ptr<TavPatternPresetItem> m_fillPattern;
};

// A drawable that covers its layer: it answers the layer's geometry (its own when it has no
// layer) and ignores moves of its own, which the layer passes on to it.
template<class Drawable>
class TavLayerCoveringDrawable : public Drawable {
public:
    TavRect rectInDocumentSpace() const override
    {
        const auto layer = this->merger();
        return layer ? layer->rectInDocumentSpace() : Drawable::rectInDocumentSpace();
    }
    TavPoint offsetToDocumentTopLeftCornerInDocumentSpace() const override
    {
        const auto layer = this->merger();
        return layer ? layer->offsetToDocumentTopLeftCornerInDocumentSpace() : Drawable::offsetToDocumentTopLeftCornerInDocumentSpace();
    }
    TavRect contentBoundsInDocumentSpace() const override
    {
        const auto layer = this->merger();
        return layer ? layer->contentBoundsInDocumentSpace() : Drawable::contentBoundsInDocumentSpace();
    }
    void setRectInDocumentSpace(const TavRect&) override {}
    void setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint) override {}

protected:
    TavLayerCoveringDrawable() = default;
};
