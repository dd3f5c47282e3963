#pragma once
// The gradient value of the engine: colour stops and opacity stops on 0..1, each with a midpoint,
// and the options "smooth" and "pigmentMixing". Tools, the gradient map adjustment, the gradient
// overlay effect and the gradients library hold gradients; the editor changes them only through
// the stop operations below, each of which reports "colorStops" or "opacityStops".
//
// Everything that draws a gradient reads it through a table of 2048 entries of 16-bit RGBA
// (entry i at position i / 2047), built on demand and dropped by every change of the stops, of
// the options or of a colour item a stop holds (the item listens to "TavPresetItemDidChange").
// From the table come a 2048 x 2 texture for the gradient operations (row 0 the high bytes, row 1
// the low bytes of each entry), single pixels and images for thumbnails and editor sliders.
//
// Both stop lists always hold at least one stop: constructors add the fallback stops, and the
// delete operations refuse the last stop of a kind. Main thread only.

#include "engine/presets/TavPresetItem.h"
#include "engine/values/TavGradientStop.h"
#include "platform/TavColor.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TavColorPresetItem;
class TavNotification;
class TavObserver;
class TavStorage2;

class TavGradientPresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    using Stop = std::shared_ptr<TavGradientStop>;
    using ColorStop = std::shared_ptr<TavGradientColorStop>;
    using OpacityStop = std::shared_ptr<TavGradientOpacityStop>;
    using ColorStops = QList<ColorStop>;
    using OpacityStops = QList<OpacityStop>;
    // Four 16-bit channels, red first.
    using Pixel16 = std::array<uint16_t, 4>;

    static inline const QString kSmoothKey = QStringLiteral("smooth");
    static inline const QString kPigmentMixingKey = QStringLiteral("pigmentMixing");
    static inline const QString kActiveHandleOpacityKey = QStringLiteral("activeHandleOpacity");
    static inline const QString kActiveHandlePositionKey = QStringLiteral("activeHandlePosition");
    static inline const QString kActiveHandleColorItemKey = QStringLiteral("activeHandleColorItem");
    static inline const QString kColorStopsKey = QStringLiteral("colorStops");
    static inline const QString kOpacityStopsKey = QStringLiteral("opacityStops");
    static constexpr int kLutEntries = 2048;

    ~TavGradientPresetItem() override;

    // ---- Construction (a plain new item is the default gradient) ----
    // Black at 0 to white at 1, both opaque.
    static std::shared_ptr<TavGradientPresetItem> defaultGradient();
    // Opaque at 0 and 1, the first colour at 0 and the second at 1, midpoints 0.5.
    static std::shared_ptr<TavGradientPresetItem> createWithColor1AndColor2(std::shared_ptr<TavColorPresetItem> color1,
                                                                            std::shared_ptr<TavColorPresetItem> color2);
    // The stops in the order given, then the fallback stops of empty lists.
    static std::shared_ptr<TavGradientPresetItem> createWithOpacityStopsAndColorStops(const OpacityStops& opacityStops,
                                                                                      const ColorStops& colorStops);
    // A gradient of a Photoshop gradient file's dictionary; null for one that is refused (a
    // version other than 3 or 5, no stop lists, a colour stop without a first component).
    static std::shared_ptr<TavGradientPresetItem> createWithDictGRD(const QVariantMap& dictionary);

    qint64 type() const override { return 1; }
    // Sorts both stop lists first.
    QVariantMap dictionaryValue() override;
    // A deep copy through the dictionary form: its own stops and colour items.
    std::shared_ptr<TavPresetItem> copy() const override;
    QString description() const override;
    void cleanup() override;

    // ---- Stops ----
    const ColorStops& colorStops() const { return m_colorStops; }
    const OpacityStops& opacityStops() const { return m_opacityStops; }
    ColorStop addColorStopAtPositionWithColorItem(float position, std::shared_ptr<TavColorPresetItem> colorItem);
    OpacityStop addOpacityStopAtPositionWithOpacity(float position, float opacity);
    // Each changes, invalidates and reports only when the value differs.
    void setPositionInStop(float position, const Stop& stop);
    void setMidPointInStop(float midPoint, const Stop& stop);
    // Nothing for a stop of the other kind.
    void setOpacityInOpacityStop(float opacity, const Stop& stop);
    void setColorItemInColorStop(std::shared_ptr<TavColorPresetItem> colorItem, const Stop& stop);
    // NO, and no change, for a stop of the other kind, a stop not in the list or the last stop.
    bool deleteOpacityStop(const Stop& stop);
    bool deleteColorStop(const Stop& stop);
    // The neighbour within the stop's own list; null at the end or for a stop not in it.
    Stop nextStopAfterStop(const Stop& stop) const;
    Stop previousStopBeforeStop(const Stop& stop) const;
    // Sorted by ascending position; equal positions keep their order.
    template<class List>
    static List sortedGradientStops(const List& stops)
    {
        List sorted = stops;
        std::stable_sort(sorted.begin(), sorted.end(), &TavGradientStop::gradientStopPositionCompare);
        return sorted;
    }
    void sortStops();
    // Whether a colour stop holds this very colour item.
    bool hasColorStopForColorItem(const TavPresetItem* colorItem) const;
    const ColorStop& recentlyEditedColorStop() const { return m_recentlyEditedColorStop; }

    // The colour shown for the stop selected in an editor.
    const std::shared_ptr<TavColorPresetItem>& activeHandleColorItem() const { return m_activeHandleColorItem; }
    void setActiveHandleColorItem(std::shared_ptr<TavColorPresetItem> colorItem);
    const std::shared_ptr<TavColorPresetItem>& defaultActiveHandleColorItem() const { return m_defaultActiveHandleColorItem; }

    // ---- Changes ----
    // Drops the table and marks the texture stale.
    void invalidate();
    void propertyChanged(const QString& key) override;
    void childObjectOrPropertyChanged();
    // A colour item held by a stop changed: the last stop holding an equal colour becomes the
    // recently edited one and the table is dropped.
    void presetItemChanged(const TavNotification& notification);

    // ---- Table, texture and images (TavGradientPresetItemLUT.cpp) ----
    // Builds the table when there is none.
    void updateLut();
    void cleanupLut();
    void resetCache();
    void updateLutLinear() { fillLut(false); }
    void updateLutSmooth2() { fillLut(true); }
    // Null while there is no table.
    const uint64_t* lutData() const { return m_lutData.empty() ? nullptr : m_lutData.data(); }
    int lutDataCount() const { return int(m_lutData.size()); }
    // The midpoint curve: f = m maps to 0.5, two straight pieces either side.
    static double dividerWithMidPoint(double fraction, double midPoint);
    // The stops around a position, cached while positions stay between the same stops. The
    // answer is the cache entry itself, valid until the next look-up of the same kind and side.
    const OpacityStop& leftOpacityStopForPosition(double position);
    const OpacityStop& rightOpacityStopForPosition(double position);
    const ColorStop& leftColorStopForPosition(double position);
    const ColorStop& rightColorStopForPosition(double position);
    template<class List>
    static typename List::value_type leftStopForPositionAndArray(double position, const List& stops);
    template<class List>
    static typename List::value_type rightStopForPositionAndArray(double position, const List& stops);
    // The table read between entries; positions outside 0..1 (and NaN, as 0) read the ends.
    // Needs the table (updateLut).
    Pixel16 pixelShortAtPosition(double position) const;
    // The same as bytes R, G, B, A, red in the lowest byte.
    uint32_t pixelByteAtPosition(double position) const;
    // The 2048 x 2 texture (format 5), rewritten first when stale; the same object for the life
    // of the item.
    std::shared_ptr<TavStorage2> storage();
    // An image of the gradient at screen scale, one column per position; opaque shows only the
    // colours, a colour shows only the opacity in that colour.
    TavBitmapImage imageWithSizeOpaqueColor(TavSize size, bool opaque, const std::optional<TavColor>& color);
    TavBitmapImage thumbnailWithSize(TavSize size) override { return imageWithSizeOpaqueColor(size, false, std::nullopt); }
    TavBitmapImage bigThumbnailWithSize(TavSize size) override { return imageWithSizeOpaqueColor(size, false, std::nullopt); }

