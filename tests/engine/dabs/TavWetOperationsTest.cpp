/*
 * Runs the wet dab, pick-up and merge operations on small uniform tiles and compares one pixel
 * read back with a colour worked out by hand. The fixture's helpers create an operation by name,
 * bind its inputs, run it and return that pixel, while the tests hold the tables of inputs and
 * results. In the dab and pick-up helpers the output tile is also the first input, so the pass
 * works on what it is about to overwrite; the merge writes to a separate tile. Dab and pick-up
 * cases run once for each program the device can use.
 */
#include "DabTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dabtest::describe;
using dabtest::makeStorage;
using dabtest::makeUniform;
using dabtest::readPixels;
using dabtest::Rgba;
using dabtest::Storage;

namespace {

// Side of the test tiles in pixels. At 4 by 4 there are 16 pixels, so index 5 read by the helpers
// is in range, and uniform tiles make the choice of pixel unimportant.
constexpr int kWetSide = 4;

// The plain program and, where the GPU reads the framebuffer, its fetch twin.
std::vector<std::string> wetVariants(const char* plain, const char* fetch)
{
    // The plain name is always listed. The fetch name joins it only when the device can read the
    // framebuffer, so other devices still run the whole table with one program.
    std::vector<std::string> names = {plain};
    if (TavGPUContext::deviceSupportsFramebufferReads()) names.emplace_back(fetch);
    return names;
}

// One row of the dab table. Rows are filled by position, so the order of these fields must not
// change without reordering every row.
struct WetDabCase {
    const char* what;
    Rgba bottom, current, previous;
    // wetPosition runs from the previous content at 0 to the current one at 1. A paintLoad of 1
    // yields the paint colour and -1 adds none.
    float coverage, wetPosition, paintLoad;
    int transparencyMode;
    Rgba expected;
};

class WetOperationsTest : public dabtest::PassTest<> {
protected:
    // One wet dab over a uniform tile, in Normal blending (linear mixing), flow and cap 1.
    Rgba wetDab(const std::string& name, const WetDabCase& c)
    {
        auto op = create(name.c_str(), {{"wetPosition", c.wetPosition},
                                        {"blendTransparencyMode", c.transparencyMode},
                                        {"wetScaleX", 1.0f},
                                        {"wetScaleY", 1.0f}});
        op->setInputAlpha(1);
        op->setInputAlpha2(c.paintLoad);
        op->setMaxAlpha(1);
        op->setBlendMode(1);
        op->setDrawCircleDiameter(-1);
        op->setDrawCircleRandomSeed(-1);
        op->setInputColorPixel(TavColor(0.1, 0.8, 0.3, 1));
        // The tile holding the bottom is both first input and target, so with zero coverage the
        // expected result is simply this starting colour.
        const Storage out = makeUniform(jar, kWetSide, kWetSide, 6, c.bottom);
        op->setInputStorage1(out);
        op->setInputStorage2(makeUniform(jar, kWetSide, kWetSide, 6, c.current));
        // Coverage travels in the first channel of a separate format 1 tile; the other three
        // values stay zero.
        op->setAuxStorage2(makeUniform(jar, kWetSide, kWetSide, 1, {c.coverage, 0, 0, 0}));
        op->setAuxStorage4(makeUniform(jar, kWetSide, kWetSide, 6, c.previous));
        dabtest::runPass(*op, out);
        return readPixels(*out)[5];
    }

    // The rate goes in as the input alpha: 1 takes the picture, 0 keeps the wet content. A flat
    // pick-up writes a single pixel while still reading the full picture.
    Rgba pickUp(const std::string& name, const Rgba& wet, const Rgba& picture, float rate, const Rgba* source = nullptr,
                bool flat = false, bool pigment = false)
    {
        auto op = create(name.c_str(), {{"flatBlending", flat ? 1 : 0}, {"pigmentBlending", pigment ? 1 : 0}});
        op->setInputAlpha(rate);
        op->setDrawCircleCenter(TavPoint(1, 1));
        op->setDrawCircleSqueeze(1);
        op->setStampSize(TavSize(kWetSide, kWetSide));
        // A flat tile has only one pixel, which is why this helper reads index 0 and not 5.
        const int side = flat ? 1 : kWetSide;
        const Storage out = makeUniform(jar, side, side, 6, wet);
        op->setInputStorage1(out);
        op->setInputStorage2(makeUniform(jar, kWetSide, kWetSide, 6, picture));
        // Bound only when a test passes one, so the other cases run without a sample source.
        if (source) op->setAuxStorage(makeUniform(jar, kWetSide, kWetSide, 6, *source));
        const TavRect whole(0, 0, side, side);
        op->setOutputStorage(out);
        op->setInputRect(whole);
        op->setOutputRect(whole);
        op->process();
        return readPixels(*out)[0];
    }

