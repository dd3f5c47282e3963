/*
 * Fills the shared stroke state from a brush preset and a paint colour. The settings list in the
 * header is expanded twice, once to read each field and once to name its key, so the two cannot
 * drift apart. Colours are reduced to plain RGB when read, so later dabs need not ask the preset
 * items.
 */
#include "engine/brushes/TavPaintStrokeState.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCanvasOrientation.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"

namespace {

TavRgb rgbOfItem(const TavColorPresetItem& item)
{
    const TavColor color = item.color();
    return {color.r, color.g, color.b};
}

void readSetting(const TavProperties& properties, const char* key, bool& value) { value = properties.boolForKey(QLatin1String(key)); }
void readSetting(const TavProperties& properties, const char* key, float& value) { value = properties.floatForKey(QLatin1String(key)); }
void readSetting(const TavProperties& properties, const char* key, int& value) { value = int(properties.integerForKey(QLatin1String(key))); }

}  // namespace

void TavPaintStrokeBrushCache::readBrush(const TavBrushPresetItem& brush)
{
    const TavProperties& properties = *brush.properties();
// The field's name doubles as the property key, and its type picks the readSetting overload.
#define TAV_PAINT_STROKE_BRUSH_READ(Type, key, initial) readSetting(properties, #key, key);
    TAV_PAINT_STROKE_BRUSH_SETTINGS(TAV_PAINT_STROKE_BRUSH_READ)
#undef TAV_PAINT_STROKE_BRUSH_READ
    mirror = TavCanvasOrientation::current().mirror;
    // A brush without a second colour gets black.
    dynamicColor = brush.dynamicColor() ? rgbOfItem(*brush.dynamicColor()) : TavRgb{};
}

std::span<const char* const> TavPaintStrokeBrushCache::keys()
{
#define TAV_PAINT_STROKE_BRUSH_KEY(Type, key, initial) #key,
    static constexpr const char* kKeys[] = {TAV_PAINT_STROKE_BRUSH_SETTINGS(TAV_PAINT_STROKE_BRUSH_KEY)};
#undef TAV_PAINT_STROKE_BRUSH_KEY
    // The array is static, so the span stays valid after the return.
    return kKeys;
}

void TavPaintStrokeState::updateWithColor(const std::shared_ptr<TavColorPresetItem>& item)
{
    if (!item) {
        // The item and the changed mark are left as they were.
        color = {1, 1, 1};
        return;
    }
    const TavRgb rgb = rgbOfItem(*item);
    // Both must match: an edited item, or another item of equal colour, still marks a change.
    if (rgb == color && item == colorItem) return;
    colorItem = item;
    color = rgb;
    colorChanged = true;
}
