/*
 * Draws the eraser, dodge and burn, sponge, blur and sharpen, plain coverage and outline passes on
 * small tiles and checks the pixels read back. The merge tests cross eight layer rows with eight
 * content columns, so one 8 x 8 pass covers 64 pairs. The fixture holds on to both inputs, and the
 * reference formulas are fed with those inputs read back, so that the rounding of the storage
 * falls on both sides of the comparison alike. The later tests build their own storages, run the
 * pass directly and compare with a reference or with a rule written out in the test.
 */
#include "DabTestSupport.h"

#include <gtest/gtest.h>

using dabtest::describe;
using dabtest::makeStorage;
using dabtest::makeUniform;
using dabtest::readPixels;
using dabtest::Rgba;
using dabtest::Storage;

namespace {

// Also the length of the layer and alpha tables below, which are indexed by row and column without
// a bounds check.
constexpr int kMergeSide = 8;

class DabMergeTest : public dabtest::PassTest<> {
protected:
    // The layer tile (rows) under the drawable content (columns), into a half-float output that
    // keeps any NaN or value outside 0..1.
    std::vector<Rgba> merge(TavOperation2& op, const dabtest::PixelFunction& layer, const dabtest::PixelFunction& content)
    {
        // Both inputs stay in members after the pass, so a test can read back what the shader
        // sampled instead of the unrounded table values.
        m_layer = makeStorage(jar, kMergeSide, kMergeSide, 6, layer);
        m_content = makeStorage(jar, kMergeSide, kMergeSide, 6, content);
        op.setInputStorage1(m_layer);
        op.setInputStorage2(m_content);
        const Storage out = makeUniform(jar, kMergeSide, kMergeSide, 6, {0, 0, 0, 0});
        dabtest::runPass(op, out);
        return readPixels(*out);
    }
    // Valid only after merge(), and then for its latest call: each merge replaces both storages.
    std::vector<Rgba> layerPixels() { return readPixels(*m_layer); }
    std::vector<Rgba> contentPixels() { return readPixels(*m_content); }

    Storage m_layer;
    Storage m_content;
};

// The row alone picks the layer, so pixel i of a result lies over layer i / 8. The set holds
// black, white, a mid grey, saturated colours, and a colour under alpha 0, where a formula that
// divides by alpha would show itself.
Rgba layerAt(int, int y)
{
    static const Rgba layers[kMergeSide] = {{0.2f, 0.5f, 0.8f, 1},  {0.9f, 0.1f, 0.3f, 0.5f}, {0, 0, 0, 1},
                                       {1, 1, 1, 1},           {0.6f, 0.6f, 0.2f, 0},   {0.3f, 0.7f, 0.4f, 0.25f},
                                       {0.05f, 0.1f, 0.95f, 1}, {0.5f, 0.5f, 0.5f, 0.75f}};
    return layers[y];
}

// Content alphas on both sides of the hard-edge threshold, which half floats hold exactly.
Rgba contentAt(int x, int)
{
    // Columns 2 and 3 straddle the threshold: 0.4990234375 is 511/1024, just below one half, and
    // 0.5 itself already counts as covered.
    static const float alphas[kMergeSide] = {0, 0.25f, 0.4990234375f, 0.5f, 0.75f, 1, 0.1f, 0.9f};
    return {0.9f, 0.3f, 0.1f, alphas[x]};
}

}  // namespace

// Erasing, under locked alpha, painting black on a mask (also where nothing is left), with hard
// edges at content alpha 0.5 and at half strength.
TEST_F(DabMergeTest, EraserFollowsItsThreeWays)
{
    // The parameters configure the pass and the reference configures the formula; a row is only
    // meaningful when both describe the same eraser.
    struct Case {
        const char* name;
        QVariantMap parameters;
        dabref::Eraser reference;
    };
    // The reference values are positional: strength, lock alpha, paint black, hard edges. An empty
    // pair leaves both sides at their defaults, so the first row also checks that those defaults
    // agree.
    const std::vector<Case> cases = {
        {"erase", {}, {}},
        {"erase at half strength", {{"inputAlpha", 0.5}}, {0.5f}},
        {"hard edges", {{"hardEdges", true}}, {1, false, false, true}},
        {"lock alpha", {{"lockAlpha", true}}, {1, true}},
        {"paint black", {{"paintBlack", true}}, {1, false, true}},
        {"paint black, hard edges", {{"paintBlack", true}, {"hardEdges", true}}, {1, false, true, true}},
    };
    for (const Case& c : cases) {
        // A new operation for each case keeps the settings of one from reaching the next.
        auto op = create("TavEraserMergeOperation", c.parameters);
        const auto pixels = merge(*op, layerAt, contentAt);
        const auto layer = layerPixels(), content = contentPixels();
        for (size_t i = 0; i < pixels.size(); ++i)
            dabtest::expectNear(pixels[i], dabref::eraser(layer[i], content[i], c.reference),
                                std::string(c.name) + " layer " + describe(layer[i]) + " content " + describe(content[i]));
    }
    // Hard edges remove all or nothing.
    auto op = create("TavEraserMergeOperation", {{"hardEdges", true}});
    const auto pixels = merge(*op, layerAt, contentAt);
    const auto layer = layerPixels();
    // Pixels come row after row, so i % 8 is the content column. Pixel 18 is column 2 (alpha
    // 0.499) and keeps its layer alpha of 1; pixel 19 is column 3 (alpha 0.5) and must end at 0.
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_FLOAT_EQ(pixels[i][3], contentAt(int(i % kMergeSide), 0)[3] < 0.5f ? layer[i][3] : 0.0f) << i;
}

