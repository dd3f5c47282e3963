// The document's selection: its mask layer, the selection commands with their undo steps, the
// display modes and transforming the selection through the free transform tool.

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/TavImageSelectTools.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "platform/TavVirtualTimerService.h"
#include "util/TavRequests.h"

#include <QCoreApplication>

#include "tests/engine/image/ActiveDocumentStandIn.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Level 1 is the mask at full size. Writing through this buffer bypasses undo, notifications and
// the cached bounds, so the tests use it for setting up and reading back.
std::shared_ptr<TavTiledBuffer> level1(const TavSelectable& mask)
{
    return mask.contentNode()->mipmapBuffer()->bufferInLevel(1);
}

// A free transform tool that records what it is told; it is active once activated.
class RecordingTools : public TavImageSelectTools {
public:
    void activateFreeTransformToolForSelection(bool allowPerspective) override
    {
        // The state is set before onActivate runs, so a session started from the callback finds
        // the tool active. With activatable false the call leaves the tool inactive.
        active = activatable;
        perspective = allowPerspective;
        if (active && onActivate) onActivate();
    }
    bool isFreeTransformToolActive() const override { return active; }
    void rotate(double radians) override { operations.append(QStringLiteral("rotate %1").arg(radians, 0, 'f', 4)); }
    void flipHorizontal() override { operations.append(QStringLiteral("flip h")); }
    void flipVertical() override { operations.append(QStringLiteral("flip v")); }
    void setActiveToolToPrevious() override
    {
        // Cleared before the callback, so the tool no longer counts as active when onDeactivate
        // ends the session.
        active = false;
        ++previous;
        if (onDeactivate) onDeactivate();
    }

    std::optional<QVariantMap> oldEditingHelpersDictionary() const override { return oldHelpers; }
    std::optional<QVariantMap> editingHelpersDictionary() const override { return helpers; }
    void setEditingHelpersFromDictionary(const QVariantMap& dictionary) override { restoredHelpers.append(dictionary); }
    void removeEditingHelpersIfExist() override { ++helpersRemoved; }

    // Without a value there are no handles to save. Undo hands back oldHelpers and redo hands back
    // helpers, and restoredHelpers records what comes back and in which order.
    std::optional<QVariantMap> oldHelpers;
    std::optional<QVariantMap> helpers;
    QList<QVariantMap> restoredHelpers;
    int helpersRemoved = 0;
    bool activatable = true;
    bool active = false;
    bool perspective = false;
    int previous = 0;
    QStringList operations;
    // Lets a test start and end the transform session from inside the tool switch. Left empty, the
    // switch changes just the recorded state and the test drives the session itself.
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
};

// Records the features it is asked to start.
class RecordingController : public TavImageAppController {
public:
    void startFilter(const QString&) override {}
    void endFilter() override {}
    void endFeature() override {}
    void startFeatureAsSheetModal(const QString& className, bool asSheet, bool modal) override
    {
        // The two flags print as 1 or 0, so "1 1" means a modal sheet.
        features.append(QStringLiteral("%1 %2 %3").arg(className).arg(asSheet).arg(modal));
    }
    QStringList features;
};

class ImageSelectTest : public ::testing::Test {
protected:
    ImageSelectTest()
    {
        TavImageSelectTools::install(tools);
        TavImageAppController::setShared(controller);
        TavTimerService::install(clock);
    }
    ~ImageSelectTest() override
    {
        TavImageSelectTools::install(nullptr);
        TavImageAppController::setShared(nullptr);
        TavTimerService::install(nullptr);
    }
    // Mask values written straight into the mask, without undo.
    void setMask(const TavRect& rect, double value)
    {
        level1(*mask)->fillWithColorInRect(TavColor(value, value, value, value), rect);
        // The direct fill updates neither the cached bounds nor the ants, so both are refreshed by
        // hand. No undo step and no change notification results, which the counts in the tests
        // rely on.
        mask->invalidateContentBounds();
        mask->updateMarchingAnts();
    }
    QString undoTitle() const { return details::undoTitle(*image->undoManager()); }
    // Ends the event-loop turn, which closes a step grouped by event.
    static void endTurn() { QCoreApplication::processEvents(); }
    int undoSteps() const { return image->undoManager()->undoStepCount(); }

