// Layers and effect results composited over a backdrop, and the small layer-effect operations.

#include "BlendTestSupport.h"

#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavEffectFinalBlendOperation.h"
#include "engine/gpu/TavFullBlendDissolveOperation.h"
#include "engine/gpu/TavFullBlendMergeOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"

#include <gtest/gtest.h>

using namespace blendtest;

namespace {

// Each component is exact in binary floating point, so a bottom pixel with the same numbers equals
// the seed without rounding.
constexpr TavColor kSeed(0.25, 0.5, 1, 1);

std::shared_ptr<TavOperation2> layerOperation(int mode)
{
    return TavFullBlendOperationClassForMode(uint64_t(mode))();
}

// Missing is a null storage, Empty a plain clear one and Content a plain opaque red one.
enum Input { Missing, Empty, Content };

class FullBlendProcessingMode : public ::testing::Test {
protected:
    Storage input(Input kind)
    {
        if (kind == Missing) return nullptr;
        return jar.keep(makePlain(kind == Empty ? TavColor::clear() : TavColor(1, 0, 0, 1)));
    }
    // Sets parameters and inputs and asks for the processing mode without drawing. Parameters stay
    // on the operation, so a second call on the same object starts from what the first one set.
    int modeOf(TavOperation2& op, const QVariantMap& parameters, Input input1, Input input2)
    {
        // QVariantMap iterates in key order, so inputAlpha is set before merge however a case is
        // written.
        for (auto it = parameters.begin(); it != parameters.end(); ++it) op.setParameterForName(it.value(), it.key());
        op.setInputStorage1(input(input1));
        op.setInputStorage2(input(input2));
        return op.processingMode();
    }
    StorageJar jar;
};

}  // namespace

// In this table 2 goes with results equal to input 1 and 3 with results equal to input 2. With 0
// neither shortcut is taken, even in a case such as compositing behind an empty backdrop.
TEST_F(FullBlendProcessingMode, LayerPassesThroughWhereCompositingChangesNothing)
{
    struct Case {
        const char* what;
        int mode;
        QVariantMap parameters;
        Input input1, input2;
        int expected;
    };
    // The pairs show what cancels a shortcut. An empty layer normally leaves the backdrop as it
    // is, but forceOpaqueTop or an opaque result changes the output, so 0 is expected. Likewise
    // Normal replacing gives 3 at full opacity but 0 at 0.5, where the layer's alpha has to be
    // scaled.
    const Case cases[] = {
        {"composite an empty layer", kBlendModeMultiply, {{"merge", 1}}, Content, Empty, 2},
        {"composite a missing layer", kBlendModeMultiply, {{"merge", 1}, {"resultMode", 3}}, Content, Missing, 2},
        {"an empty layer made opaque", kBlendModeNormal, {{"merge", 1}, {"forceOpaqueTop", 1}}, Content, Empty, 0},
        {"an empty layer, opaque result", kBlendModeNormal, {{"merge", 1}, {"resultMode", 2}}, Content, Empty, 0},
        {"Normal replacing", kBlendModeNormal, {{"merge", 1}, {"resultMode", 3}}, Content, Content, 3},
        {"Normal replacing over nothing", kBlendModeNormal, {{"merge", 1}, {"resultMode", 3}}, Empty, Content, 3},
        {"Multiply replacing over nothing", kBlendModeMultiply, {{"merge", 1}, {"resultMode", 3}}, Empty, Content, 0},
        {"Normal replacing at half opacity", kBlendModeNormal, {{"merge", 1}, {"resultMode", 3}, {"inputAlpha", 0.5}},
         Empty, Content, 0},
        {"Normal colour only", kBlendModeNormal, {{"merge", 0}}, Content, Empty, 3},
        {"Normal colour only at half opacity", kBlendModeNormal, {{"merge", 0}, {"inputAlpha", 0.5}}, Content, Content, 0},
        {"Multiply colour only", kBlendModeMultiply, {{"merge", 0}}, Content, Content, 0},
        {"composite behind", kBlendModeNormal, {{"merge", 2}}, Empty, Content, 0},
        {"Dissolve of an empty layer", kBlendModeDissolve, {{"merge", 1}}, Content, Empty, 2},
        {"Dissolve over nothing", kBlendModeDissolve, {{"merge", 1}}, Empty, Content, 0},
        {"Dissolve, colour only", kBlendModeDissolve, {{"merge", 0}}, Content, Empty, 0},
        {"Dissolve, opaque result", kBlendModeDissolve, {{"merge", 1}, {"resultMode", 2}}, Content, Empty, 0},
    };
    for (const Case& c : cases) {
        auto op = layerOperation(c.mode);
        EXPECT_EQ(modeOf(*op, c.parameters, c.input1, c.input2), c.expected) << c.what;
    }
    // Over an empty backdrop there is no colour to blend with, so these modes must all hand on the
    // layer itself at full opacity.
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
        // Dissolve expects 0 in the table above for the same inputs.
        if (mode == kBlendModeDissolve) continue;
        auto op = layerOperation(mode);
        EXPECT_EQ(modeOf(*op, {{"merge", 1}, {"inputAlpha", 1.0}}, Empty, Content), 3) << "over nothing, mode " << mode;
    }
}

