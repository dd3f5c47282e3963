// Image tips: where the picture lands, its renderings, its size default and its dictionary form,
// and damaged input.

#include "BrushTestSupport.h"

#include "engine/brushes/TavImageStamp.h"
#include "engine/brushes/TavImageStampGeometry.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavImagePresetItem.h"

#include <algorithm>

using namespace brushtest;

namespace {

// One row of the geometry table: the first five fields are the input, the remaining six the
// expected result.
struct GeometryCase {
    int pictureWidth, pictureHeight, size;
    float squeeze;
    bool allowBorder;
    int drawnWidth, drawnHeight;
    bool fixHorizontal, fixVertical;
    int margin, cropInset;
};

TEST(TavImageStampTest, GeometryOfThePicture)
{
    // The larger side takes the requested size and the other follows in proportion: 300x100 at 150
    // is halved to 150x50, and 100x300 gives 50x150. For 301x101 the proportional 150x50 grows by
    // one pixel each way to 151x51, and both fix flags are set. Squeeze acts on the height, 50 x
    // 0.5 = 25, and even a squeeze of 0 leaves one pixel. The enlarged picture gets a margin only
    // when a border is allowed.
    const GeometryCase cases[] = {
        {300, 100, 150, 1, true, 150, 50, false, false, 0, 0},
        {301, 101, 150, 1, true, 151, 51, true, true, 0, 0},
        {100, 300, 150, 1, true, 50, 150, false, false, 0, 0},
        {100, 100, 300, 1, true, 300, 300, false, false, 2, 1},
        {100, 100, 300, 1, false, 300, 300, false, false, 0, 0},
        {100, 100, 50, 0.5f, true, 50, 25, false, false, 0, 0},
        {100, 100, 50, 0, true, 50, 1, false, false, 0, 0},
        // A 4000-pixel tip of an odd-width picture grows to 4001: no margin rather than -1.
        {3999, 1, 4000, 1, true, 4001, 1, true, false, 0, 0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " at " << c.size);
        const auto g = TavImageStampGeometry::forPicture(c.pictureWidth, c.pictureHeight, c.size, c.squeeze, c.allowBorder);
        EXPECT_EQ(g.drawnWidth, c.drawnWidth);
        EXPECT_EQ(g.drawnHeight, c.drawnHeight);
        EXPECT_EQ(g.fixHorizontal, c.fixHorizontal);
        EXPECT_EQ(g.fixVertical, c.fixVertical);
        EXPECT_EQ(g.margin, c.margin);
        EXPECT_EQ(g.cropInset, c.cropInset);
        // The destination must hold the whole drawn picture; a negative margin, as in the
        // 4001-pixel case, would make it too narrow.
        EXPECT_GE(g.destinationSize().width, g.drawnWidth);
    }
}

class TavImageStampRenderTest : public ::testing::Test {
protected:
    // Makes a tip from a synthetic picture. Values rise by 7 along x and by 13 along y, modulo
    // 256, so shifted or swapped pixels show up when masks are compared. A `size` of 0 writes
    // nothing and leaves the tip at the default size it derived from its picture.
    std::shared_ptr<TavImageStamp> tipOn(int w, int h, float size)
    {
        Storage picture = jar.mono(w, h, [](int x, int y) { return uint8_t((x * 7 + y * 13) % 256); });
        auto tip = TavImageStamp::createWithFixedImageItem(TavImagePresetItem::createWithStorage(*picture));
        if (size > 0) tip->properties()->setFloatForKey(size, QStringLiteral("size"));
        return tip;
    }
    // Calling `render()` first gives the plain rendering. Without that call, `storage()` on a new
    // tip includes one extra pixel on each side, as the library picture test shows with 10x8 for
    // an 8x6 picture.
    Storage unbordered(TavStamp& tip)
    {
        tip.render();
        return tip.storage();
    }
    Jar jar;
};

TEST_F(TavImageStampRenderTest, RenderingsTakeTheDrawnSize)
{
    EXPECT_EQ(unbordered(*tipOn(300, 100, 150))->size(), TavSize(150, 50));
    EXPECT_EQ(unbordered(*tipOn(301, 101, 150))->size(), TavSize(151, 51));
    auto tip = tipOn(100, 100, 300);
    Storage magnified = unbordered(*tip);
    // The drawn 300 pixels gain a margin of 2 on both sides and lose a crop of 1 on both sides:
    // 300 + 4 - 2 = 302.
    EXPECT_EQ(magnified->size(), TavSize(302, 302));
    EXPECT_EQ(magnified->format(), 1);
    EXPECT_EQ(magnified->name(), QStringLiteral("TavImageStamp Storage"));
    // The stretched transparent border fades the enlarged picture out at its edge.
    EXPECT_EQ(maskValueAt(*magnified, 0, 150), 0);
    // A strong reduction goes through the ten-times intermediate and keeps its size.
    auto reduced = tipOn(1000, 500, 10);
    EXPECT_EQ(unbordered(*reduced)->size(), TavSize(10, 5));
}

TEST_F(TavImageStampRenderTest, OwnSizeIsAnExactCopyAndTheSizeDefaultIsTheLargerSide)
{
    auto tip = tipOn(64, 40, 0);
    // No size was written, so this is the larger side of 64x40.
    EXPECT_EQ(tip->properties()->floatForKey(QStringLiteral("size")), 64);
    EXPECT_EQ(tip->properties()->propertyForKey(QStringLiteral("size"))->defaultValue(), 64);
    // At its own size the picture must not be resampled, so the values are compared exactly and
    // without a tolerance.
    EXPECT_EQ(maskValues(*unbordered(*tip)), maskValues(*tip->imageItem()->storage()));
    EXPECT_FLOAT_EQ(tip->currentScale(), 1);
    EXPECT_EQ(tip->maxPreviewSize(), 64);
    EXPECT_EQ(tip->diameter(), 0);

    // The larger side, 4100, is above the 4000 limit on the size, so the default stops there; the
    // preview size has its own lower limit of 1024.
    auto wide = tipOn(4100, 2, 0);
    EXPECT_EQ(wide->properties()->propertyForKey(QStringLiteral("size"))->defaultValue(), 4000);
    EXPECT_EQ(wide->maxPreviewSize(), 1024);
}

TEST_F(TavImageStampRenderTest, MagnifiedLevelIsCappedAtTheLargestRendering)
{
    auto tip = tipOn(300, 300, 3000);
    // Twice 3000 would be 6000, above the limit of 4000, so the level is made at 4000 and its
    // scale becomes 4000 / 3000, about 1.33, instead of 2.
    tip->setMagnificationMipmapScale(2);
    tip->addMipmapStorages();
    const auto& levels = tip->mipmapStorages();
    // `front()` on an empty vector is undefined, so this must stop the test first.
    ASSERT_FALSE(levels.empty());
    // The added 2 is the border, one pixel on each side.
    EXPECT_EQ(levels.front()->width(), 4000 + 2);
    EXPECT_FLOAT_EQ(levels.front()->mipmapScale(), 4000.0f / 3000.0f);
    const auto size = tip->properties()->propertyForKey(QStringLiteral("size"));
    // Making the larger level must change neither the tip's own size nor its limit.
    EXPECT_EQ(size->value(), 3000);
    EXPECT_EQ(size->maximumValue(), 4000);
    // 3000 drawn with a margin of 9, half of it cropped, then bordered.
    EXPECT_EQ(tip->storage()->width(), 3000 + 2 * 9 - 2 * 4 + 2);
}

TEST_F(TavImageStampRenderTest, DictionaryRoundTripAndCopies)
{
    // The size 45 differs from the larger side, 30, so the checks after reading can tell the
    // stored value from the default derived from the picture.
    auto tip = tipOn(30, 20, 45);
    tip->properties()->setFloatForKey(2, QStringLiteral("filtering"));
    const QVariantMap dictionary = tip->dictionaryValue();
    EXPECT_EQ(dictionary.value(QStringLiteral("type")), QStringLiteral("image"));
    // QVariantMap keeps its keys sorted, so the expected list is alphabetical and says nothing
    // about declaration order.
    EXPECT_EQ(dictionary.value(QStringLiteral("properties")).toMap().keys(), (QStringList{"angle", "filtering", "size", "squeeze"}));
    auto read = std::dynamic_pointer_cast<TavImageStamp>(TavStamp::stampWithDictionary(dictionary));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->loadWarning());
    EXPECT_EQ(read->properties()->floatForKey(QStringLiteral("size")), 45);
    EXPECT_EQ(read->properties()->propertyForKey(QStringLiteral("size"))->defaultValue(), 30);
    EXPECT_EQ(read->properties()->integerForKey(QStringLiteral("filtering")), 2);
    EXPECT_EQ(maskValues(*read->imageItem()->storage()), maskValues(*tip->imageItem()->storage()));
    // `isEqual` is false although the settings and pixels checked above agree, so it cannot be
    // used to test a round trip; compare the contents instead.
    EXPECT_FALSE(read->isEqual(*tip));

