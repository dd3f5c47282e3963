// Painting: a stroke (input 2) merged into layer content (input 1).

#include "BlendTestSupport.h"

#include "engine/gpu/TavBlendDissolveOperation.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavBlendModeOperation.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace blendtest;

namespace {


std::shared_ptr<TavOperation2> paintingOperation(int mode)
{
    return TavBlendOperationClassForMode(uint64_t(mode))();
}

// 0.3 has no exact half float, so an untouched alpha may not equal 0.3f. Turning both sides into
// half bits allows an exact comparison without a tolerance.
uint16_t halfBits(float value)
{
    return TavHalf::fromFloat(value);
}

}  // namespace

TEST(BlendOperation, PaintsWithTheAlphaRules)
{
    struct Case {
        const char* what;
        int mode;
        Pixel bottom, top;
        QVariantMap parameters;
        Pixel expected;
    };
    // Colours are not premultiplied. Painting behind red of alpha 0.5 leaves 0.5 for the blue
    // stroke, which gives (0.5, 0, 0.5, 1). Clearing with an opaque stroke takes alpha 0.8 to 0
    // but keeps the colour. Hard edges count 0.49 as nothing and 0.5 as full. A dither strength of
    // 32768 puts alpha 0.5 on step 16384 exactly, so no fraction is left to dither.
    const Case cases[] = {
        {"Normal at half opacity", kBlendModeNormal, kBlue, kRed, {{"inputAlpha", 0.5}}, {0.5f, 0, 0.5f, 1}},
        {"opacity 1 when none is given", kBlendModeNormal, kBlue, kRed, {}, kRed},
        {"Multiply onto transparent content paints the stroke colour", kBlendModeMultiply, {0.5f, 0.5f, 0.5f, 0},
         {1, 0.5f, 0.25f, 1}, {{"inputAlpha", 1.0}}, {1, 0.5f, 0.25f, 1}},
        {"Multiply onto opaque content", kBlendModeMultiply, {0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0.25f, 1},
         {{"inputAlpha", 1.0}}, {0.5f, 0.25f, 0.125f, 1}},
        {"painting behind", kBlendModeNormal, {1, 0, 0, 0.5f}, kBlue, {{"inputAlpha", 1.0}, {"clearBehind", 1}},
         {0.5f, 0, 0.5f, 1}},
        {"clearing with an opaque stroke", kBlendModeNormal, {0.2f, 0.4f, 0.6f, 0.8f}, kRed,
         {{"inputAlpha", 1.0}, {"clearBehind", 2}}, {0.2f, 0.4f, 0.6f, 0}},
        {"hard edges below the middle", kBlendModeNormal, kBlue, {1, 0, 0, 0.49f}, {{"inputAlpha", 1.0}, {"hardEdges", true}},
         kBlue},
        {"hard edges at the middle", kBlendModeNormal, kBlue, {1, 0, 0, 0.5f}, {{"inputAlpha", 1.0}, {"hardEdges", true}},
         kRed},
        {"locked alpha", kBlendModeNormal, {0, 0, 1, 0.3f}, kRed, {{"inputAlpha", 0.5}, {"lockAlpha", 1}},
         {0.5f, 0, 0.5f, 0.3f}},
        {"Pigment with locked alpha", kBlendModePigment, {0, 0, 1, 0.3f}, kRed, {{"inputAlpha", 1.0}, {"lockAlpha", 1}},
         {1, 0, 0, 0.3f}},
        {"dithered alpha on a step", kBlendModeNormal, {0, 0, 0, 0}, {1, 1, 1, 0.5f},
         {{"inputAlpha", 1.0}, {"ditherStrength", 32768}}, {1, 1, 1, 0.5f}},
    };
    StorageJar jar;
    for (const Case& c : cases) {
        // A new operation for each case keeps parameters such as clearBehind from carrying over
        // into the next one.
        auto op = paintingOperation(c.mode);
        const Pixel result = runPass(*op, jar.keep(makePixel(c.bottom)), jar.keep(makePixel(c.top)), c.parameters).at(0);
        expectNear(result, c.expected, c.what);
        // The presence of the key is enough to ask for an exact alpha, on top of the comparison
        // with a tolerance.
        if (c.parameters.contains(QStringLiteral("lockAlpha")) || c.parameters.contains(QStringLiteral("ditherStrength"))) {
            EXPECT_EQ(halfBits(result[3]), halfBits(c.expected[3])) << c.what << ": the alpha is exact";
        }
    }
}

// With a strength of 4, an alpha of 0.3 is 1.2 steps: a fifth of the pixels take 0.5, the rest 0.25.
TEST(BlendOperation, DitherTakesTheUpperStepWithTheFractionsProbability)
{
    StorageJar jar;
    constexpr int kSide = 64;
    // Both inputs are uniform, so any difference between output pixels comes from the dithering.
    const Storage bottom = jar.keep(makeStorage(kSide, kSide, [](int, int) { return Pixel{0, 0, 0, 0}; }));
    const Storage top = jar.keep(makeStorage(kSide, kSide, [](int, int) { return Pixel{1, 1, 1, 0.3f}; }));
    auto op = paintingOperation(kBlendModeNormal);
    const auto pixels = runPass(*op, bottom, top, {{"inputAlpha", 1.0}, {"ditherStrength", 4}});
    int upper = 0;
    for (const Pixel& p : pixels) {
        // 0.25 and 0.5 are exact in binary floating point, so they can be compared with ==.
        ASSERT_TRUE(p[3] == 0.25f || p[3] == 0.5f) << p[3];
        upper += p[3] == 0.5f;
    }
    // Of 4096 pixels, about 819 should be on the upper step.
    expectBinomial(upper, kSide * kSide, 0.2, "pixels on the upper step");
}

TEST(BlendOperation, DissolvePaintsWholePixelsWithTheAlphasProbability)
{
    StorageJar jar;
    constexpr int kSide = 64;
    const Storage bottom = jar.keep(makeStorage(kSide, kSide, [](int, int) { return kBlue; }));
    auto op = paintingOperation(kBlendModeDissolve);
    // A null operation or one of another class ends the test here, before any pixels are counted.
    ASSERT_NE(dynamic_cast<TavBlendDissolveOperation*>(op.get()), nullptr);
    // 0.98 itself is no half float; 0.98046875 is the nearest above it.
    for (float alpha : {0.98046875f, 0.5f}) {
        const Storage top = jar.keep(makeStorage(kSide, kSide, [alpha](int, int) { return Pixel{1, 0, 0, alpha}; }));
        const auto pixels = runPass(*op, bottom, top, {{"inputAlpha", 1.0}});
        int painted = 0;
        for (const Pixel& p : pixels) {
            // A pixel must be wholly red or wholly blue; a mixture such as (0.5, 0, 0.5) matches
            // neither and ends the test.
            const bool isRed = std::abs(p[0] - 1) < kTolerance && p[2] < kTolerance;
            const bool isBlue = p[0] < kTolerance && std::abs(p[2] - 1) < kTolerance;
            ASSERT_TRUE(isRed || isBlue) << p[0] << " " << p[2];
            painted += isRed;
        }
        // At the higher alpha all 4096 pixels must be red, where a plain probability would give
        // about 4016. At 0.5 about 2048 are expected.
        if (alpha > 0.98f) EXPECT_EQ(painted, kSide * kSide);
        else expectBinomial(painted, kSide * kSide, 0.5, "pixels painted at alpha 0.5");
    }
}
