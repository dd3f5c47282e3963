#pragma once
// The filters a layer runs on its own pixels (the pre-blur and post-sharpen of a resize), made by
// name: the filter classes live on a higher floor and register themselves here from their own
// files. A filter is a node of the layer (its parameters are its property set) that can apply
// itself to a tiled buffer.

#include "engine/layers/TavMerger.h"

#include <QHash>

#include <functional>
#include <memory>

class TavTiledBuffer;

// What a filter node offers to whoever holds a buffer.
class TavTiledBufferFilter {
public:
    virtual ~TavTiledBufferFilter() = default;
    // Applies the filter to the buffer's pixels, synchronously.
    virtual void applyFilterToTiledBuffer(const std::shared_ptr<TavTiledBuffer>& buffer) = 0;
};

class TavLayerFilters {
public:
    static inline const QString kBoxBlur = QStringLiteral("TavBoxBlurFilter");
    static inline const QString kSharpen = QStringLiteral("TavSharpenFilter");

    using Factory = std::function<TavMerger::Ptr(const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger)>;
    // Registers (or replaces) the factory of a name; answers true so files can register statically.
    static bool registerFilter(const QString& name, Factory factory);
    static Factory factoryForName(const QString& name);
    // A filter of the name for the layer, or null when no such filter is registered.
    static TavMerger::Ptr createFilterWithNameImageMerger(const QString& name, const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger);

private:
    static QHash<QString, Factory>& registry();
};
