// The one-step colour fills through the fill tool, the fill and pattern fill tools' preview,
// commit and cancel, their blend rules, and which layers can be filled.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/drawables/TavFillDrawable.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/drawables/TavPatternFillDrawable.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/tools/TavFillTool.h"
#include "engine/tools/TavPatternFillTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavInputMapping.h"
#include "tests/support/CanvasCommitStandIn.h"

namespace {

// Adds a fill tool and a pattern fill tool to the container. Tests start a preview with an edit
// command, change options on the tool, then commit or cancel and sample the layer's pixels.
class FillCommandsTest : public SessionTest {
protected:
    FillCommandsTest()
    {
        // The list is fetched, extended and set again, so the tools already in the container stay.
        auto tools = container()->tools();
        tools.append(fillTool);
        tools.append(patternFillTool);
        container()->setTools(tools);
        fillTool->setNameQuiet(QStringLiteral("Fill"));
        patternFillTool->setNameQuiet(QStringLiteral("Pattern Fill"));
    }
    std::shared_ptr<TavFillDrawable> fillDrawable() const
    {
        // Null when nothing or another kind of drawable is being previewed. A pattern fill passes
        // too, and tests cast the result further to tell the two apart.
        return std::dynamic_pointer_cast<TavFillDrawable>(image->sessions().activeDrawable());
    }
    // Takes either tool, since the pattern fill tool is also a TavFillTool. Switches are passed as
    // 0 or 1.
    void setOption(const std::shared_ptr<TavFillTool>& tool, const char* key, float value) const
    {
        tool->properties()->setFloatForKey(value, QString::fromLatin1(key));
    }
    static TavColor colorAt(const MergerPtr& merger, TavPoint point)
    {
        // A point without a sample counts as fully transparent, so an alpha of 0 also covers a
        // layer that has no pixels there.
        return TavImageGeometry::sampleColorInMergerAtPoint(merger, point).value_or(TavColor(0, 0, 0, 0));
    }
    float option(const char* key) const { return fillTool->properties()->floatForKey(QString::fromLatin1(key)); }

    std::shared_ptr<TavFillTool> fillTool = TavPresetItem::create<TavFillTool>();
    std::shared_ptr<TavPatternFillTool> patternFillTool = TavPresetItem::create<TavPatternFillTool>();
    // Uses the base fixture's image and document, which are already built when this member is
    // initialised.
    std::shared_ptr<CanvasCommitStandIn> canvas = CanvasCommitStandIn::install(image, document->center);
};

TEST_F(FillCommandsTest, FillWithBlackResetsTheToolAndCommitsOneStepThenReturns)
{
    paint(raster, TavRect(0, 0, 64, 64), TavColor(1, 0, 0, 1));
    // These three settings would all change the result, so the command has to put them back to
    // plain values before it fills.
    fillTool->properties()->setFloatForKey(0.5f, QStringLiteral("opacity"));
    fillTool->properties()->setIntegerForKey(4, QStringLiteral("blending"));
    fillTool->properties()->setBoolForKey(true, QStringLiteral("lockTransparency"));
    selectRect(TavRect(0, 0, 32, 64));
    endTurn();
    // Read after the turn has ended, so the painting and the selection are not counted with the
    // fill.
    const int steps = undoSteps();
    ASSERT_TRUE(image->layers().editCanFill());

    image->layers().editFillWithBlack();
    endTurn();

    EXPECT_FLOAT_EQ(option("opacity"), 1.0f);
    EXPECT_EQ(option("blending"), 1);
    EXPECT_EQ(option("lockTransparency"), 0);
    EXPECT_EQ(activeTool(), paintTool) << "the previous tool is active again";
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Fill With Black");
    EXPECT_EQ(colorAt(raster, {8, 8}), TavColor(0, 0, 0, 1));
    // x = 48 lies beyond the selection's right edge at 32, so the red must survive.
    EXPECT_EQ(colorAt(raster, {48, 8}), TavColor(1, 0, 0, 1)) << "outside the selection";
    undo().undo();
    EXPECT_EQ(colorAt(raster, {8, 8}), TavColor(1, 0, 0, 1));
}

TEST_F(FillCommandsTest, TheToolFillsTheWholeLayerAtItsOpacityOrLeavesItOnEscape)
{
    image->layers().editFill();
    EXPECT_EQ(activeTool(), fillTool);
    fillTool->setColor(TavColorPresetItem::colorWithColor(TavColor(0, 0, 1, 1)));
    fillTool->properties()->setFloatForKey(0.5f, QStringLiteral("opacity"));
    int refreshes = 0;
    // An observer identity of its own, so that removing it leaves the document's other
    // registrations in place. It has to live until the removal.
    const auto token = std::make_shared<int>();
    document->center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification&) { ++refreshes; }, TavCanvasRequests::TavCanvasRefreshRequest);
    EXPECT_TRUE(fillTool->keyDown(TavInputMapping::kKeyEscape));
    document->center->removeObserver(TavObjectRef(token));
    EXPECT_EQ(activeTool(), paintTool);
    // The layer starts out transparent, so any alpha here would come from the cancelled fill.
    EXPECT_EQ(colorAt(raster, {8, 8}).alpha(), 0) << "cancelled";
    EXPECT_GT(refreshes, 0) << "the canvas drops the preview at once";

    // Unlike Fill With Black, this command keeps the tool's options, so the opacity of 0.5 set
    // before Escape still applies.
    image->layers().editFill();
    EXPECT_TRUE(fillTool->keyDown(TavInputMapping::kKeyReturn));
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_EQ(undoTitle(), "Fill");
    // Half opacity has no exact value in 8 bits, being 127 or 128 of 255, hence the tolerance of
    // one level.
    EXPECT_NEAR(colorAt(raster, {60, 60}).alpha(), 0.5, 1.0 / 255);
}

