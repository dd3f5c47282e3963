// The layers panel on a real document in a shown window: its rows, reloads, selection, visibility,
// renaming, settings bar, buttons, double clicks, document switches and lock badges.

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/support/EventsUntil.h"
#include "tests/ui/layers/LayersPanelFixture.h"

#include "model/documentmodel/TLModalRunner.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavUndoManager.h"
#include "ui/controls/TLDeferredPictures.h"
#include "ui/controls/TLEventMonitor.h"
#include "ui/controls/TLTextField.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLEffectsEditorController.h"
#include "ui/layers/TLClippingMaskCell.h"
#include "ui/controls/TLLayersTextField.h"
#include "ui/layers/TLLayersTreeViewCell.h"
#include "ui/layers/TLLayersTreeViewGroupCell.h"

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

using layerspanel::LayersPanelTest;
using layerspanel::ReloadCounter;

namespace {

TEST_F(LayersPanelTest, RowsListEverySiblingListTopmostFirstWithTheLevelsOfTheTree)
{
    // Layers made without a group go into the image's root list, and each new one lands above its
    // earlier siblings. The expected rows therefore read in reverse order of creation: L1, A, L2
    // becomes L2, A, L1.
    layer(QStringLiteral("L1"));
    const auto a = group(QStringLiteral("A"));
    layer(QStringLiteral("L2"));
    layer(QStringLiteral("a1"), a);
    const auto b = group(QStringLiteral("B"), a);
    layer(QStringLiteral("a2"), a);
    layer(QStringLiteral("b1"), b);
    layer(QStringLiteral("b2"), b);
    reload();
    // Each entry is a name and its depth. A group's children follow directly under it, one level
    // deeper, before the group's next sibling: b2 and b1 at level 2 stand between B and a1.
    EXPECT_EQ(rows(), QStringList({"L2 0", "A 0", "a2 1", "B 1", "b2 2", "b1 2", "a1 1", "L1 0"}));

    // The arrow asks the group to close; the list follows the tree change the group posts.
    auto* arrowCell = dynamic_cast<TLLayersTreeViewGroupCell*>(cellOfRow(1));
    ASSERT_TRUE(arrowCell);
    arrowCell->expandButton()->click();
    // The group is closed as soon as the click returns, while the rows are only compared after the
    // layout has been waited for.
    EXPECT_FALSE(a->isExpanded());
    waitForLayout();
    // Eight rows become three. Closing A takes away a2, B, b2, b1 and a1, so the rows of the
    // nested group B go too, although B itself was never closed.
    EXPECT_EQ(rows(), QStringList({"L2 0", "A 0", "L1 0"}));
    for (qint64 row = 0; row < 3; ++row) EXPECT_TRUE(cellOfRow(row)->isVisible());
    EXPECT_EQ(cellOfRow(3), nullptr) << "no row is left of the group's children";
}

TEST_F(LayersPanelTest, AnEmptyImageListsNothingAndATopLevelRequestPastTheEndGivesTheBottomLayer)
{
    reload();
    EXPECT_TRUE(rows().isEmpty());
    // With no layers there is nothing to fall back on, so even index 0 has to give null.
    EXPECT_EQ(panel->treeViewChildOfItem(*panel->layersTreeView(), 0, nullptr), nullptr);

    const auto bottom = layer(QStringLiteral("bottom"));
    layer(QStringLiteral("top"));
    // Two root layers have the valid indexes 0 (top) and 1 (bottom). Index 7 is answered with the
    // last one instead of null.
    EXPECT_EQ(mergerOfItem(panel->treeViewChildOfItem(*panel->layersTreeView(), 7, nullptr)), bottom);
}

TEST_F(LayersPanelTest, TreeChangesInOneTurnGiveOneReloadAfterTheLast)
{
    layer(QStringLiteral("L1"));
    reload();
    // The counter is made after the explicit reload, so the list's first build is not counted.
    ReloadCounter counter(*panel);
    // The posts themselves must not reload: the count is still 0 after three of them. The single
    // reload comes when the event loop runs, so a burst of tree changes costs one rebuild.
    for (int i = 0; i < 3; ++i) TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
    EXPECT_EQ(counter.reloads, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.reloads, 1);
}

TEST_F(LayersPanelTest, APanelWhoseViewIsGoneIgnoresLaterChanges)
{
    const auto l1 = layer(QStringLiteral("L1"));
    reload();
    // A change queued before the view goes, and changes after it: none reaches the dead widgets.
    TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
    // Only the view is destroyed and the panel object lives on. It still hears notifications, so
    // it has to notice that its widgets are gone, and view() has to turn null instead of dangling.
    delete panel->view();
    QCoreApplication::processEvents();
    TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
    // A blending change reloads at once where a tree change waits for the event loop, so both ways
    // into a reload are tried without a view.
    l1->effects()->fillEffect()->properties()->setFloatForKey(4, QStringLiteral("blending"));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->view(), nullptr);
}

