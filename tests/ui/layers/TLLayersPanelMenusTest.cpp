// The layers panel's context menu over the selection states, its check marks and titles, and the
// menus of the group and adjustment buttons: what each shows and what its items call.

#include "tests/ui/layers/LayersPanelFixture.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/layers/TavImageLayers.h"
#include "ui/controls/TLLayersTextField.h"
#include "ui/layers/TLLayersTreeViewCell.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QThread>

using layerspanel::LayersPanelTest;

namespace {

// Checks the panel's three menus by putting the image into a selection state, bringing the menu up
// to date and reading which actions are visible, enabled, checked or how they are titled. The
// context menu is refreshed through openContextMenu(), the group and adjustment menus through
// validateMenu(); what was read earlier is stale once the selection changes. Actions are found by
// object name, and triggering one changes the image or adds to the calls that the fixture's app
// records. The tests lean on two ways to select: activateMerger() leaves one merger selected,
// select() adds to what is there.
class LayersPanelMenusTest : public LayersPanelTest {
protected:
    // The context menu as it would open now: action names of the visible top-level commands.
    QStringList openContextMenu()
    {
        // The list of items is empty, so the menu's content comes from the image's own selection
        // and not from a clicked row.
        QMenu* menu = panel->treeViewMenuForItems(*panel->layersTreeView(), {});
        EXPECT_EQ(menu, panel->contextMenu());
        return visibleCommands(menu);
    }
    static QStringList visibleCommands(QMenu* menu)
    {
        QStringList names;
        // Submenu titles and separators are left out, so an empty result can still belong to a
        // menu that shows something.
        for (QAction* item : menu->actions())
            if (item->isVisible() && !item->isSeparator() && !item->menu()) names.append(item->objectName());
        return names;
    }
    // The search goes down into submenus, so an action is found wherever it sits; an unknown name
    // gives nullptr.
    static QAction* item(QMenu* menu, const char* action) { return menu->findChild<QAction*>(QString::fromLatin1(action)); }
    QAction* contextItem(const char* action) const { return item(panel->contextMenu(), action); }
    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }
};

// A right-click on a layer's name opens the layer menu alone, whole on the screen: the press
// reaches the list through the read-only name field, whose own menu (the window system's context
// menu event that follows the press) stays shut.
TEST_F(LayersPanelMenusTest, ARightClickOnALayerOpensOneMenuOnTheScreen)
{
    layer(QStringLiteral("L1"));
    reload();
    TLLayersTextField* field = titleOfRow(0);
    ASSERT_TRUE(field);
    const QPoint onField = field->rect().center();
    // The menu has to open without blocking, because the test goes on with it still open.
    QTest::mousePress(field, Qt::RightButton, {}, onField);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onField, field->mapToGlobal(onField));
    // The test sends this event itself, since a simulated press does not bring the one that a
    // window system adds.
    QApplication::sendEvent(field, &menuEvent);
    QTest::mouseRelease(field, Qt::RightButton, {}, onField);
    QList<QMenu*> open;
    // Every open menu is a top-level widget, so this also finds one that belongs to the text field
    // and not to the panel.
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(shown); menu && menu->isVisible()) open.append(menu);
    EXPECT_EQ(open, QList<QMenu*>{panel->contextMenu()});
    const QRect screen = panel->contextMenu()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(panel->contextMenu()->geometry())) << "the whole menu on the screen";
    // An open popup takes the mouse input, so it is closed before another test runs.
    panel->contextMenu()->close();
}