    auto copy = std::static_pointer_cast<TavImageStamp>(tip->copy());
    // The copy owns a separate image item with the same pixels and does not share the one of the
    // original.
    EXPECT_NE(copy->imageItem(), tip->imageItem());
    EXPECT_EQ(maskValues(*copy->imageItem()->storage()), maskValues(*tip->imageItem()->storage()));
    EXPECT_EQ(copy->properties()->floatForKey(QStringLiteral("size")), 45);
    EXPECT_EQ(copy->storage()->size(), tip->storage()->size());
}

TEST_F(TavImageStampRenderTest, UnreadablePictureGetsTheDefaultPictureAndAWarning)
{
    // The three dictionaries fail at different depths: an image with a negative width, an image
    // entry that has a name but no pixels, and no image entry at all. Each must still yield a
    // usable tip.
    const QVariantMap damaged{{"type", "image"},
                              {"properties", QVariantMap{{"size", 40}}},
                              {"image", QVariantMap{{"image", QVariantMap{{"width", -3}, {"format", 1}}}}}};
    const QVariantMap empty{{"type", "image"}, {"image", QVariantMap{{"name", "no picture"}}}};
    for (const QVariantMap& dictionary : {damaged, empty, QVariantMap{{"type", "image"}}}) {
        auto tip = std::dynamic_pointer_cast<TavImageStamp>(TavStamp::stampWithDictionary(dictionary));
        ASSERT_TRUE(tip);
        ASSERT_TRUE(tip->loadWarning());
        ASSERT_TRUE(tip->imageItem());
        EXPECT_EQ(tip->imageItem()->name(), TavImageStamp::kDefaultPictureName);
        EXPECT_EQ(tip->maxWidthHeight(), 96);
        // Two pixels of the width are border, so a larger width means that there is a picture
        // inside it.
        EXPECT_GT(tip->storage()->width(), 2);
    }
    // An image or item without pixels gives the default tip, with the reason.
    for (const auto& tip : {TavImageStamp::createWithOSImage(QImage()),
                            TavImageStamp::createWithImageItem(TavPresetItem::create<TavImagePresetItem>()),
                            TavImageStamp::createWithFixedImageItem(nullptr)}) {
        // Even a null item yields a tip and not a null pointer; the warning is how a caller learns
        // that its picture was replaced.
        EXPECT_TRUE(tip->loadWarning());
        EXPECT_EQ(tip->maxWidthHeight(), 96);
    }
}

