// Quick adjustments of the real kinds on a raster layer: their wiring with and without a
// selection, the apply through the graph and on one main-memory region, the undo step they
// leave, and the commands that start them.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/adjustments/TavAutomaticAdjustments.h"
#include "engine/adjustments/TavLevelsAdjustment.h"
#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavSumMergeOperation.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/values/TavColorPresetItem.h"

namespace {

// The automatic levels kernel's stand-in: inverts its region, weighted by the mask when it has
// one, and notes the sizes it was given.
class RecordingInvertKernel : public TavOperation2 {
public:
    // Static, because the operation instance belongs to the adjustment node and the tests read
    // these after that adjustment has been cleaned up. A run overwrites all three sizes, so they
    // describe the latest run.
    static inline TavSize input, mask, output;
    static inline int runs = 0;

    void process() override
    {
        ++runs;
        TavStorage2& in = *inputStorage1();
        TavStorage2& out = *outputStorage();
        // The second input is optional. Without a selection it is null, the recorded mask size is
        // then a default TavSize, and every pixel gets the full weight of 255.
        const auto& weights = inputStorage2();
        input = in.size();
        output = out.size();
        mask = weights ? weights->size() : TavSize();
        // Both locks last until the function returns, because the raw byte pointers taken in the
        // loop are valid only while the storages are locked.
        const TavStorageLock reading(in, TavStorageLock::Kind::Read), writing(out, TavStorageLock::Kind::Write);
        for (int y = 0; y < out.height(); ++y) {
            // Rows are addressed through bytesPerRow rather than width times four, since a storage
            // may pad its rows and the input and output need not share a stride.
            const uint8_t* source = in.data8() + size_t(y) * size_t(in.bytesPerRow());
            uint8_t* target = out.data8() + size_t(y) * size_t(out.bytesPerRow());
            for (int x = 0; x < out.width(); ++x) {
                // The mask has its own stride and pixel size, and its first byte per pixel is the
                // weight. This works for a one-byte mask as well as for a four-byte one.
                const int weight = weights ? weights->data8()[size_t(y) * size_t(weights->bytesPerRow()) + size_t(x) * size_t(weights->bytesPerPixel())] : 255;
                // A weighted mean of the source and its inverse, where 127 turns the integer
                // division into rounding. For source 51 and weight 128: (51 * 127 + 204 * 128 +
                // 127) / 255 = 32716 / 255, which gives 128. Weight 255 gives exactly 204 and
                // weight 0 gives back 51.
                for (int c = 0; c < 3; ++c)
                    target[x * 4 + c] = uint8_t((source[x * 4 + c] * (255 - weight) + (255 - source[x * 4 + c]) * weight + 127) / 255);
                // Alpha is copied and not inverted; otherwise the opaque layer would turn
                // transparent and the colour checks would sample nothing useful.
                target[x * 4 + 3] = source[x * 4 + 3];
            }
        }
    }

protected:
    // The constructor is protected, so TavOperation2::createOperation needs this friendship to
    // build the kernel.
    friend class TavOperation2;
    RecordingInvertKernel() = default;
};

// Chosen to fall on whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. The three
// channels differ, so a swap of channels would show.
constexpr TavColor kStart{0.2, 0.4, 0.6, 1};

}  // namespace