TEST_F(FullBlendProcessingMode, EffectOperationsPassThroughAtFullStrength)
{
    auto single = TavOperation2::createOperation<TavFullBlendSingleInputOperation>();
    // With no parameters set, the defaults must already allow the pass-through.
    EXPECT_EQ(modeOf(*single, {}, Content, Missing), 2);
    EXPECT_EQ(modeOf(*single, {{"resultMode", 2}}, Content, Missing), 0);
    // resultMode goes back to 0 explicitly, since the 2 from the call before would otherwise
    // remain and hide the effect of the opacity.
    EXPECT_EQ(modeOf(*single, {{"resultMode", 0}, {"inputAlpha", 0.5}}, Content, Missing), 0);

    auto merge = TavOperation2::createOperation<TavFullBlendMergeOperation>();
    // Replacing hands on input 2, while the next call on the same object sets resultMode 0 and
    // expects the shortcut to be gone.
    EXPECT_EQ(modeOf(*merge, {{"resultMode", 3}}, Content, Content), 3);
    EXPECT_EQ(modeOf(*merge, {{"resultMode", 0}}, Content, Content), 0);
}

TEST(FullBlendOperation, CompositesByMergeAndResultMode)
{
    struct Case {
        const char* what;
        int mode;
        Pixel bottom, top;
        QVariantMap parameters;
        Pixel expected;
    };
    const QVariant seed = QVariant::fromValue(kSeed);
    // Multiply of 0.5 grey by (1, 0.5, 0) is (0.5, 0.25, 0). With resultMode 4 the weight is the
    // top's alpha 0.5 alone: green goes from 0.5 halfway to 0.25, which is 0.375. The opacity of
    // 0.5 plays no part there, or the weight would be 0.25. With merge 0 the product is kept
    // whole, and the opacity only scales alpha, 0.5 * 0.5 = 0.25. Filling the seed colour with
    // half-transparent red gives 0.5 + 0.125 = 0.625 in red.
    const Case cases[] = {
        {"no opacity leaves the bottom", kBlendModeMultiply, {0.2f, 0.4f, 0.6f, 0.5f}, kRed,
         {{"merge", 2}, {"inputAlpha", 0.0}}, {0.2f, 0.4f, 0.6f, 0.5f}},
        {"composite at half opacity", kBlendModeNormal, kBlue, kRed, {{"merge", 1}, {"inputAlpha", 0.5}},
         {0.5f, 0, 0.5f, 1}},
        {"composite keeping the backdrop's alpha", kBlendModeNormal, {0, 0, 1, 0.5f}, kRed,
         {{"merge", 1}, {"resultMode", 1}}, {1, 0, 0, 0.5f}},
        {"composite, opaque result", kBlendModeNormal, {0, 0, 1, 0}, {1, 0, 0, 0.5f}, {{"merge", 1}, {"resultMode", 2}},
         {1, 0, 0, 1}},
        {"Multiply replacing", kBlendModeMultiply, {0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0, 0.5f},
         {{"merge", 1}, {"resultMode", 3}}, {0.5f, 0.25f, 0, 0.5f}},
        {"Multiply by the top's alpha only", kBlendModeMultiply, {0.5f, 0.5f, 0.5f, 0.8f}, {1, 0.5f, 0, 0.5f},
         {{"merge", 1}, {"resultMode", 4}, {"inputAlpha", 0.5}}, {0.5f, 0.375f, 0.25f, 0.8f}},
        {"Multiply colour only", kBlendModeMultiply, {0.5f, 0.5f, 0.5f, 1}, {1, 0.5f, 0, 0.5f},
         {{"merge", 0}, {"inputAlpha", 0.5}}, {0.5f, 0.25f, 0, 0.25f}},
        {"opaque top", kBlendModeNormal, kBlue, {1, 0, 0, 0}, {{"merge", 1}, {"forceOpaqueTop", 1}}, kRed},
        {"behind", kBlendModeNormal, {1, 0, 0, 0.5f}, kBlue, {{"merge", 2}}, {0.5f, 0, 0.5f, 1}},
        {"behind a transparent top", kBlendModeNormal, {1, 0, 0, 0.5f}, {0, 0, 1, 0}, {{"merge", 2}}, {1, 0, 0, 0.5f}},
        {"fill over the seed colour", kBlendModeNormal, {0.25f, 0.5f, 1, 1}, {1, 0, 0, 0.5f},
         {{"merge", 3}, {"inputColor", seed}}, {0.625f, 0.25f, 0.5f, 1}},
        {"fill over another colour", kBlendModeNormal, {0.25f, 0.5f, 0.5f, 1}, {1, 0, 0, 0.5f},
         {{"merge", 3}, {"inputColor", seed}}, {0.4375f, 0.375f, 0.125f, 1}},
        {"Pigment of an opaque top", kBlendModePigment, {0.5f, 0.5f, 0.5f, 1}, {0.9f, 0.1f, 0.1f, 1}, {{"merge", 1}},
         {0.9f, 0.1f, 0.1f, 1}},
    };
    StorageJar jar;
    for (const Case& c : cases) {
        auto op = layerOperation(c.mode);
        // The storages are one pixel each, and at(0) throws if the pass returns no pixels.
        const Pixel result = runPass(*op, jar.keep(makePixel(c.bottom)), jar.keep(makePixel(c.top)), c.parameters).at(0);
        expectNear(result, c.expected, c.what);
    }
}

