/*
 * Runs liquify sessions on a small image and checks what they leave behind: renders, undo steps,
 * the active tool and whether the last filter can be repeated. The fixture adds a layer that
 * counts its renders, then notes the undo depth, so the tests compare against a known start. A
 * session opens when the liquify tool is activated and closes with Return, with Escape or with a
 * direct call to apply. Undo steps are counted after endTurn(), so a test ends the turn between an
 * action and its count.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "platform/TavInputMapping.h"

class ElastifyCommitTest : public SessionTest {
protected:
    ElastifyCommitTest()
    {
        liquified = recordingLayer(QStringLiteral("Liquified"));
        endTurn();
        // Read after the turn has ended, so that whatever adding the layer records lies below this
        // baseline.
        stepsBefore = undoSteps();
    }
    // Edit > Liquify, then Return.
    void elastify()
    {
        container()->setActiveToolWithClass("TavElastifyTool");
        EXPECT_TRUE(elastifyTool->keyDown(TavInputMapping::kKeyReturn));
        endTurn();
    }

    std::shared_ptr<RenderRecordingLayer> liquified;
};

TEST_F(ElastifyCommitTest, TheCommitIsOneStepAndBecomesTheLastFilter)
{
    elastify();
    EXPECT_EQ(liquified->renders, 1);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Elastify");
    EXPECT_EQ(count(TavShowProgressRequest), 1);
    EXPECT_FALSE(TLAppController::sharedInstance()->isProgressSheetShown());
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_FALSE(image->isElastifying());
    EXPECT_EQ(filterTool->lastFilterClass(), TavElastifyTool::kClassName);
    // The commit leaves its field stored in the tool, and the repeat from the menu depends on that
    // field.
    EXPECT_TRUE(elastifyTool->canRestoreVectors());
    EXPECT_EQ(image->sessions().lastFilterMenuTitle(), "Elastify");
    expectUndoSwitchesRestored();

    // Outside the elastify tool a commit does nothing, and its completion does not run.
    bool completed = false;
    // Return has already brought the paint tool back, so this call finds no session: the callback
    // is skipped and the render count stays at 1.
    image->sessions().applyElastifyingWithUndoTitleCompletion(QStringLiteral("Elastify"), [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(liquified->renders, 1);
}

TEST_F(ElastifyCommitTest, EscapeLeavesTheLayersUntouched)
{
    container()->setActiveToolWithClass("TavElastifyTool");
    // One dab first, so that Escape has a changed field to throw away and not an empty session.
    elastifyTool->elastifyAtLocationStrengthSizeVectorMode({30, 30}, 1, 6, TavPoint(), TavElastifyTool::kGrow);
    EXPECT_TRUE(elastifyTool->keyDown(TavInputMapping::kKeyEscape));
    endTurn();
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_FALSE(image->isElastifying());
    EXPECT_EQ(liquified->renders, 0);
    EXPECT_EQ(undoSteps(), stepsBefore);
    EXPECT_FALSE(image->sessions().canApplyLastFilter());
}

TEST_F(ElastifyCommitTest, TheLastElastifyRepeatsFromTheMenuUntilAFilterReplacesIt)
{
    EXPECT_FALSE(image->sessions().canApplyLastFilter());
    elastify();
    ASSERT_TRUE(image->sessions().canApplyLastFilter());
    image->sessions().applyLastFilter();
    endTurn();
    EXPECT_EQ(liquified->renders, 2);
    // One entry per render: false for the commit by Return, true for the repeat from the menu.
    EXPECT_EQ(liquified->elastifyRepeating, (QList<bool>{false, true}));
    // The flag is up during the repeat at most; left standing, it would make a later ordinary
    // commit look like a repeat.
    EXPECT_FALSE(elastifyTool->applyingLast());
    EXPECT_EQ(undoSteps(), stepsBefore + 2);
    EXPECT_EQ(undoTitle(), "Elastify");
    EXPECT_EQ(activeTool(), paintTool);
    expectUndoSwitchesRestored();

    // Locked pixels refuse the repeat.
    setQuiet(liquified, "lockPixels", 1);
    EXPECT_FALSE(image->sessions().canApplyLastFilter());
    setQuiet(liquified, "lockPixels", 0);

    // A filter becomes the last filter and drops the stored vectors.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    image->sessions().applyThenEndFilter();
    EXPECT_EQ(filterTool->lastFilterClass(), PreviewFilter::kClassName);
    EXPECT_FALSE(elastifyTool->canRestoreVectors());
}

TEST_F(ElastifyCommitTest, TheLastElastifyIsRefusedWhileTheGridSizeDiffers)
{
    elastify();
    ASSERT_TRUE(image->sessions().canApplyLastFilter());
    // A wider canvas widens the grid: the stored field no longer fits it.
    image->geometry().resizeCanvasToAnchorExtensionColorCrop({128, 64}, 4, std::nullopt, false);
    endTurn();
    // At 4 pixels per vector, 128 x 64 pixels give 32 x 16 cells, while the stored field still has
    // the 16 x 16 cells of the 64 x 64 canvas.
    ASSERT_EQ(image->sessions().elastifyVectorsRect().size, TavSize(32, 16));
    EXPECT_FALSE(elastifyTool->canRestoreVectors());
    EXPECT_FALSE(image->sessions().canApplyLastFilter());
    // Undoing the resize brings the old grid back and the repeat with it, so a field that does not
    // fit is refused but kept.
    undo().undo();
    endTurn();
    EXPECT_TRUE(image->sessions().canApplyLastFilter());
}

TEST_F(ElastifyCommitTest, EditCanElastifyNeedsAVisibleUnlockedSelection)
{
    const auto other = layer(QStringLiteral("Other"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool canElastify;
    };
    // A locked layer anywhere in the selection refuses the tool, while a hidden one is passed over
    // as long as another selected layer is visible.
    const Case cases[] = {
        {"one visible layer", [] {}, true},
        {"nothing selected", [&] { image->layers().deselectLayers(); }, false},
        {"hidden", [&] { setQuiet(liquified, "enabled", 0); }, false},
        {"one of two locked",
         [&] {
             other->select();
             setQuiet(other, "lockPixels", 1);
         },
         false},
        {"one of two hidden",
         [&] {
             other->select();
             setQuiet(other, "enabled", 0);
         },
         true},
    };
    // The cases change the same two layers, so both are shown and unlocked and the first one
    // activated before the next case is arranged.
    for (const Case& c : cases) {
        for (const auto& merger : {MergerPtr(liquified), MergerPtr(other)}) {
            setQuiet(merger, "enabled", 1);
            setQuiet(merger, "lockPixels", 0);
        }
        image->layers().activateMerger(liquified);
        c.arrange();
        EXPECT_EQ(image->sessions().editCanElastify(), c.canElastify) << c.name;
    }
}

TEST_F(ElastifyCommitTest, ZoomCommandsAskTheActiveCanvas)
{
    QStringList requests;
    for (const QString& name : {TavCanvasRequests::TavCanvasScaleToFitRequest, TavCanvasRequests::TavCanvasScaleToFillRequest}) {
        document->center->addObserverSelectorNameObject(
            TavObjectRef(document), [&](const TavNotification& n) { requests.append(n.name()); }, name);
    }
    image->geometry().scaleToFit();
    image->geometry().scaleToFill();
    EXPECT_EQ(requests, (QStringList{TavCanvasRequests::TavCanvasScaleToFitRequest, TavCanvasRequests::TavCanvasScaleToFillRequest}));
    // The handlers append to a local list by reference, so they must be gone before the test
    // returns.
    document->center->removeObserver(TavObjectRef(document));
}

TEST_F(ElastifyCommitTest, ThePreviewRendersAgainInARectAndTheCommitLeavesTheSelection)
{
    const TavRect selected(4, 4, 8, 8);
    selectRect(selected);
    container()->setActiveToolWithClass("TavElastifyTool");
    const auto preview = liquified->transformable();
    ASSERT_TRUE(preview);
    // Brought up to date first, so that the invalid parameters found below can only come from the
    // update call.
    preview->updateParametersIfNecessary();
    QList<QVariantMap> refreshes;
    document->center->addObserverSelectorNameObject(
        TavObjectRef(document), [&](const TavNotification& n) { refreshes.append(n.objectDictionary()); }, TavCanvasRequests::TavCanvasRefreshRequest);
    image->sessions().updateElastifyingWithDirtyRect(TavRect(0, 0, 16, 16));
    // Removed before the commit, whose own refreshes would otherwise be appended too.
    document->center->removeObserver(TavObjectRef(document));
    EXPECT_TRUE(preview->parametersAreInvalid());
    ASSERT_EQ(refreshes.size(), 1);
    EXPECT_TRUE(refreshes.first().value(QStringLiteral("full")).toBool());
    EXPECT_TRUE(refreshes.first().value(QStringLiteral("synchronously")).toBool());

    // The liquify tool is still active here, so the completion does run, and it is the completion
    // that returns to the previous tool.
    image->sessions().applyElastifyingWithUndoTitleCompletion(QStringLiteral("Elastify"), [this] { container()->setActiveToolToPrevious(); });
    endTurn();
    EXPECT_EQ(liquified->renders, 1);
    EXPECT_EQ(image->selectable()->contentBoundsInDocumentSpace(), selected);
}