    std::shared_ptr<RecordingTools> tools = std::make_shared<RecordingTools>();
    std::shared_ptr<RecordingController> controller = std::make_shared<RecordingController>();
    // Time stands still until a test advances it, which makes delays exact.
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({40, 30});
    // A second reference to the object the image holds; a test that wants it gone has to drop
    // both.
    std::shared_ptr<TavImageSelect> select = image->select();
    std::shared_ptr<TavSelectable> mask = image->selectable();
};

TEST_F(ImageSelectTest, NewImageHasAnEmptyMaskOverTheCanvasAndPreviewsNone)
{
    ASSERT_TRUE(select && mask);
    EXPECT_EQ(select->image(), image);
    EXPECT_EQ(mask->name(), "Selectable");
    EXPECT_EQ(mask->rectInDocumentSpace(), TavRect(0, 0, 40, 30));
    EXPECT_EQ(mask->contentNode()->mipmapBuffer()->format(), 1);
    EXPECT_FALSE(select->hasSelection());
    EXPECT_FALSE(image->storedForm().dictionaryValue().contains("selection"));

    // A brush preview has the select object but no mask behind it. Commands and queries have to
    // cope with that, so selectAll does nothing here.
    const auto preview = TavImage3::createForBrushPreviewWithSize({20, 20});
    ASSERT_TRUE(preview->select());
    EXPECT_EQ(preview->selectable(), nullptr);
    EXPECT_FALSE(preview->select()->hasSelection());
    preview->select()->selectAll();
    EXPECT_FALSE(preview->select()->hasSelection());
}

// Each command records one step under its "Menu" title and changes the mask as named.
TEST_F(ImageSelectTest, CommandsChangeTheMaskAsOneTitledStepEach)
{
    int changes = 0;
    // Serves as the observer's identity for the removal at the end, which is needed because the
    // callback captures a local by reference.
    const auto token = std::make_shared<int>();
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification&) { ++changes; }, TavSelectable::TavSelectionDidChange);

    EXPECT_FALSE(select->canDeselect());
    select->selectAll();
    EXPECT_TRUE(mask->marchingAntsNeedUpdate());
    // Steps are grouped by event, so without ending the turn the following commands would merge
    // into this step.
    endTurn();
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "SelectAllFull"));
    EXPECT_TRUE(select->hasSelection());
    EXPECT_FLOAT_EQ(mask->percentOfSelectedPixels(), 1.0f);
    EXPECT_EQ(mask->contentBoundsInDocumentSpace(), TavRect(0, 0, 40, 30));

    setMask(TavRect(0, 0, 40, 30), 0);
    // Columns 0 to 9 are selected, so the inversion leaves 10 to 39: 30 of 40 columns, or 0.75.
    setMask(TavRect(0, 0, 10, 30), 1);
    select->invert();
    endTurn();
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "InvertSelection"));
    EXPECT_EQ(mask->contentBoundsInDocumentSpace(), TavRect(10, 0, 30, 30));
    EXPECT_FLOAT_EQ(mask->percentOfSelectedPixels(), 0.75f);

    select->deselect();
    endTurn();
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "Deselect"));
    EXPECT_FALSE(select->hasSelection());
    EXPECT_TRUE(select->canReselect());
    select->reselect();
    endTurn();
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "Reselect"));
    EXPECT_EQ(mask->contentBoundsInDocumentSpace(), TavRect(10, 0, 30, 30));
    EXPECT_FALSE(mask->hasStoredSelection());
    // Select all, invert, deselect and reselect make four. The two setMask calls in between add
    // neither a step nor a notification.
    EXPECT_EQ(undoSteps(), 4);
    EXPECT_EQ(changes, 4);

    // Undo takes the mask back and tells the canvas.
    image->undoManager()->undo();
    EXPECT_FALSE(select->hasSelection());
    EXPECT_EQ(changes, 5);
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
}

