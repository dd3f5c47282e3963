/*
 * Checks the colour lookup table, a cube of 64 levels per channel unrolled into a 512 x 512 image,
 * and the export that filters pixels through it. Single entries are read back and compared with
 * known colours, and for CMYK the table itself supplies the colour that the exported image must
 * show.
 */
#include "InterchangeFixtures.h"

#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorageImages.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace interchange;

namespace {

using Pixel = std::array<int, 4>;

// The cube entry of red, green and blue levels 0..63 (8 x 8 slices of 64 x 64, blue by slice).
Pixel cubeEntry(TavStorage2& table, int red, int green, int blue)
{
    // Red 9, green 50, blue 63 lies in the last slice: x = 7 * 64 + 9 = 457, y = 7 * 64 + 50 =
    // 498.
    const int x = (blue % 8) * 64 + red, y = (blue / 8) * 64 + green;
    // The table rests on the GPU, so data8() is usable only between lock and unlock. The pixel is
    // copied out before the lock is released.
    EXPECT_TRUE(table.lockInRAMToRead());
    const uint8_t* p = table.data8() + size_t(y) * size_t(table.bytesPerRow()) + size_t(x) * 4;
    const Pixel out{p[0], p[1], p[2], p[3]};
    table.unlock();
    return out;
}

void expectNear(const Pixel& actual, const Pixel& expected, int tolerance, const char* what)
{
    for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << what << " channel " << c;
}

QByteArray profile(const char* name) { return ColorProfileUtils::profileDataForProfileWithName(name); }

}  // namespace

TEST(ColorLookupTable, IsAnOpaqueCubeOnTheGPUMappingThroughBothSpaces)
{
    struct Case {
        const char* what;
        QByteArray space, finalSpace;
        int red, green, blue;
        Pixel expected;
    };
    // Level 32 of 63 is sRGB 130, which is 0.223 in linear light.
    const Case cases[] = {
        {"sRGB both ways is the identity", QByteArray(), QByteArray(), 63, 32, 0, {255, 130, 0, 255}},
        {"data that is no profile stands for sRGB", QByteArray("junk"), QByteArray(), 9, 50, 63, {36, 202, 255, 255}},
        {"into linear light", QByteArray(), profile("Linear sRGB"), 32, 32, 32, {57, 57, 57, 255}},
        {"a linear trip and back", profile("Linear sRGB"), QByteArray(), 32, 32, 32, {130, 130, 130, 255}},
    };
    for (const Case& c : cases) {
        const auto table = ColorProfileUtils::storageWithLookupTableWithColorSpaceTransformationToFinalSpace(c.space, c.finalSpace);
        EXPECT_EQ(table->size(), TavSize(512, 512)) << c.what;
        EXPECT_EQ(table->format(), 5) << c.what;
        EXPECT_NE(table->texture(), TavStorage2::kNoGLObject) << c.what;
        // Has to come before cubeEntry, whose lock brings the pixels into RAM.
        EXPECT_EQ(table->data8(), nullptr) << c.what << ": left on the GPU only";
        expectNear(cubeEntry(*table, c.red, c.green, c.blue), c.expected, 1, c.what);
        table->cleanup();
    }
}

TEST(ColorLookupTable, CMYKPrintLookFiltersThroughTheTableAndKeepsAlpha)
{
    const QByteArray cmyk = profile("Generic CMYK");
    const auto table = ColorProfileUtils::storageWithLookupTableWithColorSpaceTransformationToFinalSpace(cmyk, QByteArray());
    const Pixel printedBlue = cubeEntry(*table, 0, 0, 63);
    table->cleanup();
    // Pure blue lies outside what the inks can print.
    EXPECT_GT(std::abs(printedBlue[0]) + std::abs(printedBlue[1]) + std::abs(255 - printedBlue[2]), 30);

    auto s = storageWithPixels(2, 1, 5, {0, 0, 255, 128, 0, 0, 255, 0});
    const TavStorageImage exported = TavStorageImages::getCGImageWithColorSpaceTransparency(*s, cmyk, true);
    ASSERT_TRUE(std::holds_alternative<QImage>(exported));
    const QImage& image = std::get<QImage>(exported);
    const QColor look = image.pixelColor(0, 0);
    // The colour comes from the table, but the alpha must be the pixel's own 128, not the 255
    // stored in the table.
    expectNear({look.red(), look.green(), look.blue(), look.alpha()}, {printedBlue[0], printedBlue[1], printedBlue[2], 128}, 2,
               "blue at half alpha");
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0);
    s->cleanup();
}
