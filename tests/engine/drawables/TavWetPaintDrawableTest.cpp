// The wet paint drawable: the paint load along a stroke and per side, the pick-up from the sample
// source into the wet content, flat mode, the mix rate 1 and the prediction hooks.

#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/drawables/TavWetPaintDrawable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperationParameters.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavValueAdditions.h"

#include "../dabs/DabTestSupport.h"

#include <gtest/gtest.h>

namespace {

const TavColor kWetPaintLayerColour(0.8, 0.2, 0.1, 1);

class WetPaintTool : public TavActiveBrushTool {
public:
    WetPaintTool()
    {
        toolProperties->addRangedPropertyWithKey(QStringLiteral("sample"), QStringLiteral("Sample"), 1, 4, 1, 1);
        toolProperties->addRangedPropertyWithKey(QStringLiteral("wetTransparencyMode"), QStringLiteral("Transparency"), 1, 4, 1, 1);
    }
    std::shared_ptr<TavBrushPresetItem> brush() const override { return nullptr; }
    std::shared_ptr<TavProperties> properties() const override { return toolProperties; }
    void updateSizePropertyMaximumValueWithQuiet(bool) override {}
    void updateFlowPropertyMaximumValueWithQuiet(bool) override {}
    std::shared_ptr<TavProperties> toolProperties = TavProperties::properties();
};

class WetPaintDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({400, 300});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

class TavWetPaintDrawableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TavDocumentControllerInterface::setSharedDocumentController(document);
        TavActiveBrushTool::setProvider([this] { return tool; });
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(document->image, TavRect(0, 0, 400, 300),
                                                                                 kWetPaintLayerColour, 5);
        document->image->rootLayers()->attachMergerAtIndex(layer, 0);
        layer->addDrawableWithModeAndClass(10, &TavWetPaintDrawable::newWetPaintDrawable);
        drawable = std::static_pointer_cast<TavWetPaintDrawable>(layer->drawable());
        tip = dabtest::makeUniform(jar, 8, 8, 1, {1, 0, 0, 0});
    }
    void TearDown() override
    {
        layer->deleteDrawable();
        TavActiveBrushTool::setProvider({});
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }

    std::shared_ptr<TavPaintStroke> dab(bool symmetric = false, bool wetness = false, float multiplier = 1)
    {
        auto made = std::make_shared<TavPaintStroke>();
        made->setSymmetrical(symmetric);
        made->setProcessWetness(wetness);
        made->setPaintAmountMultiplier(multiplier);
        made->setOutputStorage(tip);
        made->setRect(TavRect(100, 100, 8, 8));
        made->setRectSize(TavSize(8, 8));
        return made;
    }
    std::vector<float> loadsOfStroke(int count, float multiplier = 1)
    {
        std::vector<float> loads;
        for (int i = 0; i < count; ++i) {
            const auto d = dab(false, false, multiplier);
            drawable->prepareStroke(*d);
            loads.push_back(d->paintLoadAmount());
        }
        return loads;
    }

    StorageJar jar;
    std::shared_ptr<WetPaintDocument> document = std::make_shared<WetPaintDocument>();
    std::shared_ptr<WetPaintTool> tool = std::make_shared<WetPaintTool>();
    std::shared_ptr<TavLayer3> layer;
    std::shared_ptr<TavWetPaintDrawable> drawable;
    dabtest::Storage tip;
};

// Autoload starts at the load amount and fades by 1 - (1 - d)^4 per dab, never below the floor;
// d = 0 gives no paint to the first dab and the floor to the others; d = 1 never fades.
TEST_F(TavWetPaintDrawableTest, PaintLoadRunsDownAlongTheStroke)
{
    drawable->setPaintAutoload(true);
    drawable->setPaintLoadAmount(0.8f);
    drawable->setPaintAmount(0.1f);
    const struct {
        float duration, multiplier;
        std::vector<float> loads;
    } cases[] = {
        {0.5f, 1, {0.8f, 0.8f, 0.75f, 0.703125f}},
        {0.0f, 0.5f, {0.0f, 0.05f, 0.05f, 0.05f}},
        {1.0f, 1, {0.8f, 0.8f, 0.8f, 0.8f}},
    };
    for (const auto& c : cases) {
        drawable->setPaintDuration(c.duration);
        drawable->clearOtherData();
        const auto loads = loadsOfStroke(4, c.multiplier);
        for (size_t i = 0; i < loads.size(); ++i)
            EXPECT_NEAR(loads[i], c.loads[i], 1e-6f) << "duration " << c.duration << " dab " << i;
    }
}

