/*
 * Checks how the stroke drawables pick and set up their GPU operations from tool and dab settings,
 * by reading operation types, parameters and node links rather than painted pixels. The first
 * tests use a paint drawable on its own; the later ones attach one to a layer so that merging,
 * masks, locks and selections take part. Settings reach the operations in a fixed order: the draw
 * operation is chosen, then the tool's values are pushed, then those of the dab. Colour and
 * pattern can be applied by the dabs or by the finalize pass, so tests look at both sides. A
 * changed setting shows in the operations only after it has been pushed again.
 */
#include "engine/brushes/TavPaintStroke.h"
#include "engine/dabs/TavDrawFinalizeDoubleBrushOperation.h"
#include "engine/dabs/TavDrawFinalizeOperation.h"
#include "engine/dabs/TavCurve.h"
#include "engine/dabs/TavDrawGLMonoOperation.h"
#include "engine/dabs/TavSpongeMergeOperation.h"
#include "engine/drawables/TavDodgeBurnDrawable.h"
#include "engine/drawables/TavEraserDrawable.h"
#include "engine/drawables/TavSpongeDrawable.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TLSettings.h"
#include "util/TavValueAdditions.h"
#include "engine/dabs/TavDrawGLOneComponentOperation.h"
#include "engine/dabs/TavDrawMonoFetchOperation.h"
#include "engine/dabs/TavDrawMonoOperation.h"
#include "engine/drawables/TavPaintDrawable.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Goes through the class registry by name, as the layer code does when given a class, and casts
// the result. Tests assert that the pointer is not null before using it.
std::shared_ptr<TavPaintDrawable> newPaintDrawable()
{
    const auto drawableClass = TavDrawable3::classNamed(QStringLiteral("TavPaintDrawable"));
    EXPECT_TRUE(drawableClass);
    return std::dynamic_pointer_cast<TavPaintDrawable>(drawableClass());
}

TEST(PaintDrawableTest, IsMadeByNameAndAnswersForItsBlendMode)
{
    const auto drawable = newPaintDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_TRUE(drawable->isStrokeDrawable());
    EXPECT_TRUE(drawable->cleanAfterBlit());
    EXPECT_FALSE(drawable->selectionCutsCurrentContent());
    EXPECT_TRUE(drawable->allowSortedDrawing());
    EXPECT_FALSE(drawable->ditheringAllowed());

    drawable->setPaintBlendMode(33);
    EXPECT_TRUE(drawable->eraseBlendMode());
    EXPECT_EQ(drawable->clearBehind(), 2);
    // Erasing merges with the class of mode 1; clearBehind = 2 is what makes it erase. Mode 4
    // below, in contrast, selects its own class.
    EXPECT_EQ(drawable->mergeNodeOperation(), TavBlendOperationClassForMode(1));
    drawable->setPaintBlendMode(4);
    EXPECT_FALSE(drawable->eraseBlendMode());
    EXPECT_EQ(drawable->mergeNodeOperation(), TavBlendOperationClassForMode(4));
}