// Starts each test with the 64 x 64 raster layer filled with kStart and with the undo count taken
// afterwards, so that the tests can compare against stepsBefore whatever the setup itself put on
// the stack.
class QuickAdjustmentTest : public SessionTest {
protected:
    QuickAdjustmentTest()
    {
        // The counter is static and would otherwise carry over the runs of an earlier test in the
        // same process.
        RecordingInvertKernel::runs = 0;
        paint(raster, TavRect(0, 0, 64, 64), kStart);
        // The turn has to end before the count is read, so that work left for the end of the turn
        // falls before the baseline.
        endTurn();
        stepsBefore = undoSteps();
    }
    const std::shared_ptr<TLAppController>& controller() const { return TLAppController::sharedInstance(); }
    // The layer's pixel in 8-bit units.
    std::array<int, 3> rgb(const MergerPtr& layer, double x, double y) const
    {
        // A point without a sample reads as transparent black, so a lost layer shows up as 0, 0, 0
        // instead of failing on an empty optional. Alpha is dropped from the result.
        const TavColor color = TavImageGeometry::sampleColorInMergerAtPoint(layer, TavPoint(x, y)).value_or(TavColor(0, 0, 0, 0));
        return {int(std::lround(color.r * 255)), int(std::lround(color.g * 255)), int(std::lround(color.b * 255))};
    }
    static void expectNear(const std::array<int, 3>& actual, const std::array<int, 3>& expected, const char* what)
    {
        // One level of tolerance per channel, for passes that round differently. A half-selected
        // 153 becomes 127 in the recording kernel, for example, and still matches the expected
        // 128.
        for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 1) << what << " channel " << c;
    }
    // Full on the left half, half in column 40, nothing elsewhere.
    void selectLeftHalfAndOneHalfColumn()
    {
        // Writes straight into the tiles of level 1 and then reports the change through changed(),
        // which the direct writes do not do by themselves. Column 40 spans x from 40 to 41, so the
        // bounds of the selection become 41 x 64, with the empty columns 32 to 39 inside them.
        const auto selection = image->selectable();
        const auto tiles = selection->contentNode()->mipmapBuffer()->bufferInLevel(1);
        tiles->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(0, 0, 32, 64));
        tiles->fillWithColorInRect(TavColor(128 / 255.0, 128 / 255.0, 128 / 255.0, 128 / 255.0), TavRect(40, 0, 1, 64));
        selection->changed();
    }
    // An automatic levels adjustment of the layer whose kernel is the recording one, applied
    // as the image applies it.
    void applyRecordingAutomaticAdjustment(const std::shared_ptr<TavLayer3>& layer)
    {
        // The lookup by name yields a factory that takes the image and the layer. Going through
        // it, and not through the controller, leaves a moment to exchange the kernel before
        // anything is applied.
        const auto made = TavEditableAdjustment::adjustmentClassForName(QStringLiteral("TavAutoLevelsAdjustment"))(image, layer);
        const auto adjustment = std::static_pointer_cast<TavAdjustment2>(made);
        // Must happen between construction and apply: the apply runs whatever operation the
        // adjustment node holds at that time.
        adjustment->adjustmentNode()->setOperation(TavOperation2::createOperation<RecordingInvertKernel>());
        adjustment->applyQuickAdjustment();
        // Nothing else owns this adjustment as a running session, so the helper has to clean it up
        // itself, after the apply and before the turn ends.
        adjustment->cleanup();
        endTurn();
    }
    // Leaves the adjustment open and does not end the turn, so a test can inspect its nodes. The
    // result is null when no quick adjustment is active or it is of another type, so callers
    // assert on it first, and they cancel it when done.
    std::shared_ptr<TavAdjustment2> startedQuickAdjustment(const QString& className)
    {
        controller()->startQuickAdjustment(className);
        return std::dynamic_pointer_cast<TavAdjustment2>(image->activeQuickAdjustment());
    }

    static constexpr std::array<int, 3> kStartBytes{51, 102, 153};
    // 255 minus the start bytes: 255 - 51 = 204, 255 - 102 = 153, 255 - 153 = 102.
    static constexpr std::array<int, 3> kInverted{204, 153, 102};
};

// Invert has nothing to set, so starting it also finishes it: after one turn there is no session,
// no window and no change of tool, just the new pixels and one undo step.
TEST_F(QuickAdjustmentTest, InvertWithoutSelectionAppliesAtOnceAsOneStep)
{
    // Kept for comparison by identity after the undo, which equal pixels alone would not prove.
    const auto contentBefore = raster->contentBuffer();
    controller()->startQuickAdjustment(QStringLiteral("TavInvertAdjustment"));
    endTurn();
    EXPECT_FALSE(image->isQuickAdjusting());
    EXPECT_FALSE(raster->quickAdjustment());
    EXPECT_TRUE(controller()->openWindowName().isEmpty());
    EXPECT_EQ(activeTool(), paintTool);
    expectUndoSwitchesRestored();
    expectNear(rgb(raster, 10, 10), kInverted, "inverted");
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), QCoreApplication::translate("Adjustments", "Invert"));

    // The redo is expected to swap this same buffer back in, not to run the inversion a second
    // time into a new one.
    const auto contentAfter = raster->contentBuffer();
    undo().undo();
    expectNear(rgb(raster, 10, 10), kStartBytes, "back after undo");
    // The whole buffer came back: the step kept the replaced buffer itself, untouched by the apply.
    EXPECT_EQ(raster->contentBuffer(), contentBefore);
    undo().redo();
    EXPECT_EQ(raster->contentBuffer(), contentAfter);
    expectNear(rgb(raster, 10, 10), kInverted, "inverted again after redo");
}