TEST_F(LayersPanelTest, AnyBlendingChangeReloadsAtOnce)
{
    const auto l1 = layer(QStringLiteral("L1"));
    reload();
    ReloadCounter counter(*panel);
    l1->effects()->fillEffect()->properties()->setFloatForKey(4, QStringLiteral("blending"));
    // No events are processed before this check, so the reload must have run inside the property
    // change. The number is left open because one change may cause more than one reload.
    EXPECT_GE(counter.reloads, 1);
}

TEST_F(LayersPanelTest, APlainClickActivatesTheLayerAndRebuildsTheListBeforeItReturns)
{
    const auto l1 = layer(QStringLiteral("L1"));
    const auto l2 = layer(QStringLiteral("L2"));
    // L2, in row 0, starts as the active layer, so that the click on row 1 really has to move the
    // activation to L1.
    image()->layers().activateMerger(l2);
    reload();
    ReloadCounter counter(*panel);
    clickRow(1);
    EXPECT_EQ(image()->activeLayer(), l1);
    EXPECT_EQ(image()->selectedLayers(), QList<std::shared_ptr<TavMerger>>{l1});
    // The count is read without running the event loop, which shows that the rebuild happened
    // within the click. Exactly one is allowed, so a second rebuild for the same click fails here.
    EXPECT_EQ(counter.reloads, 1);
    // The table's own index set and the look of the cells are checked apart, since either could be
    // right while the other is stale.
    EXPECT_EQ(table()->selectedRowIndexes(), tltree::IndexSet{1});
    EXPECT_EQ(rowsDrawnSelected(), QList<qint64>{1});
}

TEST_F(LayersPanelTest, CommandClickTogglesOneLayerInTheSelection)
{
    const auto l1 = layer(QStringLiteral("L1"));
    const auto l2 = layer(QStringLiteral("L2"));
    const auto l3 = layer(QStringLiteral("L3"));
    image()->layers().activateMerger(l3);
    // Activating a layer makes it the whole selection, while select() adds to what is there. L3
    // and L2 are now both selected, which are rows 0 and 1.
    l2->select();
    reload();
    EXPECT_EQ(rowsDrawnSelected(), (QList<qint64>{0, 1}));
    // Qt reports the Command key as ControlModifier on macOS, and the Ctrl key elsewhere.
    clickRow(1, Qt::ControlModifier);  // L2, selected
    EXPECT_EQ(image()->selectedLayers(), QList<std::shared_ptr<TavMerger>>{l3});
    reload();
    EXPECT_EQ(rowsDrawnSelected(), QList<qint64>{0});
    clickRow(2, Qt::ControlModifier);  // L1, not selected
    // L1 was added last but comes first: the selected layers are listed from the bottom of the
    // tree upwards, not in the order of the clicks.
    EXPECT_EQ(image()->selectedLayers(), (QList<std::shared_ptr<TavMerger>>{l1, l3}));
    reload();
    EXPECT_EQ(rowsDrawnSelected(), (QList<qint64>{0, 2}));
}