// Without "protectColors" every tonal range follows its curve; the alpha never changes.
TEST_F(DabMergeTest, DodgeAndBurnByTonalRange)
{
    for (int mode = 0; mode <= 9; ++mode) {
        // The strength scales the content alpha before the curve is applied, which is why the
        // reference gets the product: a content alpha of 0.75 acts as 0.75 x 0.8 = 0.6.
        auto op = create("TavDodgeBurnMergeOperation", {{"adjustMode", mode}, {"inputAlpha", 0.8}});
        const auto pixels = merge(*op, layerAt, contentAt);
        const auto layer = layerPixels(), content = contentPixels();
        for (size_t i = 0; i < pixels.size(); ++i)
            dabtest::expectNear(pixels[i], dabref::dodgeBurn(layer[i], content[i][3] * 0.8f, mode),
                                "mode " + std::to_string(mode) + " layer " + describe(layer[i]));
    }
}

// With "protectColors" the result keeps the layer's hue and alpha, and grey stays grey.
TEST_F(DabMergeTest, DodgeAndBurnProtectingColours)
{
    // The hue as an angle in radians: pure red gives 0, pure green atan2(1.73, -1), or 120
    // degrees. Adding one amount to all three channels, or scaling them by one positive factor,
    // leaves it unchanged. The angles are compared by plain difference, which would jump by a full
    // turn near cyan at plus or minus 180 degrees; the coloured layers here stay clear of that
    // seam, the closest being the first at about -150 degrees.
    const auto hue = [](const Rgba& p) {
        return std::atan2(std::sqrt(3.0f) * (p[1] - p[2]), 2 * p[0] - p[1] - p[2]);
    };
    for (int mode = 1; mode <= 8; ++mode) {
        auto op = create("TavDodgeBurnMergeOperation", {{"adjustMode", mode}, {"protectColors", true}});
        const auto pixels = merge(*op, layerAt, contentAt);
        const auto layer = layerPixels();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const std::string where = "mode " + std::to_string(mode) + " layer " + describe(layer[i]) + " result " +
                                      describe(pixels[i]);
            // Exact equality, since the alpha has to pass through without arithmetic that could
            // round it.
            EXPECT_EQ(pixels[i][3], layer[i][3]) << where;
            for (size_t c = 0; c < 3; ++c) {
                EXPECT_GE(pixels[i][c], 0.0f) << where;
                EXPECT_LE(pixels[i][c], 1.0f) << where;
            }
            // Grey has no hue, so grey layers are checked for staying grey instead. A coloured
            // layer whose result has nearly lost its spread is left out of the hue check, because
            // rounding would then decide the angle.
            const float spread = dabref::sat({pixels[i][0], pixels[i][1], pixels[i][2]});
            if (dabref::sat({layer[i][0], layer[i][1], layer[i][2]}) == 0) {
                EXPECT_NEAR(spread, 0, 0.002f) << where;
            } else if (spread > 0.05f) {
                EXPECT_NEAR(hue(pixels[i]), hue(layer[i]), 0.02f) << where;
            }
        }
    }
}

// Every sponge mode against the reference; saturating keeps channels in 0..1, black stays black,
// the alpha never changes.
TEST_F(DabMergeTest, SpongeModes)
{
    for (int mode = 0; mode <= 5; ++mode) {
        auto op = create("TavSpongeMergeOperation", {{"spongeMode", mode}});
        const auto pixels = merge(*op, layerAt, contentAt);
        const auto layer = layerPixels(), content = contentPixels();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const std::string where = "mode " + std::to_string(mode) + " layer " + describe(layer[i]);
            dabtest::expectNear(pixels[i], dabref::sponge(layer[i], content[i][3], mode), where);
            EXPECT_EQ(pixels[i][3], layer[i][3]) << where;
            for (size_t c = 0; c < 3; ++c) {
                EXPECT_GE(pixels[i][c], 0.0f) << where;
                EXPECT_LE(pixels[i][c], 1.0f) << where;
                // With no negative channels, a sum of zero means that each channel is zero; only
                // the black layer row gets here.
                if (layer[i][0] + layer[i][1] + layer[i][2] == 0) {
                    EXPECT_EQ(pixels[i][c], 0.0f) << where;
                }
            }
        }
    }
}

