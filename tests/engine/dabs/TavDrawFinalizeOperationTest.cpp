/*
 * Runs the two finalize passes over small tiles and compares the output pixels with reference
 * functions, a curve's table or arithmetic done on the CPU. The fixture supplies a content tile, a
 * blank output and a pattern set-up; each test creates an operation by name, gives it parameters
 * and storages, runs it and reads the result back. The table and curve tests take their alphas
 * from pixels read back from the inputs, so rounding on storage does not count as an error of the
 * pass.
 */
#include "DabTestSupport.h"

#include "engine/dabs/TavCurve.h"

#include <gtest/gtest.h>

using dabtest::makeStorage;
using dabtest::makeUniform;
using dabtest::readPixels;
using dabtest::Rgba;
using dabtest::Storage;

namespace {

// 16 x 16 gives 256 pixels, just enough for content() to hold each 8-bit alpha once.
constexpr int kFinalizeSide = 16;

class DrawFinalizeTest : public dabtest::PassTest<> {
protected:
    // Content whose alpha runs through 0..1 in 8-bit steps (and hits both ends), colour fixed.
    Storage content()
    {
        return makeStorage(jar, kFinalizeSide, kFinalizeSide, 5, [](int x, int y) {
            // The divisor is 255, so a pixel's index is its alpha byte: (3, 2) gives 2 * 16 + 3 =
            // 35, alpha 35 / 255. With another side the integer division would repeat or skip
            // values.
            return Rgba{0.2f, 0.4f, 0.6f, float(std::min(255, (y * kFinalizeSide + x) * 255 / (kFinalizeSide * kFinalizeSide - 1))) / 255};
        });
    }
    Storage output() { return makeUniform(jar, kFinalizeSide, kFinalizeSide, 5, {0, 0, 0, 0}); }
    // Describes a 4 x 4 pattern at scale 1, the size of the storage the table test binds. A caller
    // can override a value afterwards, as that test does with patternWidth 0.
    static void setPattern(TavOperation2& op, float opacity, int blending)
    {
        op.setParameterForName(4, QStringLiteral("patternWidth"));
        op.setParameterForName(4, QStringLiteral("patternHeight"));
        op.setParameterForName(1.0, QStringLiteral("patternScale"));
        op.setParameterForName(opacity, QStringLiteral("patternOpacity"));
        op.setParameterForName(blending, QStringLiteral("patternBlending"));
    }
};

}  // namespace

// Pattern combinations (table C) at several pattern values and opacities; Linear Height and Height
// at opacity 0 remove the content; "patternWidth" 0 skips the pattern.
TEST_F(DrawFinalizeTest, PatternCombinationsFollowTheTable)
{
    const Storage source = content();
    const auto alphas = readPixels(*source);
    for (const float value : {0.0f, 0.4f, 1.0f}) {
        const Storage pattern = makeUniform(jar, 4, 4, 1, {value, 0, 0, 0});
        const float v = dabtest::quantized(value);
        for (const float opacity : {0.0f, 0.5f, 1.0f}) {
            for (const int mode : {0, 3, 4, 5, 6, 10, 13, 19, 22, 29, 30}) {
                // A new operation for each combination keeps parameters of the previous one from
                // leaking into the next.
                auto op = create("TavDrawFinalizeOperation");
                setPattern(*op, opacity, mode);
                op->setInputStorage1(source);
                op->setAuxStorage(pattern);
                const Storage out = output();
                dabtest::runPass(*op, out);
                const auto pixels = readPixels(*out);
                for (size_t i = 0; i < pixels.size(); ++i) {
                    const float a = alphas[i][3];
                    // 0.2, 0.4 and 0.6 are 51, 102 and 153 out of 255, so the colour needs no
                    // rounding here; the pattern may change the alpha alone.
                    dabtest::expectNear(pixels[i], {0.2f, 0.4f, 0.6f, dabref::combineTableC(a, v, opacity, mode)},
                                        "mode " + std::to_string(mode) + " v " + std::to_string(v) + " o " +
                                            std::to_string(opacity) + " a " + std::to_string(a));
                }
            }
        }
    }
    auto op = create("TavDrawFinalizeOperation");
    // Mode 30 at opacity 0 would wipe out the content if the pattern were applied, so unchanged
    // pixels prove that width 0 skips it.
    setPattern(*op, 0, 30);
    op->setParameterForName(0, QStringLiteral("patternWidth"));
    op->setInputStorage1(source);
    const Storage out = output();
    dabtest::runPass(*op, out);
    const auto pixels = readPixels(*out);
    for (size_t i = 0; i < pixels.size(); ++i) dabtest::expectNear(pixels[i], dabtest::quantized(alphas[i]), "no pattern");
}

