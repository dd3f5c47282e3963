/*
 * Checks the pixel access that the samplers and the writer have in common: reads inside a storage,
 * the answers outside it, writes that must not land outside, and typed access to storages of
 * several formats. Most tests go through TavWriter, because it reads and writes with the same
 * coordinates. An edge mode set on it holds until the next one is set, so the order of the checks
 * within a test matters. Written results are also compared with the storage's own pixels or raw
 * bytes, so that a read and a write sharing one mistake cannot agree unnoticed.
 */
#include "SamplerTestSupport.h"

#include "engine/storage/TavCubicSharpSampler.h"
#include "engine/storage/TavCubicSharperSampler.h"
#include "engine/storage/TavCubicSmoothSampler.h"
#include "engine/storage/TavLinearSampler.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavWriter.h"
#include "platform/TavException.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <typeinfo>

using namespace samplertest;

namespace {

// A 4 × 4 RGBA storage whose every pixel differs.
class FourByFour : public ::testing::Test {
protected:
    FourByFour()
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) storage.set(x, y, pixel(x, y));
    }
    // Red alone tells the column and green alone the row, so a read from the wrong place cannot
    // match by chance. The largest channel value is 20 + 50 * 3 = 170, so none overflows its byte.
    static uint32_t pixel(int x, int y) { return rgba(10 + 40 * x, 20 + 50 * y, 7 * (x + y), 100 + 10 * x + y); }

    // The storage must stay declared before the writer: members are initialised in that order, and
    // the writer is built from the storage.
    RamStorage storage{4, 4, 5};
    TavWriter writer{*storage};
};

constexpr uint32_t kClear = 0;
constexpr uint32_t kBlack = rgba(0, 0, 0, 255);

TEST_F(FourByFour, ReadsInsideAndFollowsTheEdgeModeOutside)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(writer.getPixelAtXAndY(x, y), pixel(x, y)) << x << "," << y;

    struct Case {
        int mode, x, y;
        uint32_t expected;
    };
    // Modes 0 and 7 are expected to read like mode 1. Wrapping needs a remainder that is not
    // negative, where the % of C++ gives -5 % 4 = -1: column -5 is 3 and row -6 is 2. INT_MIN
    // wraps to 0 and INT_MAX to 3, and clamping ends at the same two, so both expect pixel(0, 3).
    const Case cases[] = {
        {1, -1, 0, kClear},        {2, -1, 0, pixel(0, 0)},          {3, -1, 0, pixel(3, 0)},
        {4, -1, 0, kBlack},        {0, -1, 0, kClear},               {7, 4, 0, kClear},
        {3, -5, -6, pixel(3, 2)},  {3, 4, 9, pixel(0, 1)},           {2, 7, -9, pixel(3, 0)},
        {2, 1, 4, pixel(1, 3)},    {3, INT_MIN, INT_MAX, pixel(0, 3)}, {2, INT_MIN, INT_MAX, pixel(0, 3)},
        {1, INT_MAX, 0, kClear},   {4, 0, INT_MIN, kBlack},
    };
    for (const Case& c : cases) {
        writer.setEdgeMode(c.mode);
        EXPECT_EQ(writer.getPixelAtXAndY(c.x, c.y), c.expected) << "mode " << c.mode << " at " << c.x << "," << c.y;
        EXPECT_EQ(writer.getPixelAt(c.x, c.y), c.expected);
    }
}