// The mirrored dabs keep a load of their own; only each side's first dab loads.
TEST_F(TavWetPaintDrawableTest, SidesKeepTheirOwnLoads)
{
    drawable->setPaintAutoload(true);
    drawable->setPaintLoadAmount(0.8f);
    drawable->setPaintDuration(0.5f);
    for (const bool symmetric : {false, false, true, true, true}) drawable->prepareStroke(*dab(symmetric));
    EXPECT_NEAR(drawable->currentPaintLoadAmount(false), 0.8f, 1e-6f);
    EXPECT_NEAR(drawable->currentPaintLoadAmount(true), 0.703125f, 1e-6f);
    // Without autoload the next stroke continues with the paint left on the brush.
    drawable->setPaintAutoload(false);
    drawable->clearOtherData();
    const auto first = dab();
    drawable->prepareStroke(*first);
    EXPECT_EQ(first->paintLoadAmount(), 0.0f);
    EXPECT_NEAR(drawable->currentPaintLoadAmount(false), 0.8f, 1e-6f);
}

// The first pick-up loads the sample source under the dab; prediction waits for it; a flat wet
// content is one pixel of the picture's colour; with mix rate 1 the previous content is never
// written.
TEST_F(TavWetPaintDrawableTest, PickUpLoadsTheSampleSource)
{
    drawable->setMixRate(1);
    const auto first = dab(false, true);
    EXPECT_FALSE(drawable->canSavePredictedForStroke(*first));
    drawable->prepareStroke(*first);
    EXPECT_TRUE(drawable->canSavePredictedForStroke(*first));
    const dabtest::Rgba layerColour{0.8f, 0.2f, 0.1f, 1};
    const auto wet = drawable->wetContentStorageOfSide(false);
    ASSERT_TRUE(wet);
    EXPECT_EQ(wet->size(), TavSize(8, 8));
    for (const auto& p : dabtest::readPixels(*wet)) dabtest::expectNear(p, layerColour, "loaded wet content");
    drawable->prepareStroke(*dab(false, true));
    for (const auto& p : dabtest::readPixels(*drawable->prevWetContentStorageOfSide(false)))
        dabtest::expectNear(p, {0, 0, 0, 0}, "previous wet content at mix rate 1");
}

// With the current layer sampled in Full transparency the drawable works on the layer's own
// pixels, and a flat pick-up (the largest blur radius) averages them into one pixel.
TEST_F(TavWetPaintDrawableTest, FlatPickUpOfTheLayersOwnPixels)
{
    layer->deleteDrawable();
    tool->toolProperties->setFloatForKey(3, QStringLiteral("wetTransparencyMode"));
    layer->addDrawableWithModeAndClass(10, &TavWetPaintDrawable::newWetPaintDrawable);
    drawable = std::static_pointer_cast<TavWetPaintDrawable>(layer->drawable());
    EXPECT_TRUE(drawable->isCurrentLayerSampleAndFullTransparency());
    EXPECT_FALSE(drawable->cleanAfterBlit());
    drawable->setWetBlurRadius(-1);
    drawable->setPigmentBlending(true);
    drawable->prepareStroke(*dab(false, true));
    const auto flat = drawable->wetContentStorageOfSide(false);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->size(), TavSize(1, 1));
    dabtest::expectNear(dabtest::readPixels(*flat)[0], {0.8f, 0.2f, 0.1f, 1}, "flat wet content", 2.01f / 255);
}

}  // namespace