TEST(FullBlendOperation, DissolveShowsWholePixelsWithTheAlphaTimesTheOpacity)
{
    StorageJar jar;
    constexpr int kSide = 64;
    // The bottom has alpha 0, so the output alpha alone tells whether the layer was shown in a
    // pixel.
    const Storage bottom = jar.keep(makeStorage(kSide, kSide, [](int, int) { return Pixel{0, 0, 1, 0}; }));
    const Storage top = jar.keep(makeStorage(kSide, kSide, [](int, int) { return Pixel{1, 0, 0, 0.5f}; }));
    auto op = layerOperation(kBlendModeDissolve);
    ASSERT_NE(dynamic_cast<TavFullBlendDissolveOperation*>(op.get()), nullptr);
    const auto pixels = runPass(*op, bottom, top, {{"merge", 1}, {"inputAlpha", 0.5}});
    int shown = 0;
    for (const Pixel& p : pixels) {
        // Dissolve must leave no partial alpha, so the comparison is exact.
        ASSERT_TRUE(p[3] == 0.0f || p[3] == 1.0f) << p[3];
        shown += p[3] == 1.0f;
    }
    // Alpha 0.5 times opacity 0.5 is 0.25, or about 1024 of the 4096 pixels.
    expectBinomial(shown, kSide * kSide, 0.25, "pixels shown");
}

TEST(FullBlendOperation, EffectOperationsComposite)
{
    struct Case {
        const char* what;
        // The table mixes three operation classes, so each row carries its own operation instead
        // of a mode number.
        std::shared_ptr<TavOperation2> op;
        Pixel bottom, top;
        QVariantMap parameters;
        Pixel expected;
    };
    const auto single = [] { return TavOperation2::createOperation<TavFullBlendSingleInputOperation>(); };
    const auto merge = [] { return TavOperation2::createOperation<TavFullBlendMergeOperation>(); };
    const Pixel top = {0.2f, 0.4f, 0.6f, 0.5f};
    // The single-input rows put their colour in bottom, because input 1 is the one they use; their
    // empty top is never uploaded. Alpha 0.5 at half opacity gives 0.25, but made opaque first it
    // gives 1 * 0.5 = 0.5. The final blend adds 0.5 and 0.5 to 1, where ordinary compositing would
    // give 0.75.
    const Case cases[] = {
        {"single input at half opacity", single(), top, {}, {{"inputAlpha", 0.5}}, {0.2f, 0.4f, 0.6f, 0.25f}},
        {"single input made opaque first", single(), top, {}, {{"inputAlpha", 0.5}, {"forceOpaqueTop", 1}},
         {0.2f, 0.4f, 0.6f, 0.5f}},
        {"single input, opaque result", single(), top, {}, {{"inputAlpha", 0.5}, {"resultMode", 2}},
         {0.2f, 0.4f, 0.6f, 1}},
        {"merge replacing", merge(), kBlue, top, {{"resultMode", 3}}, top},
        {"merge of an opaque effect", merge(), kBlue, kRed, {}, kRed},
        {"merge at half opacity", merge(), kBlue, kRed, {{"inputAlpha", 0.5}}, {0.5f, 0, 0.5f, 1}},
        {"merge keeping the backdrop's alpha", merge(), {0, 0, 1, 0.5f}, kRed, {{"resultMode", 1}}, {1, 0, 0, 0.5f}},
        {"merge, opaque result", merge(), {0, 0, 1, 0}, {1, 0, 0, 0.5f}, {{"resultMode", 2}}, {1, 0, 0, 1}},
        {"final blend adds the alphas", TavOperation2::createOperation<TavEffectFinalBlendOperation>(),
         {1, 0, 0, 0.5f}, {0, 0, 1, 0.5f}, {}, {0.5f, 0, 0.5f, 1}},
    };
    StorageJar jar;
    for (const Case& c : cases) {
        // The class of the operation decides whether input 2 is null or a storage made from top.
        const bool oneInput = dynamic_cast<TavFullBlendSingleInputOperation*>(c.op.get()) != nullptr;
        const Storage input1 = jar.keep(makePixel(c.bottom));
        const Storage input2 = oneInput ? nullptr : jar.keep(makePixel(c.top));
        expectNear(runPass(*c.op, input1, input2, c.parameters).at(0), c.expected, c.what);
    }
}
