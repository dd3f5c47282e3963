// The bucket tools: their options and identity, the tolerance drag, the gesture's blend mode, the
// permission checks, the commit of the previewed area, and the click-by-click lasso outline.

#include "PaintingToolFixture.h"

#include "engine/canvas/TavLineHelper.h"
#include "engine/drawables/TavBucketDrawable.h"
#include "engine/drawables/TavPatternBucketDrawable.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavBucketFillTool.h"
#include "engine/tools/TavPatternBucketFillTool.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavUndoManager.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

#include <QCoreApplication>

namespace {

// Drives the bucket tools through presses, drags, releases and clicks, and checks what they
// preview, commit and refuse. A test gets its tool from activateBucket(), after which the image's
// active drawable holds the fill being previewed. A release asks for the commit but does not carry
// it out, so runRequestedBlit() has to follow before the merged image or the undo title is read.
// Mode 1 fills an area by colour with a tolerance that a drag can change; mode 2 is the lasso,
// whose outline can also be built click by click.
class BucketFillToolTest : public PaintingToolTest {
protected:
    template <class Tool = TavBucketFillTool>
    std::shared_ptr<Tool> activateBucket()
    {
        auto tool = TavPresetItem::create<Tool>();
        // The undo step of a committed fill carries this name; the drag test reads it back as the
        // title.
        tool->setNameQuiet(QStringLiteral("Bucket"));
        tool->setColorItem(TavColorPresetItem::createWithRedGreenBlue(0, 1, 0));
        // Activation comes last, when name and colour are already set. Only then can
        // bucketDrawable() find a drawable that belongs to the tool.
        tools()->setActiveTool(tool);
        return tool;
    }
    // What the canvas does after the commit's request: its display brings the graph up to date,
    // then its stroke host runs the blit.
    void runRequestedBlit() const
    {
        document->image->updateGraphIfNecessary();
        TavToolStrokeHost::create()->activeDrawableDoBlit();
    }
    std::shared_ptr<TavBucketDrawable> bucketDrawable() const
    {
        // Gives null when the active drawable is of another type, so a test that goes on to use it
        // should assert it first.
        return std::dynamic_pointer_cast<TavBucketDrawable>(document->image->sessions().activeDrawable());
    }
    // The level-1 pixels of a merger's content as one RAM storage over the canvas.
    std::shared_ptr<TavStorage2> contentOf(const TavContentMerger& merger) const
    {
        return merger.contentNode()->mipmapBuffer()->bufferInLevel(1)->getRAMStorageWithRect(TavRect(0, 0, 400, 300));
    }
};

TEST_F(BucketFillToolTest, OptionsAndIdentity)
{
    const auto bucket = TavPresetItem::create<TavBucketFillTool>();
    const auto& props = *bucket->properties();
    const struct {
        const char* key;
        // Values are compared exactly, which works because whole numbers this small have exact
        // float forms.
        float value;
    } defaults[] = {{"mode", 1},   {"lassoAutoClose", 1}, {"lassoSmoothing", 10}, {"opacity", 1},    {"bucketBlending", 32},
                    {"lassoBlending", 1}, {"tolerance", 0}, {"dragToAdjustTolerance", 1}, {"sample", 1}, {"bucketFillMode", 1},
                    {"bucketEdge", 1}, {"lassoEdge", 2},  {"expandRadius", 0}};
    for (const auto& d : defaults) EXPECT_EQ(props.floatForKey(QLatin1String(d.key)), d.value) << d.key;
    // The pop-ups' option lists.
    TavPresetManager& presets = TavPresetManager::sharedInstance();
    // The two blending options share one list, as do the two edge options, yet their defaults
    // differ: 32 against 1 for blending, 1 against 2 for the edge. A change to a shared list
    // therefore affects both modes.
    const std::pair<const char*, std::shared_ptr<TavPresetContainer>> choices[] = {
        {"mode", presets.fillModesContainer()},
        {"bucketBlending", presets.brushBlendingsContainer()},
        {"lassoBlending", presets.brushBlendingsContainer()},
        {"sample", presets.sampleSourcesContainer()},
        {"bucketFillMode", presets.bucketFillModesContainer()},
        {"bucketEdge", presets.fillEdgesPresetContainer()},
        {"lassoEdge", presets.fillEdgesPresetContainer()},
    };
    for (const auto& [key, list] : choices) {
        ASSERT_TRUE(list) << key;
        EXPECT_EQ(props.propertyForKey(QLatin1String(key))->dataObj(), list) << key;
    }
    const auto expand = props.propertyForKey(QStringLiteral("expandRadius"));
    EXPECT_EQ(expand->displayUnit(), TavUnitPixels);
    EXPECT_EQ(expand->curvatureType(), TavCurvature::BlurRadius);
    EXPECT_EQ(props.propertyForKey(QStringLiteral("tolerance"))->displayUnit(), TavUnitNone);
    EXPECT_EQ(bucket->type(), 7);
    EXPECT_EQ(bucket->toolpack(), 7);
    EXPECT_EQ(bucket->drawableClass(), QStringLiteral("TavBucketDrawable"));
    EXPECT_EQ(bucket->controllerName(), QStringLiteral("TLBucketFillToolController"));
    EXPECT_TRUE(bucket->needsColor());
    // Addresses are compared, so the type number must lead to the very class object the tool
    // reports, not to an equal one.
    EXPECT_EQ(TavTool::classFromType(7), &bucket->itemClass());

    const auto pattern = TavPresetItem::create<TavPatternBucketFillTool>();
    EXPECT_EQ(pattern->type(), 24);
    EXPECT_TRUE(pattern->needsPattern());
    EXPECT_FALSE(pattern->needsColor());
    EXPECT_EQ(pattern->properties()->floatForKey(QStringLiteral("scale")), 1.0f);
    EXPECT_EQ(TavTool::classFromType(24), &pattern->itemClass());
}

TEST_F(BucketFillToolTest, ToleranceTravelIsATenthUpToOnePointAndHalfBeyond)
{
    const struct {
        float travel, change;
    } cases[] = {{0.5f, 0.05f}, {-0.5f, -0.05f}, {1, 0.1f}, {10, 5}, {-4, -2}, {0, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(TavSomeFillTool::toleranceChangeForTravel(c.travel), c.change) << c.travel;
}

TEST_F(BucketFillToolTest, DraggingSetsTheToleranceAndTheReleaseCommitsThePreview)
{
    // A horizontal ramp of reds: each column 1 apart from the next.
    QImage picture(400, 300, QImage::Format_RGBA8888);
    // Red stops rising at column 255, and the columns right of it are all alike. The test clicks
    // at 100, well inside the rising part, where a tolerance of n reaches exactly n columns to
    // each side.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) picture.setPixelColor(x, y, QColor(std::min(x, 255), 0, 0));
    const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(addPictureLayer(picture));
    ASSERT_TRUE(layer);
    const auto tool = activateBucket();
    tool->properties()->setIntegerForKey(0, QStringLiteral("bucketBlending"));
    tool->properties()->setIntegerForKey(1, QStringLiteral("bucketBlending"));
    const auto drawable = bucketDrawable();
    ASSERT_TRUE(drawable);

    press(*tool, {100, 150});
    EXPECT_EQ(tool->blendMode(), 1);
    // Ten points of travel are beyond the fine range, so the tolerance rises from 0 by 10 / 2 = 5.
    drag(*tool, {110, 150});
    EXPECT_FLOAT_EQ(tool->draggedTolerance(), 5);
    EXPECT_EQ(tool->properties()->integerForKey(QStringLiteral("tolerance")), 5);
    // Travel is measured from the previous drag, not from the press: the last half point adds 0.5
    // / 10 = 0.05 to the 5. Measured from the press, 10.5 points would give 5.25.
    drag(*tool, {110.5, 150});
    EXPECT_FLOAT_EQ(tool->draggedTolerance(), 5.05f);
    // The clicked column has red 100, so a tolerance of 5 takes reds 95 to 105. That is 11
    // columns, each filled over the full height of 300 because the ramp does not vary with y.
    EXPECT_EQ(drawable->prevReallyFilledRect(), TavRect(95, 0, 11, 300));
    // Read before the release, so the committed picture is compared with what was on show while
    // the button was still down.
    const auto preview = contentOf(*drawable);

    release(*tool, {110.5, 150});
    runRequestedBlit();
    const auto committed = document->image->renders().mergedRAMStorage(true);
    // The range runs past both borders of the fill, so columns 90 to 94 and 106 to 111 prove that
    // the neighbours keep their red.
    for (int x = 90; x < 112; ++x) {
        const bool previewed = pixel(preview, x, 10)[3] == 255;
        EXPECT_EQ(previewed, x >= 95 && x <= 105) << x;
        const Pixel expected = previewed ? Pixel{0, 255, 0, 255} : Pixel{std::min(x, 255), 0, 0, 255};
        EXPECT_EQ(pixel(committed, x, 10), expected) << x;
    }
    EXPECT_EQ(details::undoTitle(*document->image->undoManager()), QStringLiteral("Bucket"));
    preview->cleanup();
    committed->cleanup();

    // The drag never leaves 0 … 254, and with dragging off it changes nothing.
    press(*tool, {100, 150});
    // Each step of 30 points adds 15, and 30 steps would add 450, so the upper limit must take
    // hold on the way.
    for (int i = 1; i <= 30; ++i) drag(*tool, {100.0 + 30 * i, 150});
    EXPECT_FLOAT_EQ(tool->draggedTolerance(), 254);
    // The way back starts at 970, 30 points left of the last position. Forty steps of -15 make
    // -600, far more than the 254 there is to lose.
    for (int i = 1; i <= 40; ++i) drag(*tool, {1000.0 - 30 * i, 150});
    EXPECT_FLOAT_EQ(tool->draggedTolerance(), 0);
    release(*tool, {0, 150});
    runRequestedBlit();
    tool->properties()->setIntegerForKey(0, QStringLiteral("dragToAdjustTolerance"));
    tool->properties()->setIntegerForKey(7, QStringLiteral("tolerance"));
    press(*tool, {100, 150});
    // With dragging on, these 50 points would add 25 to the 7.
    drag(*tool, {150, 150});
    EXPECT_EQ(tool->properties()->integerForKey(QStringLiteral("tolerance")), 7);
    release(*tool, {150, 150});
    runRequestedBlit();
}

TEST_F(BucketFillToolTest, TheClearKeyErasesForTheWholeGestureInBothModes)
{
    addPictureLayer(redBluePicture(200));
    const auto tool = activateBucket();
    auto& manager = TavProcessingManager::sharedInstance();
    for (const int mode : {1, 2}) {
        tool->properties()->setIntegerForKey(mode, QStringLiteral("mode"));
        manager.keyDown(Qt::Key_QuoteLeft);
        press(*tool, {20, 20});
        // The key goes up before the first drag, so the blend mode checked below can only come
        // from the state at the press.
        manager.keyUp(Qt::Key_QuoteLeft);
        drag(*tool, {60, 20});
        drag(*tool, {60, 60});
        EXPECT_EQ(tool->blendMode(), 33) << mode;
        // The lasso pass has no bucket fill to look at, so the drawable is asked in mode 1 alone.
        if (mode == 1) {
            EXPECT_EQ(bucketDrawable()->fillBlendMode(), 33);
            EXPECT_TRUE(bucketDrawable()->eraseBlendMode());
        }
        release(*tool, {60, 60});
        runRequestedBlit();
    }
    // The loop leaves the tool in mode 2, where lassoBlending is still at its default of 1. This
    // also shows that the erasing of the last gesture does not carry over to the next press.
    press(*tool, {20, 20});
    EXPECT_EQ(tool->blendMode(), 1) << "the lasso's own blend mode without the key";
    release(*tool, {20, 20});
}

TEST_F(BucketFillToolTest, ClicksOutsideTheImageOrWithoutReferenceLayersFillNothing)
{
    addPictureLayer(redBluePicture(200));
    const auto tool = activateBucket();
    const auto undo = document->image->undoManager();
    // Emptied after the layer is added, so that canUndo() speaks only for the clicks that follow.
    undo->removeAllActions();
    click(*tool, {-5, 20});
    EXPECT_TRUE(bucketDrawable()->prevReallyFilledRect().isNull());
    EXPECT_FALSE(undo->canUndo());

    RequestRecorder alerts(TavShowAlertRequest);
    // Sample 3 reads from reference layers, and no layer here has been made one. The click lies
    // inside the picture, so the missing reference is what stops the fill.
    tool->properties()->setIntegerForKey(3, QStringLiteral("sample"));
    click(*tool, {20, 20});
    // A whole click, press and release together, may raise the alert once and no more.
    ASSERT_EQ(alerts.received.size(), 1u);
    const QVariantMap alert = alerts.received[0].objectDictionary();
    EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), QStringLiteral("Select Reference Layer"));
    EXPECT_EQ(alert.value(QStringLiteral("description")).toString(),
              QStringLiteral("You choose 'Reference Layer' sample mode, so you have to set one or more layers as a Reference."));
    EXPECT_TRUE(bucketDrawable()->prevReallyFilledRect().isNull());
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(BucketFillToolTest, ClickByClickOutlineRepeatsVerticesAndUndoesThem)
{
    addPictureLayer(redBluePicture(200));
    const auto tool = activateBucket();
    tool->properties()->setIntegerForKey(2, QStringLiteral("mode"));
    // With automatic closing off, a release leaves the outline open for further clicks instead of
    // filling it.
    tool->properties()->setIntegerForKey(0, QStringLiteral("lassoAutoClose"));
    // Each click is an event of its own: its outline step closes with it.
    const auto clickEvent = [&](TavPoint p) {
        click(*tool, p);
        // The undo below expects to take back one click at a time, which depends on the steps
        // being closed here.
        QCoreApplication::processEvents();
    };
    clickEvent({20, 20});
    ASSERT_TRUE(tool->lineHelper());
    EXPECT_TRUE(tool->dotHelper());
    // While an outline is pending, saving is held back.
    EXPECT_FALSE(tool->saveAllowed());
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 21) << "the vertex, then 19 more of it";
    clickEvent({120, 20});
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 41);
    const auto undo = tool->tempUndoManager();
    ASSERT_TRUE(undo);
    // The outline has an undo manager of its own, separate from the image's. One step removes the
    // 20 points the second click added, from 41 back to 21, and redo brings the same 20 back.
    undo->undo();
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 21);
    undo->redo();
    EXPECT_EQ(tool->lineHelper()->numberOfPoints(), 41);
    clickEvent({120, 120});
    // The outline has corners at (20, 20), (120, 20) and (120, 120); returning to the first one
    // closes the triangle.
    clickEvent({20, 20});
    EXPECT_FALSE(tool->lineHelper()) << "clicking the start point fills and ends the outline";
    runRequestedBlit();
}

}  // namespace