TEST_F(ImageSelectTest, ReselectIsRefusedWhileAnythingIsSelected)
{
    setMask(TavRect(5, 5, 10, 10), 1);
    select->deselect();
    setMask(TavRect(0, 0, 4, 4), 1);
    // The direct write leaves the stored mask in place, so the refusal next comes from the 4 x 4
    // selection and not from an empty store.
    EXPECT_TRUE(mask->hasStoredSelection());
    EXPECT_FALSE(select->canReselect());
    // Deselecting with nothing selected does nothing, not even an undo step.
    setMask(TavRect(0, 0, 4, 4), 0);
    endTurn();
    const int steps = undoSteps();
    select->deselect();
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(ImageSelectTest, PixelCountsAsSelectedFromHalfTheMaskValue)
{
    EXPECT_FALSE(select->isPixelSelectedAtLocation({1, 1}));
    // Half of 255 is 127.5, so 128 is the first byte value that counts and 127 the last that does
    // not.
    setMask(TavRect(0, 0, 2, 2), 128.0 / 255.0);
    setMask(TavRect(2, 0, 2, 2), 127.0 / 255.0);
    EXPECT_TRUE(select->isPixelSelectedAtLocation({1, 1}));
    EXPECT_FALSE(select->isPixelSelectedAtLocation({3, 1}));
}

TEST_F(ImageSelectTest, DisplayModesToggleBackToMarchingAnts)
{
    EXPECT_TRUE(select->isMarchingAntsVisible());
    select->showQuickMask();
    EXPECT_TRUE(select->isQuickMaskVisible());
    select->showQuickMask();
    EXPECT_TRUE(select->isMarchingAntsVisible());
    select->showNone();
    EXPECT_TRUE(select->isNoneVisible());
    select->showNone();
    EXPECT_TRUE(select->isMarchingAntsVisible());
    select->showQuickMask();
    // None replaces the quick mask directly, and leaving it goes to the ants, not back to the
    // quick mask.
    select->showNone();
    EXPECT_TRUE(select->isNoneVisible());
    select->showNone();
    EXPECT_TRUE(select->isMarchingAntsVisible());

    // Without a store, restoring changes nothing; a stored quick mask comes back after a render.
    select->restoreQuickMask();
    EXPECT_TRUE(select->isMarchingAntsVisible());
    select->showQuickMask();
    // Storing also switches the display to the ants until the quick mask is restored.
    select->storeQuickMask();
    EXPECT_TRUE(select->isMarchingAntsVisible());
    select->restoreQuickMask();
    EXPECT_TRUE(select->isQuickMaskVisible());
}

// A 4 x 1 storage of alphas 0, 100, 200, 255 combined into a mask of 150 over the canvas.
TEST_F(ImageSelectTest, StorageCombinesIntoTheMaskByMode)
{
    struct Case {
        int mode;
        std::array<int, 4> expected;
    };
    // For a mask of 150 and a source value a, adding gives min(255, 150 + a), so 100 makes 250 and
    // 200 stops at 255. Subtracting gives max(0, 150 - a), so 100 leaves 50. Intersecting gives
    // min(150, a), so 200 leaves 150. New takes a as it is.
    const Case cases[] = {
        {TavSelectable::kCombineNew, {0, 100, 200, 255}},
        {TavSelectable::kCombineAdd, {150, 250, 255, 255}},
        {TavSelectable::kCombineSubtract, {150, 50, 0, 0}},
        {TavSelectable::kCombineIntersect, {0, 100, 150, 150}},
    };
    const auto storage = TavStorage2::createWithSizeColorFormat({4, 1}, TavColor::clear(), 5);
    {
        // The enclosing block ends the write lock before the mask reads the storage.
        const TavStorageLock lock(*storage, TavStorageLock::Kind::Write);
        ASSERT_TRUE(lock.hasPixels());
        const uint8_t alphas[] = {0, 100, 200, 255};
        for (int x = 0; x < 4; ++x) {
            uint8_t* pixel = storage->data8() + 4 * x;
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = alphas[x];
        }
    }
    for (const Case& c : cases) {
        // Set anew in each round, as the command overwrites the mask and the next mode would start
        // from that result.
        setMask(TavRect(0, 0, 40, 30), 150.0 / 255.0);
        mask->setCombineMode(c.mode);
        mask->selectFromRAMStorageMask(*storage, false);
        EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "AlphaToSelection"));
        // Five pixels wide: the fifth lies just beyond the storage and shows what happens to the
        // mask there.
        const auto values = level1(*mask)->getRAMStorageWithRect(TavRect(0, 0, 5, 1));
        const TavStorageLock lock(*values, TavStorageLock::Kind::Read);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(values->data8()[x], c.expected[size_t(x)]) << "mode " << c.mode << " x " << x;
        // Outside the storage, only adding and subtracting keep the mask.
        const int outside = c.mode == TavSelectable::kCombineAdd || c.mode == TavSelectable::kCombineSubtract ? 150 : 0;
        EXPECT_EQ(values->data8()[4], outside) << "mode " << c.mode;
    }
    storage->cleanup();
}