TEST_F(TavImageStampRenderTest, LibraryPicturesAreTurnedIntoTipMasks)
{
    // A library picture: dark marks on white, RGBA.
    QImage natural(8, 6, QImage::Format_RGBA8888);
    // A QImage made from a size has uninitialised pixels, so it is filled before the one dark
    // pixel is set.
    natural.fill(Qt::white);
    natural.setPixelColor(2, 3, QColor(0, 0, 0));
    auto item = TavImagePresetItem::imageWithOSImage(natural);
    item->setNameQuiet(QStringLiteral("Speck"));
    auto fixed = TavImageStamp::fixedImageItemFromImageItem(item);
    // The conversion makes a new item and leaves the library's own item unfixed and unchanged.
    EXPECT_NE(fixed, item);
    EXPECT_TRUE(fixed->fixed());
    EXPECT_FALSE(item->fixed());
    EXPECT_EQ(fixed->name(), QStringLiteral("Speck"));
    EXPECT_EQ(fixed->storage()->format(), 1);
    EXPECT_EQ(fixed->storage()->name(), TavImageStamp::kFixedStorageName);
    // Darkness becomes coverage: the black pixel turns into 255 and the white paper into 0.
    EXPECT_EQ(maskValueAt(*fixed->storage(), 2, 3), 255);
    EXPECT_EQ(maskValueAt(*fixed->storage(), 0, 0), 0);
    // An item that is already fixed is returned as the same object, so a repeated call does not
    // turn the values over a second time.
    EXPECT_EQ(TavImageStamp::fixedImageItemFromImageItem(fixed), fixed);

    auto tip = TavImageStamp::createWithImageItem(item);
    EXPECT_EQ(tip->maxWidthHeight(), 8);
    EXPECT_EQ(tip->storage()->size(), TavSize(8 + 2, 6 + 2));
}

TEST_F(TavImageStampRenderTest, DefaultTipHoldsTheMarkHigh)
{
    auto tip = TavImageStamp::createDefault();
    EXPECT_EQ(tip->imageItem()->name(), QStringLiteral("Default Stamp"));
    EXPECT_EQ(tip->properties()->floatForKey(QStringLiteral("size")), 96);
    Storage mask = tip->imageItem()->storage();
    EXPECT_EQ(mask->format(), 1);
    // The artwork is dark on white: in tip-mask form its corner is empty and its middle inked.
    EXPECT_EQ(maskValueAt(*mask, 0, 0), 0);
    const std::vector<int> values = maskValues(*mask);
    // The threshold of 200 asks for strong ink somewhere in the mask without demanding the full
    // 255.
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 200);
    EXPECT_EQ(tip->description(), QStringLiteral("TavImageStamp: 96.000000,96.000000"));
}

}  // namespace
