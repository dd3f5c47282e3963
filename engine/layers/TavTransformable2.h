#pragma once
// A transform preview: a temporary node that the document splices over the layer being
// transformed. It has no effects; until the transform tools exist it passes the layer through.

#include "engine/layers/TavMerger.h"

class TavTransformable2 : public TavMerger {
public:
    // A preview of the layer's transform.
    template<class T = TavTransformable2>
    static std::shared_ptr<T> createWithImageMerger(const ImagePtr& image, const Ptr& merger)
    {
        auto node = createWithImage<T>(image);
        node->m_merger = merger;
        return node;
    }
    static Ptr newEmpty();

    bool hasEffects() const override { return false; }
    Ptr makeEmpty() const override { return newEmpty(); }
    // The layer under transformation.
    Ptr merger() const { return m_merger.lock(); }
    // Writes the transformed result into the layer; nothing to write while it passes through.
    virtual void applyTransforming() {}
    // When a selected part is moved: YES moves a copy and leaves the selected pixels in place,
    // NO cuts them out.
    bool dontCutSelectedPart() const { return m_dontCutSelectedPart; }
    void setDontCutSelectedPart(bool dontCut) { m_dontCutSelectedPart = dontCut; }
    // YES while a selected part of the layer is moved: only the selected pixels (all of them
    // without a selection) go with the transform. NO transforms the whole layer.
    bool movesSelectedPart() const { return m_movesSelectedPart; }
    void setMovesSelectedPart(bool movesPart) { m_movesSelectedPart = movesPart; }
    // What the preview shows: the layer's own full-resolution content, untransformed.
    std::shared_ptr<TavNode3> mergeInputNode1() override { return nullptr; }
    std::shared_ptr<TavNode3> mergeInputNode2() override;

protected:
    TavTransformable2() = default;

private:
    std::weak_ptr<TavMerger> m_merger;
    bool m_dontCutSelectedPart = false;
    bool m_movesSelectedPart = false;
};
