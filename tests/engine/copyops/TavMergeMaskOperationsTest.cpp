/*
 * Checks the merge, mask and pass-through operations in two ways: by the pixels they produce and
 * by the processing mode they choose for given inputs and parameters. Two tables hold most cases,
 * each row carrying a factory that the loop calls to get a fresh operation before setting its
 * parameters. Pixel cases then go through the fixture's run, while mode cases only set the inputs
 * and ask. Dissolves are random, so they are judged by the share of opaque pixels instead of by
 * single values.
 */
#include "CopyOpsTestSupport.h"

#include "engine/gpu/TavAverageMergeOperation.h"
#include "engine/gpu/TavDissolveMergeOperation.h"
#include "engine/gpu/TavLayerFinalMaskOperation.h"
#include "engine/gpu/TavMaskInvertedOperation.h"
#include "engine/gpu/TavMaskMonoInvertedOperation.h"
#include "engine/gpu/TavMaskMonoOperation.h"
#include "engine/gpu/TavMaskOperation.h"
#include "engine/gpu/TavMaskSwappedOperation.h"
#include "engine/gpu/TavMaskTopOperation.h"
#include "engine/gpu/TavPassthroughDissolveOperation.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavRedMaskMonoOperation.h"
#include "engine/gpu/TavSumAndClipMergeOperation.h"
#include "engine/gpu/TavSumMergeOperation.h"

#include <QVariantMap>

#include <cmath>
#include <functional>

using copyops::Pixel;
using copyops::Storage;

namespace {

using Make = std::function<std::shared_ptr<TavOperation2>()>;
// Returns a factory rather than an operation, so each table row gets an instance of its own and no
// parameter carries over from one row to the next.
template <class T> Make make()
{
    return [] { return TavOperation2::createOperation<T>(); };
}

class MergeMaskOperationsTest : public copyops::CopyOpsTest {
protected:
    // The share of pixels of a 64 x 64 result whose alpha is 255 (the rest must be 0).
    double opaqueShare(TavOperation2& op, const Storage& input1, const Storage& input2)
    {
        // The size is fixed, so the inputs should be 64 x 64 as well, and the division below uses
        // 64 * 64 = 4096.
        Storage out = run(op, input1, input2, TavSize(64, 64));
        const std::vector<uint8_t> bytes = bytesOf(*out);
        int opaque = 0;
        // Starts at byte 3 and steps by 4, which visits the alpha bytes only.
        for (size_t i = 3; i < bytes.size(); i += 4) {
            // A partly transparent pixel would mean the dissolve blended instead of choosing. This
            // is an expectation because a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(bytes[i] == 0 || bytes[i] == 255) << "alpha " << int(bytes[i]);
            opaque += bytes[i] == 255;
        }
        return opaque / 4096.0;
    }
};

}  // namespace