TEST_F(LayersPanelTest, OptionClickOnAThumbnailLoadsTheLayersAlphaAsTheSelection)
{
    const auto red = filledLayer(QStringLiteral("red"), TavRect(0, 0, 4, 4));
    const auto other = layer(QStringLiteral("other"));
    image()->layers().activateMerger(other);
    reload();
    auto* cell = dynamic_cast<TLLayersTreeViewCell*>(cellOfRow(1));
    ASSERT_TRUE(cell);
    // The click goes to the thumbnail widget itself, not to the table's viewport, because the
    // modifier has this meaning on the thumbnail.
    QTest::mouseClick(cell->previewImage(), Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
    ASSERT_TRUE(image()->selectable());
    EXPECT_TRUE(image()->selectable()->isAnythingSelected());
    // Loading the alpha leaves the layer selection alone. "red" supplied the pixels, but "other"
    // is still the selected layer.
    EXPECT_EQ(image()->selectedLayers(), QList<std::shared_ptr<TavMerger>>{other});
}

TEST_F(LayersPanelTest, TheEyeSwitchesTheLayerAndOptionShowsItAlone)
{
    const auto l1 = layer(QStringLiteral("L1"));
    const auto l2 = layer(QStringLiteral("L2"));
    reload();
    auto* top = dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(0));
    ASSERT_TRUE(top);
    top->visibleButton()->click();
    EXPECT_FALSE(l2->isEnabled());
    top->visibleButton()->click();
    EXPECT_TRUE(l2->isEnabled());

    // The two plain clicks have left L2 visible again, so both layers are on here. The first
    // Option click hides L1 and keeps L2, and the second one brings L1 back.
    QTest::mouseClick(top->visibleButton(), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(l2->isEnabled());
    EXPECT_FALSE(l1->isEnabled());
    QTest::mouseClick(top->visibleButton(), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(l1->isEnabled());
}

TEST_F(LayersPanelTest, HidingTheTopLayerShowsTheOneBelowInThePicture)
{
    // Both layers cover the point (4, 4), and the later one lies on top. The pixel is red while
    // the top layer shows and white as soon as it is hidden, so an eye that changed only the row
    // would fail.
    filledLayer(QStringLiteral("white"), TavRect(0, 0, 8, 8), TavColor(1, 1, 1, 1));
    filledLayer(QStringLiteral("red"), TavRect(0, 0, 8, 8));
    reload();
    EXPECT_EQ(image()->renders().exportOSImage().pixelColor(4, 4).rgb(), qRgb(255, 0, 0));
    dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(0))->visibleButton()->click();
    EXPECT_EQ(image()->renders().exportOSImage().pixelColor(4, 4).rgb(), qRgb(255, 255, 255));
}

TEST_F(LayersPanelTest, TheEyeOfALayerInADisabledGroupIsHalfTransparent)
{
    const auto a = group(QStringLiteral("A"));
    layer(QStringLiteral("a1"), a);
    a->properties()->setBoolForKey(false, QStringLiteral("enabled"));
    reload();
    // The dimming is a graphics effect on the eye button. A button without an effect counts as
    // fully opaque, 1.0.
    const auto alpha = [this](qint64 row) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(row))->visibleButton()->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    EXPECT_EQ(alpha(0), 0.5);  // the group itself is hidden
    EXPECT_EQ(alpha(1), 0.5);
    // Only the group's flag is switched, and the flag of a1 is never touched. Row 1 was dimmed
    // purely because of its parent, so it has to return to 1.0 with it.
    a->properties()->setBoolForKey(true, QStringLiteral("enabled"));
    reload();
    EXPECT_EQ(alpha(1), 1.0);
}

TEST_F(LayersPanelTest, RenamingInPlaceIsOneUndoStep)
{
    const auto l1 = layer(QStringLiteral("Layer 1"));
    image()->layers().activateMerger(l1);
    reload();
    // The field is fetched before the double click, so the editing has to take place in this very
    // widget and not in one from a rebuilt row.
    TLLayersTextField* field = titleOfRow(0);
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, rowPoint(0));
    // The focus may arrive only after the double click has returned, so events are run until the
    // field has it. Keys sent earlier could miss the field.
    ASSERT_TRUE(testsupport::eventsUntil([field] { return field->hasFocus(); }));
    // While the name is edited the field gets the keys first, ahead of the menus.
    EXPECT_EQ(TLEventMonitor::sharedInstance().textField(), field);
    // With the old name selected, the typed text replaces it. Otherwise the result would mix
    // "Layer 1" and "Sky".
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Sky"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(TLEventMonitor::sharedInstance().textField(), nullptr);
    EXPECT_EQ(l1->name(), QStringLiteral("Sky"));
    EXPECT_EQ(details::undoTitle(*image()->undoManager()), QStringLiteral("Rename Layer"));
    // A single undo has to bring back the whole old name, not take away one typed letter.
    image()->undoManager()->undo();
    EXPECT_EQ(l1->name(), QStringLiteral("Layer 1"));
}

TEST_F(LayersPanelTest, ClickingAnotherRowWhileRenamingCommitsFirst)
{
    const auto l1 = layer(QStringLiteral("L1"));
    layer(QStringLiteral("L2"));
    image()->layers().activateMerger(l1);
    reload();
    // L2 was made later and is row 0, so L1, the layer being renamed, is row 1.
    TLLayersTextField* field = titleOfRow(1);
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, rowPoint(1));
    ASSERT_TRUE(testsupport::eventsUntil([field] { return field->hasFocus(); }));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Sky"));
    // No Return is sent. The click on the other row alone has to store the typed name, before the
    // list's rebuild for the new selection could drop it.
    clickRow(0);
    EXPECT_EQ(l1->name(), QStringLiteral("Sky"));
}