TEST(PaintDrawableTest, TheStrokeDrawablesOwnFieldsTakePartInTheOperationChoice)
{
    const auto drawable = newPaintDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_TRUE(drawable->useGLMonoOperation());
    EXPECT_TRUE(drawable->hasFinalizeNode());
    drawable->updateDrawOperationWithSecondBrush(false);
    const auto mono = drawable->drawOperation();
    // Comparing factory addresses identifies the type of an operation without casting it.
    EXPECT_EQ(mono->factory(), &TavOperation2::createAsBase<TavDrawGLMonoOperation>);

    // Emboss takes the drawable off the GL mono path: it now needs a per-dab operation, and the
    // finalize pass goes away with it.
    drawable->setEmboss(0.3f);
    EXPECT_FALSE(drawable->hasFinalizeNode());
    drawable->updateDrawOperationWithSecondBrush(false);
    // The same choice the drawable has to make: the fetch program where the framebuffer can be
    // read, otherwise the plain one.
    const auto perDab = TavGPUContext::deviceSupportsFramebufferReads()
                            ? &TavOperation2::createAsBase<TavDrawMonoFetchOperation>
                            : &TavOperation2::createAsBase<TavDrawMonoOperation>;
    EXPECT_EQ(drawable->drawOperation()->factory(), perDab);
    // Wetness needs a finalize pass, so the pass returns even though emboss is still on.
    drawable->setPaintWet(0.5f);
    EXPECT_TRUE(drawable->hasFinalizeNode());

    drawable->updateDrawOperationWithSecondBrush(true);
    EXPECT_EQ(drawable->drawOperation()->factory(), &TavOperation2::createAsBase<TavDrawGLOneComponentOperation>);
    const auto main = drawable->cachedDrawOperationMain();
    drawable->updateDrawOperationWithSecondBrush(false);
    // Going back to the main brush must return the very object made before, not an equal new one.
    EXPECT_EQ(drawable->drawOperation(), main);
}

TEST(PaintDrawableTest, AlternatingMainAndSecondBrushBatchesUseTwoOperations)
{
    const auto drawable = newPaintDrawable();
    ASSERT_TRUE(drawable);
    drawable->setPaintColorsDynamics(true);
    // Collects the distinct operations over six alternating batches. Two means one for each brush;
    // rebuilding on every switch would give more.
    std::set<TavOperation2*> made;
    for (int i = 0; i < 6; ++i) {
        drawable->updateDrawOperationWithSecondBrush(i % 2 == 1);
        made.insert(drawable->drawOperation().get());
    }
    EXPECT_EQ(made.size(), 2u);
}

// Each dab carries its colour when the colour varies per dab; otherwise the dabs draw coverage and
// the finalize pass applies the one colour, unless there is no finalize pass.
TEST(PaintDrawableTest, TheColourIsAppliedByTheDabsOrByTheFinalizePass)
{
    // A row pairs two settings with who must apply the colour. Wetness is there to bring the
    // finalize pass back when per-dab colours would remove it.
    struct Case {
        bool colorsDynamics;
        float wet;
        bool drawAppliesColor;
        int finalizeAppliesColor;  // -1: no finalize pass
    };
    // In the third row both passes exist and the dabs already carry the colour, so the finalize
    // value must be 0 or the colour would be applied twice.
    for (const Case& c : {Case{false, 0, false, 1}, Case{true, 0, true, -1}, Case{true, 0.5f, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.colorsDynamics << " " << c.wet);
        const auto drawable = newPaintDrawable();
        ASSERT_TRUE(drawable);
        drawable->setPaintColorsDynamics(c.colorsDynamics);
        drawable->setPaintWet(c.wet);
        // Chooses the operation first, because the next call pushes its values into the operation
        // chosen.
        drawable->updateDrawOperationWithSecondBrush(false);
        drawable->updateFromToolPropertiesWithSecondBrush(false);
        EXPECT_EQ(drawable->drawOperation()->applyInputColor(), c.drawAppliesColor);
        // Stops the test on a mismatch, as the lines below would otherwise use a finalize node
        // that is not there.
        ASSERT_EQ(drawable->hasFinalizeNode(), c.finalizeAppliesColor >= 0);
        if (c.finalizeAppliesColor >= 0) {
            const auto finalize = drawable->finalizeNode()->operation();
            EXPECT_EQ(finalize->parameters().value(QStringLiteral("applyInputColor")).toInt(), c.finalizeAppliesColor);
            EXPECT_DOUBLE_EQ(finalize->parameters().value(QStringLiteral("inputAlpha")).toDouble(), 1.0);
        }
    }
}

}  // namespace

// ---- The paint family on a layer ------------------------------------------------------------------