    // The layer is the first input and the content the second; swapping them would swap what is
    // merged onto what. The output starts transparent, so neither input can show up in it without
    // the pass writing it.
    Rgba merge(const QVariantMap& parameters, const Rgba& layer, const Rgba& content)
    {
        auto op = create("TavWetMergeOperation", parameters);
        op->setInputStorage1(makeUniform(jar, kWetSide, kWetSide, 6, layer));
        op->setInputStorage2(makeUniform(jar, kWetSide, kWetSide, 6, content));
        const Storage out = makeUniform(jar, kWetSide, kWetSide, 6, {0, 0, 0, 0});
        dabtest::runPass(*op, out);
        return readPixels(*out)[5];
    }
};

const Rgba kRed{0.9f, 0.1f, 0.1f, 1};
const Rgba kBlue{0.1f, 0.2f, 0.9f, 1};
const Rgba kClear{0, 0, 0, 0};
// Has to match the input colour set in wetDab, because the full load row expects this value back.
const Rgba kPaint{0.1f, 0.8f, 0.3f, 1};

}  // namespace

// The wet dab's cases, in both framebuffer variants. Zero alphas under a covering dab (the Add
// mode driving the alpha to 0) give a finite colour.
TEST_F(WetOperationsTest, WetDabLaysTheWetContent)
{
    // In the row with clear previous content, position 0.5 halves the alpha between 1 and 0, but
    // red stays 0.9; a plain average with the grey would give 0.7. The four rows from Off to Weak
    // use one colour throughout, so only alpha can move: bottom 0.8 and wet 0.2 end at 1, 0.2, 0.2
    // and 0.8 for modes 1 to 4.
    const WetDabCase cases[] = {
        {"no coverage keeps the tile", {0.3f, 0.4f, 0.5f, 0.6f}, kRed, kBlue, 0, 1, 1, 1, {0.3f, 0.4f, 0.5f, 0.6f}},
        {"position 0 draws the previous content", kClear, kRed, kBlue, 1, 0, -1, 1, kBlue},
        {"position 1 draws the current content", kClear, kRed, kBlue, 1, 1, -1, 1, kRed},
        {"clear previous content: only alpha moves", kClear, kRed, {0.5f, 0.5f, 0.5f, 0}, 1, 0.5f, -1, 3, {0.9f, 0.1f, 0.1f, 0.5f}},
        {"full load gives the paint colour", kClear, {0.9f, 0.1f, 0.1f, 0.4f}, {0.9f, 0.1f, 0.1f, 0.4f}, 1, 1, 1, 1, kPaint},
        {"smudging adds no colour", kClear, kRed, kRed, 1, 1, -1, 1, kRed},
        {"Off never lowers alpha", {0.5f, 0.5f, 0.5f, 0.8f}, {0.5f, 0.5f, 0.5f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.2f}, 1, 1, -1, 1, {0.5f, 0.5f, 0.5f, 1}},
        {"Add lowers alpha", {0.5f, 0.5f, 0.5f, 0.8f}, {0.5f, 0.5f, 0.5f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.2f}, 1, 1, -1, 2, {0.5f, 0.5f, 0.5f, 0.2f}},
        {"Full lowers alpha", {0.5f, 0.5f, 0.5f, 0.8f}, {0.5f, 0.5f, 0.5f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.2f}, 1, 1, -1, 3, {0.5f, 0.5f, 0.5f, 0.2f}},
        {"Weak keeps the bottom's alpha", {0.5f, 0.5f, 0.5f, 0.8f}, {0.5f, 0.5f, 0.5f, 0.2f}, {0.5f, 0.5f, 0.5f, 0.2f}, 1, 1, -1, 4, {0.5f, 0.5f, 0.5f, 0.8f}},
        {"Add to nothing stays finite", {0.3f, 0.3f, 0.3f, 0}, {0.7f, 0.2f, 0.4f, 0}, {0.7f, 0.2f, 0.4f, 0}, 1, 1, -1, 2, {0.7f, 0.2f, 0.4f, 0}},
    };
    // The tolerance is two steps of an 8-bit channel, about 0.0079, with a little slack so that a
    // difference of exactly two steps is not lost to float rounding.
    for (const std::string& name : wetVariants("TavDrawWetColorOperation", "TavDrawWetColorFetchOperation"))
        for (const WetDabCase& c : cases) dabtest::expectNear(wetDab(name, c), c.expected, name + ": " + c.what, 2.01f / 255);
}