// The 3 x 3 filter under full coverage against the reference (edges read the border texel), for
// blur and sharpen at strengths 0, 0.5 and 1; outside the tip nothing changes.
TEST_F(DabMergeTest, BlurAndSharpenUnderTheTip)
{
    // Each channel is a whole number of 255ths, so the 8-bit source holds it without loss. The
    // alpha reaches 0 where the remainder is 255 or more: at (3, 7) it is 39 + 217 = 256, which
    // gives max(0, -1) = 0, while (2, 7) gives 243 and an alpha of 12/255.
    const auto contentPixel = [](int x, int y) {
        return Rgba{float((x * 53 + y * 17) % 256) / 255, float((x * 7 + y * 91) % 256) / 255,
                    float((x * 29 + y * 41) % 256) / 255, float(std::max(0, 255 - ((x * 13 + y * 31) % 300))) / 255};
    };
    const Storage source = makeStorage(jar, kMergeSide, kMergeSide, 5, contentPixel);
    const auto straight = readPixels(*source);
    // Clamping the coordinates repeats the border texel: at(-1, 3) reads (0, 3) and at(8, 8) reads
    // (7, 7).
    const auto at = [&](int x, int y) {
        return straight[size_t(std::clamp(y, 0, kMergeSide - 1) * kMergeSide + std::clamp(x, 0, kMergeSide - 1))];
    };
    // The last column has no coverage, so each pass also shows that pixels outside the tip keep
    // their colour.
    const Storage tip = makeStorage(jar, kMergeSide, kMergeSide, 1, [](int x, int) { return Rgba{x < kMergeSide - 1 ? 1.0f : 0.0f, 0, 0, 0}; });
    for (const bool sharpen : {false, true}) {
        for (const float strength : {0.0f, 0.5f, 1.0f}) {
            auto op = create("TavDrawBlurSharpenOperation", {{"blurOrSharpen", sharpen ? 1 : 0}});
            op->setInputAlpha(strength);
            op->setInputStorage1(source);
            op->setInputStorage2(tip);
            const Storage out = makeUniform(jar, kMergeSide, kMergeSide, 5, {0, 0, 0, 0});
            dabtest::runPass(*op, out);
            const auto pixels = readPixels(*out);
            for (int y = 0; y < kMergeSide; ++y)
                for (int x = 0; x < kMergeSide; ++x) {
                    // The row above from left to right, then the left and right neighbours, then
                    // the row below; the centre is passed separately.
                    const std::array<Rgba, 8> neighbours = {at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1), at(x - 1, y),
                                                            at(x + 1, y),     at(x - 1, y + 1), at(x, y + 1), at(x + 1, y + 1)};
                    // Has to repeat the tip's rule above, since the reference takes the coverage
                    // as a number.
                    const float a = x < kMergeSide - 1 ? 1.0f : 0.0f;
                    // A sharpened colour can pass 1; the 8-bit target clamps it.
                    Rgba expected = dabref::blurSharpen(at(x, y), neighbours, a, strength, sharpen);
                    for (float& c : expected) c = dabref::clamp01(c);
                    dabtest::expectNear(pixels[size_t(y * kMergeSide + x)], expected,
                                        std::string(sharpen ? "sharpen" : "blur") + " strength " +
                                            std::to_string(strength) + " at " + std::to_string(x) + "," +
                                            std::to_string(y),
                                        // Sharpening divides by 56 after cancelling sums of 8-bit values.
                                        2.01f / 255);
                }
        }
    }
}