TEST_F(MergeMaskOperationsTest, PixelsFollowTheCompositingFormulas)
{
    // Selects what is passed as input 2: a four-component storage, a one-component one, or null.
    enum Top { Rgba, Mono, None };
    struct Case {
        const char* what;
        Make make;
        QVariantMap parameters;
        Pixel bottom;
        Top topKind;
        Pixel top;  // a one-component top uses top[0]
        Pixel expected;
    };
    // Shared by the rows at half opacity. The mask row gives 255 * 128 / 255 * 0.5 = 64, and an
    // opaque inverted mask at half strength leaves 128. The mask top row expects the mask's 77
    // unchanged, so the opacity has no effect there.
    const QVariantMap half{{"inputAlpha", 0.5}};
    // The average at a quarter gives red 255 * 0.25 = 64 and blue 255 * 0.75 = 191. Mixing happens
    // on premultiplied colour: half of transparent black and half of red at alpha 128 is red 64 at
    // alpha 64, which divides back to 255, where a straight mix would give 128. A transparent
    // final mask keeps alpha 200 and an opaque black one brings it to 0. For an adjustment layer
    // the mask's grey of 128 replaces the alpha of 100; multiplying the two would give 50.
    const Case cases[] = {
        {"sum and clip never raises alpha",
         make<TavSumAndClipMergeOperation>(),
         {{"inputAlpha", 1.0}},
         {0, 0, 255, 0},
         Rgba,
         {255, 0, 0, 255},
         {255, 0, 0, 0}},
        {"sum and clip at half opacity",
         make<TavSumAndClipMergeOperation>(),
         half,
         {0, 0, 255, 255},
         Rgba,
         {255, 0, 0, 255},
         {128, 0, 128, 255}},
        {"sum of two halves",
         make<TavSumMergeOperation>(),
         {},
         {0, 0, 255, 128},
         Rgba,
         {255, 0, 0, 128},
         {128, 0, 128, 255}},
        {"average at a quarter",
         make<TavAverageMergeOperation>(),
         {{"inputAlpha", 0.25}},
         {0, 0, 255, 255},
         Rgba,
         {255, 0, 0, 255},
         {64, 0, 191, 255}},
        {"average interpolates premultiplied colour",
         make<TavAverageMergeOperation>(),
         half,
         {0, 0, 0, 0},
         Rgba,
         {255, 0, 0, 128},
         {255, 0, 0, 64}},
        {"pass-through opacity", make<TavPassthroughOperation>(), half, {10, 20, 30, 200}, None, {}, {10, 20, 30, 100}},
        {"pass-through last mask fix",
         make<TavPassthroughOperation>(),
         {{"inputAlpha", 0.5}, {"lastMaskFix", true}},
         {0, 0, 0, 255},
         None,
         {},
         {255, 255, 255, 128}},
        {"mask", make<TavMaskOperation>(), half, {10, 20, 30, 255}, Rgba, {0, 0, 0, 128}, {10, 20, 30, 64}},
        {"mask inverted",
         make<TavMaskInvertedOperation>(),
         half,
         {10, 20, 30, 255},
         Rgba,
         {0, 0, 0, 255},
         {10, 20, 30, 128}},
        {"mask swapped",
         make<TavMaskSwappedOperation>(),
         {},
         {0, 0, 0, 128},
         Rgba,
         {10, 20, 30, 255},
         {10, 20, 30, 128}},
        {"mask top", make<TavMaskTopOperation>(), half, {10, 20, 30, 255}, Rgba, {0, 0, 0, 77}, {10, 20, 30, 77}},
        {"mask mono", make<TavMaskMonoOperation>(), {}, {10, 20, 30, 200}, Mono, {128}, {10, 20, 30, 100}},
        {"mask mono inverted",
         make<TavMaskMonoInvertedOperation>(),
         {},
         {10, 20, 30, 200},
         Mono,
         {128},
         {10, 20, 30, 100}},
        {"red mask over transparent", make<TavRedMaskMonoOperation>(), {}, {0, 0, 0, 0}, Mono, {0}, {230, 26, 26, 179}},
        {"red mask where selected",
         make<TavRedMaskMonoOperation>(),
         {},
         {10, 20, 30, 255},
         Mono,
         {255},
         {10, 20, 30, 255}},
        {"final mask, transparent mask",
         make<TavLayerFinalMaskOperation>(),
         {},
         {10, 20, 30, 200},
         Rgba,
         {0, 0, 0, 0},
         {10, 20, 30, 200}},
        {"final mask, opaque black mask",
         make<TavLayerFinalMaskOperation>(),
         {},
         {10, 20, 30, 200},
         Rgba,
         {0, 0, 0, 255},
         {10, 20, 30, 0}},
        {"final mask of an adjustment layer",
         make<TavLayerFinalMaskOperation>(),
         {{"adjustment", 1}},
         {10, 20, 30, 100},
         Rgba,
         {128, 128, 128, 255},
         {10, 20, 30, 128}},
    };
    for (const Case& c : cases) {
        auto op = c.make();
        // The value comes first and the name second, the reverse of the map's key and value.
        for (auto it = c.parameters.begin(); it != c.parameters.end(); ++it)
            op->setParameterForName(it.value(), it.key());
        // Stays null for rows of kind None, which is how operations with a single input are run.
        Storage top;
        if (c.topKind == Rgba) top = rgba(2, 2, c.top);
        if (c.topKind == Mono) top = mono(2, 2, c.top[0]);
        Storage out = run(*op, rgba(2, 2, c.bottom), top, TavSize(2, 2));
        // Both inputs are filled evenly, so one pixel stands for the whole result.
        optest::expectPixelNear(pixel(*out, 1, 1), {c.expected[0], c.expected[1], c.expected[2], c.expected[3]},
                                c.what);
    }
}