TEST_F(FourByFour, WritesLandInsideOnlyWhateverTheEdgeMode)
{
    writer.storePixelXY(rgba(1, 2, 3, 4), 2, 1);
    writer.storeAlphaXY(99, 3, 3);
    EXPECT_EQ(storage.get(2, 1), rgba(1, 2, 3, 4));
    // Storing alpha replaces the top byte and keeps the three colour bytes below it.
    EXPECT_EQ(storage.get(3, 3), (pixel(3, 3) & 0x00ffffffu) | 99u << 24);

    // All bytes are compared, because a stray write may hit a valid pixel: in packed rows of four,
    // (4, 0) is the place of (0, 1).
    const std::vector<uint8_t> before = storage.bytes();
    for (int mode = 1; mode <= 4; ++mode) {
        writer.setEdgeMode(mode);
        for (auto [x, y] : {std::pair{4, 0}, {-1, 0}, {0, 4}, {0, -1}, {-5, -6}, {INT_MIN, INT_MAX}}) {
            writer.storePixel(rgba(9, 9, 9, 9), x, y);
            writer.storeAlphaXY(9, x, y);
        }
    }
    EXPECT_EQ(storage.bytes(), before);
}

TEST_F(FourByFour, AlphaReadsIgnoreTheEdgeMode)
{
    // Had the clamp been applied, the two outside reads would give 100 and 103, the alphas of
    // pixels (0, 0) and (0, 3).
    writer.setEdgeMode(TavSampler::kEdgeClamp);
    EXPECT_EQ(writer.getAlphaAtXAndY(2, 1), pixel(2, 1) >> 24);
    EXPECT_EQ(writer.getAlphaAtXAndY(-1, 0), 0);
    EXPECT_EQ(writer.getAlphaAtXAndY(0, 4), 0);
}

TEST(TavSampler, OneComponentPixelsTravelInAlpha)
{
    RamStorage storage(3, 2, 1);   // rows of 4 bytes: one byte of padding each
    storage.set(2, 1, rgba(0, 0, 0, 200));
    TavWriter writer(*storage);
    EXPECT_EQ(writer.componentsPerPixel(), 1);
    EXPECT_EQ(writer.getPixelAtXAndY(2, 1), rgba(0, 0, 0, 200));
    EXPECT_EQ(writer.getAlphaAtXAndY(2, 1), 200);

    writer.storePixelXY(rgba(1, 2, 3, 77), 0, 0);
    writer.storeAlphaXY(55, 1, 0);
    // Row 0 is 77, 55, 0 and a padding byte, row 1 is 0, 0, 200 and another. The colour 1, 2, 3 of
    // the stored pixel is dropped and only its alpha is kept.
    const std::vector<uint8_t> expected{77, 55, 0, 0, 0, 0, 200, 0};
    EXPECT_EQ(storage.bytes(), expected);

    writer.setEdgeMode(TavSampler::kEdgeOpaqueBlack);
    EXPECT_EQ(writer.getPixelAtXAndY(3, 0), kBlack);
}

TEST(TavSampler, TypedReadsAndWritesOfTheirOwnKindOfStorage)
{
    RamStorage counters(2, 2, 4);
    TavWriter counterWriter(*counters);
    counterWriter.storeAlphaIntXY(-123456789, 1, 1);
    counterWriter.storeAlphaIntXY(5, 2, 1);
    EXPECT_EQ(counterWriter.getAlphaIntAtXAndY(1, 1), -123456789);
    EXPECT_EQ(counterWriter.getAlphaIntAtXAndY(0, 1), 0);
    EXPECT_EQ(counterWriter.getAlphaIntAtXAndY(-1, 1), 0);

    RamStorage coords(2, 2, 8);
    TavWriter coordWriter(*coords);
    coordWriter.storeCoordShortXY({-5, 300}, 1, 0);
    coordWriter.storeCoordShortXY({1, 1}, 0, 2);
    EXPECT_EQ(coordWriter.getCoordShortAtXAndY(1, 0), (TavSampler::CoordShort{-5, 300}));
    EXPECT_EQ(coordWriter.getCoordShortAtXAndY(0, 0), (TavSampler::CoordShort{0, 0}));
    // Outside, the answer is -1 in both components, which differs from the zeros of an untouched
    // pixel inside.
    EXPECT_EQ(coordWriter.getCoordShortAtXAndY(0, 2), (TavSampler::CoordShort{-1, -1}));
    // As 16-bit values 300 is 0x012c and -5 is 0xfffb.
    EXPECT_EQ(coords.get(1, 0), 0x012cfffbu);   // first component in the low half

    RamStorage rgbFloat(2, 1, 13);
    TavWriter floatWriter(*rgbFloat);
    floatWriter.storeRGBFloatPixelXY({0.25f, -1.5f, 8.0f, 99.0f}, 1, 0);
    // The fourth float passed in, 99, is not stored, and the read fills its place with 0.
    EXPECT_EQ(floatWriter.getRGBPixelFloatAtXAndY(1, 0), (std::array<float, 4>{0.25f, -1.5f, 8.0f, 0.0f}));
    EXPECT_EQ(floatWriter.getRGBPixelFloatAtXAndY(2, 0), (std::array<float, 4>{}));
}