// The second brush combines with the first by every mode of the dual-brush table.
TEST_F(DrawFinalizeTest, DoubleBrushCombinesByTheTable)
{
    const Storage main = content();
    const Storage second = makeStorage(jar, kFinalizeSide, kFinalizeSide, 1, [](int x, int y) {
        // Steps of 37 and 11, wrapped at 256, pair the rising alphas with scattered coverages: (2,
        // 3) gives 74 + 33 = 107, and (15, 15) gives 720 % 256 = 208.
        return Rgba{float((x * 37 + y * 11) % 256) / 255, 0, 0, 0};
    });
    const auto alphas = readPixels(*main);
    const auto coverage = readPixels(*second);
    for (const int mode : {0, 3, 4, 5, 6, 8, 10, 13, 19, 29, 30}) {
        auto op = create("TavDrawFinalizeDoubleBrushOperation");
        op->setParameterForName(mode, QStringLiteral("blending"));
        op->setInputStorage1(main);
        op->setInputStorage2(second);
        const Storage out = output();
        dabtest::runPass(*op, out);
        const auto pixels = readPixels(*out);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const float a = alphas[i][3], t = coverage[i][0];
            dabtest::expectNear(pixels[i], {0.2f, 0.4f, 0.6f, dabref::combineTableB(a, t, mode)},
                                "mode " + std::to_string(mode) + " a " + std::to_string(a) + " t " + std::to_string(t));
        }
    }
}

// "wet" maps the coverage through the curve's look-up storage, sampled at (a, 0); both finalize
// passes do it, the double-brush one after combining. "applyInputColor" paints inputColor.
TEST_F(DrawFinalizeTest, WetCurveAndColour)
{
    auto curve = TavCurve::create();
    // The curve falls from 1 at alpha 0 to 0.2 at alpha 1, so a pass that skipped the look-up
    // would fail clearly at both ends.
    curve->setPointAtIndex(TavPoint(0, 1), 0);
    curve->setPointAtIndex(TavPoint(1, 0.2), 1);
    curve->addPoint(TavPoint(0.5, 0.9));
    const uint8_t* lut = curve->lut();
    const Storage source = content();
    const auto alphas = readPixels(*source);
    // Full coverage under mode 4 (Multiply) leaves the main alpha as it is, so both passes are
    // expected to give the same look-up result.
    const Storage full = makeUniform(jar, kFinalizeSide, kFinalizeSide, 1, {1, 0, 0, 0});
    for (const char* name : {"TavDrawFinalizeOperation", "TavDrawFinalizeDoubleBrushOperation"}) {
        auto op = create(name);
        op->setParameterForName(true, QStringLiteral("wet"));
        op->setParameterForName(1, QStringLiteral("applyInputColor"));
        op->setParameterForName(4, QStringLiteral("blending"));
        op->setInputColorPixel(TavColor(1, 0.5, 0, 1));
        op->setInputStorage1(source);
        op->setInputStorage2(full);
        op->setAuxStorage2(curve->storage());
        const Storage out = output();
        dabtest::runPass(*op, out);
        const auto pixels = readPixels(*out);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Rounding recovers the table index; truncation could turn 34.9999 into 34 where the
            // stored byte was 35.
            const long k = std::lround(alphas[i][3] * 255);
            dabtest::expectNear(pixels[i], {1, 0.5f, 0, float(lut[k]) / 255}, std::string(name) + " a " + std::to_string(k));
        }
    }
}

// Dithering at strength 32768 moves the alpha only to one of the two neighbouring multiples of
// 1/32768, both of them occurring, the upper one in proportion to the distance; strength 0 keeps it.
TEST_F(DrawFinalizeTest, DitherMovesAlphaToNeighbouringSteps)
{
    constexpr int side = 32;
    constexpr uint16_t stored = 30000;  // between two steps of 1/32768, on neither
    const float a = float(stored) / 65535;
    const Storage source = makeUniform(jar, side, side, 7, {0.5f, 0.5f, 0.5f, a});
    // 30000 / 65535 * 32768 is about 15000.23, so the steps are 15000 / 32768 and 15001 / 32768.
    const double lower = std::floor(double(a) * 32768) / 32768, upper = lower + 1.0 / 32768;
    for (const float strength : {32768.0f, 0.0f}) {
        auto op = create("TavDrawFinalizeOperation");
        op->setDitherStrength(strength);
        op->setInputStorage1(source);
        const Storage out = makeUniform(jar, side, side, 7, {0, 0, 0, 0});
        dabtest::runPass(*op, out);
        int ups = 0;
        for (const Rgba& p : readPixels(*out)) {
            if (strength == 0) {
                ASSERT_EQ(std::lround(p[3] * 65535), stored);
                continue;
            }
            // In units of 1/65535 the steps lie near 29999.54 and 30001.54. Storing them rounds by
            // up to half a unit, which 0.6 allows for, and as they are two units apart no pixel
            // can match both.
            const bool isLower = std::abs(p[3] - lower) < 0.6 / 65535, isUpper = std::abs(p[3] - upper) < 0.6 / 65535;
            ASSERT_TRUE(isLower || isUpper) << p[3] * 65535;
            ups += isUpper;
        }
        if (strength == 0) continue;
        // About 0.23 of the 1024 pixels should go up. The tolerance accepts shares from about 0.08
        // to 0.38, so a pass that sent every pixel the same way would fail.
        const double share = double(ups) / (side * side);
        const double expected = double(a) * 32768 - std::floor(double(a) * 32768);
        EXPECT_NEAR(share, expected, 0.15);
    }
}
