/*
 * Checks the decisions a brush's settings lead to: which operation draws the dabs, whether a
 * finalize pass follows, how a stroke is merged, where its pattern lies and how strong retouching
 * is. Most tests fill in a settings object, ask it a question and compare the answer with a table;
 * no pixels are drawn. The last test passes the chosen factories on to the draw operation slots,
 * which create the operations and keep them between batches.
 */
#include "engine/dabs/TavDodgeBurnMergeOperation.h"
#include "engine/dabs/TavDrawGLMonoOperation.h"
#include "engine/dabs/TavDrawGLOneComponentOperation.h"
#include "engine/dabs/TavDrawMonoFetchOperation.h"
#include "engine/dabs/TavDrawMonoOperation.h"
#include "engine/dabs/TavEraserMergeOperation.h"
#include "engine/dabs/TavPaintDrawableSettings.h"
#include "engine/dabs/TavSpongeMergeOperation.h"
#include "engine/gpu/TavBlendModeClasses.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Settings = TavPaintDrawableSettings;
using Kind = TavPaintDrawableKind;

// Identifies an operation class by the address of its factory function, so that classes can be
// compared without creating an operation.
template <class T>
TavOperation2::Factory classOf()
{
    return &TavOperation2::createAsBase<T>;
}

// Default settings pick the GL mono operation, which leaves the colour to the finalize pass. The
// first argument of drawOperationClassWithSecondBrush asks for the second brush's operation, the
// second one chooses between the fetch and the sampling variant where the shader works per dab.
TEST(PaintDrawableSettingsTest, APlainBrushDrawsGLMonoAndColoursInTheFinalizePass)
{
    Settings plain;
    EXPECT_TRUE(plain.useGLMonoOperation());
    EXPECT_TRUE(plain.hasFinalizeNode());
    EXPECT_EQ(plain.drawOperationClassWithSecondBrush(false, true), classOf<TavDrawGLMonoOperation>());
    EXPECT_EQ(plain.drawOperationClassWithSecondBrush(true, true), classOf<TavDrawGLOneComponentOperation>());

    // Each of these needs the shader per dab; none of them alone asks for a finalize pass.
    const std::vector<std::pair<const char*, void (*)(Settings&)>> perDabReasons = {
        {"colour dynamics", [](Settings& s) { s.paintColorsDynamics = true; }},
        {"flow dynamics", [](Settings& s) { s.paintFlowPerStrokeDynamics = false; }},
        {"pattern per dab", [](Settings& s) { s.paintPatternEnabled = s.paintPatternEachStroke = true; }},
        {"dual tip per stamp", [](Settings& s) { s.paintDualBrushEachStamp = true; }},
        {"dual tip texture", [](Settings& s) { s.paintDualBrushTexture = true; }},
        {"blend each stamp", [](Settings& s) { s.blendEachStamp = true; }},
        {"emboss", [](Settings& s) { s.emboss = 0.2f; }},
    };
    // Each reason is applied to fresh settings, so it has to be sufficient alone. Two entries read
    // against their names: flow dynamics are triggered by setting the flag to false, and the
    // pattern moves into the dab when paintPatternEachStroke is true, while paintPatternEnabled
    // alone leaves it to the finalize pass below.
    for (const auto& [reason, apply] : perDabReasons) {
        Settings s;
        apply(s);
        EXPECT_FALSE(s.useGLMonoOperation()) << reason;
        EXPECT_FALSE(s.hasFinalizeNode()) << reason;
        EXPECT_EQ(s.drawOperationClassWithSecondBrush(false, true), classOf<TavDrawMonoFetchOperation>()) << reason;
        EXPECT_EQ(s.drawOperationClassWithSecondBrush(false, false), classOf<TavDrawMonoOperation>()) << reason;
    }

    // Reasons for a finalize pass besides the colour of a GL mono stroke.
    const std::vector<std::pair<const char*, void (*)(Settings&)>> finalizeReasons = {
        {"wet edges", [](Settings& s) { s.paintWet = 0.5f; }},
        {"separate dual brush", [](Settings& s) { s.paintDualBrush = true; }},
        {"pattern per stroke", [](Settings& s) { s.paintPatternEnabled = true; }},
    };
    for (const auto& [reason, apply] : finalizeReasons) {
        Settings s;
        // Colour dynamics switch off GL mono, which would ask for a finalize pass by itself; a
        // true result can then come only from the reason applied next.
        s.paintColorsDynamics = true;
        apply(s);
        EXPECT_TRUE(s.hasFinalizeNode()) << reason;
    }
}