TEST_F(ImageSelectTest, RotateAloneIsOneStepAndReturnsToThePreviousTool)
{
    // The callbacks tie the session to the tool: activating starts it, returning to the previous
    // tool ends it. The one-shot command goes through both, so the session is over when the checks
    // run.
    tools->onActivate = [this] { select->startTransforming(); };
    tools->onDeactivate = [this] { select->endTransforming(); };
    setMask(TavRect(0, 0, 10, 10), 1);
    const int steps = undoSteps();
    select->transformRotate90Right();
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), QStringLiteral("Rotate 90° Right"));
    EXPECT_EQ(tools->operations, QStringList{"rotate 1.5708"});
    EXPECT_FALSE(tools->perspective);
    EXPECT_EQ(tools->previous, 1);
    EXPECT_FALSE(select->isTransforming());
    EXPECT_FALSE(mask->transformable());
}

TEST_F(ImageSelectTest, RotateInsideARunningSessionOnlyTurnsThePreview)
{
    // No callback is set here, so activating the tool starts no session and startTransforming is
    // called by hand. Unlike the one-shot commands, transform() allows perspective.
    select->transform();
    EXPECT_TRUE(tools->perspective);
    select->startTransforming();
    const int steps = undoSteps();
    select->transformRotate90Right();
    select->transformFlipVertical();
    endTurn();
    // With a session already running, the operations are passed on to the tool. No step is
    // recorded and the previous tool does not return, as the session is still open.
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(tools->operations, (QStringList{"rotate 1.5708", "flip v"}));
    EXPECT_EQ(tools->previous, 0);
    EXPECT_TRUE(select->isTransforming());
    select->endTransforming();
}