TEST_F(LayersPanelTest, TheSettingsBarEditsTheTopmostSelectedLayer)
{
    const auto l1 = layer(QStringLiteral("L1"));
    // Nothing has been activated yet, so the bar has no layer to edit and its controls are
    // disabled.
    reload();
    for (QWidget* control : settingsControls()) EXPECT_FALSE(control->isEnabled());

    image()->layers().activateMerger(l1);
    reload();
    for (QWidget* control : settingsControls()) EXPECT_TRUE(control->isEnabled());
    const auto blending = l1->effects()->fillEffect()->properties()->propertyForKey(QStringLiteral("blending"));
    // The button must be bound to the very property object of the active layer's fill effect. This
    // is what lets a choice in the menu reach the layer.
    EXPECT_EQ(panel->blendingPopUpButton()->boundProperty(), blending);
    // findData gives -1 when no entry carries the value. The assertion stops the test there, since
    // setting index -1 would only clear the choice.
    const int multiply = panel->blendingPopUpButton()->findData(4);
    ASSERT_GE(multiply, 0);
    panel->blendingPopUpButton()->setCurrentIndex(multiply);
    EXPECT_EQ(blending->value(), 4);

    TLTextField* field = panel->opacityTextField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("50"));
    QTest::keyClick(field, Qt::Key_Return);
    // The field works in percent and the property in fractions of one: 50 typed and confirmed with
    // Return is stored as 0.5.
    EXPECT_FLOAT_EQ(l1->properties()->floatForKey(QStringLiteral("opacity")), 0.5f);
}

// At the panel's narrowest every bottom button still shows its whole label.
TEST_F(LayersPanelTest, TheButtonsAreSizedToTheirLabels)
{
    // The window is set to the smallest width the panel's layout reports, and the events are run
    // so that the buttons have their final sizes before they are measured.
    window.resize(panel->view()->minimumSizeHint().width(), window.height());
    QCoreApplication::processEvents();
    for (QPushButton* button : buttons()) {
        QStyleOptionButton option;
        option.initFrom(button);
        // This is the area the style leaves for the label once frame and padding are taken off.
        // The button's full width would hide a clipped label.
        const QRect label = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_GE(label.width(), button->fontMetrics().horizontalAdvance(button->text())) << button->text().toStdString();
    }
    EXPECT_LE(window.width(), 260) << "the six fit the width the window gives the panels";
}

TEST_F(LayersPanelTest, TheButtonsTellWhatTheyDoAndActOnTheSelection)
{
    const QList<QPair<QPushButton*, QString>> tips{{panel->addMergerButton(), "Add Layer"},   {panel->mergeButton(), "Merge Layers"},
                                                    {panel->effectsButton(), "Layer Effects"}, {panel->adjustmentButton(), "Adjustments"},
                                                    {panel->groupButton(), "Group/Duplicate Layers"}, {panel->deleteButton(), "Remove Layer"}};
    for (const auto& [button, tip] : tips) EXPECT_EQ(button->toolTip(), tip);

    const auto l1 = filledLayer(QStringLiteral("L1"), TavRect(0, 0, 4, 4));
    const auto l2 = filledLayer(QStringLiteral("L2"), TavRect(2, 2, 4, 4));
    image()->layers().activateMerger(l1);
    reload();

    host->modal = true;  // the document cannot show menus
    // All six are clicked, including the ones that add, merge and remove. While the host is modal
    // none of them may act, so the two layers must come through unchanged.
    for (const auto& [button, tip] : tips) button->click();
    EXPECT_EQ(image()->rootLayers()->mergersArray(), (QList<std::shared_ptr<TavMerger>>{l1, l2}));
    host->modal = false;

    panel->addMergerButton()->click();
    const auto added = image()->rootLayers()->mergersArray();
    // The array runs from bottom to top. With L1 active the new layer goes directly above it,
    // giving L1, new, L2. The size is asserted first because the lines below index into the array.
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added[0], l1);
    EXPECT_EQ(added[2], l2);
    // No layer is activated in between, so this also shows that adding a layer makes it the active
    // one: the button removes the new layer, not L1.
    panel->deleteButton()->click();
    EXPECT_EQ(image()->rootLayers()->mergersArray(), (QList<std::shared_ptr<TavMerger>>{l1, l2}));

    image()->layers().activateMerger(l2);
    // With only L2 active, merging joins it with L1 below, and one layer is left.
    panel->mergeButton()->click();
    EXPECT_EQ(image()->rootLayers()->mergersArray().size(), 1);
}