TEST_F(MergeMaskOperationsTest, ProcessingModes)
{
    const Storage content = rgba(2, 2, {10, 20, 30, 255});
    const Storage other = rgba(2, 2, {40, 50, 60, 255});
    // An empty storage is a real object without content, and the table tests it apart from a null
    // input.
    const Storage emptyRGBA = empty(2, 2);
    const Storage maskSet = mono(2, 2, 200);
    const Storage emptyMask = empty(2, 2, 1);
    Storage packed = rgba(2, 2, {1, 2, 3, 4});
    // Only the flag is set. It is enough to change the chosen mode, since the mode is asked for
    // without any pass being run.
    packed->setHalfPacked(true);

    // The expected mode is a bare number compared with the result of processingMode(), so
    // renumbering the mode constants means updating this table.
    struct Case {
        const char* what;
        Make make;
        QVariantMap parameters;
        Storage input1, input2;
        int expected;
    };
    // Neighbouring rows differ in one condition. A missing inputAlpha counts as 1 for the average
    // and the pass-through, but the pass-through dissolve gives 0 without it, because the
    // content's own alpha still has to be dissolved. A null mask gives the same mode as an empty
    // one: 4 for the mono mask and 2 for its inverse. The lastMaskFix flag turns the pass-through
    // at opacity 1 from 2 into 0, and packed content does the same to the empty-mask row, from 4
    // to 0.
    const Case cases[] = {
        {"sum and clip over empty content", make<TavSumAndClipMergeOperation>(), {}, emptyRGBA, other, 2},
        {"sum and clip of one storage", make<TavSumAndClipMergeOperation>(), {}, content, content, 2},
        {"sum and clip", make<TavSumAndClipMergeOperation>(), {}, content, other, 0},
        {"average at opacity 1", make<TavAverageMergeOperation>(), {{"inputAlpha", 1.0}}, content, other, 3},
        {"average without opacity", make<TavAverageMergeOperation>(), {}, content, other, 3},
        {"average of one storage", make<TavAverageMergeOperation>(), {{"inputAlpha", 0.25}}, content, content, 2},
        {"average at a quarter", make<TavAverageMergeOperation>(), {{"inputAlpha", 0.25}}, content, other, 0},
        {"average with last mask fix", make<TavAverageMergeOperation>(), {{"lastMaskFix", true}}, content, other, 0},
        {"pass-through at 0", make<TavPassthroughOperation>(), {{"inputAlpha", 0.0}}, content, nullptr, 4},
        {"pass-through at 1", make<TavPassthroughOperation>(), {{"inputAlpha", 1.0}}, content, nullptr, 2},
        {"pass-through without opacity", make<TavPassthroughOperation>(), {}, content, nullptr, 2},
        {"pass-through at half", make<TavPassthroughOperation>(), {{"inputAlpha", 0.5}}, content, nullptr, 0},
        {"pass-through last mask fix",
         make<TavPassthroughOperation>(),
         {{"inputAlpha", 1.0}, {"lastMaskFix", true}},
         content,
         nullptr,
         0},
        {"pass-through dissolve without opacity", make<TavPassthroughDissolveOperation>(), {}, content, nullptr, 0},
        {"pass-through dissolve at 0",
         make<TavPassthroughDissolveOperation>(),
         {{"inputAlpha", 0.0}},
         content,
         nullptr,
         4},
        {"mask mono, empty mask", make<TavMaskMonoOperation>(), {}, content, emptyMask, 4},
        {"mask mono, no mask", make<TavMaskMonoOperation>(), {}, content, nullptr, 4},
        {"mask mono, empty content", make<TavMaskMonoOperation>(), {}, emptyRGBA, maskSet, 2},
        {"mask mono, packed content", make<TavMaskMonoOperation>(), {}, packed, emptyMask, 0},
        {"mask mono", make<TavMaskMonoOperation>(), {}, content, maskSet, 0},
        {"mask mono inverted, empty mask", make<TavMaskMonoInvertedOperation>(), {}, content, emptyMask, 2},
        {"mask mono inverted, no mask", make<TavMaskMonoInvertedOperation>(), {}, content, nullptr, 2},
        {"mask mono inverted, no content", make<TavMaskMonoInvertedOperation>(), {}, nullptr, maskSet, 4},
        {"red mask without mask", make<TavRedMaskMonoOperation>(), {}, content, nullptr, 4},
        {"red mask over empty picture", make<TavRedMaskMonoOperation>(), {}, emptyRGBA, emptyMask, 0},
        {"mask without content", make<TavMaskOperation>(), {}, nullptr, other, 4},
    };
    for (const Case& c : cases) {
        auto op = c.make();
        for (auto it = c.parameters.begin(); it != c.parameters.end(); ++it)
            op->setParameterForName(it.value(), it.key());
        // Both inputs are set, null ones included, and no output is needed because nothing is
        // drawn.
        op->setInputStorage1(c.input1);
        op->setInputStorage2(c.input2);
        EXPECT_EQ(op->processingMode(), c.expected) << c.what;
    }
}