TEST_F(LayersPanelMenusTest, TheContextMenuShowsTheCommandsOfTheSelection)
{
    // Nothing selected: separators and submenus only.
    layer(QStringLiteral("L1"));
    // The layer exists but was never activated, so the selection is still empty.
    EXPECT_TRUE(openContextMenu().isEmpty());
    int submenus = 0;
    // Each visible entry that has a submenu adds one.
    for (QAction* entry : panel->contextMenu()->actions()) submenus += entry->menu() && entry->isVisible();
    EXPECT_EQ(submenus, 2);

    // One adjustment layer: the single-layer commands and its editor (no pixels: no layer via copy).
    image()->layers().activateMerger(adjustmentLayer());
    // Starts from the panel's own list for a single layer and changes only what an adjustment
    // differs in. Both sides are sorted, because the order in the menu is not the subject here.
    QStringList expected = panel->selectorsForSingleLayer();
    expected.removeOne(QStringLiteral("addLayerViaCopy:"));
    expected.append(QStringLiteral("editAdjustment:"));
    EXPECT_EQ(sorted(openContextMenu()), sorted(expected));

    // One group.
    const auto a = group(QStringLiteral("A"));
    image()->layers().activateMerger(a);
    const QStringList forGroup = openContextMenu();
    EXPECT_TRUE(forGroup.contains(QStringLiteral("ungroupLayers:")));
    for (const char* hidden : {"addLayerViaCopy:", "rasterizeLayers:", "resetLayerTransform:", "enableMask:", "enableClippingMask:",
                               "disableMaskOrClippingMask:", "rasterizeEffects:"})
        EXPECT_FALSE(forGroup.contains(QString::fromLatin1(hidden))) << hidden;

    // Several layers.
    const auto l2 = layer(QStringLiteral("L2"));
    // Adds L2 to the selected group A, so the two-or-more commands are checked with a group and a
    // layer mixed.
    l2->select();
    EXPECT_EQ(sorted(openContextMenu()), sorted(panel->selectorsForTwoOrMoreSelected()));
}

TEST_F(LayersPanelMenusTest, LayerViaCopyShowsOnlyForOneLayerWithSelectedPixels)
{
    const auto l1 = filledLayer(QStringLiteral("L1"), TavRect(0, 0, 4, 4));
    const auto l2 = filledLayer(QStringLiteral("L2"), TavRect(0, 0, 4, 4));
    image()->layers().activateMerger(l1);
    EXPECT_FALSE(openContextMenu().contains(QStringLiteral("addLayerViaCopy:")));
    // The pixel selection stays for the rest of the test, so the later refusals come from the
    // layers alone: first two of them, then a group.
    image()->select()->selectAll();
    EXPECT_TRUE(openContextMenu().contains(QStringLiteral("addLayerViaCopy:")));
    EXPECT_TRUE(contextItem("addLayerViaCopy:")->isEnabled());
    l2->select();
    EXPECT_FALSE(openContextMenu().contains(QStringLiteral("addLayerViaCopy:")));
    image()->layers().activateMerger(group(QStringLiteral("A")));
    EXPECT_FALSE(openContextMenu().contains(QStringLiteral("addLayerViaCopy:")));
}

TEST_F(LayersPanelMenusTest, CopyAndPasteAreTitledFromTheLayerPasteboard)
{
    const auto l1 = layer(QStringLiteral("L1"));
    const auto l2 = layer(QStringLiteral("L2"));
    const auto a = group(QStringLiteral("A"));
    struct Case {
        QList<std::shared_ptr<TavMerger>> selected;
        const char* copyTitle;
        const char* pasteTitle;
    };
    for (const Case& c : {Case{{l1}, "Copy Layer", "Paste Layer"}, Case{{l1, l2}, "Copy Layers", "Paste Layers"}, Case{{a}, "Copy Group", "Paste Group"}}) {
        // Drops the selection of the previous pass, so its layers do not count in the title of
        // this one.
        image()->layers().activateMerger(c.selected.first());
        for (const auto& more : c.selected) more->select();
        openContextMenu();
        EXPECT_EQ(contextItem("copyLayers:")->text(), QString::fromLatin1(c.copyTitle));
        contextItem("copyLayers:")->trigger();
        // Opened a second time so that the paste title takes in what was just copied.
        openContextMenu();
        EXPECT_EQ(contextItem("pasteLayers:")->text(), QString::fromLatin1(c.pasteTitle));
        EXPECT_TRUE(contextItem("pasteLayers:")->isEnabled());
    }
}

