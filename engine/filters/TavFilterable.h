#pragma once
// The base of every filter: a temporary node over the layer being filtered, holding the filter's
// parameters, with no effects. Filters name themselves and apply to a tiled buffer.

#include "engine/layers/TavLayerFilters.h"
#include "engine/layers/TavMerger.h"

class TavTiledBuffer;

class TavFilterable : public TavMerger, public TavTiledBufferFilter {
public:
    // A filter of the layer.
    template<class T>
    static std::shared_ptr<T> createWithImageMerger(const ImagePtr& image, const Ptr& merger)
    {
        auto node = createWithImage<T>(image);
        static_cast<TavFilterable&>(*node).m_merger = merger;
        return node;
    }

    bool hasEffects() const override { return false; }
    bool isFilterType() const override { return true; }
    Ptr merger() const { return m_merger.lock(); }

protected:
    TavFilterable() = default;

private:
    std::weak_ptr<TavMerger> m_merger;
};