TEST_F(MergeMaskOperationsTest, AverageFollowsTheOpacityProperty)
{
    auto op = TavOperation2::createOperation<TavAverageMergeOperation>();
    op->setInputStorage1(rgba(2, 2, {0, 0, 255, 255}));
    op->setInputStorage2(rgba(2, 2, {255, 0, 0, 255}));
    // Sets the opacity through the property instead of the named parameter. The mode and the
    // pixels must both follow it: without it the average would pass input 2 through unchanged.
    op->setInputAlpha(0.25f);
    EXPECT_EQ(op->processingMode(), TavOperation2::kModeGPU);
    // Hands back the storages the operation already holds, so the mode checked above and the
    // pixels below belong to the same inputs.
    Storage out = run(*op, op->inputStorage1(), op->inputStorage2(), TavSize(2, 2));
    optest::expectPixelNear(pixel(*out), {64, 0, 191, 255}, "property opacity");
}

TEST_F(MergeMaskOperationsTest, DissolvesShowWholePixelsWithTheirProbability)
{
    // Binomial over 4096 pixels: five standard deviations are under 0.04.
    auto merge = TavOperation2::createOperation<TavDissolveMergeOperation>();
    merge->setParameterForName(0.5, QStringLiteral("inputAlpha"));
    // The bottom is empty and the top opaque, so the opacity alone sets the probability of one
    // half.
    EXPECT_NEAR(opaqueShare(*merge, empty(64, 64), rgba(64, 64, {255, 0, 0, 255})), 0.5, 0.04);

    auto single = TavOperation2::createOperation<TavPassthroughDissolveOperation>();
    // No opacity is set here, so the probability is the content's alpha, 77 / 255, or about 0.30.
    EXPECT_NEAR(opaqueShare(*single, rgba(64, 64, {255, 0, 0, 77}), nullptr), 77 / 255.0, 0.04);
}

TEST_F(MergeMaskOperationsTest, PigmentClippingMixesAsPaint)
{
    auto op = TavOperation2::createOperation<TavSumAndClipMergeOperation>();
    op->setParameterForName(true, QStringLiteral("pigmentBlending"));
    op->setParameterForName(1.0, QStringLiteral("inputAlpha"));
    // The top is red with alpha 0. Its hidden colour must not tint the mix, even at full opacity.
    Storage out = run(*op, rgba(2, 2, {10, 200, 30, 255}), rgba(2, 2, {255, 0, 0, 0}), TavSize(2, 2));
    optest::expectPixelNear(pixel(*out), {10, 200, 30, 255}, "transparent top keeps the bottom");

    // Blue and yellow paints make green where light would make grey.
    op->setParameterForName(0.5, QStringLiteral("inputAlpha"));
    // The operation still has pigmentBlending on. An even mix of these colours as light would be
    // about 128 in all three channels, so the margins of 20 below fail unless the paint model is
    // used.
    out = run(*op, rgba(2, 2, {0, 0, 255, 128}), rgba(2, 2, {255, 255, 0, 255}), TavSize(2, 2));
    const Pixel green = pixel(*out);
    // Only the order of the channels is tested, which leaves the exact shade of green to the
    // mixing model.
    EXPECT_GT(int(green[1]), int(green[0]) + 20);
    EXPECT_GT(int(green[1]), int(green[2]) + 20);
    EXPECT_EQ(green[3], 128) << "the clipped layer keeps the alpha below";
}