TEST_F(WetOperationsTest, PickUpTakesThePictureAtItsRate)
{
    const Rgba wet{0.2f, 0.6f, 0.4f, 0.5f};
    const Rgba picture{0.9f, 0.1f, 0.1f, 0.7f};
    for (const std::string& name : wetVariants("TavWetOperation", "TavWetFetchOperation")) {
        dabtest::expectNear(pickUp(name, wet, picture, 1), picture, name + " rate 1 replaces");
        dabtest::expectNear(pickUp(name, wet, picture, 0), wet, name + " rate 0 keeps");
        // The wet tile is empty here and the rate is 0, so blue can only come from the sample
        // source.
        dabtest::expectNear(pickUp(name, kClear, picture, 0, &kBlue), kBlue, name + " rate 0 over the sample source");
        // An empty picture lowers the alpha but leaves the colour alone: 0.5 * (1 - 0.25) = 0.375.
        dabtest::expectNear(pickUp(name, wet, kClear, 0.25f), {0.2f, 0.6f, 0.4f, 0.375f}, name + " over nothing thins");
        for (const bool pigment : {false, true}) {
            // Only one colour takes part, since the wet content is empty, so mixing in pigments
            // and in RGB must agree.
            dabtest::expectNear(pickUp(name, kClear, picture, 1, nullptr, true, pigment), picture,
                                name + (pigment ? " flat in pigments" : " flat in RGB"), 2.01f / 255);
            // Nothing anywhere stays transparent with a finite colour.
            dabtest::expectNear(pickUp(name, kClear, kClear, 0.5f, nullptr, false, pigment), kClear, name + " nothing");
            dabtest::expectNear(pickUp(name, kClear, kClear, 0.5f, nullptr, true, pigment), kClear, name + " flat nothing");
        }
    }
}

// Full-strength replace copies the content; Dissolve at 0.99 is full strength; the zero-alpha
// cases of every mode give the layer's colour, never a NaN.
TEST_F(WetOperationsTest, MergeModes)
{
    const Rgba layer{0.3f, 0.3f, 0.8f, 1};
    // An alpha of 0.6 over an opaque layer tells replacing from painting over: a replace has to
    // bring the alpha down from 1 to 0.6.
    const Rgba content{0.9f, 0.2f, 0.1f, 0.6f};
    dabtest::expectNear(merge({{"mode", 1}, {"blendMode", 1}}, layer, content), content, "replace");
    dabtest::expectNear(merge({{"mode", 1}, {"blendMode", 2}, {"inputAlpha", 0.99f}}, layer, content), content, "dissolve");
    // The colour under the zero alpha is deliberately not zero, so a result that took the
    // content's zeros would fail the comparison.
    const Rgba clearLayer{0.4f, 0.5f, 0.6f, 0};
    const struct {
        const char* what;
        QVariantMap parameters;
    } zeroCases[] = {
        {"sum", {{"mode", 4}}},
        {"add", {{"mode", 3}, {"inputAlpha", 0.5f}}},
        {"replace at half strength", {{"mode", 1}, {"inputAlpha", 0.5f}, {"blendMode", 1}}},
        {"paint", {{"mode", 2}, {"blendMode", 1}}},
        {"paint in pigments", {{"mode", 2}, {"blendMode", 0}}},
        {"behind", {{"mode", 2}, {"blendMode", 1}, {"clearBehind", 1}}},
    };
    for (const auto& c : zeroCases)
        dabtest::expectNear(merge(c.parameters, clearLayer, kClear), clearLayer, std::string("zero alpha: ") + c.what);
}

// A pattern laid over the whole stroke reaches the merge through its named parameters: where the
// pattern is white the replace keeps the content, where it is black the layer shows through.
TEST_F(WetOperationsTest, MergeLaysAPatternOverTheStroke)
{
    const Rgba layer{0.3f, 0.3f, 0.8f, 1};
    const Rgba content{0.9f, 0.2f, 0.1f, 1};
    // Separate from the merge helper because the pattern needs the auxiliary input. Pattern size
    // equals tile size at scale 1, so one repeat covers the tile.
    const auto mergeWithPattern = [&](float value) {
        auto op = create("TavWetMergeOperation", {{"mode", 1},
                                                  {"blendMode", 1},
                                                  {"patternWidth", kWetSide},
                                                  {"patternHeight", kWetSide},
                                                  {"patternScale", 1.0f},
                                                  {"patternOpacity", 1.0f},
                                                  {"patternBlending", 1}});
        op->setInputStorage1(makeUniform(jar, kWetSide, kWetSide, 6, layer));
        op->setInputStorage2(makeUniform(jar, kWetSide, kWetSide, 6, content));
        op->setAuxStorage(makeUniform(jar, kWetSide, kWetSide, 6, {value, value, value, 1}));
        const Storage out = makeUniform(jar, kWetSide, kWetSide, 6, {0, 0, 0, 0});
        dabtest::runPass(*op, out);
        return readPixels(*out)[5];
    };
    dabtest::expectNear(mergeWithPattern(1), content, "white pattern");
    dabtest::expectNear(mergeWithPattern(0), layer, "black pattern");
}