TEST_F(ImageSelectTest, OneShotWithoutTheTransformToolLeavesNothingBehind)
{
    tools->activatable = false;
    const int steps = undoSteps();
    select->transformFlipHorizontal();
    endTurn();
    // The one-shot state is gone again although the tool never became active, and neither an
    // operation nor a step was recorded.
    EXPECT_FALSE(select->specialTransforming());
    EXPECT_TRUE(tools->operations.isEmpty());
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(ImageSelectTest, AntsAreTracedOnceTheMatrixRests)
{
    select->startTransforming();
    // Settles a request for ants that may already be pending, so the checks below see just what
    // the matrix changes cause.
    mask->renderIfNeed();
    TavPerspectiveTransform matrix;
    matrix.m00 = matrix.m11 = matrix.m22 = 1;
    for (int i = 0; i < 4; ++i) {
        // Each pass sets another matrix and waits 0.05 s. The delay starts over each time, so even
        // after 0.2 s in total no trace is requested.
        matrix.m02 = i;
        select->setTransformablePerspectiveTransform(matrix);
        clock->advance(0.05);
        EXPECT_FALSE(mask->marchingAntsNeedUpdate()) << i;
    }
    EXPECT_EQ(select->currentPerspectiveTransform().m02, 3);
    // 0.05 + 0.06 = 0.11 s have now passed since the last matrix, which is long enough for the
    // request.
    clock->advance(0.06);
    EXPECT_TRUE(mask->marchingAntsNeedUpdate());
    mask->renderIfNeed();
    // The timer fires once: after the render a further second brings no new request, and no timer
    // is left.
    clock->advance(1);
    EXPECT_FALSE(mask->marchingAntsNeedUpdate());
    EXPECT_EQ(clock->pendingTimerCount(), 0);
    select->endTransforming();
}

// The progress sheet runs the commit later; a selection gone by then commits nothing, but the
// sheet is hidden and the caller hears back.
TEST_F(ImageSelectTest, CommitBehindTheProgressSheetOutlivesTheSelection)
{
    const auto token = std::make_shared<int>();
    TavProgressCompletion work;
    int hidden = 0;
    auto* center = TavNotificationCenter::defaultCenter().get();
    // The completion is kept instead of run, which puts the test in the place of the progress
    // sheet and lets it choose the moment.
    center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification& n) { work = n.objectDictionary().value("completion").value<TavProgressCompletion>(); },
        TavShowProgressRequest);
    center->addObserverSelectorNameObject(TavObjectRef(token), [&](const TavNotification&) { ++hidden; }, TavHideProgressRequest);

    int completed = 0;
    const int steps = undoSteps();
    select->applyTransformingWithUndoTitleCompletion("Transform", [&] { ++completed; });
    ASSERT_TRUE(work);
    // The image and the fixture each hold a reference, so both have to be dropped before the
    // select object is gone.
    image->setSelect(nullptr);
    select.reset();
    // Runs without the select object it came from. It still has to hide the sheet and call back
    // once, or the sheet would stay up and the caller would wait for good.
    work();
    endTurn();
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(completed, 1);
    center->removeObserver(TavObjectRef(token));
}

TEST_F(ImageSelectTest, ModifyCommandsAndFeaturesGoToTheMaskAndTheSheets)
{
    select->expandWithRadiusKeepSmoothness(3, true);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "ExpandSelection"));
    select->sharpen();
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "HardEdgeSelection"));
    select->blurSelection();
    select->borderSelection();
    EXPECT_EQ(controller->features, (QStringList{"TavBlurSelectionFeature 1 1", "TavBorderSelectionFeature 1 1"}));
}