TEST(PaintDrawableSettingsTest, BlendModesDecideClearingPaintingBlackAndTheMergeOperation)
{
    // The kind, the mode and the two mask flags are inputs; the remaining fields are the expected
    // answers.
    struct Case {
        Kind kind;
        int64_t mode;
        bool mask, maskOverMask;
        int clearBehind;
        bool paintBlack, eraseBlendMode;
        TavOperation2::Factory merge;
    };
    // Mode 33 is clear. On a masked layer it paints black and clears nothing behind (0); without a
    // mask, or with maskOverMask set, it does not paint black and clearBehind is 2. Mode 32 gives
    // 1 and does not count as erasing. Modes 32 and 33, like the out-of-range -3 and 40, merge
    // with the class of mode 1, whereas the eraser, dodge/burn and sponge kinds have merge classes
    // of their own.
    const Case cases[] = {
        {Kind::Paint, 33, false, false, 2, false, true, TavBlendOperationClassForMode(1)},
        {Kind::Paint, 33, true, false, 0, true, true, TavBlendOperationClassForMode(1)},
        {Kind::Paint, 33, true, true, 2, false, true, TavBlendOperationClassForMode(1)},
        {Kind::Paint, 32, false, false, 1, false, false, TavBlendOperationClassForMode(1)},
        {Kind::Paint, 4, true, false, 0, false, false, TavBlendOperationClassForMode(4)},
        {Kind::Paint, 0, false, false, 0, false, false, TavBlendOperationClassForMode(0)},
        {Kind::Paint, -3, false, false, 0, false, false, TavBlendOperationClassForMode(1)},
        {Kind::Paint, 40, false, false, 0, false, false, TavBlendOperationClassForMode(1)},
        {Kind::Eraser, 1, true, false, 0, false, true, classOf<TavEraserMergeOperation>()},
        {Kind::DodgeBurn, 1, false, false, 0, false, false, classOf<TavDodgeBurnMergeOperation>()},
        {Kind::Sponge, 1, false, false, 0, false, false, classOf<TavSpongeMergeOperation>()},
    };
    for (const Case& c : cases) {
        Settings s;
        s.kind = c.kind;
        s.paintBlendMode = c.mode;
        // The layer's masking is a look-up by key: only clear asks for it.
        struct Layer {
            // Stands in for the layer and records whether it was consulted; asked is mutable
            // because clearLaysBlack is const.
            bool mask, overMask;
            mutable bool asked = false;
            bool clearLaysBlack() const
            {
                asked = true;
                return mask && !overMask;
            }
        } layer{c.mask, c.maskOverMask};
        // This answer is needed first, since clearBehind takes it as its argument: black paint
        // replaces clearing behind.
        const bool black = s.paintBlack(layer);
        const auto where = ::testing::Message() << "kind " << int(c.kind) << " mode " << c.mode << " mask " << c.mask;
        EXPECT_EQ(black, c.paintBlack) << where;
        EXPECT_EQ(layer.asked, c.mode == Settings::kBlendModeClear) << where;
        EXPECT_EQ(s.clearBehind(black), c.clearBehind) << where;
        EXPECT_EQ(s.eraseBlendMode(), c.eraseBlendMode) << where;
        EXPECT_EQ(s.mergeNodeOperation(), c.merge) << where;
    }
    // If both modes shared one class, the merge column could not tell a correct choice from the
    // fallback to mode 1.
    EXPECT_NE(TavBlendOperationClassForMode(4), TavBlendOperationClassForMode(1));
}