namespace {

// Predicted dabs followed by the restore leave the wet contents and the loads as they were.
TEST_F(TavWetPaintDrawableTest, PredictionLeavesTheWetContentAndLoads)
{
    drawable->setMixRate(4);
    drawable->setWetness(0);
    drawable->setPaintAutoload(true);
    drawable->setPaintLoadAmount(0.8f);
    drawable->setPaintDuration(0.5f);
    drawable->prepareStroke(*dab(false, true));
    drawable->savePredictiveForStroke(*dab());
    // Rate 1 over the empty drawable: the predicted pick-ups empty the wet content.
    for (int i = 0; i < 2; ++i) drawable->prepareStroke(*dab(false, true));
    EXPECT_NEAR(dabtest::readPixels(*drawable->wetContentStorageOfSide(false))[0][3], 0.0f, 1e-3f);
    drawable->restorePredictiveForStroke(*dab());
    const dabtest::Rgba layerColour{0.8f, 0.2f, 0.1f, 1};
    dabtest::expectNear(dabtest::readPixels(*drawable->wetContentStorageOfSide(false))[0], layerColour, "restored wet content");
    dabtest::expectNear(dabtest::readPixels(*drawable->prevWetContentStorageOfSide(false))[0], layerColour, "restored previous");
    EXPECT_NEAR(drawable->currentPaintLoadAmount(false), 0.8f, 1e-6f);
}

}  // namespace

namespace {

// A stroke through the stroke drawable's drawing: the first pick-up loads the layer's colour,
// and at full wetness the later pick-ups (every dab, mix rate 1) keep it; the dabs lay it into
// the drawable.
TEST_F(TavWetPaintDrawableTest, StrokeLaysThePickedUpColour)
{
    const auto brush = TavBrushPresetItem::defaultBrush();
    const auto strokeState = std::make_shared<TavPaintStrokeState>();
    strokeState->updateWithBrush(*brush);
    drawable->setMixRate(1);
    drawable->setWetness(1);
    drawable->setSmudgeOnly(true);
    document->image->updateGraphIfNecessary();
    TavStrokeDrawable::Strokes dabs;
    for (int i = 0; i < 5; ++i) {
        auto made = std::make_shared<TavPaintStroke>();
        made->setStrokeState(strokeState);
        made->setInputStamp(brush->stamp());
        made->setRotatingStamp(brush->secondStamp());
        made->setLocation({150.0 + 4 * i, 150});
        dabs.push_back(made);
    }
    drawable->drawStrokeArraySecondBrushDisplayPredicted(dabs, false, true, false);
    const auto& tiles = *drawable->contentNode()->mipmapBuffer()->bufferInLevel(1);
    const auto pixel = dabtest::readPixels(*const_cast<TavTiledBuffer&>(tiles).getVRAMStorageWithRectDestStorageEdgeMode(
        TavRect(158, 150, 1, 1), nullptr, 1))[0];
    EXPECT_GT(pixel[3], 0.1f);
    EXPECT_NEAR(pixel[0], 0.8f, 2.01f / 255);
    EXPECT_NEAR(pixel[1], 0.2f, 2.01f / 255);
}

}  // namespace

