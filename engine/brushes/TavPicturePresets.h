#pragma once
// Image, pattern and brush presets made from a document's picture: the picture fitted within
// 4000 x 4000 (never enlarged, without the quick mask), named after the document. The image
// floor renders the picture; the items live above it, so they are made here.

#include <QString>

#include <memory>

class TavBrushPresetItem;
class TavImage3;
class TavImagePresetItem;
class TavPatternPresetItem;

namespace picture_presets {

// Null when the document renders no picture.
std::shared_ptr<TavImagePresetItem> getImagePresetItemWithMono(TavImage3& image, bool mono, const QString& displayName);
std::shared_ptr<TavPatternPresetItem> getPatternPresetItemWithMono(TavImage3& image, bool mono, const QString& displayName);
// A brush whose tip is the mono picture.
std::shared_ptr<TavBrushPresetItem> getBrushPresetItem(TavImage3& image, const QString& displayName);

}  // namespace picture_presets