// Levels waits for its settings, so its graph can be examined while the session is open. Without a
// selection there is nothing to mix, and the merge node just hands on its one child, the
// adjustment node, which reads the layer's first mipmap node.
TEST_F(QuickAdjustmentTest, WithoutSelectionTheMergePassesTheAdjustedPixels)
{
    const auto adjustment = startedQuickAdjustment(QStringLiteral("TavLevelsAdjustment"));
    ASSERT_TRUE(adjustment);
    EXPECT_TRUE(image->isQuickAdjusting());
    EXPECT_FALSE(adjustment->hasEffects());
    // The nodes are wired during the graph update, so the children and operations are read after
    // it.
    image->updateGraphIfNecessary();
    const auto merge = adjustment->mergeNode();
    EXPECT_TRUE(dynamic_cast<TavPassthroughOperation*>(merge->operation().get()));
    ASSERT_EQ(merge->childNodes().size(), 1u);
    EXPECT_EQ(merge->childNodes().front(), adjustment->adjustmentNode());
    EXPECT_EQ(adjustment->adjustmentNode()->childNodes().front(), raster->firstMipmapNode());
    EXPECT_FALSE(adjustment->quickAdjustmentSelectedNode());
    // Parameters reach the operations in a separate step from the wiring, hence this call before
    // the opacity is read.
    adjustment->updateOperationsParameters();
    EXPECT_EQ(adjustment->adjustmentNode()->operation()->parameters().value("opacity").toDouble(), 1.0);
    image->cancelQuickAdjustment();
}

// With a selection the result is a sum of two complementary parts: the layer weighted by the
// inverted selection, and the adjusted pixels weighted by the selection. The first half of the
// test checks that wiring with Levels, the second checks the pixels with Invert.
TEST_F(QuickAdjustmentTest, SelectionMasksThePreviewAndTheApplyKeepsUnselectedPixels)
{
    selectLeftHalfAndOneHalfColumn();
    const auto adjustment = startedQuickAdjustment(QStringLiteral("TavLevelsAdjustment"));
    ASSERT_TRUE(adjustment);
    image->updateGraphIfNecessary();
    EXPECT_EQ(adjustment->mergeInputNode1(), adjustment->layerWithoutSelectionNode());
    EXPECT_EQ(adjustment->mergeInputNode2(), adjustment->quickAdjustmentSelectedNode());
    // A plain sum suffices because the two weights add up to one. In the half-selected column red
    // is 51 * 127 / 255 + 204 * 128 / 255, about 25.4 + 102.4, which rounds to 128.
    EXPECT_TRUE(dynamic_cast<TavSumMergeOperation*>(adjustment->mergeNode()->operation().get()));
    EXPECT_EQ(adjustment->quickAdjustmentSelectedNode()->name(), "Adjustment Selection Node");
    EXPECT_EQ(adjustment->layerWithoutSelectionNode()->name(), "Adjustment Invert Selection Node");
    // Ends the first session without touching the pixels, so the Invert below starts from kStart
    // and its step is the only one counted.
    image->cancelQuickAdjustment();

    // Invert through the same wiring, applied at once.
    const auto contentBefore = raster->contentBuffer();
    controller()->startQuickAdjustment(QStringLiteral("TavInvertAdjustment"));
    endTurn();
    expectNear(rgb(raster, 10, 10), kInverted, "selected");
    expectNear(rgb(raster, 50, 10), kStartBytes, "unselected");
    expectNear(rgb(raster, 40, 10), {128, 128, 128}, "half selected");
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    const auto contentAfter = raster->contentBuffer();
    // The apply again puts a new buffer in place. Unlike the case without a selection, though, the
    // step holds the tiles within the selection's bounds, and undo writes them into this new
    // buffer instead of bringing the old one back.
    EXPECT_NE(contentAfter, contentBefore);
    undo().undo();
    expectNear(rgb(raster, 10, 10), kStartBytes, "back after undo");
    // The tiles of the selection's bounds came back into the new buffer.
    EXPECT_EQ(raster->contentBuffer(), contentAfter);
}