// Alpha to selection takes the selected layers' alpha, a mask's grey values when only masks are
// selected, the whole picture when merged; the layers panel's form always starts anew.
TEST_F(ImageSelectTest, AlphaToSelectionReadsAlphaOrTheMasksGreyValues)
{
    const auto root = image->rootLayers();
    const auto addLayer = [&](const TavRect& rect, const TavColor& color) {
        auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 40, 30), TavColor::clear(), 5);
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(color, rect);
        layer->invalidateContentBounds();
        root->attachMergerAtIndex(layer, root->numberOfMergers());
        return layer;
    };
    const auto base = addLayer(TavRect(0, 0, 20, 30), TavColor(1, 0, 0, 1));
    // This local hides the fixture's mask, so the selection is reached through image->selectable()
    // below.
    const auto mask = addLayer(TavRect(0, 0, 10, 10), TavColor(0.5, 0.5, 0.5, 1));
    mask->properties()->setIntegerForKey(2, "masking");
    const auto maskValue = [this](TavPoint point) { return level1(*image->selectable())->colorAtLocation(point).alpha(); };

    // Clears whatever is selected, so that base alone supplies the alpha.
    image->layers().deselectLayers();
    base->select();
    EXPECT_TRUE(select->canAlphaToSelection());
    select->alphaToSelectionNew();
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "AlphaToSelection"));
    EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), TavRect(0, 0, 20, 30));

    image->layers().deselectLayers();
    mask->select();
    // Adds the grey 0.5 to the full selection that base left in columns 0 to 19; at (5, 5) the sum
    // stops at 1.
    select->alphaToSelectionAdd();
    EXPECT_EQ(image->selectable()->combineMode(), TavSelectable::kCombineAdd);
    EXPECT_NEAR(maskValue({5, 5}), 1.0, 0.01);
    // The same grey now limits the selection: the smaller of 1 and 0.5 remains.
    select->alphaToSelectionIntersect();
    EXPECT_NEAR(maskValue({5, 5}), 0.5, 0.01);
    // A mask's transparent part reads as white: it keeps what is selected.
    EXPECT_NEAR(maskValue({15, 5}), 1.0, 0.01);

    // The mode is still intersect and the mask layer is still selected. This entry ignores both:
    // it takes the layer it is given and starts a new selection.
    select->alphaToSelectionForMerger(base);
    EXPECT_EQ(image->selectable()->combineMode(), TavSelectable::kCombineNew);
    EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), TavRect(0, 0, 20, 30));

    image->layers().deselectLayers();
    EXPECT_FALSE(select->canAlphaToSelection());
    // Base covers 20 of 40 columns, so this is 0.5. The merged variant works without a selected
    // layer, and the picture's alpha takes away from that half.
    const float before = image->selectable()->percentOfSelectedPixels();
    select->mergedAlphaToSelectionSubtract();
    EXPECT_LT(image->selectable()->percentOfSelectedPixels(), before);
}


// ---- Commands of the selection mask ----------------------------------------------------------------

class SelectionCommandsTest : public ImageSelectTest {
protected:
    // Copied row by row, since a row of the storage may be longer than its 40 pixels. The copy
    // outlives the storage, which is cleaned up here.
    std::vector<uint8_t> maskBytes() const
    {
        const auto storage = level1(*mask)->getRAMStorageWithRect(TavRect(0, 0, 40, 30));
        std::vector<uint8_t> bytes;
        for (int y = 0; y < 30; ++y) bytes.insert(bytes.end(), storage->data8() + y * storage->bytesPerRow(), storage->data8() + y * storage->bytesPerRow() + 40);
        storage->cleanup();
        return bytes;
    }
};

// The first command of a new document is undone as a deselect, which Reselect takes back.
TEST_F(SelectionCommandsTest, UndoFromNothingSelectedIsADeselect)
{
    EXPECT_FALSE(mask->isAnythingSelected());
    // There are handles for after the command but none from before it, as oldHelpers stays empty.
    // Undo therefore has nothing to restore and removes the handles, which helpersRemoved counts.
    tools->helpers = QVariantMap{{"handles", "before"}};
    select->selectAll();
    endTurn();
    EXPECT_EQ(mask->percentOfSelectedPixels(), 1.0f);
    image->undoManager()->undo();
    endTurn();
    EXPECT_FALSE(select->hasSelection());
    EXPECT_EQ(mask->percentOfSelectedPixels(), 0.0f);
    EXPECT_EQ(tools->helpersRemoved, 1);
    // Undoing the first selection stores it just as a deselect does, so Reselect is available.
    ASSERT_TRUE(select->canReselect());
    select->reselect();
    EXPECT_EQ(mask->percentOfSelectedPixels(), 1.0f);
    image->undoManager()->undo();
    image->undoManager()->redo();
    EXPECT_EQ(mask->percentOfSelectedPixels(), 1.0f);
}