TEST_F(LayersPanelMenusTest, LockItemsAreCheckedExactlyWhenTheLockCanBeUndone)
{
    const auto l1 = layer(QStringLiteral("L1"));
    image()->layers().activateMerger(l1);
    const QList<QPair<const char*, const char*>> locks{
        {"lockUnlockTransparency:", "lockTransparency"}, {"lockUnlockPixels:", "lockPixels"}, {"lockUnlockPosition:", "lockPosition"}};
    for (const auto& [action, key] : locks) {
        openContextMenu();
        EXPECT_FALSE(contextItem(action)->isChecked()) << action;
        contextItem(action)->trigger();
        EXPECT_TRUE(l1->properties()->boolForKey(QString::fromLatin1(key))) << action;
        // Triggering changes the lock only; the check mark is brought up to date when the menu
        // opens again.
        openContextMenu();
        EXPECT_TRUE(contextItem(action)->isChecked()) << action;
        // Takes the lock off again, so the next one starts on an unlocked layer.
        contextItem(action)->trigger();
    }
}

TEST_F(LayersPanelMenusTest, AlwaysVisibleIsOfferedForTopLevelLayersAndRefreshesTheThumbnails)
{
    const auto a = group(QStringLiteral("A"));
    const auto nested = layer(QStringLiteral("nested"), a);
    const auto top = layer(QStringLiteral("top"));
    top->properties()->setBoolForKey(true, QStringLiteral("animationAlwaysVisible"));
    image()->layers().activateMerger(top);
    reload();
    openContextMenu();
    // The panel reuses one menu, so this pointer stays good through the later openings and shows
    // the new state after each.
    QAction* alwaysVisible = contextItem("alwaysVisibleSettingDidChange:");
    EXPECT_TRUE(alwaysVisible->isEnabled());
    EXPECT_TRUE(alwaysVisible->isChecked());

    // A pixmap gets a new cache key when its content is replaced, so a changed key shows a redrawn
    // thumbnail even if the pixels look the same. Row 0 is the layer named top, added last.
    const auto thumbnailKey = [this] { return dynamic_cast<TLLayersTreeViewCell*>(cellOfRow(0))->previewImage()->pixmap().cacheKey(); };
    const qint64 before = thumbnailKey();
    alwaysVisible->trigger();
    EXPECT_FALSE(top->properties()->boolForKey(QStringLiteral("animationAlwaysVisible")));
    EXPECT_NE(thumbnailKey(), before);

    // The setting is on for the nested layer too, yet the item must be neither enabled nor
    // checked: being inside a group outweighs the stored value.
    nested->properties()->setBoolForKey(true, QStringLiteral("animationAlwaysVisible"));
    image()->layers().activateMerger(nested);
    openContextMenu();
    EXPECT_FALSE(alwaysVisible->isEnabled());
    EXPECT_FALSE(alwaysVisible->isChecked());
}

TEST_F(LayersPanelMenusTest, NothingIsEnabledWhileTheDocumentCannotShowMenusAndEveryValidationCountsAsInput)
{
    const auto l1 = layer(QStringLiteral("L1"));
    image()->layers().activateMerger(l1);
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    // Sleeps 30 ms, longer than the 0.02 s asked about below, because the manager is shared and
    // earlier input may still be recent.
    QThread::msleep(30);
    ASSERT_TRUE(manager.hasTimeIntervalPassedSinceLastInputEvent(0.02));
    openContextMenu();
    // Opening the menu has counted as input, so the interval starts anew.
    EXPECT_FALSE(manager.hasTimeIntervalPassedSinceLastInputEvent(0.02));
    EXPECT_TRUE(contextItem("duplicateLayer:")->isEnabled());

    // From here the host reports a modal state, which has to disable the commands although the
    // layer is still selected.
    host->modal = true;
    openContextMenu();
    for (QMenu* menu : {panel->contextMenu(), panel->addGroupMenu(), panel->addAdjustmentMenu()}) {
        panel->validateMenu(menu);
        for (QAction* entry : menu->findChildren<QAction*>()) {
            // Only commands are checked: a separator cannot be chosen, and a submenu's title
            // merely leads to actions that are checked themselves.
            if (entry->isSeparator() || entry->menu()) continue;
            EXPECT_FALSE(entry->isEnabled()) << entry->objectName().toStdString();
        }
    }
}