// When the selection layer is itself the target, masking it by the selection would make no sense,
// so the adjustment node feeds the merge directly and no selection nodes are made.
TEST_F(QuickAdjustmentTest, OnTheSelectionLayerNothingMasksAndItsNodesAreConnectedOnlyForTheApply)
{
    selectRect(TavRect(0, 0, 32, 64));
    const auto selection = image->selectable();
    image->updateGraphIfNecessary();
    // Remembered after the graph update, because the apply may connect the layer's nodes for its
    // own use and has to leave them as it found them.
    const bool selectionWasConnected = selection->nodesConnected();
    // Built through the factory because the target is the selection layer, which is passed here
    // explicitly, and not the active layer.
    const auto made = TavEditableAdjustment::adjustmentClassForName(QStringLiteral("TavInvertAdjustment"))(image, selection);
    const auto adjustment = std::static_pointer_cast<TavAdjustment2>(made);
    EXPECT_EQ(adjustment->mergeInputNode1(), adjustment->adjustmentNode());
    EXPECT_EQ(adjustment->mergeInputNode2(), nullptr);
    adjustment->applyQuickAdjustment();
    EXPECT_FALSE(adjustment->quickAdjustmentSelectedNode());
    EXPECT_FALSE(adjustment->layerWithoutSelectionNode());
    EXPECT_FALSE(adjustment->nodesConnected());
    EXPECT_EQ(selection->nodesConnected(), selectionWasConnected);
    adjustment->cleanup();
}

// The layer reaches outside the canvas on the left. The undo step then keeps the whole former
// buffer even though a selection exists, so undo exchanges buffers instead of restoring tiles.
TEST_F(QuickAdjustmentTest, ContentBeyondTheCanvasTakesAFullBufferStep)
{
    const auto wide = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 164, 64), kStart, 5);
    attach(wide, nullptr);
    // Moves the 164 pixel wide content so that it spans x from -100 to 64. Document column 10 is
    // then column 110 of the buffer, and a mix-up of the two spaces would invert the wrong pixels.
    wide->offsetBy(TavPoint(-100, 0));
    ASSERT_EQ(wide->contentBuffer()->offsetToDocumentTopLeftCornerInDocumentSpace(), TavPoint(-100, 0));
    // The controller adjusts the active layer, so the wide one has to be made active before the
    // start.
    image->activateMerger(wide);
    selectLeftHalfAndOneHalfColumn();
    endTurn();
    controller()->startQuickAdjustment(QStringLiteral("TavInvertAdjustment"));
    endTurn();
    expectNear(rgb(wide, 10, 10), kInverted, "selected");
    expectNear(rgb(wide, 50, 10), kStartBytes, "unselected");
    const auto contentAfter = wide->contentBuffer();
    undo().undo();
    // The buffer of the apply has been replaced by the former one. With a step of tiles it would
    // still be in place.
    EXPECT_NE(wide->contentBuffer(), contentAfter);
    expectNear(rgb(wide, 10, 10), kStartBytes, "back after undo");
}

TEST_F(QuickAdjustmentTest, AutomaticKindAppliesAtOnceAsOneStep)
{
    controller()->startQuickAdjustment(QStringLiteral("TavAutoLevelsAdjustment"));
    endTurn();
    EXPECT_FALSE(image->isQuickAdjusting());
    EXPECT_TRUE(controller()->openWindowName().isEmpty());
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Auto Levels");
    expectUndoSwitchesRestored();
}

