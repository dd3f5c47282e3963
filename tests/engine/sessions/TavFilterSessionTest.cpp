/*
 * Runs filter sessions on the fixture's image and checks what each leaves behind: undo steps, undo
 * registration, the active tool, the open window and the progress sheet. Starting a preview filter
 * switches registration off and activates the filter tool. Applying switches it on again and
 * records one step, while cancelling or ending records none. Filters without a preview go through
 * the same start call but finish inside it. The counters on the filter classes are static, so the
 * session can create its own filter instance and the test can still see what it did. Anything a
 * filter queues for later runs only when endTurn() lets the event loop go round.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/filters/edit/TavClearFilter.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "platform/TavException.h"
#include "ui/dialogs/TLFilterController.h"

namespace {
// The window the preview filter's tool names.
[[maybe_unused]] const bool filterWindowRegistered = TLFilterController::registerControllerName(
    QStringLiteral("TLGaussianBlurController"), TLFilterController::factoryOf<TLFilterController>());
}  // namespace

class FilterSessionTest : public SessionTest {};

TEST_F(FilterSessionTest, StartPreviewsWithUndoSwitchedOffOnTheFilterTool)
{
    // The second argument asks for filters without a preview to be applied at once. This one has a
    // preview, so even with true the session stays open and nothing is applied yet.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    EXPECT_TRUE(image->isFiltering());
    EXPECT_FALSE(image->sessions().isFilteringWithoutPreview());
    // Both switches matter while previewing: grouping by event would open undo groups for each
    // turn, and enabled registration would record the parameter changes as steps.
    EXPECT_FALSE(undo().groupsByEvent());
    EXPECT_FALSE(undo().isUndoRegistrationEnabled());
    EXPECT_EQ(activeTool(), filterTool);
    EXPECT_EQ(PreviewFilter::helpersAdded, 1);
    EXPECT_EQ(filterTool->controllerName(), "TLGaussianBlurController");
    EXPECT_TRUE(image->sessions().activeFilterable());
    EXPECT_EQ(PreviewFilter::applies, 0);
    // Closes the session without applying, which balances the registration switched off by the
    // start.
    image->sessions().endFilter();
}

TEST_F(FilterSessionTest, ApplyRecordsTheFiltersOneStepAndReturnsToThePreviousTool)
{
    // The whole session runs once without and once with the progress window, and both rounds have
    // to end in the same state.
    for (const int popup : {0, 1}) {
        PreviewFilter::popup = popup;
        // Read anew in each round, because the step of the first round is still on the stack in
        // the second.
        const int before = undoSteps();
        image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
        image->sessions().applyThenEndFilter();
        // Behind a progress window the result is swapped in, and the filter ended, a turn later.
        endTurn();
        // The counter is not reset between the rounds, so popup + 1 means one apply per round: 1
        // after the first, 2 after the second.
        EXPECT_EQ(PreviewFilter::applies, popup + 1) << popup;
        EXPECT_EQ(undoSteps(), before + 1) << popup;
        EXPECT_EQ(undoTitle(), "Gaussian Blur...") << popup;
        EXPECT_FALSE(image->isFiltering()) << popup;
        EXPECT_FALSE(image->sessions().activeFilterable()) << popup;
        EXPECT_EQ(activeTool(), paintTool) << popup;
        EXPECT_FALSE(TLAppController::sharedInstance()->isProgressSheetShown()) << popup;
        expectUndoSwitchesRestored();
        // Registration was enabled exactly once: one more enable is unmatched.
        EXPECT_THROW(undo().enableUndoRegistration(), TavException) << popup;
    }
}

TEST_F(FilterSessionTest, CancelRecordsNothingAndLeavesTheNewToolActive)
{
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    // Choosing another tool is what cancels here; no cancel call is made. The tool just chosen has
    // to stay active, so ending the session must not switch back to the tool used before the
    // filter.
    container()->setActiveToolWithClass("TavTextTool");
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(image->sessions().activeFilterable());
    EXPECT_EQ(activeTool(), textTool);
    EXPECT_EQ(PreviewFilter::applies, 0);
    // Steps are counted after a turn, so that anything recorded late by the cancel would show up
    // too.
    endTurn();
    EXPECT_EQ(undoSteps(), stepsBefore);
    expectUndoSwitchesRestored();
    EXPECT_TRUE(TLAppController::sharedInstance()->openWindowName().isEmpty());
}

TEST_F(FilterSessionTest, StartingAFilterEndsARunningTransformAndStaysBalanced)
{
    paint(raster, TavRect(4, 4, 8, 8), TavColor(1, 0, 0, 1));
    container()->setActiveToolWithClass("TavFreeTransformTool");
    // Activating the transform tool is enough to open its session. Without this check the test
    // could pass with no transform to end.
    ASSERT_TRUE(image->isTransforming());
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    EXPECT_FALSE(image->isTransforming());
    EXPECT_FALSE(raster->transformable());
    EXPECT_TRUE(image->isFiltering());
    EXPECT_EQ(activeTool(), filterTool);
    image->sessions().applyThenEndFilter();
    // The total is one step, the filter's: the transform that was cut short adds none. If ending
    // it had left registration unbalanced, the check of the undo switches below would fail.
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    expectUndoSwitchesRestored();
    // The previous tool is the transform tool, which starts its session again.
    EXPECT_EQ(activeTool(), transformTool);
    container()->setActiveTool(paintTool);
}

TEST_F(FilterSessionTest, CanStartFilterRefusesHiddenBasesAndLockedGroups)
{
    EXPECT_TRUE(image->sessions().canStartFilter(PreviewFilter::kClassName));
    // The name has no influence on the answer, so a class that was never registered is accepted,
    // as is the empty name used further down. Only the active layer and what surrounds it decide.
    EXPECT_TRUE(image->sessions().canStartFilter(QStringLiteral("AnyName")));
    setQuiet(raster, "enabled", 0);
    EXPECT_FALSE(image->sessions().canStartFilter(PreviewFilter::kClassName));
    setQuiet(raster, "enabled", 1);

    // The masking layer is the active one and stays enabled throughout. Only the raster layer
    // beneath it is switched, which shows that the base is looked at and not just the active
    // layer.
    const auto mask = layer(QStringLiteral("Mask"));
    setMasking(mask, 2);
    image->layers().activateMerger(mask);
    EXPECT_TRUE(image->sessions().canStartFilter({}));
    setQuiet(raster, "enabled", 0);
    EXPECT_FALSE(image->sessions().canStartFilter({}));
    setQuiet(raster, "enabled", 1);

    const auto locked = group(QStringLiteral("Locked"));
    const auto inside = layer(QStringLiteral("Inside"), locked);
    // The lock sits on the group while the layer inside is unlocked, so the refusal can only come
    // from looking at the enclosing group.
    setQuiet(locked, "lockPixels", 1);
    image->layers().activateMerger(inside);
    EXPECT_FALSE(image->sessions().canStartFilter({}));

    // Typing is not looked at.
    image->layers().activateMerger(raster);
    image->setTyping(true);
    EXPECT_TRUE(image->sessions().canStartFilter({}));
    image->setTyping(false);
}

TEST_F(FilterSessionTest, NoPreviewFiltersApplyWithinTheStartUnlessAskedNot)
{
    // There is no endTurn() in the loop: start, apply and end all have to happen within the one
    // call, with exactly one step recorded for each filter.
    for (const QString& name : {TavClearFilter::kClassName, TavCutFilter::kClassName}) {
        const int before = undoSteps();
        image->sessions().startFilterWithClassApplyFilterWithoutPreview(name, true);
        EXPECT_FALSE(image->isFiltering()) << name.toStdString();
        EXPECT_EQ(undoSteps(), before + 1) << name.toStdString();
        expectUndoSwitchesRestored();
    }
    EXPECT_EQ(undoTitle(), "Cut");

    // With false the filter is not applied by the start, and the session stays open as one without
    // preview.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(InstantFilter::kClassName, false);
    EXPECT_TRUE(image->sessions().isFilteringWithoutPreview());
    // For such a session this call neither applies the filter nor ends it, as the two checks below
    // show. Only endFilter() closes it.
    image->sessions().applyThenEndFilter();
    EXPECT_EQ(InstantFilter::applies, 0);
    EXPECT_TRUE(image->isFiltering());
    image->sessions().endFilter();
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(image->sessions().isFilteringWithoutPreview());
    expectUndoSwitchesRestored();
}

TEST_F(FilterSessionTest, EndWithoutSessionKeepsRegistrationEnabled)
{
    // Neither call has a session to close. If either enabled registration regardless, it would be
    // an enable without a matching disable, which the undo manager answers with an exception.
    image->sessions().endFilter();
    image->sessions().cancelFilter();
    expectUndoSwitchesRestored();
    // Tests the balance from the other side: had a disable been left over, this enable would match
    // it and not throw.
    EXPECT_THROW(undo().enableUndoRegistration(), TavException);
    // The document's own commands still record.
    image->layers().addEmptyLayer();
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
}

TEST_F(FilterSessionTest, QuickFilterLeavesRegistrationAsItFoundIt)
{
    // The filter is built directly for the raster layer, so no session is started and the active
    // tool plays no part.
    const auto filter = TavFilterable::createWithImageMerger<InstantFilter>(image, raster);
    image->sessions().quickFilterWithFilterWithMergerUseSelection(filter, raster, true);
    // Applied and recorded by the time the call returns, with no turn of the event loop in
    // between.
    EXPECT_EQ(InstantFilter::applies, 1);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_FALSE(image->isFiltering());
    expectUndoSwitchesRestored();
    EXPECT_THROW(undo().enableUndoRegistration(), TavException);
}

TEST_F(FilterSessionTest, LastFilterMenuTitleAndRecording)
{
    // Nothing has been filtered yet in this test, so the menu has only its general title to offer.
    EXPECT_FALSE(image->sessions().canApplyLastFilter());
    EXPECT_EQ(image->sessions().lastFilterMenuTitle(), "Apply Last Filter");

    // Stored first so that the check after the filter means something: a filter that becomes the
    // last one makes the stored vectors unavailable.
    elastifyTool->storeVectors();
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    image->sessions().applyThenEndFilter();
    EXPECT_EQ(filterTool->lastFilterClass(), PreviewFilter::kClassName);
    EXPECT_FALSE(elastifyTool->canRestoreVectors());
    // The test filter has no row in the filter table.
    EXPECT_EQ(image->sessions().lastFilterMenuTitle(), "Uknown Filter");
    EXPECT_TRUE(image->sessions().canApplyLastFilter());

    // The Clear command's filter is never the last filter.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(TavClearFilter::kClassName, true);
    // Clear ran through the same start call, yet the remembered class is unchanged. Otherwise
    // clearing a selection would replace the filter that the menu offers to repeat.
    EXPECT_EQ(filterTool->lastFilterClass(), PreviewFilter::kClassName);

    // Only the class name is set and no filter is run, so the title must be looked up from that
    // name whenever it is asked for.
    filterTool->setLastFilterClass(QStringLiteral("TavGaussianBlurFilter"));
    EXPECT_EQ(image->sessions().lastFilterMenuTitle(), "GaussianBlur");
}

TEST_F(FilterSessionTest, AnElastifyBecomesTheLastFilter)
{
    container()->setActiveTool(elastifyTool);
    image->sessions().saveLastElastify();
    EXPECT_TRUE(elastifyTool->canRestoreVectors());
    // Elastify is a tool and not a filter, but it shares the one slot for the last filter, under
    // its tool class name. The menu title therefore needs no second source.
    EXPECT_EQ(filterTool->lastFilterClass(), "TavElastifyTool");
    EXPECT_EQ(image->sessions().lastFilterMenuTitle(), "Elastify");
    container()->setActiveTool(paintTool);
}

TEST_F(FilterSessionTest, ApplyLastFilterOpensNoWindowAndUsesTheRememberedValues)
{
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    // Changes the running filter's own parameters, as its window would. Applying is what makes the
    // value 42 last beyond the session.
    image->sessions().activeFilterable()->properties()->setIntegerForKey(42, QStringLiteral("amount"));
    image->sessions().applyThenEndFilter();
    EXPECT_EQ(PreviewFilter::appliedWithAmount, 42);

    // Overwritten so that the 42 expected below can only come from the second run and not be left
    // from the first.
    PreviewFilter::appliedWithAmount = -1;
    image->sessions().applyLastFilter();
    EXPECT_EQ(PreviewFilter::applies, 2);
    EXPECT_EQ(PreviewFilter::appliedWithAmount, 42);
    // The flag must be down again afterwards, or the next start from the menu would still count as
    // a repeat.
    EXPECT_FALSE(filterTool->applyingLast());
    EXPECT_FALSE(image->isFiltering());
    EXPECT_TRUE(TLAppController::sharedInstance()->openWindowName().isEmpty());
    EXPECT_EQ(undoSteps(), stepsBefore + 2);
    expectUndoSwitchesRestored();

    // From the menu the filter's window opens.
    TLAppController::sharedInstance()->startFilter(PreviewFilter::kClassName);
    // The same filter opened no window when repeated, so the difference lies in how it was started
    // and not in the filter.
    EXPECT_EQ(TLAppController::sharedInstance()->openWindowName(), "TLGaussianBlurController");
    image->sessions().endFilter();
    EXPECT_TRUE(TLAppController::sharedInstance()->openWindowName().isEmpty());
}

TEST_F(FilterSessionTest, ResetPutsTheParametersBack)
{
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    // Held across the reset on purpose. The reset has to write into this same object: if it put a
    // new one in its place, this pointer would still read 77 and not the starting value 10.
    const auto parameters = image->sessions().activeFilterable()->properties();
    parameters->setIntegerForKey(77, QStringLiteral("amount"));
    image->sessions().resetFilter();
    EXPECT_EQ(parameters->integerForKey(QStringLiteral("amount")), 10);
    image->sessions().endFilter();
}

namespace {
// A filter with a window and a progress bar whose apply finishes a turn of the event loop later.
class SteppedFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("SteppedFilter");
    // Uses new because the constructor is protected, which std::make_shared could not reach.
    static Ptr newEmpty() { return Ptr(new SteppedFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Stepped..."); }
    QString controllerName() const override { return QStringLiteral("TLSteppedController"); }
    int applyPopup() const override { return 2; }
    // Splits applying from finishing: the filter's work and its undo step are done before this
    // returns, the handler is not yet called. That leaves a span in which a test can look at a
    // session that is applied but still open.
    void applyFilterWithCompletionHandler(std::function<void()> handler) override
    {
        applyFilter();
        // A queued call never runs inside this function, even on the same thread. It waits until
        // the event loop is next processed, which the test does with endTurn().
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(handler), Qt::QueuedConnection);
    }

protected:
    SteppedFilter() = default;
};

// Initialising this constant registers the class before the tests run, so a session can create the
// filter from its name alone.
[[maybe_unused]] const bool steppedRegistered =
    TavLayerFilters::registerFilter(SteppedFilter::kClassName, [](const TavMerger::ImagePtr& owner, const TavMerger::Ptr& merger) {
        return TavFilterable::createWithImageMerger<SteppedFilter>(owner, merger);
    });
}  // namespace

namespace {
// A filter whose rendering fails after its undo step was opened.
class FailingFilter : public TavFilterable {
public:
    static Ptr newEmpty() { return Ptr(new FailingFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Failing"); }
    // Thrown from the last part of applying, when the step is already open, so cleaning up is left
    // to applyFilter() while the exception passes through it.
    void finishApply() override { throw std::runtime_error("filter failed"); }

protected:
    FailingFilter() = default;
};
}  // namespace

TEST_F(FilterSessionTest, AFilterThatFailsMidApplyLeavesNoUndoLevelOpen)
{
    const auto filter = TavFilterable::createWithImageMerger<FailingFilter>(image, raster);
    // Compared with the level after a full turn and not with zero, so the test holds whatever
    // groups the fixture keeps open.
    const int level = undo().groupingLevel();
    EXPECT_THROW(filter->applyFilter(), std::runtime_error);
    // Checked before the turn ends: the failing apply itself must put the undo manager back, not
    // some later event.
    EXPECT_FALSE(details::isPreparedToUndo(undo()));
    endTurn();
    EXPECT_EQ(undo().groupingLevel(), level);
}

TEST_F(FilterSessionTest, AFilterFinishingLaterEndsTheSessionFromItsCompletion)
{
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(SteppedFilter::kClassName, true);
    // Returns before the filter's handler has run, since that is only queued.
    image->sessions().applyThenEndFilter();
    // Applied and recording enabled again, but the session waits for the filter to finish.
    EXPECT_TRUE(image->isFiltering());
    EXPECT_TRUE(image->sessions().isApplyingFilter());
    EXPECT_TRUE(undo().isUndoRegistrationEnabled());
    EXPECT_TRUE(TLAppController::sharedInstance()->isProgressSheetShown());
    // Runs the queued handler, which ends the session, takes down the progress sheet and goes back
    // to the paint tool.
    endTurn();
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(TLAppController::sharedInstance()->isProgressSheetShown());
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Stepped...");
    EXPECT_EQ(activeTool(), paintTool);
    expectUndoSwitchesRestored();
    // Registration was enabled when the filter was applied, so the later end of the session must
    // not enable it a second time.
    EXPECT_THROW(undo().enableUndoRegistration(), TavException);
}