// Those reads index views of other component widths; on any other kind of storage they would
// reach past its rows, so they answer their outside values and write nothing.
TEST(TavSampler, TypedReadsOfAnotherKindOfStorageAnswerTheOutsideValue)
{
    for (int64_t format : {1, 3, 5, 7, 10}) {
        RamStorage storage(1, 1, format);
        TavWriter writer(*storage);
        const std::vector<uint8_t> before = storage.bytes();
        writer.storeRGBFloatPixelXY({1, 2, 3, 4}, 0, 0);
        // The coordinate calls are left out for format 7, here and below, so this test promises
        // nothing about them there.
        if (format != 7) writer.storeCoordShortXY({7, 7}, 0, 0);
        writer.storeAlphaIntXY(7, 0, 0);
        EXPECT_EQ(storage.bytes(), before) << "format " << format;
        EXPECT_EQ(writer.getAlphaIntAtXAndY(0, 0), 0);
        EXPECT_EQ(writer.getRGBPixelFloatAtXAndY(0, 0), (std::array<float, 4>{}));
        if (format != 7) {
            EXPECT_EQ(writer.getCoordShortAtXAndY(0, 0), TavSampler::CoordShort{});
        }
    }
}

TEST(TavSampler, DecodesPackedFixedPointNumbers)
{
    RamStorage storage(3, 1, 5);
    storage.set(0, 0, rgba(128, 0, 0, 0));
    storage.set(1, 0, rgba(255, 255, 255, 255));
    storage.set(2, 0, rgba(127, 254, 3, 200));
    TavWriter writer(*storage);
    EXPECT_NEAR(writer.getDoubleAt(0, 0), 0.00784, 1e-5);
    // The channels are digits in base 255 with red the most significant, scaled by 4 and shifted
    // by -2. Red 128 alone gives 0.00784, the nearest to zero that red can come from above.
    EXPECT_DOUBLE_EQ(writer.getDoubleAt(0, 0), 4.0 * 128 / 255 - 2);
    EXPECT_NEAR(writer.getDoubleAt(1, 0), 4 * (1 + 1 / 255.0 + 1 / 65025.0 + 1 / 16581375.0) - 2, 1e-15);
    EXPECT_NEAR(writer.getDoubleAt(2, 0), 4 * (127 / 255.0 + 254 / 65025.0 + 3 / 16581375.0 + 200 / 4228250625.0) - 2,
                1e-15);

    // A clear pixel has only zero digits and decodes to -2. Opaque black has just alpha, 255 /
    // 255^4 = 1 / 16581375, hence the tiny step above -2 expected next.
    EXPECT_EQ(writer.getDoubleAt(3, 0), -2.0);
    writer.setEdgeMode(TavSampler::kEdgeOpaqueBlack);
    EXPECT_DOUBLE_EQ(writer.getDoubleAt(3, 0), 4.0 / 16581375.0 - 2);
    writer.setEdgeMode(TavSampler::kEdgeWrap);
    EXPECT_EQ(writer.getDoubleAt(3, 0), writer.getDoubleAt(0, 0));
}