TEST_F(LayersPanelMenusTest, ContextCommandsForwardToTheImage)
{
    const auto l1 = layer(QStringLiteral("L1"));
    image()->layers().activateMerger(l1);
    openContextMenu();
    contextItem("duplicateLayer:")->trigger();
    EXPECT_EQ(image()->rootLayers()->numberOfMergers(), 2);
    openContextMenu();
    contextItem("groupLayers:")->trigger();
    // Still 2: the copy alone was selected and is wrapped in a group next to L1. With both layers
    // selected the root would hold 1.
    ASSERT_EQ(image()->rootLayers()->numberOfMergers(), 2);
    EXPECT_TRUE(image()->rootLayers()->mergersArray().last()->isGroupMergerType());
}

TEST_F(LayersPanelMenusTest, TheAdjustmentMenuAddsEachAdjustmentByClass)
{
    layer(QStringLiteral("L1"));
    // In the order of the menu's items, since the two are paired by index; a new adjustment
    // belongs at the same place in both.
    const QStringList classes{"TavBriConAdjustment",        "TavHueSaturationAdjustment",     "TavInvertAdjustment",
                              "TavVibranceAdjustment",      "TavPosterizeAdjustment",         "TavGradientMapAdjustment",
                              "TavShadowsHighlightsAdjustment", "TavTemperatureTintAdjustment", "TavExposureGammaAdjustment",
                              "TavColorBalanceAdjustment",  "TavSelectiveColorAdjustment",    "TavSelectiveHSLAdjustment",
                              "TavBlackAndWhiteAdjustment", "TavLevelsAdjustment",            "TavCurvesAdjustment",
                              "TavThresholdAdjustment"};
    const QList<QAction*> items = panel->addAdjustmentMenu()->actions();
    // Stops the test on unequal sizes, before the loop indexes the class names by the items'
    // count.
    ASSERT_EQ(items.size(), classes.size());
    panel->validateMenu(panel->addAdjustmentMenu());
    QStringList expected;
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(items[i]->isEnabled());
        items[i]->trigger();
        expected.append(QStringLiteral("add ") + classes[i]);
    }
    // Compares the whole record, so a second or a stray call fails as well as a missing one.
    EXPECT_EQ(app->calls, expected);
    EXPECT_EQ(items.first()->objectName(), QStringLiteral("addBrightnessContrast:"));
    EXPECT_EQ(items.last()->objectName(), QStringLiteral("addThreshold:"));
}

TEST_F(LayersPanelMenusTest, TheGroupMenuOffersWhatSuitsTheSelection)
{
    const auto l1 = filledLayer(QStringLiteral("L1"), TavRect(0, 0, 4, 4));
    const auto l2 = layer(QStringLiteral("L2"));
    const auto a = group(QStringLiteral("A"));
    // Validates before reading, so each use reflects the selection at that moment.
    const auto shown = [this] {
        panel->validateMenu(panel->addGroupMenu());
        return visibleCommands(panel->addGroupMenu());
    };
    image()->layers().activateMerger(l1);
    EXPECT_EQ(shown(), QStringList({"addGroup:", "duplicateSingleLayer:"}));
    image()->select()->selectAll();
    EXPECT_EQ(shown(), QStringList({"addGroup:", "duplicateSingleLayer:", "addLayerViaCopy:"}));
    // All pixels are still selected, so the copy command disappears only because a group is
    // selected now.
    image()->layers().activateMerger(a);
    EXPECT_EQ(shown(), QStringList({"addGroup:", "duplicateGroup:"}));
    image()->layers().activateMerger(l1);
    l2->select();
    EXPECT_EQ(shown(), QStringList({"groupSelectedLayers:", "duplicateLayers:"}));

    item(panel->addGroupMenu(), "groupSelectedLayers:")->trigger();
    // The root held L1, L2 and A; grouping the first two leaves the new group and A.
    EXPECT_EQ(image()->rootLayers()->numberOfMergers(), 2);
}

}  // namespace