TEST_F(FillCommandsTest, TheOptionsReachThePreviewLive)
{
    fillTool->setColor(TavColorPresetItem::colorWithColor(TavColor(0, 0, 1, 1)));
    image->layers().editFill();
    // Fetched once: the changes below must reach this same drawable, not a new one made for each
    // option.
    const auto drawable = fillDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_EQ(drawable->fillColor()->color(), TavColor(0, 0, 1, 1));
    setOption(fillTool, "opacity", 0.25f);
    setOption(fillTool, "blending", 4);
    setOption(fillTool, "lockTransparency", 1);
    fillTool->setColor(TavColorPresetItem::colorWithColor(TavColor(1, 1, 0, 1)));
    EXPECT_FLOAT_EQ(drawable->fillOpacity(), 0.25f);
    EXPECT_EQ(drawable->fillBlendMode(), 4);
    EXPECT_TRUE(drawable->lockTransparency());
    EXPECT_EQ(drawable->fillColor()->color(), TavColor(1, 1, 0, 1));
    EXPECT_EQ(undoSteps(), stepsBefore) << "a preview commits nothing";

    // A layer in pigment mode takes the pigment blend whatever "blending" says.
    raster->effects()->fillEffect()->properties()->setFloatForKey(1, TavLayerDictionaryKeys::kPigmentMode);
    // The option is set after the layer has switched to pigment mode, so that the tool works out
    // the blend again; the 5 is then overridden by 0.
    setOption(fillTool, "blending", 5);
    EXPECT_EQ(fillTool->currentBlendMode(), 0);
    EXPECT_EQ(drawable->fillBlendMode(), 0);
    fillTool->cancel();
}

// Left half opaque red, right half transparent.
TEST_F(FillCommandsTest, BlendModesAndTheTransparencyLockOnACommit)
{
    const struct {
        const char* what;
        int blending;
        bool lock;
        TavColor left, right;
    } cases[] = {
        {"Normal with the lock keeps transparent pixels", 1, true, TavColor(0, 0, 1, 1), TavColor(0, 0, 0, 0)},
        {"Normal fills everything", 1, false, TavColor(0, 0, 1, 1), TavColor(0, 0, 1, 1)},
        {"Behind shows only where the layer is transparent; the lock has no effect", 32, true, TavColor(1, 0, 0, 1),
         TavColor(0, 0, 1, 1)},
        {"Clear clears", 33, false, TavColor(0, 0, 0, 0), TavColor(0, 0, 0, 0)},
    };
    fillTool->setColor(TavColorPresetItem::colorWithColor(TavColor(0, 0, 1, 1)));
    for (const auto& c : cases) {
        // Every case starts from the same pixels: the layer is emptied and its left half painted
        // red again, which also removes the fill of the previous case.
        paint(raster, TavRect(0, 0, 64, 64), TavColor(0, 0, 0, 0));
        paint(raster, TavRect(0, 0, 32, 64), TavColor(1, 0, 0, 1));
        image->layers().editFill();
        setOption(fillTool, "blending", float(c.blending));
        setOption(fillTool, "lockTransparency", c.lock);
        // Commits without a key press and returns to the previous tool, as Return does.
        fillTool->done();
        EXPECT_EQ(activeTool(), paintTool) << c.what;
        EXPECT_EQ(undoTitle(), "Fill") << c.what;
        const TavColor left = colorAt(raster, {8, 8}), right = colorAt(raster, {48, 8});
        for (const auto& [actual, expected] : {std::pair(left, c.left), std::pair(right, c.right)}) {
            EXPECT_NEAR(actual.alpha(), expected.alpha(), 1.0 / 255) << c.what;
            // Colour is compared only where something is visible, because the colour of a fully
            // transparent pixel means nothing.
            if (expected.alpha() > 0) EXPECT_EQ(actual, expected) << c.what;
        }
    }
}

