#include "DabTestSupport.h"

#include "util/TavValueAdditions.h"

#include <gtest/gtest.h>

using dabref::Rgb;
using dabtest::describe;
using dabtest::makeStorage;
using dabtest::makeUniform;
using dabtest::readPixels;
using dabtest::Rgba;
using dabtest::Storage;

namespace {

constexpr int kMonoSide = 8;

// Runs for the sampling pass and for its framebuffer-fetch twin.
class DrawMonoTest : public dabtest::PassTest<::testing::TestWithParam<const char*>> {
protected:

    // A dab drawn from the tip raster at full flow, no opacity cap and no noise.
    std::shared_ptr<TavOperation2> dab(const Rgb& colour = {1, 0, 0}) const
    {
        auto op = create(GetParam());
        op->setDrawCircleDiameter(-1);
        op->setDrawCircleRandomSeed(-1);
        op->setStampSize(TavSize(kMonoSide, kMonoSide));
        op->setInputAlpha(1);
        op->setMaxAlpha(1);
        op->setApplyInputColor(true);
        op->setInputColorPixel(TavColor(colour[0], colour[1], colour[2], 1));
        return op;
    }
    // The tile is both input 1 and the output, as a drawable draws into its own tiles.
    static void draw(TavOperation2& op, const Storage& tile, const Storage& tip)
    {
        op.setInputStorage1(tile);
        op.setInputStorage2(tip);
        dabtest::runPass(op, tile);
    }
    Storage tip(float coverage) { return makeUniform(jar, kMonoSide, kMonoSide, 1, {coverage, 0, 0, 0}); }

};

// Bottom colours of every kind: channels from 0 to 1 including the ends, alphas 1, 0.5 and 0.
Rgba bottomAt(int x, int y)
{
    static const float levels[] = {0, 0.2f, 0.4f, 0.5f, 0.6f, 0.8f, 1};
    const float alphas[] = {1, 0.5f, 0};
    return {levels[size_t(x % 7)], levels[size_t((x + 3 * y) % 7)], levels[size_t((2 * x + y) % 7)],
            alphas[size_t(y % 3)]};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothVariants, DrawMonoTest,
                         ::testing::Values("TavDrawMonoOperation", "TavDrawMonoFetchOperation"));

TEST_P(DrawMonoTest, FlowCapColourAndCoverageOnly)
{
    const auto coloured = [](int x, int y) { return Rgba{0.2f + 0.1f * float(x % 3), 0.5f, 0.7f, 0.2f + 0.1f * float(y % 4)}; };

    {
        SCOPED_TRACE("inputAlpha 0 leaves colour and alpha unchanged");
        const Storage tile = makeStorage(jar, kMonoSide, kMonoSide, 5, coloured);
        const auto before = readPixels(*tile);
        auto op = dab();
        op->setInputAlpha(0);
        draw(*op, tile, tip(1));
        const auto after = readPixels(*tile);
        for (size_t i = 0; i < after.size(); ++i) dabtest::expectNear(after[i], before[i], "pixel " + std::to_string(i));
    }
    {
        SCOPED_TRACE("blendEachStamp with Pigment paints the plain dab colour");
        const Storage tile = makeStorage(jar, kMonoSide, kMonoSide, 5, [](int x, int) { return Rgba{0.1f * float(x), 0.9f, 0.3f, 1}; });
        auto op = dab({0.2f, 0.4f, 0.6f});
        op->setBlendEachStamp(true);
        op->setBlendMode(0);
        draw(*op, tile, tip(1));
        for (const Rgba& p : readPixels(*tile)) dabtest::expectNear(p, dabtest::quantized(Rgba{0.2f, 0.4f, 0.6f, 1}), describe(p));
    }
    {
        SCOPED_TRACE("applyInputColor 0 keeps the colour channels and adds coverage");
        const Storage tile = makeStorage(jar, kMonoSide, kMonoSide, 5, coloured);
        const auto before = readPixels(*tile);
        auto op = dab();
        op->setApplyInputColor(false);
        draw(*op, tile, tip(0.6f));
        const auto after = readPixels(*tile);
        for (size_t i = 0; i < after.size(); ++i) {
            const Rgba& b = before[i];
            dabtest::expectNear(after[i], {b[0], b[1], b[2], b[3] + 0.6f * (1 - b[3])}, "pixel " + std::to_string(i));
        }
    }
}

// Twenty dabs of coverage 0.6 over a transparent tile: with glazing 0 the alpha approaches the cap
// 0.5 and never passes it; with glazing 1 the cap is maxAlpha times the dab's own alpha (0.3).
TEST_P(DrawMonoTest, OpacityCapWithAndWithoutGlazing)
{
    for (const float glazing : {0.0f, 1.0f}) {
        SCOPED_TRACE("glazing " + std::to_string(glazing));
        const float cap = glazing == 0 ? 0.5f : 0.3f;
        const Storage tile = makeUniform(jar, kMonoSide, kMonoSide, 5, {0, 0, 0, 0});
        auto op = dab();
        op->setMaxAlpha(0.5f);
        op->setGlazing(glazing);
        const Storage coverage = tip(0.6f);
        float alpha = 0;
        for (int i = 0; i < 20; ++i) {
            draw(*op, tile, coverage);
            alpha = readPixels(*tile)[0][3];
            ASSERT_LE(alpha, cap + 0.5f / 255) << "dab " << i;
        }
        EXPECT_GE(alpha, cap - 1.5f / 255);
    }
}

// Per-dab blending by every mode of the blend table, including tops of 0 (the divisions that must
// not produce NaN), tops of exactly one half, and bottoms of alpha 0, 0.5 and 1. Half-float tiles
// show any NaN or infinity. A column without coverage checks the alpha-0 colour rule.
TEST_P(DrawMonoTest, PerDabBlendingFollowsTheBlendTable)
{
    const std::vector<Rgb> tops = {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, {0.25f, 0.6f, 0.9f}, {0.8f, 0.3f, 0.1f}};
    std::vector<int> modes = {0, 1, 2, 28};
    for (int mode = 3; mode <= 27; ++mode) modes.push_back(mode);
    const Storage coverage =
        makeStorage(jar, kMonoSide, kMonoSide, 1, [](int x, int) { return Rgba{x == kMonoSide - 1 ? 0.0f : 1.0f, 0, 0, 0}; });
    for (const int mode : modes) {
        for (const Rgb& top : tops) {
            const Storage tile = makeStorage(jar, kMonoSide, kMonoSide, 6, bottomAt);
            const auto before = readPixels(*tile);
            auto op = dab(top);
            op->setBlendEachStamp(true);
            op->setBlendMode(mode);
            draw(*op, tile, coverage);
            const auto after = readPixels(*tile);
            dabref::MainDab params;
            params.blendEachStamp = true;
            params.blendMode = mode;
            for (size_t i = 0; i < after.size(); ++i) {
                const float a = i % kMonoSide == kMonoSide - 1 ? 0.0f : 1.0f;
                // Saturation can leave 0..1, which only a float target keeps; the drawables'
                // normalised targets clamp.
                Rgba expected = dabref::mainDab(before[i], a, top, params);
                Rgba actual = after[i];
                for (size_t c = 0; c < 4; ++c) {
                    expected[c] = dabref::clamp01(expected[c]);
                    actual[c] = std::isnan(actual[c]) ? actual[c] : dabref::clamp01(actual[c]);
                }
                dabtest::expectNear(actual, expected,
                                    "mode " + std::to_string(mode) + " top " + describe({top[0], top[1], top[2], 1}) +
                                        " bottom " + describe(before[i]));
            }
        }
    }
}

// The dual-brush texture is laid on once per placement: the first from rotatingAngle and auxOffset,
// copy k from moreAuxData<k>. Each offset here picks one texel of a five-texel row, so the product
// (Multiply) names the placements used. A copy without an entry in the list uses (0, 0, 0), also
// after an earlier dab sent one.
TEST_P(DrawMonoTest, DualTexturePlacements)
{
    const float texels[] = {0.9f, 0.5f, 0.25f, 0.8f, 0.6f};
    const Storage texture = makeStorage(jar, 5, 1, 1, [&](int x, int) { return Rgba{texels[x], 0, 0, 0}; });
    const auto entry = [](double offsetX) {
        return QVariant(QVariantList{tavbezier::valueWithCGPoint(TavPoint(offsetX, 0)), 0.0});
    };
    auto op = dab();
    op->setAuxMode(2);
    op->setAuxBlending(4);
    op->setAuxFlow(1);
    op->setAuxScale(1);
    op->setAuxSize(TavSize(1e6, 1e6));
    op->setAuxOffset(TavPoint(-0.2, 0));
    op->setAuxStorage3(texture);
    const auto coverageAfter = [&](int count, const QVariantList& list) {
        op->setAuxJitterCount(count);
        op->setAuxArray(list);
        const Storage tile = makeUniform(jar, kMonoSide, kMonoSide, 5, {0, 0, 0, 0});
        draw(*op, tile, tip(1));
        return readPixels(*tile)[size_t(kMonoSide * 3 + 4)][3];
    };
    const float tolerance = 1.01f / 255;
    EXPECT_NEAR(coverageAfter(1, {}), 0.5f, tolerance);
    EXPECT_NEAR(coverageAfter(3, {entry(0.2), entry(0.4), entry(-0.4)}), 0.5f * 0.8f * 0.6f, tolerance);
    EXPECT_NEAR(coverageAfter(2, {}), 0.5f * 0.25f, tolerance);
    EXPECT_NEAR(coverageAfter(4, {entry(0.2)}), 0.5f * 0.8f * 0.25f * 0.25f, tolerance);
}

// Linear Height and Height scale the coverage by 12 x opacity before taking the pattern away, so
// a pattern at opacity 0 removes the dab.
TEST_P(DrawMonoTest, HeightPatternsAtOpacityZeroRemoveTheDab)
{
    const Storage pattern = makeUniform(jar, 4, 4, 1, {0.3f, 0, 0, 0});
    for (const int blending : {29, 30}) {
        const Storage tile = makeUniform(jar, kMonoSide, kMonoSide, 5, {0.2f, 0.4f, 0.6f, 0.5f});
        auto op = dab();
        op->setPatternWidth(4);
        op->setPatternHeight(4);
        op->setPatternScale(1);
        op->setPatternBlending(blending);
        op->setPatternOpacity(0);
        op->setAuxStorage(pattern);
        draw(*op, tile, tip(1));
        for (const Rgba& p : readPixels(*tile))
            dabtest::expectNear(p, dabtest::quantized(Rgba{0.2f, 0.4f, 0.6f, 0.5f}), "blending " + std::to_string(blending));
        op->setPatternOpacity(1);
        draw(*op, tile, tip(1));
        EXPECT_GT(readPixels(*tile)[0][3], 0.6f) << "blending " << blending << " at full opacity";
    }
}