TEST_F(LayersPanelTest, TheEffectsButtonRunsTheEditorForOneLayerOnly)
{
    const auto l1 = layer(QStringLiteral("L1"));
    const auto l2 = layer(QStringLiteral("L2"));
    image()->layers().activateMerger(l1);
    l2->select();
    reload();
    panel->effectsButton()->click();
    // Two layers are selected, so the button answers with an alert. The check after it makes sure
    // that no editor dialog was run as well.
    EXPECT_EQ(app->calls, QStringList{QStringLiteral("alert 0 Please select a single layer or group")});
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());

    struct Case {
        const char* what;
        bool ok;
    };
    for (const Case& c : {Case{"OK", true}, Case{"Cancel", false}}) {
        // Activating L1 reduces the selection of two to one layer, without which the button would
        // show the alert again.
        image()->layers().activateMerger(l1);
        const float before = l1->effects()->fillEffect()->properties()->floatForKey(QStringLiteral("opacity"));
        // The value stays empty if the scripted answer is never called. The comparison with false
        // then fails, where a plain bool starting as false would pass.
        std::optional<bool> groupingDuringRun;
        // The answer is registered before the click because the dialog runs inside click(), which
        // returns only once the dialog is done. Capturing the loop's locals by reference is fine
        // for the same reason.
        TLModalRunner::shared().scriptAnswer([&](QDialog& dialog) {
            // Grouping by event is off while the editor runs, so changes made over several events
            // are not split into an undo step for each event. It has to be on again after either
            // way of closing.
            groupingDuringRun = image()->undoManager()->groupsByEvent();
            l1->effects()->fillEffect()->properties()->setFloatForKey(0.25f, QStringLiteral("opacity"));
            dialog.done(c.ok ? 1 : 0);
        });
        panel->effectsButton()->click();
        EXPECT_EQ(groupingDuringRun, std::optional<bool>(false)) << c.what;
        EXPECT_TRUE(image()->undoManager()->groupsByEvent()) << c.what;
        const float after = l1->effects()->fillEffect()->properties()->floatForKey(QStringLiteral("opacity"));
        if (c.ok) {
            EXPECT_FLOAT_EQ(after, 0.25f);
            EXPECT_EQ(details::undoTitle(*image()->undoManager()), QStringLiteral("Edit Layers Effects"));
        } else {
            EXPECT_FLOAT_EQ(after, before);
        }
        TLModalRunner::shared().takePresentations();
    }
}

// A badge marks what is there, an effect that is on (drawn black while the layer's effects are
// switched off) or a mask, and goes with it.
TEST_F(LayersPanelTest, ARowsBadgesGoWithWhatTheyMark)
{
    layer(QStringLiteral("L1"));
    const auto l2 = layer(QStringLiteral("L2"));
    image()->layers().activateMerger(l2);
    // Row 0 is L2. The cell is looked up on each call because a reload may give the row another
    // one. isHidden() reads the badge's own hidden state, whatever its parents do.
    const auto effectBadgeShown = [this] {
        auto* cell = dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(0));
        return cell && !cell->fxView()->isHidden();
    };
    l2->disableEffects();
    reload();
    EXPECT_FALSE(effectBadgeShown()) << "effects switched off on a layer without any";
    l2->enableEffects();
    // A fill opacity below one is enough for the fill effect to count as an effect that is on.
    l2->effects()->fillEffect()->properties()->setFloatForKey(0.5f, QStringLiteral("opacity"));
    reload();
    EXPECT_TRUE(effectBadgeShown());
    // The badge shows that effects exist, not that they are in use. Switching them off keeps it
    // here, while in the first step, with no effect on the layer, there was none to show.
    l2->disableEffects();
    reload();
    EXPECT_TRUE(effectBadgeShown());
    l2->enableEffects();
    image()->sessions().clearEffects();
    reload();
    EXPECT_FALSE(effectBadgeShown());

    image()->layers().enableClippingMask();
    reload();
    // A masked layer's row uses another cell class, so the cast doubles as a check that the reload
    // chose the right kind of cell.
    auto* masked = dynamic_cast<TLClippingMaskCell*>(cellOfRow(0));
    ASSERT_TRUE(masked);
    EXPECT_FALSE(masked->maskOrClippingMaskImage()->isHidden());
    image()->layers().disableMaskOrClippingMask();
    reload();
    EXPECT_EQ(dynamic_cast<TLClippingMaskCell*>(cellOfRow(0)), nullptr) << "a plain layer row, without the mask badge";
}

