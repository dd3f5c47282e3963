#include "engine/gpu/TavPigmentLUT.h"
#include "engine/storage/TavHalf.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using RGB = std::array<double, 3>;

// The table's pixels, read back from its texture once for the whole suite.
class PigmentLUTTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto table = TavPigmentLUT::pigmentLUTStorage();
        ASSERT_TRUE(table->lockInRAMToRead());
        stride = size_t(table->bytesPerRow()) / sizeof(uint16_t);
        texels.resize(stride * size_t(table->height()));
        std::memcpy(texels.data(), table->data8(), texels.size() * sizeof(uint16_t));
        table->unlock();
    }
    static void TearDownTestSuite() { texels = {}; }

    static std::array<uint16_t, 4> texel(int x, int y)
    {
        const uint16_t* p = texels.data() + size_t(y) * stride + 4 * size_t(x);
        return {p[0], p[1], p[2], p[3]};
    }
    // The reverse texel of concentration steps A = k, B = j, C = i (of 143).
    static std::array<uint16_t, 4> reverseTexel(int k, int j, int i)
    {
        return texel((i % 12) * 144 + k, 1728 + (i / 12) * 144 + j);
    }

    static inline std::vector<uint16_t> texels;
    static inline size_t stride = 0;
};

TEST_F(PigmentLUTTest, IsOneHalfFloatTextureStorageBuiltOnce)
{
    const auto table = TavPigmentLUT::pigmentLUTStorage();
    EXPECT_EQ(TavPigmentLUT::pigmentLUTStorage(), table);
    EXPECT_EQ(table->width(), 1728);
    EXPECT_EQ(table->height(), 3456);
    EXPECT_EQ(table->format(), 6);
    EXPECT_NE(table->texture(), TavStorage2::kNoGLObject);
    EXPECT_EQ(table->data8(), nullptr);  // the building pixels are gone
    EXPECT_FALSE(table->isEmpty());
}

// Expected colours computed apart from the engine, in double precision; a stored half is the
// value truncated, so it lies at most one half step (2^-10 relative) below it.
TEST_F(PigmentLUTTest, ReverseTexelsHoldThePolynomialColours)
{
    struct Case {
        int k, j, i;
        RGB color;
    };
    const Case cases[] = {
        {0, 0, 0, {1.0, 1.0, 1.0}},                  // only white
        {0, 0, 143, {0.7, 0.05, 0.05}},              // only the red pigment
        {143, 0, 0, {0.05, 0.05, 0.3}},              // only the blue pigment
        {0, 143, 0, {0.95, 0.7, 0.05}},              // only the yellow pigment
        {71, 36, 20, {0.1773633502607716, 0.24580379933431526, 0.2682003101832395}},
        // A = B = C = 1 is scaled to a third each with no white.
        {143, 143, 143, {0.30264192592592604, 0.16218481481481495, 0.11185144444444456}},
    };
    for (const Case& c : cases) {
        const auto t = reverseTexel(c.k, c.j, c.i);
        for (int channel = 0; channel < 3; ++channel) {
            const double stored = TavHalf::toFloat(t[channel]);
            EXPECT_LE(stored, c.color[channel] + 1e-7) << c.k << "," << c.j << "," << c.i << " channel " << channel;
            EXPECT_GT(stored, c.color[channel] * (1.0 - 0x1p-10) - 1e-7)
                << c.k << "," << c.j << "," << c.i << " channel " << channel;
        }
        EXPECT_EQ(t[3], TavHalf::kOne);
    }
}

TEST_F(PigmentLUTTest, ForwardRegionHoldsTheImageAsHalfFractions)
{
    const QImage image = TavPigmentLUT::pigmentLUTImage();
    ASSERT_EQ(image.size(), QSize(512, 512));
    for (int y = 0; y < 512; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < 512; ++x) {
            const auto t = texel(x, y);
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_EQ(t[channel], TavHalf::fromFloat(float(row[4 * x + channel]) / 255.0f)) << x << "," << y;
            ASSERT_EQ(t[3], TavHalf::kOne) << x << "," << y;
        }
    }
}

TEST(PigmentLUTBuildingTest, RejectsStoragesWithoutPixelsOrRoom)
{
    const auto source = TavStorage2::createWithSizeColorFormat(TavSize(4, 4), std::nullopt, 5);
    const auto dest = TavStorage2::createWithSizeColorFormat(TavSize(2, 8), std::nullopt, 6);
    EXPECT_THROW(TavPigmentLUT::loadLUTDestStorage(*source, *dest), TavException);  // no RAM pixels
    source->allocRAM();
    dest->allocRAM();
    EXPECT_THROW(TavPigmentLUT::loadLUTDestStorage(*source, *dest), TavException);  // too narrow
    EXPECT_THROW(TavPigmentLUT::generateRevLUT(*dest), TavException);              // not table-sized
    source->cleanup();
    dest->cleanup();
}

// The fitted forward table: every grid colour (red, green, blue = step / 63) holds A, B, C as
// 8-bit fractions that are valid concentrations and whose mixed colour is close to it.
class ForwardTableTest : public ::testing::Test {
protected:
    void SetUp() override { image = TavPigmentLUT::pigmentLUTImage(); }

    std::array<int, 3> concentrations(int red, int green, int blue) const
    {
        const uchar* p = image.constScanLine((blue / 8) * 64 + green) + 4 * ((blue % 8) * 64 + red);
        return {p[0], p[1], p[2]};
    }
    static std::array<float, 3> mixed(const std::array<int, 3>& p)
    {
        return TavPigmentLUT::mixedColorForConcentrations(float(p[0]) / 255.0f, float(p[1]) / 255.0f,
                                                          float(p[2]) / 255.0f);
    }

    QImage image;
};

TEST_F(ForwardTableTest, HoldsValidConcentrationsWithOpaqueAlpha)
{
    ASSERT_EQ(image.size(), QSize(512, 512));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const uchar* p = image.constScanLine(y) + 4 * x;
            ASSERT_LE(p[0] + p[1] + p[2], 255) << x << "," << y;
            ASSERT_EQ(p[3], 255) << x << "," << y;
        }
}

// Colours the pigments can reach: mixtures on a 1/20 lattice of the simplex, each taken to the
// nearest grid colour (so up to half a grid step outside the reachable colours).
TEST_F(ForwardTableTest, ReachableColoursMixBackWithinTolerance)
{
    constexpr double kTolerance = 0.02;
    double worst = 0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; i + j <= 20; ++j)
            for (int k = 0; i + j + k <= 20; ++k) {
                const auto color = TavPigmentLUT::mixedColorForConcentrations(i / 20.0f, j / 20.0f, k / 20.0f);
                std::array<int, 3> grid;
                for (int channel = 0; channel < 3; ++channel)
                    grid[channel] = std::clamp(int(std::lround(color[channel] * 63.0)), 0, 63);
                const auto back = mixed(concentrations(grid[0], grid[1], grid[2]));
                for (int channel = 0; channel < 3; ++channel)
                    worst = std::max(worst, std::abs(double(back[channel]) - grid[channel] / 63.0));
            }
    EXPECT_LE(worst, kTolerance);
}

TEST_F(ForwardTableTest, UnreachableRedMapsToTheNearestRedPaint)
{
    const auto red = concentrations(63, 0, 0);
    const RGB expected = {0.0, 0.28, 0.72};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(red[i] / 255.0, expected[i], 0.02) << i;
    const auto color = mixed(red);
    const RGB expectedColor = {0.85, 0.16, 0.02};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(color[i], expectedColor[i], 0.02) << i;
}

}  // namespace