namespace {

// Fixture for drawables that sit on a real layer in an image. One layer and one dab serve the
// whole test, and a test that loops over cases attaches a new drawable for each.
class PaintFamilyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 600, 400), TavColor(0, 0, 0, 0), 5);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
    }
    void TearDown() override
    {
        layer->deleteDrawable();
        // This setting is global to the process, so it is switched off again to keep it from
        // changing the result of later tests.
        TLSettings::setBoolForKey(false, kEraserIgnoresLock);
    }
    template<class Drawable>
    std::shared_ptr<Drawable> attach(const char* className)
    {
        // Removes the previous drawable first, so settings from one case cannot leak into the
        // next. Pointers from an earlier attach no longer refer to the layer's drawable.
        layer->deleteDrawable();
        layer->addDrawableWithModeAndClass(5, TavDrawable3::classNamed(QString::fromLatin1(className)));
        auto drawable = std::dynamic_pointer_cast<Drawable>(layer->drawable());
        EXPECT_TRUE(drawable) << className;
        return drawable;
    }
    // What one batch and one dab push into the operations.
    static void configure(TavPaintDrawable& drawable, const TavPaintStroke& dab)
    {
        drawable.updateDrawOperationWithSecondBrush(false);
        drawable.updateFromToolPropertiesWithSecondBrush(false);
        // Emboss or per-dab colours can leave the drawable without a finalize pass, in which case
        // null is handed on.
        const auto finalize = drawable.hasFinalizeNode() ? drawable.finalizeNode() : nullptr;
        drawable.updateFromStrokePropertiesFinalizeNodeSecondBrush(dab, finalize, false);
    }
    static QVariant mergeParameter(TavDrawable3& drawable, const char* name)
    {
        return drawable.mergeNode()->operation()->parameters().value(QLatin1String(name));
    }
    // Needs a drawable that currently has a finalize pass; tests that use it keep one by setting
    // wetness or by leaving the defaults.
    static QVariant finalizeParameter(TavStrokeDrawable& drawable, const char* name)
    {
        return drawable.finalizeNode()->operation()->parameters().value(QLatin1String(name));
    }

    const QString kEraserIgnoresLock = QStringLiteral("TLSettingEraserIgnoresTransparencyLockKey");
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({600, 400});
    std::shared_ptr<TavLayer3> layer;
    TavPaintStroke dab;
};