// The range 64 to 192 is stretched linearly to 0 to 255: (64 - 64) * 255 / 128 = 0 and (192 - 64)
// * 255 / 128 = 255.
TEST_F(QuickAdjustmentTest, AutoLevelsStretchesTheLayersRangeToTheFullRange)
{
    paint(raster, TavRect(0, 0, 32, 64), TavColor::grey(64 / 255.0, 1));
    paint(raster, TavRect(32, 0, 32, 64), TavColor::grey(192 / 255.0, 1));
    endTurn();
    controller()->startQuickAdjustment(QStringLiteral("TavAutoLevelsAdjustment"));
    endTurn();
    expectNear(rgb(raster, 10, 10), {0, 0, 0}, "the darkest");
    expectNear(rgb(raster, 50, 10), {255, 255, 255}, "the lightest");
    undo().undo();
    expectNear(rgb(raster, 10, 10), {64, 64, 64}, "back after undo");
}

TEST_F(QuickAdjustmentTest, AutoLevelsOfASelectionTakesItsRangeFromTheSelectedPixelsOnlyAndStepsEachTime)
{
    // Selected: 64 and 192. Not selected: 0 and 128, which would widen the range if counted.
    paint(raster, TavRect(0, 0, 16, 64), TavColor::grey(64 / 255.0, 1));
    paint(raster, TavRect(16, 0, 16, 64), TavColor::grey(192 / 255.0, 1));
    paint(raster, TavRect(32, 0, 16, 64), TavColor::grey(0, 1));
    paint(raster, TavRect(48, 0, 16, 64), TavColor::grey(128 / 255.0, 1));
    selectRect(TavRect(0, 0, 32, 64));
    endTurn();
    // Counted anew, since the paints and the selection of this test come after the fixture's own
    // count.
    stepsBefore = undoSteps();
    // The second apply finds the selected pixels already at 0 and 255 and changes none of them,
    // yet it must still leave a step of its own.
    for (int apply = 1; apply <= 2; ++apply) {
        controller()->startQuickAdjustment(QStringLiteral("TavAutoLevelsAdjustment"));
        endTurn();
        EXPECT_EQ(undoSteps(), stepsBefore + apply);
        EXPECT_EQ(undoTitle(), "Auto Levels");
        // Had the unselected 0 been counted, the range would run from 0 to 192 and the 64 would
        // end at 85 instead of 0.
        expectNear(rgb(raster, 8, 10), {0, 0, 0}, "selected, darkest");
        expectNear(rgb(raster, 24, 10), {255, 255, 255}, "selected, lightest");
        expectNear(rgb(raster, 40, 10), {0, 0, 0}, "outside the selection");
        expectNear(rgb(raster, 56, 10), {128, 128, 128}, "outside the selection");
    }
    // The first undo takes back the second apply, so the title still names the first one. The
    // original 64 returns with the second undo.
    undo().undo();
    EXPECT_EQ(undoTitle(), "Auto Levels");
    undo().undo();
    expectNear(rgb(raster, 8, 10), {64, 64, 64}, "back after two undos");
}

// An automatic adjustment has to see all pixels at once to find their range, so its kernel gets
// the full 64 x 64 region in a single run and not tile by tile.
TEST_F(QuickAdjustmentTest, SingleStoragePathProcessesTheWholeLayerInOnePiece)
{
    applyRecordingAutomaticAdjustment(raster);
    EXPECT_EQ(RecordingInvertKernel::runs, 1);
    EXPECT_EQ(RecordingInvertKernel::input, TavSize(64, 64));
    EXPECT_EQ(RecordingInvertKernel::output, TavSize(64, 64));
    // A default size means that the kernel received no second input at all.
    EXPECT_EQ(RecordingInvertKernel::mask, TavSize());
    expectNear(rgb(raster, 10, 10), kInverted, "inverted");
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    undo().undo();
    expectNear(rgb(raster, 10, 10), kStartBytes, "back after undo");
}

TEST_F(QuickAdjustmentTest, SingleStoragePathSeesOnlyTheSelectionsBoundsWithAMaskOfTheSameSize)
{
    selectLeftHalfAndOneHalfColumn();
    applyRecordingAutomaticAdjustment(raster);
    // Columns 0 to 40 make 41. The unselected columns 32 to 39 lie within the bounds and are
    // passed too, so only their zero weight in the mask protects them.
    EXPECT_EQ(RecordingInvertKernel::input, TavSize(41, 64));
    EXPECT_EQ(RecordingInvertKernel::mask, TavSize(41, 64));
    EXPECT_EQ(RecordingInvertKernel::output, TavSize(41, 64));
    expectNear(rgb(raster, 10, 10), kInverted, "selected");
    expectNear(rgb(raster, 40, 10), {128, 128, 128}, "half selected");
    expectNear(rgb(raster, 50, 10), kStartBytes, "outside the bounds, copied");
    undo().undo();
    expectNear(rgb(raster, 10, 10), kStartBytes, "back after undo");
}