namespace {

int mergeMode(const std::shared_ptr<TavNode3>& node)
{
    return node ? TavOperationParameters::intValue(*node->operation(), QStringLiteral("mode")) : 0;
}

// The merge: the layer's own pixels (current layer sampled with Full transparency) are replaced,
// with a selection through the aux merge node whose part is summed back, or added where the
// layer's transparency is locked; every other stroke is painted over the layer.
TEST_F(TavWetPaintDrawableTest, MergeModeFollowsTheSampleTransparencyAndSelection)
{
    const struct {
        const char* what;
        int transparencyMode;
        bool selection, locked;
        int merge, auxMerge;
    } cases[] = {
        {"painted over", 1, false, false, 2, 0},
        {"own pixels", 3, false, false, 1, 0},
        {"own pixels, selected part", 3, true, false, 4, 1},
        {"own pixels, locked transparency", 3, true, true, 3, 0},
        {"painted over a selection", 1, true, false, 2, 0},
    };
    const auto selection = document->image->selectable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layer->deleteDrawable();
        tool->toolProperties->setFloatForKey(c.transparencyMode, QStringLiteral("wetTransparencyMode"));
        selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(c.selection, c.selection, c.selection, c.selection),
                                                                                     TavRect(0, 0, 50, 50));
        selection->changed();
        selection->updateMarchingAnts();
        if (c.locked) layer->lockTransparency();
        else layer->unlockTransparency();
        layer->addDrawableWithModeAndClass(10, &TavWetPaintDrawable::newWetPaintDrawable);
        drawable = std::static_pointer_cast<TavWetPaintDrawable>(layer->drawable());
        document->image->updateGraphIfNecessary();
        drawable->updateOperationsParameters();
        EXPECT_EQ(mergeMode(drawable->mergeNode()), c.merge);
        if (c.auxMerge) {
            EXPECT_EQ(mergeMode(drawable->auxMergeNode()), c.auxMerge);
        }
    }
}

// The pattern is laid by every dab or once over the stroke by the wet merge, never by both, and
// a dab's per-stroke offset goes where the pattern is laid. The smudge lays no paint colour.
TEST_F(TavWetPaintDrawableTest, PatternAndPaintLoadReachTheOperations)
{
    const auto pattern = dabtest::makeUniform(jar, 18, 10, 1, {0.5f, 0, 0, 0});
    drawable->setPatternStorage(pattern);
    drawable->setPatternEmboss(0.25f);
    drawable->setPatternOffsetRandomness(3);
    document->image->updateGraphIfNecessary();
    const struct {
        bool enabled, eachStroke;
        int dabPatternWidth, mergePatternWidth;
    } cases[] = {{false, false, 0, 0}, {true, true, 18, 0}, {true, false, 0, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", each stroke " << c.eachStroke);
        drawable->setPaintPatternEnabled(c.enabled);
        drawable->setPaintPatternEachStroke(c.eachStroke);
        drawable->updateDrawOperationWithSecondBrush(false);
        drawable->updateFromToolPropertiesWithSecondBrush(false);
        const auto draw = drawable->drawOperation();
        const auto merge = drawable->mergeNode()->operation();
        EXPECT_EQ(draw->patternWidth(), c.dabPatternWidth);
        EXPECT_EQ(TavOperationParameters::intValue(*merge, QStringLiteral("patternWidth")), c.mergePatternWidth);
        EXPECT_FLOAT_EQ(TavOperationParameters::floatValue(*merge, QStringLiteral("patternEmboss"), -1),
                        c.mergePatternWidth ? 0.25f : 0.0f);

        const auto d = dab(false, true);
        d->setPatternOffset({0.25, 0.75});
        drawable->prepareStroke(*d);
        drawable->updateFromStrokePropertiesFinalizeNodeSecondBrush(*d, nullptr, false);
        if (c.dabPatternWidth) {
            EXPECT_EQ(draw->patternOffset(), TavPoint(0.25, 0.75));
        }
        if (c.mergePatternWidth) {
            EXPECT_EQ(tavbezier::CGPointValue(merge->parameters().value(QStringLiteral("patternOffset"))), TavPoint(0.25, 0.75));
        }
    }

    const auto d = dab(false, true);
    drawable->prepareStroke(*d);
    drawable->updateFromStrokePropertiesFinalizeNodeSecondBrush(*d, nullptr, false);
    EXPECT_FLOAT_EQ(drawable->drawOperation()->inputAlpha2(), d->paintLoadAmount());
    drawable->setSmudgeOnly(true);
    drawable->updateFromStrokePropertiesFinalizeNodeSecondBrush(*d, nullptr, false);
    EXPECT_FLOAT_EQ(drawable->drawOperation()->inputAlpha2(), -1);
}

}  // namespace