TEST_F(LayersPanelTest, DoubleClicksOnTheBadgeAndTheThumbnail)
{
    const auto l1 = layer(QStringLiteral("L1"));
    const auto l2 = layer(QStringLiteral("L2"));
    l2->effects()->fillEffect()->properties()->setFloatForKey(0.5f, QStringLiteral("opacity"));  // an effect on: the badge shows
    image()->layers().activateMerger(l1);
    // Selecting a second layer leaves the image without a single active one, the state in which
    // the badge must not open the editor.
    l2->select();
    reload();
    // The double click as the list reports it, on the badge, with no active layer.
    auto* cell = dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(0));
    const QPoint badge = cell->fxView()->geometry().center();
    // The event is built by hand and passed straight to the panel's handler. A real double click
    // would begin with a press on the row, which could change the selection under test.
    const QMouseEvent onBadge(QEvent::MouseButtonDblClick, badge, cell->mapToGlobal(badge), Qt::LeftButton, Qt::LeftButton, {});
    panel->treeViewDidDoubleEvent(*panel->layersTreeView(), onBadge);
    EXPECT_TRUE(app->calls.isEmpty());
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());
    // With one active layer the same double click opens the editor.
    image()->layers().activateMerger(l2);
    // The scripted answer closes the dialog at once. It has to be in place before the double
    // click, since the editor runs modally inside the handler.
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) { dialog.done(0); });
    panel->treeViewDidDoubleEvent(*panel->layersTreeView(), onBadge);
    EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 1);

    const auto adjustment = adjustmentLayer();
    ASSERT_TRUE(adjustment);
    image()->layers().activateMerger(adjustment);
    reload();
    auto* adjustmentCell = dynamic_cast<TLLayersTreeViewCell*>(cellOfRow(0));
    ASSERT_TRUE(adjustmentCell);
    QTest::mouseDClick(adjustmentCell->previewImage(), Qt::LeftButton, {}, QPoint(4, 4));
    // The recorded calls hold this one entry only, so the earlier double clicks on the badge
    // neither alerted nor asked for an edit.
    EXPECT_EQ(app->calls, QStringList{QStringLiteral("edit")});
}

// The quick adjustments of the main menu change the active layer's pixels: with a new adjustment
// layer active, the row the list shows selected, they are off, and a click on a raster layer's
// row turns them on again.
TEST_F(LayersPanelTest, QuickAdjustmentsFollowTheActiveLayerTheListShows)
{
    const auto raster = filledLayer(QStringLiteral("Paint"), TavRect(0, 0, 8, 8));
    image()->layers().activateMerger(raster);
    reload();
    EXPECT_TRUE(image()->sessions().canQuickAdjust());
    const auto adjustment = adjustmentLayer();
    reload();
    // The adjustment layer is not activated by this test. It has to be active from being made, and
    // the checks below rest on that.
    ASSERT_EQ(image()->activeLayer(), adjustment);
    EXPECT_EQ(rowsDrawnSelected(), QList<qint64>{0});
    EXPECT_FALSE(image()->sessions().canQuickAdjust());
    EXPECT_TRUE(image()->sessions().canEditAdjustmentLayer());
    // The adjustment layer lies on top in row 0, so row 1 is the raster layer "Paint".
    clickRow(1);
    EXPECT_EQ(rowsDrawnSelected(), QList<qint64>{1});
    EXPECT_TRUE(image()->sessions().canQuickAdjust());
    EXPECT_FALSE(image()->sessions().canEditAdjustmentLayer());
}

TEST_F(LayersPanelTest, TheListFollowsTheActiveDocument)
{
    layer(QStringLiteral("first"));
    reload();
    EXPECT_EQ(rows(), QStringList{"first 0"});

    // Without an active document the panel must empty its list and disable its buttons, not keep
    // showing the last document.
    controller()->setActiveDocument(nullptr);
    reload();
    EXPECT_TRUE(rows().isEmpty());
    for (QPushButton* button : buttons()) EXPECT_FALSE(button->isEnabled());

    const auto second = addDocument();
    const auto other = TavMerger::createWithImage<TavLayer3>(second->image());
    other->setName(QStringLiteral("second"));
    second->image()->rootLayers()->attachMergerAtIndex(other, 0);
    controller()->setActiveDocument(second);
    reload();
    EXPECT_EQ(rows(), QStringList{"second 0"});
    EXPECT_TRUE(panel->addMergerButton()->isEnabled());

    // The thumbnails now follow the second document's canvas.
    image()->layers().activateMerger(other);
    reload();
    auto* cell = dynamic_cast<TLLayersTreeViewCell*>(cellOfRow(0));
    // A pixmap's cache key changes when its content is replaced, so a redraw is noticed even if
    // the new picture looks just like the old one.
    const qint64 before = cell->previewImage()->pixmap().cacheKey();
    // The request goes out through the second document's own notification centre. The panel only
    // hears it if it moved its observation there on the switch.
    second->notificationCenter()->postNotificationName(TavCanvasRequests::TavLayerThumbnailRefresh);
    EXPECT_NE(cell->previewImage()->pixmap().cacheKey(), before);
}