protected:
    TavGradientPresetItem() = default;
    // The default stops (black to white, opaque) and the observation of colour item changes.
    void commonInit() override;
    void buildProperties() override;
    // Replaces the stops with those of the dictionary, in file order.
    void readDictionary(const QVariantMap& dictionary) override;

private:
    void replaceStops(const OpacityStops& opacityStops, const ColorStops& colorStops);
    void addFallbackStops();
    void fillLut(bool smooth);

    std::vector<uint64_t> m_lutData;
    std::shared_ptr<TavStorage2> m_storage;
    bool m_invalidateTexture = true;
    OpacityStop m_cachedLeftOpacityStop;
    OpacityStop m_cachedRightOpacityStop;
    ColorStop m_cachedLeftColorStop;
    ColorStop m_cachedRightColorStop;
    std::shared_ptr<TavObserver> m_presetItemDidChangeObserver;
    ColorStop m_recentlyEditedColorStop;
    ColorStops m_colorStops;
    OpacityStops m_opacityStops;
    std::shared_ptr<TavColorPresetItem> m_activeHandleColorItem;
    std::shared_ptr<TavColorPresetItem> m_defaultActiveHandleColorItem;
};

template<class List>
typename List::value_type TavGradientPresetItem::leftStopForPositionAndArray(double position, const List& stops)
{
    if (position != 0)
        for (auto it = stops.crbegin(); it != stops.crend(); ++it)
            if ((*it)->position() <= position) return *it;
    return stops.isEmpty() ? nullptr : stops.first();
}

template<class List>
typename List::value_type TavGradientPresetItem::rightStopForPositionAndArray(double position, const List& stops)
{
    if (position != 1)
        for (const auto& stop : stops)
            if (position <= stop->position()) return stop;
    return stops.isEmpty() ? nullptr : stops.last();
}
