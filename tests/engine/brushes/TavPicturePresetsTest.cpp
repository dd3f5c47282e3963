// Presets made from a document's picture.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPicturePresets.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"

#include <gtest/gtest.h>

namespace {

TEST(PicturePresetsTest, ItemsHoldThePictureAndTheDocumentsName)
{
    const auto image = TavImage3::createWithSize({300, 200});
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 300, 200), TavColor(0, 0, 1, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);

    const auto picture = picture_presets::getImagePresetItemWithMono(*image, false, QStringLiteral("Sketch"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), "Sketch");
    EXPECT_EQ(picture->storage()->size(), TavSize(300, 200));
    EXPECT_EQ(picture->storage()->format(), 5);
    const auto pattern = picture_presets::getPatternPresetItemWithMono(*image, true, QStringLiteral("Sketch"));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->storage()->format(), 1);
    const auto brush = picture_presets::getBrushPresetItem(*image, QStringLiteral("Sketch"));
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->name(), "Sketch");
}

}  // namespace