TEST(PaintDrawableSettingsTest, PatternOffsets)
{
    Settings s;
    // Only the per-stroke setting returns this offset. The default gives (0, 0), and the blending
    // setting derives the offset from mode and kind.
    const TavPoint own(0.3, 0.7);
    EXPECT_EQ(s.randomizedPatternOffsetForStroke(own), TavPoint(0, 0));
    s.patternOffsetRandomness = Settings::kPatternOffsetStroke;
    EXPECT_EQ(s.randomizedPatternOffsetForStroke(own), own);

    s.patternOffsetRandomness = Settings::kPatternOffsetBlending;
    EXPECT_DOUBLE_EQ(s.randomizedPatternOffsetForStroke(own).x, 5.0 / 34);
    EXPECT_DOUBLE_EQ(s.randomizedPatternOffsetForStroke(own).y, 5.0 / 34);
    // The eraser shifts the offset by half a pattern: 5/34 + 0.5 is about 0.647. For mode 4 the
    // sum is about 1.412, which wraps to 0.412.
    s.kind = Kind::Eraser;
    EXPECT_DOUBLE_EQ(s.randomizedPatternOffsetForStroke(own).x, 5.0 / 34 + 0.5);
    s.paintBlendMode = 4;  // 31/34 + 0.5 wraps round
    EXPECT_DOUBLE_EQ(s.randomizedPatternOffsetForStroke(own).y, 31.0 / 34 + 0.5 - 1);

    // Every mode lays the pattern at its own offset; numbers outside take the nearest end.
    s.kind = Kind::Paint;
    // A set drops duplicates, so 34 entries after 34 modes prove that no two modes share an
    // offset.
    std::set<double> seen;
    for (int64_t mode = 0; mode <= 33; ++mode) {
        s.paintBlendMode = mode;
        seen.insert(s.randomizedPatternOffsetForStroke(own).x);
    }
    EXPECT_EQ(seen.size(), 34u);
    // 99 is treated as mode 33, which has offset 1/34, and -1 as mode 0, which has 21/34.
    s.paintBlendMode = 99;
    EXPECT_DOUBLE_EQ(s.randomizedPatternOffsetForStroke(own).x, 1.0 / 34);
    s.paintBlendMode = -1;
    EXPECT_DOUBLE_EQ(s.randomizedPatternOffsetForStroke(own).x, 21.0 / 34);
}

TEST(PaintDrawableSettingsTest, RetouchStrengths)
{
    const float burnMidtones = Settings::flowFactorFromMode(6, false);
    EXPECT_FLOAT_EQ(1.0f * burnMidtones, 0.4f);
    // The index is the mode, so the array and the loop's upper bound must change together.
    const float expected[] = {0.3f, 0.4f, 0.4f, 0.25f, 0.25f, 0.25f, 0.4f, 0.4f, 0.25f, 0.3f};
    for (int64_t mode = 0; mode <= 9; ++mode)
        EXPECT_FLOAT_EQ(Settings::flowFactorFromMode(mode, false), expected[mode]) << mode;
    // With the second argument true, mode 6 rises from 0.4 to the full 1.0.
    EXPECT_FLOAT_EQ(Settings::flowFactorFromMode(6, true), 1.0f);
    EXPECT_FLOAT_EQ(Settings::spongeInputAlpha(0.5), 0.15f);
}

TEST(PaintDrawableSettingsTest, AlternatingBatchesSwitchBetweenTwoDrawOperations)
{
    Settings s;
    s.paintColorsDynamics = true;
    TavDrawOperationSlots drawSlots;
    // Collects addresses to count distinct operations. The slots hold on to both, so a freed
    // address cannot be reused and counted as the same one.
    std::set<TavOperation2*> made;
    for (int batch = 0; batch < 6; ++batch) {
        // Even batches use the main brush and odd ones the second, so each slot is asked for three
        // times.
        const bool second = batch % 2 == 1;
        auto op = drawSlots.updateDrawOperationWithSecondBrush(s.drawOperationClassWithSecondBrush(second, true), second);
        EXPECT_EQ(op, drawSlots.drawOperation());
        EXPECT_EQ(op->factory(), s.drawOperationClassWithSecondBrush(second, true));
        EXPECT_EQ(op->filtering(), 0x2601);
        made.insert(op.get());
    }
    EXPECT_EQ(made.size(), 2u);

    // A changed brush makes a new main operation in place of the cached one.
    s.paintColorsDynamics = false;
    // The requested class changes from the fetch operation to GL mono, so the main slot is
    // replaced. The second brush's slot still holds the operation from the last odd batch.
    auto mono = drawSlots.updateDrawOperationWithSecondBrush(s.drawOperationClassWithSecondBrush(false, true), false);
    EXPECT_EQ(mono->factory(), classOf<TavDrawGLMonoOperation>());
    EXPECT_EQ(drawSlots.cachedDrawOperationMain(), mono);
    EXPECT_EQ(drawSlots.cachedDrawOperationAux()->factory(), classOf<TavDrawGLOneComponentOperation>());
}

}  // namespace