TEST_F(LayersPanelTest, AThumbnailRefreshRendersTheSelectedRowsOnly)
{
    const auto l1 = layer(QStringLiteral("L1"));
    layer(QStringLiteral("L2"));
    image()->layers().activateMerger(l1);
    reload();
    const auto key = [this](qint64 row) { return dynamic_cast<TLLayersTreeViewCell*>(cellOfRow(row))->previewImage()->pixmap().cacheKey(); };
    const qint64 selected = key(1);
    const qint64 unselected = key(0);
    // Only L1 in row 1 is selected, so its pixmap must be replaced while that of L2 in row 0 stays
    // the same object content, with the same key.
    document->notificationCenter()->postNotificationName(TavCanvasRequests::TavLayerThumbnailRefresh);
    EXPECT_NE(key(1), selected);
    EXPECT_EQ(key(0), unselected);
}

// The rows of a picture in which a colour covers at least `least` pixels, top first.
QList<int> rowsShowing(const QImage& picture, const std::function<bool(const QColor&)>& isColour, int least)
{
    QList<int> rows;
    for (int y = 0; y < picture.height(); ++y) {
        int count = 0;
        // The predicate's result counts as 0 or 1, so this adds up the matching pixels of one row.
        for (int x = 0; x < picture.width(); ++x) count += isColour(picture.pixelColor(x, y));
        if (count >= least) rows.append(y);
    }
    return rows;
}

// Two thin strokes along the bottom of a 1024 x 768 layer, red above green: the row shows the
// document scaled to fit, unstretched, with both strokes across its width near its bottom and
// in their order. Drawn one sample per thumbnail pixel, strokes this thin were missed.
TEST_F(LayersPanelTest, AThumbnailShowsTheLayerAsTheCanvasDoesScaledToFit)
{
    TLSettings::registerDefaults();
    const auto painting = makeDocument();
    painting->setImage(TavImage3::createWithSize(TavSize(1024, 768)));
    controller()->addDocument(painting);
    // From here on the fixture's layer() and image() work on this document, so the switch has to
    // come before the strokes layer is made.
    controller()->setActiveDocument(painting);
    const auto strokes = layer(QStringLiteral("Strokes"));
    const auto tiles = strokes->contentNode()->mipmapBuffer()->bufferInLevel(1);
    // Each stroke is 896 of 1024 pixels wide and 10 high. Scaled to 24 points across, it becomes
    // 21 points wide but only about 0.23 points high, thin enough to fall between single samples.
    tiles->fillWithColorInRect(TavColor(1, 0, 0, 1), TavRect(64, 560, 896, 10));
    tiles->fillWithColorInRect(TavColor(0, 1, 0, 1), TavRect(64, 680, 896, 10));
    // The pixels were written straight into the buffer, behind the layer's back, so the layer is
    // told of the change before the list draws it.
    strokes->changed();
    reload();

    auto* cell = dynamic_cast<TLLayersTreeViewCell*>(cellOfRow(0));
    ASSERT_TRUE(cell);
    const QSizeF thumbnail = cell->previewImage()->pixmap().deviceIndependentSize();
    // The tolerance leaves room for rounding to whole pixels. A thumbnail stretched to a square
    // would give 1.0 and fail.
    EXPECT_NEAR(thumbnail.width() / thumbnail.height(), 4.0 / 3.0, 0.1) << "the document's proportions";
    const QImage shown = cell->previewImage()->grab().toImage();
    // Averaged down, a stroke is mixed with what lies around it and is far from pure red or green.
    // A lead of 30 over the other channel is enough to recognise it.
    const auto red = [](const QColor& c) { return c.red() > c.green() + 30; };
    const auto green = [](const QColor& c) { return c.green() > c.red() + 30; };
    // Across most of the 24-point width: a stroke's row, not a column of a stretched strip.
    const QList<int> redRows = rowsShowing(shown, red, 16);
    const QList<int> greenRows = rowsShowing(shown, green, 16);
    ASSERT_FALSE(redRows.isEmpty());
    ASSERT_FALSE(greenRows.isEmpty());
    EXPECT_LT(redRows.last(), greenRows.first());
    // The red stroke starts at 560 of 768, about 0.73 of the height, so its first row has to lie
    // below the middle.
    EXPECT_GT(redRows.first(), shown.height() / 2) << "both strokes lie in the bottom half";
    // Here a single coloured pixel counts, so the top half must be wholly free of both strokes.
    EXPECT_TRUE(rowsShowing(shown.copy(0, 0, shown.width(), shown.height() / 2), [&](const QColor& c) { return red(c) || green(c); }, 1).isEmpty());
}