// The two kinds in the loop have no layer form, so the request has to change neither the layer
// count nor the undo stack.
TEST_F(QuickAdjustmentTest, KindsWithoutLayerTypeAreNeverAddedAsLayers)
{
    const auto before = image->rootLayers()->numberOfMergers();
    for (const char* className : {"TavAutoLevelsAdjustment", "TavColorToTransparencyAdjustment"}) {
        controller()->addAdjustmentLayer(QString::fromLatin1(className));
        EXPECT_EQ(image->rootLayers()->numberOfMergers(), before) << className;
    }
    EXPECT_EQ(undoSteps(), stepsBefore);

    // Invert is added without a window and cannot be edited again.
    controller()->addAdjustmentLayer(QStringLiteral("TavInvertAdjustment"));
    // Invert does have a layer form but no settings, so adding it opens neither a window nor an
    // edit, and the layer is reported as not editable.
    EXPECT_EQ(image->rootLayers()->numberOfMergers(), before + 1);
    EXPECT_FALSE(image->isLayerAdjusting());
    EXPECT_TRUE(controller()->openWindowName().isEmpty());
    EXPECT_FALSE(image->isActiveAdjustmentLayerEditable());
    EXPECT_EQ(undoTitle(), "Add Invert");
}

TEST_F(QuickAdjustmentTest, PresetItemChangesRefreshOnlyDuringAnEdit)
{
    int refreshes = 0;
    // The observer is known by the identity of this object; the same token removes it at the end.
    const auto token = std::make_shared<int>(0);
    document->center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification&) { ++refreshes; }, TavCanvasRequests::TavCanvasRefreshRequest);
    const auto someColor = TavColorPresetItem::redColor();
    float green = 0;
    // Every call raises green by 0.1, so the property really changes. Setting an equal value might
    // not be reported as a change.
    const auto change = [&] { someColor->properties()->setFloatForKey(green += 0.1f, QStringLiteral("green")); };

    // A gradient kind refreshes for colour changes too, and when the tool's colour is replaced.
    controller()->startQuickAdjustment(QStringLiteral("TavGradientMapAdjustment"));
    ASSERT_TRUE(image->isQuickAdjusting());
    // Starting the adjustment may ask for refreshes itself, so the count restarts here and below
    // just before the change under test.
    refreshes = 0;
    change();
    EXPECT_EQ(refreshes, 1);
    // Imitates the notice that the tool's preset item was replaced. It is posted to the default
    // centre, while the refresh it causes is counted on the document's own centre.
    const QVariantMap toolChange{{QStringLiteral("change"), 1},
                                 {QStringLiteral("presetItem"), QVariant::fromValue(std::static_pointer_cast<TavPresetItem>(quickAdjustmentTool))}};
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TavPresetItemDidChange, toolChange));
    EXPECT_EQ(refreshes, 2);
    image->cancelQuickAdjustment();

    // A colour kind added as a layer, outside its edit.
    controller()->addAdjustmentLayer(QStringLiteral("TavBlackAndWhiteAdjustment"));
    // Applies and ends the edit, which keeps the layer in the image with no edit running. The
    // colour change that follows must then cause no refresh.
    image->applyThenEndLayerAdjustment();
    endTurn();
    refreshes = 0;
    change();
    EXPECT_EQ(refreshes, 0) << "no edit runs";

    // During an edit, a change of any colour item refreshes it once.
    controller()->editAdjustmentLayer();
    ASSERT_TRUE(image->isLayerAdjusting());
    refreshes = 0;
    change();
    EXPECT_EQ(refreshes, 1);
    image->cancelLayerAdjusting();

    // The observer's lambda refers to a local counter, so it has to be removed before the test
    // returns.
    document->center->removeObserver(TavObjectRef(token));
}