// Clear erases on a layer and paints black on a mask; Behind paints under the pixels.
TEST_F(PaintFamilyTest, BlendModesClearAndBehind)
{
    struct Case {
        bool mask;
        int64_t mode;
        int clearBehind;
        bool black;
    };
    // Mode 33 on a plain layer gives clearBehind 2. On a mask the same mode gives 0 and turns the
    // paint black, and mode 32 gives 1 without black.
    for (const Case& c : {Case{false, 33, 2, false}, Case{true, 33, 0, true}, Case{false, 32, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " mode " << c.mode);
        layer->properties()->setIntegerForKey(c.mask ? 2 : 0, QStringLiteral("masking"));
        const auto drawable = attach<TavPaintDrawable>("TavPaintDrawable");
        drawable->setPaintBlendMode(c.mode);
        // With the colour in the dabs, the black can be seen in the draw operation's input colour.
        drawable->setPaintColorsDynamics(true);  // each dab carries its colour
        // Any colour but black will do: finding black afterwards then shows that it was replaced.
        dab.setPixelDouble({0.2, 0.6, 0.9, 1});
        configure(*drawable, dab);
        EXPECT_EQ(drawable->clearBehind(), c.clearBehind);
        EXPECT_EQ(mergeParameter(*drawable, "clearBehind").toInt(), c.clearBehind);
        EXPECT_EQ(drawable->eraseBlendMode(), c.mode == 33);
        EXPECT_EQ(drawable->paintBlack(), c.black);
        EXPECT_EQ(drawable->drawOperation()->inputColorPixel() == TavColor(0, 0, 0, 1), c.black);
        // The class is the same for all three rows, so modes 32 and 33 differ from mode 1 only
        // through the merge parameters.
        EXPECT_EQ(drawable->mergeNodeOperation(), TavBlendOperationClassForMode(1));
    }
    // The eraser's merge paints black on a mask that is not over another mask.
    const auto eraser = attach<TavEraserDrawable>("TavEraserDrawable");
    layer->properties()->setIntegerForKey(2, QStringLiteral("masking"));
    // The masking changed after the drawable was attached, so the parameters have to be pushed
    // again before they are read.
    eraser->updateOperationsParameters();
    EXPECT_TRUE(mergeParameter(*eraser, "paintBlack").toBool());
}

// Only erasing ignores the transparency lock, and only when the user says so.
TEST_F(PaintFamilyTest, TransparencyLockAndTheEraserSetting)
{
    // Stays locked through all the cases; only the class, the mode and the setting vary.
    layer->lockTransparency();
    struct Case {
        const char* className;
        int64_t mode;
        bool settingOn;
        bool lockAlpha;
    };
    // Rows one and two show the setting releasing the eraser from the lock. Row three shows that
    // ordinary paint stays locked with the setting on, and row four that a paint drawable in mode
    // 33 counts as erasing.
    for (const Case& c : {Case{"TavEraserDrawable", 1, false, true}, Case{"TavEraserDrawable", 1, true, false},
                          Case{"TavPaintDrawable", 1, true, true}, Case{"TavPaintDrawable", 33, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.className << " mode " << c.mode << " setting " << c.settingOn);
        TLSettings::setBoolForKey(c.settingOn, kEraserIgnoresLock);
        const auto drawable = attach<TavPaintDrawable>(c.className);
        drawable->setPaintBlendMode(c.mode);
        configure(*drawable, dab);
        EXPECT_EQ(mergeParameter(*drawable, "lockAlpha").toBool(), c.lockAlpha);
    }
}

TEST_F(PaintFamilyTest, PatternOffsetByBlendMode)
{
    dab.setPatternOffset({0.7, 0.3});
    const auto paint = attach<TavPaintDrawable>("TavPaintDrawable");
    paint->setPatternOffsetRandomness(2);
    // Randomness 2 ignores the dab's own offset and gives 5 / 34, about 0.147, on both axes.
    // Below, 3 passes the dab's (0.7, 0.3) through and 1 gives no offset.
    EXPECT_EQ(paint->randomizedPatternOffsetForStroke(dab), TavPoint(5.0 / 34, 5.0 / 34));
    paint->setPatternOffsetRandomness(3);
    EXPECT_EQ(paint->randomizedPatternOffsetForStroke(dab), TavPoint(0.7, 0.3));
    paint->setPatternOffsetRandomness(1);
    EXPECT_EQ(paint->randomizedPatternOffsetForStroke(dab), TavPoint(0, 0));
    const auto eraser = attach<TavPaintDrawable>("TavEraserDrawable");
    eraser->setPatternOffsetRandomness(2);
    // The eraser's offset is half a pattern further on: 0.147 + 0.5 is about 0.647. The fmod keeps
    // the value below 1, where the pattern repeats.
    const double v = std::fmod(5.0 / 34 + 0.5, 1.0);
    EXPECT_EQ(eraser->randomizedPatternOffsetForStroke(dab), TavPoint(v, v));
}

// A per-dab pattern textures every dab and the finalize pass has none; a per-stroke pattern the reverse.
TEST_F(PaintFamilyTest, PatternPerDabOrPerStroke)
{
    // Width and height differ, and the width of 64 is what the two passes are asked for below.
    const auto pattern = TavStorage2::createWithSizeColorFormat(TavSize(64, 32), TavColor(1, 1, 1, 1), 1);
    for (const bool perDab : {true, false}) {
        SCOPED_TRACE(perDab ? "per dab" : "per stroke");
        const auto drawable = attach<TavPaintDrawable>("TavPaintDrawable");
        // Pushed as the freehand tool pushes them, through its view of the drawable.
        TavStrokeDrawingParameters& tool = *drawable;
        ASSERT_EQ(tool.strokeDrawingKind(), TavStrokeDrawingParameters::Kind::Paint);
        tool.setPaintPatternEnabled(true);
        tool.setPaintPatternEachStroke(perDab);
        tool.setPatternStorage(pattern);
        tool.setPatternOffsetRandomness(2);
        tool.setPatternBlending(4);
        tool.setPaintWet(0.5f);  // keeps a finalize pass in both cases
        configure(*drawable, dab);
        const auto& draw = *drawable->drawOperation();
        EXPECT_EQ(draw.auxStorage() == pattern, perDab);
        // A width of 0 is how a pass is told that it has no pattern, so exactly one of the two
        // passes may report 64.
        EXPECT_EQ(draw.patternWidth(), perDab ? 64 : 0);
        EXPECT_EQ(finalizeParameter(*drawable, "patternWidth").toDouble(), perDab ? 0 : 64);
        EXPECT_EQ(drawable->finalizeNode()->operation()->auxStorage() == pattern, !perDab);
        if (perDab) {
            EXPECT_EQ(draw.patternBlending(), 4);
        } else {
            EXPECT_EQ(finalizeParameter(*drawable, "patternBlending").toInt(), 4);
        }
        // The offset for randomness 2, which must arrive at whichever pass holds the pattern.
        const TavPoint offset(5.0 / 34, 5.0 / 34);
        if (perDab) {
            EXPECT_EQ(draw.patternOffset(), offset);
        } else {
            EXPECT_EQ(tavbezier::CGPointValue(finalizeParameter(*drawable, "patternOffset")), offset);
        }
    }
    // Both cases share this storage, so it is released only after the loop.
    pattern->cleanup();
}

TEST_F(PaintFamilyTest, RetouchKindsWeakenTheirDabs)
{
    dab.setFlow(1.0f);
    const auto burn = attach<TavDodgeBurnDrawable>("TavDodgeBurnDrawable");
    burn->setAdjustMode(6);  // burn the midtones
    configure(*burn, dab);
    // Flow 1 is weakened to 0.4 for the midtones. Once colours are protected, the same flow goes
    // through unchanged, which the second configure pushes.
    EXPECT_FLOAT_EQ(burn->drawOperation()->inputAlpha(), 0.4f);
    EXPECT_EQ(mergeParameter(*burn, "adjustMode").toInt(), 6);
    burn->setProtectColors(true);
    configure(*burn, dab);
    EXPECT_FLOAT_EQ(burn->drawOperation()->inputAlpha(), 1.0f);
    EXPECT_TRUE(mergeParameter(*burn, "protectColors").toBool());

    dab.setFlow(0.5f);
    const auto sponge = attach<TavSpongeDrawable>("TavSpongeDrawable");
    sponge->setSpongeMode(2);
    configure(*sponge, dab);
    // The sponge scales the flow by 0.3: 0.5 * 0.3 = 0.15.
    EXPECT_FLOAT_EQ(sponge->drawOperation()->inputAlpha(), 0.15f);
    EXPECT_EQ(mergeParameter(*sponge, "spongeMode").toInt(), 2);
    EXPECT_EQ(sponge->mergeNodeOperation(), &TavOperation2::createAsBase<TavSpongeMergeOperation>);
}

// The separate dual brush moves the finalize pass into the auxiliary finalize drawable, over both
// coverages, and back again; with a selection the finalize pass reads the masked drawable.
TEST_F(PaintFamilyTest, FinalizeWiringFollowsTheDualBrush)
{
    const auto drawable = attach<TavPaintDrawable>("TavPaintDrawable");
    // Child nodes are compared below, so the graph must be connected first, and again after the
    // dual brush is switched on.
    image->updateGraphIfNecessary();
    ASSERT_TRUE(drawable->hasFinalizeNode());
    EXPECT_EQ(drawable->finalizeNode()->operation()->factory(), &TavOperation2::createAsBase<TavDrawFinalizeOperation>);
    // Child 1 of the merge node is what gets merged onto the layer, here the finalize pass itself.
    EXPECT_EQ(drawable->mergeNode()->childNodes().at(1), drawable->finalizeNode());

    drawable->setPaintDualBrush(true);
    image->updateGraphIfNecessary();
    const auto finalize = drawable->finalizeNode()->operation();
    EXPECT_EQ(finalize->factory(), &TavOperation2::createAsBase<TavDrawFinalizeDoubleBrushOperation>);
    const auto target = drawable->auxFinalizeDrawable();
    // The finalize operation is now the content of the auxiliary drawable. Its children are the
    // two coverages, main brush first and second brush after it, and the merge reads that
    // drawable's mipmap node instead of the pass.
    EXPECT_EQ(target->contentNode()->operation(), finalize);
    EXPECT_EQ(target->contentNode()->childNodes().at(0), drawable->contentNode());
    EXPECT_EQ(target->contentNode()->childNodes().at(1), drawable->auxDrawable()->contentNode());
    EXPECT_EQ(drawable->mergeNode()->childNodes().at(1), target->firstMipmapNode());

    drawable->setPaintDualBrush(false);
    // The selection is written straight into its tiles, so its bounds and outline have to be
    // refreshed by hand before the nodes are reconnected.
    image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(0, 0, 50, 50));
    image->selectable()->invalidateContentBounds();
    image->selectable()->updateMarchingAnts();
    image->rootLayers()->reconnectNodes();
    EXPECT_EQ(drawable->finalizeNode()->operation()->factory(), &TavOperation2::createAsBase<TavDrawFinalizeOperation>);
    EXPECT_EQ(drawable->mergeNode()->childNodes().at(1), drawable->finalizeNode());
    // The mask now sits between the coverage and the finalize pass, so the pass sees only the
    // selected part of the stroke.
    EXPECT_EQ(drawable->finalizeNode()->childNodes().at(0)->name(), "Selectable Merge");
}

TEST_F(PaintFamilyTest, WetCurveAndDualTipValues)
{
    const auto drawable = attach<TavPaintDrawable>("TavPaintDrawable");
    EXPECT_EQ(drawable->wetCurve()->nPoints(), 2);  // the inner points' x would all be 1
    // Turning wetness on gives the curve its inner points, for five in all, and the finalize pass
    // reads the curve through its storage.
    drawable->setPaintWet(0.5f);
    EXPECT_EQ(drawable->wetCurve()->nPoints(), 5);
    configure(*drawable, dab);
    EXPECT_TRUE(finalizeParameter(*drawable, "wet").toBool());
    EXPECT_EQ(drawable->finalizeNode()->operation()->auxStorage2(), drawable->wetCurve()->storage());

    drawable->setPaintDualBrushTexture(true);
    drawable->setAuxJitterCount(3);
    drawable->setAuxEmboss(0.25f);
    configure(*drawable, dab);
    // Mode 2 stands for the second tip used as a texture, and mode 3 below for one applied with
    // each stamp. The texture switch is turned off before the other is turned on, so that only one
    // is active at a time.
    EXPECT_EQ(drawable->drawOperation()->auxMode(), 2);
    // The auxiliary emboss goes to the finalize pass here. 0.25 has an exact float value, so an
    // exact comparison works.
    EXPECT_EQ(finalizeParameter(*drawable, "emboss").toFloat(), 0.25f);
    drawable->setPaintDualBrushTexture(false);
    drawable->setPaintDualBrushEachStamp(true);
    configure(*drawable, dab);
    EXPECT_EQ(drawable->drawOperation()->auxMode(), 3);
}

}  // namespace