// Plain coverage dabs accumulate as repeated source-over: new = a + old x (1 - a), in the alpha of
// an RGBA target and in the red of a one-component one.
TEST_F(DabMergeTest, PlainCoverageAccumulates)
{
    const Storage tip = makeUniform(jar, kMergeSide, kMergeSide, 1, {1, 0, 0, 0});
    for (const char* name : {"TavDrawGLMonoOperation", "TavDrawGLOneComponentOperation"}) {
        const bool oneComponent = std::string(name) == "TavDrawGLOneComponentOperation";
        auto op = create(name);
        // With a diameter of -1 the coverage comes from the tip storage, and with a seed of -1 no
        // noise is added, so each dab has the plain alpha 1 x 0.5.
        op->setDrawCircleDiameter(-1);
        op->setDrawCircleRandomSeed(-1);
        op->setInputAlpha(0.5f);
        op->setInputStorage2(tip);
        // Red and alpha both start at 0.2, so one expected value serves both targets whichever
        // component is read.
        const Storage target = makeUniform(jar, kMergeSide, kMergeSide, oneComponent ? 1 : 5, {0.2f, 0, 0, 0.2f});
        float expected = 0.2f;
        // The same target is drawn on again without clearing: 0.2 becomes 0.5 + 0.1 = 0.6, then
        // 0.8, then 0.9. The last is 229.5 in 8-bit steps, between two storable values, so the
        // comparison needs some tolerance.
        for (int dab = 0; dab < 3; ++dab) {
            dabtest::runPass(*op, target);
            expected = 0.5f + expected * 0.5f;
            const Rgba p = readPixels(*target)[10];
            EXPECT_NEAR(oneComponent ? p[0] : p[3], expected, 1.51f / 255) << name << " dab " << dab;
        }
    }
}

// The outline of a full disc: a closed black contour with white round it, transparent inside and
// outside, as the pair rule gives it.
TEST_F(DabMergeTest, OutlineOfADisc)
{
    constexpr int side = 32;
    // The centre lies between pixels 15 and 16, which makes the disc symmetric in the tile. Along
    // row 15 the last covered pixel is 24, at a distance of 8.51; pixel 25, at 9.51, is out.
    constexpr float centre = 15.5f, radius = 9;
    const auto inDisc = [&](int x, int y) {
        return std::hypot(float(x) - centre, float(y) - centre) <= radius;
    };
    const Storage tip = makeStorage(jar, side, side, 1, [&](int x, int y) { return Rgba{inDisc(x, y) ? 1.0f : 0.0f, 0, 0, 0}; });
    auto op = create("TavBrushOutlineOperation");
    op->setInputStorage1(tip);
    const Storage out = makeUniform(jar, side, side, 5, {0, 0, 0, 0});
    dabtest::runPass(*op, out);
    const auto pixels = readPixels(*out);
    const auto pixel = [&](int x, int y) { return pixels[size_t(y * side + x)]; };
    const auto isBlack = [](const Rgba& p) { return p[3] == 1 && p[0] == 0; };
    const auto isWhite = [](const Rgba& p) { return p[3] == 1 && p[0] == 1; };

    // Positions beyond the tile count as uncovered.
    const auto on = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < side && y < side && inDisc(x, y);
    };
    // A pixel is on the contour when two opposite neighbours differ, along either axis or either
    // diagonal. Its own coverage is not asked, so the line is two pixels thick: in row 15, pixel
    // 24 has 23 covered and 25 not, pixel 25 has 24 covered and 26 not, and both are black, while
    // 23 and 26 are not contour.
    const auto edge = [&](int x, int y) {
        for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}})
            if (on(x + dx, y + dy) != on(x - dx, y - dy)) return true;
        return false;
    };
    for (int y = 1; y < side - 1; ++y)
        for (int x = 1; x < side - 1; ++x) {
            bool nearEdge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) nearEdge = nearEdge || ((dx || dy) && edge(x + dx, y + dy));
            // The contour is tested first, so black wins where a contour pixel also touches
            // another one. White falls on both sides of the line, in row 15 on pixels 23 and 26.
            const Rgba expected = edge(x, y) ? Rgba{0, 0, 0, 1} : (nearEdge ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 0});
            dabtest::expectNear(pixel(x, y), expected, "at " + std::to_string(x) + "," + std::to_string(y));
        }

    // Every ray from the centre crosses black and then white before it leaves the tile.
    for (int step = 0; step < 72; ++step) {
        const double angle = step * 5 * 3.14159265 / 180;
        bool black = false, whiteAfterBlack = false;
        for (double r = 0; r < 15 && !whiteAfterBlack; r += 0.25) {
            // Adding 0.5 moves from pixel centres to pixel corners, so the cast to int picks the
            // pixel containing the point. With r below 15 the coordinates stay within 1 to 30,
            // inside the tile.
            const Rgba p = pixel(int(centre + 0.5 + r * std::cos(angle)), int(centre + 0.5 + r * std::sin(angle)));
            black = black || isBlack(p);
            // White counts only after black has been met, so the white ring inside the contour
            // does not satisfy the check; the ray must reach the outer one.
            whiteAfterBlack = black && isWhite(p);
        }
        EXPECT_TRUE(whiteAfterBlack) << "ray at " << step * 5 << " degrees";
    }
    EXPECT_EQ(pixel(16, 16)[3], 0.0f);
    EXPECT_EQ(pixel(1, 1)[3], 0.0f);
}