TEST_F(SelectionCommandsTest, ReselectRestoresTheStoredMaskExactly)
{
    // The blur of 2.5 gives partial values at the edge, so comparing bytes catches a loss that the
    // bounds or the selected share would miss.
    mask->selectRectangleBlurCorners(TavRect(5, 5, 20, 15), 2.5f, 0);
    const auto feathered = maskBytes();
    select->deselect();
    EXPECT_TRUE(mask->hasStoredSelection());
    select->reselect();
    EXPECT_EQ(maskBytes(), feathered);
    EXPECT_FALSE(mask->hasStoredSelection());

    // A new selection in between drops the stored one.
    select->deselect();
    // A selection command drops the stored mask, whereas a direct write with setMask leaves it.
    mask->selectEllipseHardEdgesBlur(TavRect(1, 1, 8, 8), false, 0);
    EXPECT_FALSE(mask->hasStoredSelection());

    // Once the mask's size changed with the document's, nothing comes back.
    select->deselect();
    // The stored mask is 40 wide and the new rectangle 50, so the store no longer fits and is
    // given up.
    mask->setRectInDocumentSpace(TavRect(0, 0, 50, 30));
    EXPECT_FALSE(mask->hasStoredSelection());
    EXPECT_FALSE(select->canReselect());
    // Called on the mask itself, without asking canReselect first, it still has to do nothing when
    // there is no store.
    mask->reselect();
    EXPECT_FALSE(select->hasSelection());
}

// Every command is one step under its key; undo and redo hand the editing handles back.
TEST_F(SelectionCommandsTest, EveryCommandIsOneStepTitledByItsKey)
{
    const QList<TavPoint> triangle = {TavPoint(2, 2), TavPoint(30, 4), TavPoint(10, 25)};
    const auto source = TavStorage2::createWithSizeColorFormat({40, 30}, TavColor(1, 1, 1, 1), 5);
    // The memory has to exist before data8 is written. The fill covers whole rows, padding
    // included, and makes the source fully opaque.
    source->allocRAM();
    std::memset(source->data8(), 255, size_t(source->bytesPerRow()) * 30);
    struct Case {
        const char* table;
        const char* key;
        std::function<void()> command;
    };
    // The order matters, as each command starts from the mask the one before left. Deselect needs
    // something selected to record a step, which the move still leaves, and Reselect needs the
    // deselect right before it.
    const Case cases[] = {
        {"Menu", "SelectAllFull", [&] { select->selectAll(); }},
        {"Menu", "InvertSelection", [&] { select->invert(); }},
        {"Tools", "Rectangular Marquee", [&] { mask->selectRectangleBlurCorners(TavRect(3, 3, 10, 10), 0, 2); }},
        {"Tools", "Elliptical Marquee", [&] { mask->selectEllipseHardEdgesBlur(TavRect(3, 3, 10, 10), false, 0); }},
        {"Tools", "Lasso", [&] { mask->selectLassoHardEdgesBlurSmooth(triangle, false, 0, 0); }},
        {"Tools", "Polygon Lasso", [&] { mask->selectPolyLassoHardEdgesBlur(triangle, true, 0); }},
        {"Menu", "AlphaToSelection", [&] { mask->selectFromRAMStorageMask(*source, false); }},
        {"Menu", "HardEdgeSelection", [&] { select->sharpen(); }},
        {"Tools", "Move", [&] { mask->moveWithDelta(TavPoint(1, 1)); }},
        {"Menu", "Deselect", [&] { select->deselect(); }},
        {"Menu", "Reselect", [&] { select->reselect(); }},
    };
    for (const Case& c : cases) {
        const int steps = undoSteps();
        c.command();
        endTurn();
        EXPECT_EQ(undoTitle(), TavLocalization::tr(c.table, c.key)) << c.key;
        EXPECT_EQ(undoSteps(), steps + 1) << c.key;
    }
    source->cleanup();

    // One stands for the handles before the command and one for those after it. Both are set ahead
    // of the command, whose undo step has to carry them.
    tools->oldHelpers = QVariantMap{{"handles", "old"}};
    tools->helpers = QVariantMap{{"handles", "new"}};
    mask->selectRectangleBlurCorners(TavRect(1, 1, 5, 5), 0, 0);
    // Forgets anything recorded so far, so the undo's dictionary comes first and the redo's
    // second.
    tools->restoredHelpers.clear();
    image->undoManager()->undo();
    image->undoManager()->redo();
    EXPECT_EQ(tools->restoredHelpers, (QList<QVariantMap>{*tools->oldHelpers, *tools->helpers}));
}

