// Layer thumbnails made from a layer's own pixels.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TavLayer3> layerOn(const std::shared_ptr<TavImage3>& image, const TavRect& painted = TavRect::null())
{
    auto layer = TavMerger::createWithImage<TavLayer3>(image);
    if (!painted.isNull()) {
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 0, 0, 1), painted);
        layer->changed();
    }
    return layer;
}

QSize pointSize(const QImage& image) { return image.deviceIndependentSize().toSize(); }

TEST(LayerThumbnailTest, EmptyLayerShowsACross)
{
    const auto image = TavImage3::createWithSize({1000, 500});
    const auto layer = layerOn(image);
    const QImage plain = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 30}, 1, TavColor(), false, false);
    EXPECT_EQ(pointSize(plain), QSize(35, 25));
    EXPECT_NE(plain.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(plain.pixelColor(17, 0).alpha(), 0);
    const QImage trimmed = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 40}, 1, TavColor(), false, true);
    EXPECT_EQ(pointSize(trimmed), QSize(40, 20));
}

// A 16 x 16 canvas shown at 64 x 64 is enlarged from the pixels read.
TEST(LayerThumbnailTest, SmallCanvasIsEnlarged)
{
    const auto image = TavImage3::createWithSize({16, 16});
    const auto layer = layerOn(image, TavRect(0, 0, 16, 16));
    const QImage thumbnail = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({64, 64}, 1, TavColor(), false, false);
    ASSERT_EQ(thumbnail.size(), QSize(64, 64));
    EXPECT_EQ(thumbnail.pixelColor(32, 32), QColor(255, 0, 0));
}

// Content of 100 x 20 shown in 40 x 40: 40 x 8 of content, centred in a square thumbnail.
TEST(LayerThumbnailTest, ContentIsFittedAndOptionallySquared)
{
    const auto image = TavImage3::createWithSize({1000, 500});
    const auto layer = layerOn(image, TavRect(200, 100, 100, 20));
    const QImage fitted = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 40}, 1, TavColor(), false, false);
    EXPECT_EQ(fitted.size(), QSize(40, 8));
    EXPECT_EQ(fitted.pixelColor(20, 4).red(), 255);
    const QImage square = layer->thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds({40, 40}, 1, TavColor(), true, false);
    EXPECT_EQ(square.size(), QSize(40, 40));
    EXPECT_EQ(square.pixelColor(20, 20).red(), 255);
    EXPECT_EQ(square.pixelColor(20, 2).alpha(), 0);

    // The panel's thumbnail is kept until the layer changes.
    const QImage cached = layer->thumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor());
    EXPECT_EQ(layer->thumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor()).cacheKey(), cached.cacheKey());
    layer->changed();
    EXPECT_NE(layer->thumbnailWithSizeScaleBgColor({40, 40}, 1, TavColor()).cacheKey(), cached.cacheKey());
}

}  // namespace
