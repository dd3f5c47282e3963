/*
 * Renders the document's picture to a storage, builds a preset item from it and cleans the storage
 * up. Images and patterns share this path and differ only in the item type. A brush goes further:
 * its mono image item becomes an image stamp, and the stamp becomes the brush.
 */
#include "engine/brushes/TavPicturePresets.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"

namespace picture_presets {
namespace {
template<class Item>
std::shared_ptr<Item> itemFromPicture(TavImage3& image, bool mono, const QString& displayName)
{
    const auto picture = image.renders().presetStorageWithMono(mono);
    if (!picture) return nullptr;
    auto item = TavImagePresetItem::createWithStorage<Item>(*picture);
    // Runs whether or not an item was made, and only after createWithStorage has finished with the
    // storage.
    picture->cleanup();
    if (item) item->setNameQuiet(displayName);
    return item;
}
}  // namespace

std::shared_ptr<TavImagePresetItem> getImagePresetItemWithMono(TavImage3& image, bool mono, const QString& displayName)
{
    return itemFromPicture<TavImagePresetItem>(image, mono, displayName);
}

std::shared_ptr<TavPatternPresetItem> getPatternPresetItemWithMono(TavImage3& image, bool mono, const QString& displayName)
{
    return itemFromPicture<TavPatternPresetItem>(image, mono, displayName);
}

std::shared_ptr<TavBrushPresetItem> getBrushPresetItem(TavImage3& image, const QString& displayName)
{
    // The image item serves only as the tip here; nothing in this function adds it to a library.
    const auto tip = getImagePresetItemWithMono(image, true, displayName);
    if (!tip) return nullptr;
    auto brush = TavBrushPresetItem::createWithStamp(TavImageStamp::createWithImageItem(tip));
    if (brush) brush->setNameQuiet(displayName);
    return brush;
}

}  // namespace picture_presets
