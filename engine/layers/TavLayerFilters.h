#pragma once
// The filters a layer runs on its own pixels (the pre-blur and post-sharpen of a resize), made by
// name: the filter classes live on a higher floor and register themselves here from their own
// files. A filter is a node of the layer (its parameters are its property set) that can apply
// itself to a tiled buffer.

#include "engine/layers/TavMerger.h"
#include "platform/TavHook.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class TavPropertyObject;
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

    // The colour items of the filters' colour slots come from the value floor, which installs
    // these when it is loaded; until then a slot stays empty and no item is a colour item.
    using ColorItemFactory = std::shared_ptr<TavPropertyObject> (*)(const TavColor& color);
    using ColorItemTest = bool (*)(const QVariant& presetItem);
    // The colour of a colour item; none for an item of another kind.
    using ColorItemReader = std::optional<TavColor> (*)(const TavPropertyObject& item);
    static void setColorItems(ColorItemFactory factory, ColorItemTest test, ColorItemReader reader)
    {
        s_colorItemWithColor.install(factory);
        s_isColorItem.install(test);
        s_colorOfItem.install(reader);
    }
    static std::shared_ptr<TavPropertyObject> colorItemWithColor(const TavColor& color) { return s_colorItemWithColor(color); }
    // Whether the preset item a change notification carries is a colour item.
    static bool isColorItem(const QVariant& presetItem) { return s_isColorItem(presetItem); }
    // The colour a slot's item holds; opaque black for an empty slot or an item of another kind.
    static TavColor colorOfItem(const std::shared_ptr<TavPropertyObject>& item)
    {
        return item ? s_colorOfItem(*item).value_or(TavColor::black()) : TavColor::black();
    }

private:
    static QHash<QString, Factory>& registry();
    static constinit inline TavHook<std::shared_ptr<TavPropertyObject>, const TavColor&> s_colorItemWithColor;
    static constinit inline TavHook<bool, const QVariant&> s_isColorItem;
    static constinit inline TavHook<std::optional<TavColor>, const TavPropertyObject&> s_colorOfItem;
};