TEST_F(SelectionCommandsTest, CommandsAnnounceTheWriteAndShowTheAnts)
{
    QStringList heard;
    const auto token = std::make_shared<int>();
    auto* center = TavNotificationCenter::defaultCenter().get();
    // Each entry joins the name with the mask's alpha at (2, 2) at that moment, which shows on
    // which side of the write the notification was sent.
    for (const QString& name : {TavSelectable::TavSelectionWillChange, TavSelectable::TavSelectionDidChange, TavSelectable::TavOtherValueChangedNotification})
        center->addObserverSelectorNameObject(
            TavObjectRef(token),
            [&, name](const TavNotification&) {
                // The mask is written between the two.
                heard.append(QStringLiteral("%1 %2").arg(name).arg(level1(*mask)->colorAtLocation(TavPoint(2, 2)).alpha()));
            },
            name);
    // The refreshes are heard on the document's own notification centre, not on the default one,
    // so a document has to be current for them to arrive.
    const auto document = std::make_shared<ActiveDocumentStandIn>();
    document->image = image;
    TavDocumentControllerInterface::setSharedDocumentController(document);
    QList<QVariantMap> refreshes;
    document->center->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification& n) { refreshes.append(n.objectDictionary()); }, TavCanvasRequests::TavCanvasRefreshRequest);

    mask->setViewMode(TavSelectable::kViewNone);
    EXPECT_EQ(heard, QStringList{"TavOtherValueChangedNotification 0"});
    EXPECT_EQ(std::count_if(refreshes.begin(), refreshes.end(), [](const QVariantMap& info) { return info.value("synchronously").toBool(); }), 1);
    heard.clear();
    refreshes.clear();
    // Setting the mode it already has must announce nothing and refresh nothing.
    mask->setViewMode(TavSelectable::kViewNone);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_TRUE(refreshes.isEmpty());

    mask->selectRectangleBlurCorners(TavRect(1, 1, 5, 5), 0, 0);
    // The rectangle covers (2, 2), so the alpha is 0 before the write and 1 after it. The third
    // entry goes with the view mode, which the command switches from none back to the ants.
    EXPECT_EQ(heard, (QStringList{"TavSelectionWillChange 0", "TavSelectionDidChange 1", "TavOtherValueChangedNotification 1"}));
    EXPECT_EQ(mask->viewMode(), TavSelectable::kViewMarchingAnts);
    EXPECT_TRUE(mask->marchingAntsNeedUpdate());
    EXPECT_TRUE(mask->changedSinceLastWrite());

    // The document controller is global and the callbacks refer to locals, so both are detached
    // before the test returns.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    center->removeObserver(TavObjectRef(token));
}

TEST_F(SelectionCommandsTest, AnyValueAboveZeroCountsAsSelected)
{
    // 20 x 15 = 300 of 1200 pixels is 0.25, even at the lowest byte value above 0.
    // isPixelSelectedAtLocation asks for about half the range instead, so the two can disagree
    // about a pixel.
    setMask(TavRect(0, 0, 20, 15), 1.0 / 255.0);
    EXPECT_FLOAT_EQ(mask->percentOfSelectedPixels(), 0.25f);
    EXPECT_TRUE(select->hasSelection());
}

}  // namespace