TEST(TavSampler, InterpolationNumberPicksTheClass)
{
    RamStorage storage(2, 2, 5);
    // The table holds pointers because a type_info cannot be copied.
    const std::pair<int64_t, const std::type_info*> cases[] = {
        {-1, &typeid(TavNearestSampler)},    {0, &typeid(TavNearestSampler)},     {1, &typeid(TavNearestSampler)},
        {2, &typeid(TavLinearSampler)},      {3, &typeid(TavCubicSmoothSampler)}, {4, &typeid(TavCubicSharpSampler)},
        {5, &typeid(TavCubicSharperSampler)}, {6, &typeid(TavNearestSampler)},
    };
    for (auto [interpolation, type] : cases) {
        std::unique_ptr<TavSampler> sampler = TavSamplerClassForInterpolation(interpolation)(*storage);
        // Dereferencing matters: typeid of the object gives its runtime class, typeid of the
        // pointer would not.
        EXPECT_EQ(typeid(*sampler), *type) << interpolation;
        EXPECT_EQ(sampler->edgeMode(), TavSampler::kEdgeTransparent);
        EXPECT_EQ(sampler->neighbourDistance(), 1);
    }
}

TEST(TavSampler, SamplingWhatAClassDoesNotOfferThrows)
{
    RamStorage storage(2, 2, 5);
    // A missing exception is recorded without ending the test, so the remaining calls are still
    // tried. An exception of another type is not caught here and fails the test.
    const auto expectUnimplemented = [](auto&& call, const std::string& reason) {
        try {
            call();
            ADD_FAILURE() << "no exception for " << reason;
        } catch (const TavUnimplemented& e) {
            EXPECT_EQ(e.name(), "Unimplemented method");
            EXPECT_EQ(std::string(e.reason()), reason);
        }
    };
    TavWriter writer(*storage);
    TavCubicSharpSampler cubic(*storage);
    TavNearestSampler nearest(*storage);
    expectUnimplemented([&] { writer.sampleAtXAndY(0.5, 0.5); }, "sampleX: in TavWriter");
    expectUnimplemented([&] { writer.samplePointAtXAndY(0.5, 0.5); }, "samplePointAtX: in TavWriter");
    expectUnimplemented([&] { cubic.samplePointAtXAndY(0.5, 0.5); }, "samplePointAtX: in TavCubicSharpSampler");
    expectUnimplemented([&] { nearest.samplePointAtXAndY(0.5, 0.5); }, "samplePointAtX: in TavNearestSampler");
}

TEST(TavSampler, NeedsThePixelsInMainMemory)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(4, 4), std::nullopt, 5);
    // The braces are needed: with parentheses this statement would declare a pointer named storage
    // instead of building a writer. The refusal depends on the size, as the 0 by 0 storage of the
    // next test is created the same way and accepted.
    EXPECT_THROW(TavWriter{*storage}, std::invalid_argument);
    EXPECT_THROW(TavSamplerClassForInterpolation(2)(*storage), std::invalid_argument);
    storage->cleanup();
}

// An empty storage has no pixel to clamp or wrap to: every read is the plain outside value.
TEST(TavSampler, EmptyStorageReadsAsOutside)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(0, 0), std::nullopt, 5);
    for (int64_t interpolation = 1; interpolation <= 5; ++interpolation) {
        std::unique_ptr<TavSampler> sampler = TavSamplerClassForInterpolation(interpolation)(*storage);
        // A remainder by a width of 0 is undefined in C++, so wrapping cannot be worked out here
        // as it is for other sizes.
        for (int mode : {1, 2, 3}) {
            sampler->setEdgeMode(mode);
            EXPECT_EQ(sampler->getPixelAt(0, 0), kClear);
            EXPECT_EQ(sampler->sampleAtXAndY(0.5, 0.5), kClear);
        }
        sampler->setEdgeMode(TavSampler::kEdgeOpaqueBlack);
        EXPECT_EQ(sampler->getPixelAt(-3, 2), kBlack);
    }
    // Each sampler ends with its pass of the loop, so none is left when the storage is cleaned up.
    storage->cleanup();
}

}   // namespace