// While a window brings up its first frame the rows leave their thumbnails empty, and draw them
// when the held pictures are let go.
TEST_F(LayersPanelTest, HeldThumbnailsAreDrawnWhenLetGo)
{
    // Holding is shared state outside the fixture. The destructor ends it however the test is
    // left, so that later tests do not find their thumbnails withheld.
    struct StopHolding {
        ~StopHolding() { TLDeferredPictures::cancel(); }
    } stopHolding;
    layer(QStringLiteral("L1"));
    layer(QStringLiteral("L2"));
    const auto thumbnailsDrawn = [this] {
        int drawn = 0;
        // A null pixmap stands for a thumbnail not drawn yet. The count goes from 0 while held to
        // 2 after the release.
        for (qint64 row : {0, 1}) drawn += !dynamic_cast<TLLayersTreeViewCell*>(cellOfRow(row))->previewImage()->pixmap().isNull();
        return drawn;
    };
    TLDeferredPictures::hold();
    reload();
    EXPECT_EQ(thumbnailsDrawn(), 0);
    TLDeferredPictures::release();
    waitForLayout();
    EXPECT_EQ(thumbnailsDrawn(), 2);
}

TEST_F(LayersPanelTest, ReusedCellsShowTheirOwnRowAfterScrolling)
{
    // The steps of 3 and 7 give neighbouring rows different states: L20 is plain, L21 is both
    // hidden and locked. A reused cell that kept anything from its former row would show up.
    for (int i = 0; i < 200; ++i) {
        const auto made = layer(QStringLiteral("L%1").arg(i));
        if (i % 3 == 0) made->properties()->setBoolForKey(false, QStringLiteral("enabled"));
        if (i % 7 == 0) made->properties()->setBoolForKey(true, QStringLiteral("lockPixels"));
    }
    reload();
    const int rowHeight = TLLayersPanelController::kRowHeight;
    // The jumps are long and go both ways, so cells are handed to rows far from their old ones.
    // The extra 7 leaves a row cut off at the top edge.
    for (const int offset : {150 * rowHeight, 40 * rowHeight + 7, 199 * rowHeight, 0, 90 * rowHeight}) {
        table()->setVerticalOffset(offset);
        QCoreApplication::processEvents();
        int checked = 0;
        for (qint64 row = 0; row < table()->numberOfRows(); ++row) {
            auto* cell = dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(row));
            // Rows scrolled out of view have no cell. They are skipped, and the rest are compared
            // with the layer the tree gives for the same row.
            if (!cell) continue;
            const auto merger = mergerOfItem(panel->layersTreeView()->itemForIndex(row));
            ASSERT_TRUE(merger);
            EXPECT_EQ(cell->titleCell()->text(), merger->name()) << offset;
            EXPECT_EQ(cell->isLayerVisible(), merger->isEnabled()) << merger->name().toStdString();
            EXPECT_EQ(cell->lockType(), TLLayersPanelController::lockTypeWithLayer(*merger)) << merger->name().toStdString();
            ++checked;
        }
        // Without this the test would pass if no row had a cell at all.
        EXPECT_GT(checked, 5) << offset;
    }
}

TEST_F(LayersPanelTest, LockTypesFollowTheThreeLocks)
{
    struct Case {
        bool transparency, pixels, position;
        qint64 type;
    };
    // The columns are transparency, pixels, position and the expected type. A pixel lock covers a
    // transparency lock: both give 5 together, as pixels alone do, and with the position locked
    // too the type is 2 either way.
    const QList<Case> cases{
        {false, false, false, 1}, {true, false, false, 4}, {false, false, true, 3}, {false, true, false, 5}, {true, true, false, 5},
        {false, true, true, 2},   {true, true, true, 2},
        // Neither movable nor paintable outside its pixels: shown as locked.
        {true, false, true, 6},
    };
    const auto l1 = layer(QStringLiteral("L1"));
    for (const Case& c : cases) {
        // Each case writes all three flags, so nothing carries over from the case before.
        const auto properties = l1->properties();
        properties->setBoolForKey(c.transparency, QStringLiteral("lockTransparency"));
        properties->setBoolForKey(c.pixels, QStringLiteral("lockPixels"));
        properties->setBoolForKey(c.position, QStringLiteral("lockPosition"));
        EXPECT_EQ(TLLayersPanelController::lockTypeWithLayer(*l1), c.type) << c.transparency << c.pixels << c.position;
    }
    reload();
    // The flags of the last case, transparency and position, are still set, so the row's cell has
    // to show 6 as well.
    EXPECT_EQ(dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(0))->lockType(), 6);
}

}  // namespace
