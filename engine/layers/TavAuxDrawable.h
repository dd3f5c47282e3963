#pragma once
// An auxiliary pixel buffer of a drawable (second-brush coverage, a clone source, the input of a
// finalize pass). It covers the layer's rectangle united with the canvas, takes part in its
// drawable's wiring and clean-up, and is never blended into the layer stack by itself.

#include "engine/layers/TavLoadContentMerger.h"

class TavAuxDrawable : public TavLoadContentMerger {
public:
    // Over the layer's rectangle (none without a layer) united with the canvas, transparent.
    static std::shared_ptr<TavAuxDrawable> createWithImageMergerFormat(const ImagePtr& image,
                                                                       const std::shared_ptr<TavLoadContentMerger>& merger, int format);

    bool hasEffects() const override { return false; }
    bool hasMergeNode() const override { return false; }
    bool isDrawableOrAuxDrawableContentType() const override { return true; }
    // The whole rectangle, without a scan of the pixels.
    TavRect contentBoundsInDocumentSpace() const override { return rectInDocumentSpace(); }
    // "<name> AuxDrawable rect: {{x, y}, {w, h}} oper:<class of the content operation>".
    QString description() const override;
    static Ptr newEmpty() { return Ptr(new TavAuxDrawable); }
    Ptr makeEmpty() const override { return newEmpty(); }

    std::shared_ptr<TavLoadContentMerger> merger() const { return m_merger.lock(); }
    void setMerger(const std::shared_ptr<TavLoadContentMerger>& merger) { m_merger = merger; }
    // The owner filled the content (the clone tool loads its source once).
    bool contentLoaded() const { return m_contentLoaded; }
    void setContentLoaded(bool loaded) { m_contentLoaded = loaded; }

    // The layer's rectangle (none without a layer) united with the canvas: what a drawable covers.
    static TavRect rectForImageMerger(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger);

protected:
    TavAuxDrawable() = default;

private:
    std::weak_ptr<TavLoadContentMerger> m_merger;
    bool m_contentLoaded = false;
};
