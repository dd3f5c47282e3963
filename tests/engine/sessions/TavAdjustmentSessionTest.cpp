/*
 * Drives adjustment-layer edits and quick adjustments through the app controller and the image's
 * sessions, and checks what each path leaves behind. A counting adjustment registered under two
 * class names takes the place of a real one, and its static counters tell which hooks a session
 * called. Each test starts a session, changes the "amount" setting, closes the session by apply,
 * end, tool switch or a rival session, then compares undo steps, active tool, open window and
 * values with the state before. Undo registration is off while a session runs, so the closing
 * checks also prove that it was switched back on exactly as often as it was switched off.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "ui/dialogs/TLAdjustmentController.h"
#include "engine/adjustments/TavAdjustment2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "platform/TLSettings.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"

namespace {

// A levels adjustment with an "amount" setting, a window unless it is automatic, and counts of
// what the sessions call; its quick apply records one step as the real pass does.
class CountingAdjustment : public TavAdjustment2 {
public:
    static inline const QString kClassName = QStringLiteral("CountingAdjustment");
    static inline const QString kAutomaticClassName = QStringLiteral("CountingAutomaticAdjustment");
    // Static because the sessions create the adjustment themselves from its class name, so a test
    // often has no instance to ask. All instances add to the same counters.
    static inline int prepares = 0, cancels = 0, cleanups = 0, resets = 0, quickApplies = 0;
    static void resetCounts() { prepares = cancels = cleanups = resets = quickApplies = 0; }
    static Ptr newEmpty() { return Ptr(new CountingAdjustment); }
    Ptr makeEmpty() const override { return newEmpty(); }

    // Set by the factory after construction and read through controllerName(), where an empty name
    // stands for "no window". makeEmpty() does not carry it over: a fresh object starts as not
    // automatic.
    bool automatic = false;
    QString type() const override { return QStringLiteral("levels"); }
    QString adjustmentName() const override { return QStringLiteral("Levels"); }
    QString adjustmentOperationClass() const override { return QStringLiteral("TavInvertOperation"); }
    QString controllerName() const override { return automatic ? QString() : QStringLiteral("TLLevelsController"); }
    void prepareModalEditing() override { ++prepares; }
    void cancelModalEditing() override { ++cancels; }
    void cleanupAdjustment() override { ++cleanups; }
    void resetAdjustments() override { ++resets; }
    void applyQuickAdjustment() override
    {
        ++quickApplies;
        const auto manager = image()->undoManager();
        // The handler is empty, so undoing this step changes nothing. The tests look at the number
        // of steps and at the title set below.
        manager->registerUndoWithTargetHandler(self(), [](const std::shared_ptr<TavMerger>&) {});
        manager->setActionName(QStringLiteral("Levels"));
    }

protected:
    CountingAdjustment() = default;
    void buildProperties() override
    {
        // The base class builds its own properties first, and "amount" is added after them. It
        // starts at 10, the value the cancel and undo tests expect to find again.
        TavAdjustment2::buildProperties();
        addParameter(QStringLiteral("amount"), "Amount", 0, 100, 10, 1);
    }
};

// Builds the factory that the registry calls by class name. The flag is captured by value and
// written once the object exists, since createWithImage() is handed nothing but the image. The
// merger argument is ignored.
TavEditableAdjustment::AdjustmentClass countingClass(bool automatic)
{
    return [automatic](const TavMerger::ImagePtr& image, const TavMerger::Ptr&) -> TavMerger::Ptr {
        auto made = TavMerger::createWithImage<CountingAdjustment>(image);
        made->automatic = automatic;
        return made;
    };
}

// Runs during static initialisation, so both names are known before a test body asks for them. The
// && registers the second name only if the first registration returned true.
[[maybe_unused]] const bool adjustmentKindRegistered =
    TavEditableAdjustment::registerAdjustmentClass(CountingAdjustment::kClassName, countingClass(false)) &&
    TavEditableAdjustment::registerAdjustmentClass(CountingAdjustment::kAutomaticClassName, countingClass(true));
// The window the counting adjustment names.
[[maybe_unused]] const bool adjustmentWindowRegistered =
    TLFilterController::registerControllerName(QStringLiteral("TLLevelsController"), TLFilterController::factoryOf<TLAdjustmentController>());

int amount(const TavImage3::MergerPtr& merger) { return merger->properties()->integerForKey(QStringLiteral("amount")); }

}  // namespace

class AdjustmentSessionTest : public SessionTest {
protected:
    // GoogleTest constructs a new fixture for each test, so this gives each one zeroed counters
    // although they are static.
    AdjustmentSessionTest() { CountingAdjustment::resetCounts(); }

    const std::shared_ptr<TLAppController>& controller() const { return TLAppController::sharedInstance(); }
    // An adjustment layer added and its first edit applied, as the add command leaves it.
    MergerPtr addedAdjustment()
    {
        // The add command itself opens an edit on the new layer, so it has to be applied before a
        // test can start an edit of its own. "amount" stays at 10, and callers read undoSteps()
        // afterwards so that the add step is not counted as theirs.
        controller()->addAdjustmentLayer(CountingAdjustment::kClassName);
        image->sessions().applyThenEndLayerAdjustment();
        endTurn();
        return image->layers().adjustmentTypeActiveLayer();
    }
    // Registration was enabled as often as it was disabled: one more enable is unmatched.
    void expectRegistrationBalanced() const { EXPECT_THROW(undo().enableUndoRegistration(), TavException); }
};

TEST_F(AdjustmentSessionTest, AJustAddedLayersEditFoldsIntoTheAddStep)
{
    controller()->addAdjustmentLayer(CountingAdjustment::kClassName);
    const MergerPtr added = image->layers().adjustmentTypeActiveLayer();
    ASSERT_TRUE(added);
    EXPECT_TRUE(image->isLayerAdjusting());
    EXPECT_TRUE(image->sessions().isLayerAdjustingJustAdded());
    EXPECT_TRUE(image->sessions().isEditingInProgress());
    // With registration off, the change of "amount" below records no step of its own. That is how
    // the add and its edit can end up as the single step "Add Levels".
    EXPECT_FALSE(undo().isUndoRegistrationEnabled());
    EXPECT_EQ(activeTool(), adjustmentTool);
    EXPECT_EQ(controller()->openWindowName(), "TLLevelsController");
    EXPECT_EQ(CountingAdjustment::prepares, 1);

    added->properties()->setIntegerForKey(50, QStringLiteral("amount"));
    image->sessions().applyThenEndLayerAdjustment();
    endTurn();
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Add Levels");
    EXPECT_EQ(amount(added), 50);
    EXPECT_FALSE(image->isLayerAdjusting());
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_TRUE(controller()->openWindowName().isEmpty());
    expectUndoSwitchesRestored();
    expectRegistrationBalanced();

    // One undo takes the layer away together with its edit.
    undo().undo();
    // The local pointer still reaches the layer after the undo. A null group shows that it no
    // longer sits in the layer tree.
    EXPECT_FALSE(added->groupMergerPtr());
}

TEST_F(AdjustmentSessionTest, ARefusedAddEditsNoOtherLayerAsJustAdded)
{
    const MergerPtr adjustment = addedAdjustment();
    const int before = undoSteps();
    auto& manager = TavProcessingManager::sharedInstance();
    // A running animation is what makes the add command refuse here. The manager is a shared
    // instance, so the start must be paired with animationEnded(), or the refusal would carry over
    // into later tests.
    manager.animationStarted();
    controller()->addAdjustmentLayer(CountingAdjustment::kClassName);
    manager.animationEnded();
    // The edit of the layer that stayed active would have been recorded nowhere.
    EXPECT_FALSE(image->isLayerAdjusting());
    // The earlier adjustment layer was active before the refused add and still is. It is therefore
    // the layer that an edit started regardless of the refusal would have hit.
    EXPECT_EQ(image->activeLayer(), adjustment);
    EXPECT_EQ(undoSteps(), before);
    expectUndoSwitchesRestored();
}

TEST_F(AdjustmentSessionTest, EditingAnExistingLayerRecordsOneStepThatUndoesTheEdit)
{
    const MergerPtr adjustment = addedAdjustment();
    const int before = undoSteps();
    // Unlike an edit that follows an add, this one has no add step to fold into, so Apply must
    // record a step under its own title.
    controller()->editAdjustmentLayer();
    EXPECT_TRUE(image->isLayerAdjusting());
    EXPECT_FALSE(image->sessions().isLayerAdjustingJustAdded());
    adjustment->properties()->setIntegerForKey(70, QStringLiteral("amount"));
    image->sessions().applyThenEndLayerAdjustment();
    endTurn();
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "EditAdjustmentLayer"));
    expectUndoSwitchesRestored();
    expectRegistrationBalanced();
    // The layer outlives its session: a late Apply finds nothing to apply.
    EXPECT_NO_THROW(image->sessions().applyThenEndLayerAdjustment());
    endTurn();
    EXPECT_EQ(undoSteps(), before + 1);
    undo().undo();
    // The undo takes back the edit alone, from 70 to 10. The layer stays, because its add is the
    // step before.
    EXPECT_EQ(amount(adjustment), 10);
}

TEST_F(AdjustmentSessionTest, CancelAndToolSwitchPutTheValuesBackAndRecordNothing)
{
    const MergerPtr adjustment = addedAdjustment();
    const int before = undoSteps();
    // One way of closing a running edit without applying it, with the tool that must be active
    // afterwards.
    struct Case {
        const char* name;
        std::function<void()> close;
        std::shared_ptr<TavPresetTool> toolAfter;
    };
    const Case cases[] = {
        {"end", [&] { image->sessions().endLayerAdjustment(); }, paintTool},
        {"tool switch", [&] { container()->setActiveToolWithClass("TavTextTool"); }, textTool},
    };
    for (const Case& c : cases) {
        // The second case leaves the text tool active, so every pass sets the paint tool first.
        // "end" must then come back to it, while "tool switch" must keep the tool that was chosen.
        container()->setActiveTool(paintTool);
        // Drops what adding the layer and the previous case counted, so that exactly one cancel
        // and one cleanup can be expected per pass.
        CountingAdjustment::resetCounts();
        controller()->editAdjustmentLayer();
        adjustment->properties()->setIntegerForKey(90, QStringLiteral("amount"));
        c.close();
        endTurn();
        EXPECT_FALSE(image->isLayerAdjusting()) << c.name;
        // The edit wrote 90 and closing it must bring back 10.
        EXPECT_EQ(amount(adjustment), 10) << c.name;
        EXPECT_EQ(CountingAdjustment::cancels, 1) << c.name;
        EXPECT_EQ(CountingAdjustment::cleanups, 1) << c.name;
        // "before" is read once ahead of the loop, so a step leaked by the first case would still
        // show up in the second.
        EXPECT_EQ(undoSteps(), before) << c.name;
        EXPECT_EQ(activeTool(), c.toolAfter) << c.name;
        EXPECT_TRUE(controller()->openWindowName().isEmpty()) << c.name;
        expectUndoSwitchesRestored();
        expectRegistrationBalanced();
    }
}

TEST_F(AdjustmentSessionTest, TheAutoAddedMaskBecomesActiveWhenTheSettingIsOn)
{
    const MergerPtr adjustment = addedAdjustment();
    const auto mask = layer(QStringLiteral("Mask"));
    setMasking(mask, 2);
    // With the setting off, ending the edit leaves the adjustment layer active; with it on, the
    // mask becomes active.
    for (const bool autoAddMask : {false, true}) {
        TLSettings::setBoolForKey(autoAddMask, TLSettingAutoAddAdjustmentMaskKey);
        // Makes the adjustment layer the active one before each edit, so that an active mask at
        // the end of the pass is the session's doing.
        image->layers().activateMerger(adjustment);
        controller()->editAdjustmentLayer();
        image->sessions().endLayerAdjustment();
        EXPECT_EQ(image->activeLayer(), autoAddMask ? mask : adjustment) << autoAddMask;
    }
}

TEST_F(AdjustmentSessionTest, EditChecksRefuseTypingAndLayersThatCannotBeEdited)
{
    EXPECT_TRUE(image->sessions().canAddAdjustmentLayer());
    // No adjustment layer is active yet, so there is nothing to edit although one could be added.
    // The edit command then answers with one alert and opens no session.
    EXPECT_FALSE(image->sessions().isActiveAdjustmentLayerEditable());
    controller()->startEditingAdjustmentLayer(false);
    EXPECT_FALSE(image->isLayerAdjusting());
    EXPECT_EQ(count(TavShowAlertRequest), 1);

    const MergerPtr adjustment = addedAdjustment();
    EXPECT_TRUE(image->sessions().canEditAdjustmentLayer());
    EXPECT_FALSE(image->sessions().isActiveAdjustmentLayerClippingMask());
    // Typing blocks both commands, yet the layer itself still counts as editable: the can...
    // checks look at the state of the image as well, the isActive... check at the layer.
    image->setTyping(true);
    EXPECT_FALSE(image->sessions().canEditAdjustmentLayer());
    EXPECT_FALSE(image->sessions().canAddAdjustmentLayer());
    EXPECT_TRUE(image->sessions().isActiveAdjustmentLayerEditable());
    image->setTyping(false);

    // No session is running here, since addedAdjustment() has ended its own. The reset still
    // reaches the active adjustment layer.
    image->sessions().resetLayerAdjustment();
    EXPECT_EQ(CountingAdjustment::resets, 1);
}

TEST_F(AdjustmentSessionTest, QuickAdjustmentPreviewsThenWritesOneStep)
{
    controller()->startQuickAdjustment(CountingAdjustment::kClassName);
    ASSERT_TRUE(image->isQuickAdjusting());
    EXPECT_TRUE(image->sessions().isEditingInProgress());
    EXPECT_FALSE(undo().isUndoRegistrationEnabled());
    // A quick adjustment switches off grouping by event as well as registration.
    // expectUndoSwitchesRestored() further down covers the way back.
    EXPECT_FALSE(undo().groupsByEvent());
    EXPECT_EQ(activeTool(), quickAdjustmentTool);
    EXPECT_EQ(controller()->openWindowName(), "TLLevelsController");
    ASSERT_TRUE(image->sessions().activeQuickAdjustment());
    EXPECT_EQ(image->sessions().activeQuickAdjustment()->name(), "Quick Adjustment");
    image->sessions().resetLayerQuickAdjustment();
    EXPECT_EQ(CountingAdjustment::resets, 1);

    image->sessions().applyThenEndQuickAdjustment();
    endTurn();
    // The adjustment registers its own step in applyQuickAdjustment(), so the session must have
    // registration enabled again before that call; otherwise the step count below would not rise.
    // The title "Levels" comes from the same call.
    EXPECT_EQ(CountingAdjustment::quickApplies, 1);
    EXPECT_EQ(CountingAdjustment::cleanups, 1);
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Levels");
    EXPECT_FALSE(image->isQuickAdjusting());
    EXPECT_FALSE(image->sessions().activeQuickAdjustment());
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_TRUE(controller()->openWindowName().isEmpty());
    expectUndoSwitchesRestored();
    expectRegistrationBalanced();
}

// An empty controllerName() means there is no window in which to press Apply, so the start applies
// and closes by itself. The checks ahead of endTurn() show that this happens before the start call
// returns.
TEST_F(AdjustmentSessionTest, AnAutomaticQuickAdjustmentIsAppliedWithinTheStart)
{
    controller()->startQuickAdjustment(CountingAdjustment::kAutomaticClassName);
    EXPECT_FALSE(image->isQuickAdjusting());
    EXPECT_EQ(CountingAdjustment::quickApplies, 1);
    endTurn();
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(activeTool(), paintTool);
    EXPECT_TRUE(controller()->openWindowName().isEmpty());
    expectUndoSwitchesRestored();
    expectRegistrationBalanced();
}

TEST_F(AdjustmentSessionTest, AToolSwitchCancelsTheQuickAdjustmentAndKeepsTheNewTool)
{
    image->sessions().startQuickAdjustmentWithClass(CountingAdjustment::kClassName);
    container()->setActiveToolWithClass("TavTextTool");
    EXPECT_FALSE(image->isQuickAdjusting());
    EXPECT_FALSE(image->sessions().activeQuickAdjustment());
    EXPECT_EQ(CountingAdjustment::cleanups, 1);
    // The switch discards the preview: the adjustment is cleaned up once but not applied, and no
    // step is added.
    EXPECT_EQ(CountingAdjustment::quickApplies, 0);
    EXPECT_EQ(activeTool(), textTool);
    endTurn();
    EXPECT_EQ(undoSteps(), stepsBefore);
    expectUndoSwitchesRestored();
    expectRegistrationBalanced();
}

TEST_F(AdjustmentSessionTest, CanQuickAdjustRefusesTypingHiddenLayersAndLockedPixels)
{
    EXPECT_TRUE(image->sessions().canQuickAdjust());
    image->setTyping(true);
    EXPECT_FALSE(image->sessions().canQuickAdjust());
    image->setTyping(false);
    setQuiet(raster, "enabled", 0);
    EXPECT_FALSE(image->sessions().canQuickAdjust());
    // Each refusal is undone before the next check, so that a later refusal has one cause.
    setQuiet(raster, "enabled", 1);

    const auto mask = layer(QStringLiteral("Mask"));
    setMasking(mask, 2);
    image->layers().activateMerger(mask);
    EXPECT_TRUE(image->sessions().canQuickAdjust());
    // The mask is the active layer now, but hiding the raster layer still refuses. The check does
    // not stop at the active layer.
    setQuiet(raster, "enabled", 0);
    EXPECT_FALSE(image->sessions().canQuickAdjust());
    setQuiet(raster, "enabled", 1);

    for (const bool inGroup : {false, true}) {
        const auto locked = group(QStringLiteral("Locked"));
        const auto inside = layer(QStringLiteral("Inside"), locked);
        // The first pass locks the layer itself, the second the group around it. Either lock must
        // refuse.
        setQuiet(inGroup ? MergerPtr(locked) : MergerPtr(inside), "lockPixels", 1);
        image->layers().activateMerger(inside);
        EXPECT_FALSE(image->sessions().canQuickAdjust()) << inGroup;
    }
    // The command alerts and opens nothing.
    controller()->startQuickAdjustment(CountingAdjustment::kClassName);
    // The last pass left a layer active whose group is locked, and that is why the command refuses
    // here.
    EXPECT_FALSE(image->isQuickAdjusting());
    EXPECT_EQ(count(TavShowAlertRequest), 1);
}

TEST_F(AdjustmentSessionTest, StartingASessionCancelsTheRunningOneAndStaysBalanced)
{
    // A filter preview gives way to a quick adjustment of the same layer.
    image->sessions().startFilterWithClassApplyFilterWithoutPreview(PreviewFilter::kClassName, true);
    // The filter is still running at this point. The start must close it first, including its hold
    // on undo registration; a hold left over would remain after the one Apply below and fail the
    // balance check.
    image->sessions().startQuickAdjustmentWithClass(CountingAdjustment::kClassName);
    EXPECT_FALSE(image->isFiltering());
    EXPECT_FALSE(image->sessions().activeFilterable());
    EXPECT_TRUE(image->isQuickAdjusting());
    EXPECT_FALSE(undo().isUndoRegistrationEnabled());
    image->sessions().applyThenEndQuickAdjustment();
    EXPECT_EQ(PreviewFilter::applies, 0);
    EXPECT_EQ(CountingAdjustment::quickApplies, 1);
    expectUndoSwitchesRestored();
    expectRegistrationBalanced();

    // An adjustment-layer edit gives way to a feature.
    const MergerPtr adjustment = addedAdjustment();
    controller()->editAdjustmentLayer();
    adjustment->properties()->setIntegerForKey(40, QStringLiteral("amount"));
    image->sessions().startNilFeature();
    EXPECT_FALSE(image->isLayerAdjusting());
    // The feature's start cancels the edit, so 40 goes back to 10 instead of being applied.
    EXPECT_EQ(amount(adjustment), 10);
    EXPECT_EQ(activeTool(), featureTool);
    image->sessions().endFeature();
    expectUndoSwitchesRestored();
    expectRegistrationBalanced();
}

// A name without a registered factory must be turned down before a session changes tool, window or
// undo state, both for a layer and for a quick adjustment.
TEST_F(AdjustmentSessionTest, AnUnknownClassOpensNothing)
{
    controller()->addAdjustmentLayer(QStringLiteral("NoSuchAdjustment"));
    image->sessions().startQuickAdjustmentWithClass(QStringLiteral("NoSuchAdjustment"));
    EXPECT_FALSE(image->isQuickAdjusting());
    EXPECT_FALSE(image->isLayerAdjusting());
    EXPECT_EQ(undoSteps(), stepsBefore);
    EXPECT_EQ(activeTool(), paintTool);
    expectUndoSwitchesRestored();
}