TEST_F(FillCommandsTest, ClearOnAMaskPaintsBlackWithTheFillAndClearsWithThePattern)
{
    const auto mask = layer(QStringLiteral("mask"), nullptr, TavColor(1, 1, 1, 1));
    setMasking(mask, 2);
    image->layers().activateMerger(mask);
    endTurn();
    // White on a white mask, so that a black result can come only from the special handling of
    // Clear and not from the fill colour.
    fillTool->setColor(TavColorPresetItem::colorWithColor(TavColor(1, 1, 1, 1)));
    setOption(fillTool, "blending", 33);
    image->layers().editFill();
    ASSERT_TRUE(fillDrawable());
    EXPECT_TRUE(fillDrawable()->paintBlack());
    fillTool->done();
    EXPECT_EQ(colorAt(mask, {8, 8}), TavColor(0, 0, 0, 1)) << "painted black";

    setOption(patternFillTool, "blending", 33);
    image->layers().editPatternFill();
    ASSERT_TRUE(std::dynamic_pointer_cast<TavPatternFillDrawable>(fillDrawable()));
    patternFillTool->done();
    EXPECT_EQ(undoTitle(), "Pattern Fill");
    // The fill above left the mask opaque black, so an alpha of 0 shows that the pattern fill
    // really removed pixels and did not paint black.
    EXPECT_EQ(colorAt(mask, {8, 8}).alpha(), 0) << "cleared";
}

TEST_F(FillCommandsTest, PatternFillCoversOnlyTheSelectionAndEscapeLeavesTheLayer)
{
    selectRect(TavRect(0, 0, 32, 64));
    endTurn();
    image->layers().editPatternFill();
    EXPECT_EQ(activeTool(), patternFillTool);
    EXPECT_TRUE(patternFillTool->keyDown(TavInputMapping::kKeyEscape));
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_EQ(undoSteps(), stepsBefore);
    EXPECT_EQ(colorAt(raster, {8, 8}).alpha(), 0);

    image->layers().editPatternFill();
    // Set after the preview has started, so the scale must reach a drawable that already exists.
    setOption(patternFillTool, "scale", 0.5f);
    const auto drawable = std::dynamic_pointer_cast<TavPatternFillDrawable>(fillDrawable());
    ASSERT_TRUE(drawable);
    EXPECT_FLOAT_EQ(drawable->fillScale(), 0.5f);
    EXPECT_TRUE(patternFillTool->keyDown(TavInputMapping::kKeyReturn));
    endTurn();
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Pattern Fill");
    // A pattern may leave single pixels empty, so alpha is summed over the 32 selected pixels of
    // row 8 instead of testing one point.
    double covered = 0;
    for (int x = 0; x < 32; ++x) covered += colorAt(raster, {double(x), 8}).alpha();
    EXPECT_GT(covered, 0) << "the pattern lands in the selection";
    EXPECT_EQ(colorAt(raster, {48, 8}).alpha(), 0) << "outside the selection";
}

TEST_F(FillCommandsTest, FillValidation)
{
    EXPECT_TRUE(image->layers().editCanFill());
    setQuiet(raster, "enabled", 0);
    EXPECT_FALSE(image->layers().editCanFill()) << "hidden";
    // Each cause is removed before the next is tried, so that a refusal has a single reason.
    setQuiet(raster, "enabled", 1);
    setQuiet(raster, "lockPixels", 1);
    EXPECT_FALSE(image->layers().editCanFill()) << "pixels locked";
    setQuiet(raster, "lockPixels", 0);
    // The raster layer is visible and unlocked again and stays selected, so the second selected
    // layer alone makes the command unavailable.
    layer(QStringLiteral("other"))->select();
    EXPECT_FALSE(image->layers().editCanFill()) << "several layers selected: none is active";
}

}  // namespace
