// The "Brushes" and "Colors" panels on the preset manager's own libraries: their tabs and cells,
// the delayed first thumbnails, clicks that put a brush or a colour into the current tool (and
// give way to the painting tool), the recent-colours strip, and dragging swatches in the grid.

#include "tests/support/TemporarySettings.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/dock/TLAppControllerActivity.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/presets/TLBrushesPanelController.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerController.h"
#include "ui/presets/TLGenericPresetViewerItem.h"
#include "ui/presets/TLSwatchesPanelController.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

// A tool that keeps the brush and colour it is given. Outside the anonymous namespace: tools are
// known by class name.
class PanelProbeTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 toolType = 2;
    // These two flags decide what the tool reports as needed and also whether its setters accept
    // anything. A tool with both false stays without brush and colour.
    bool takesBrush = true;
    bool takesColor = true;
    // Null until something is set, which lets a test see whether a click reached the tool.
    std::shared_ptr<TavPresetItem> brush;
    std::shared_ptr<TavPresetItem> color;

    qint64 type() const override { return toolType; }
    bool needsBrush() const override { return takesBrush; }
    bool needsColor() const override { return takesColor; }
    QString iconName() const override { return QStringLiteral("icon"); }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }
    void setBrushItem(const std::shared_ptr<TavPresetItem>& item) override
    {
        if (takesBrush) brush = item;
    }
    std::shared_ptr<TavPresetItem> colorItem() const override { return color; }
    // A replaced colour is told, as the real tools tell it.
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override
    {
        // The comparison is by object, so an equal colour in another object still replaces the
        // held one and is announced.
        if (!takesColor || item == color) return;
        color = item;
        // Announced after the assignment, so that a listener reading the colour gets the new one.
        objectChanged(QStringLiteral("color"));
    }

protected:
    PanelProbeTool() = default;
    // The colour as the object slot a colour button binds to, as every tool that takes colour has.
    void buildProperties() override
    {
        // The base class builds its own properties first, then the colour slot is added to them.
        TavPresetTool::buildProperties();
        // The slot must allow null because the tool starts without a colour.
        properties()->addObjectNamedNilAllowed(QStringLiteral("color"), true);
        // The setter in this pair writes the member directly: unlike setColorItem() it neither
        // looks at takesColor nor announces a change. An object that is not a preset item is
        // stored as null by the dynamic cast.
        registerObjectAccessors(
            QStringLiteral("color"), [this] { return std::static_pointer_cast<TavPropertyObject>(color); },
            [this](const std::shared_ptr<TavPropertyObject>& object) { color = std::dynamic_pointer_cast<TavPresetItem>(object); });
    }
};

TAV_REGISTER_PRESET_ITEM_CLASS(PanelProbeTool, false)

namespace {

// The fields are set after creation because the tool is created without arguments. They should be
// final before the tool is handed to the tools library.
std::shared_ptr<PanelProbeTool> makeProbeTool(qint64 type, bool takesBrush, bool takesColor)
{
    auto tool = TavPresetItem::create<PanelProbeTool>();
    tool->toolType = type;
    tool->takesBrush = takesBrush;
    tool->takesColor = takesColor;
    return tool;
}

// The first item is read again on each turn because the list shrinks with every removal.
void emptyGroup(const std::shared_ptr<TavPresetGroup>& group)
{
    while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
}

class PresetPanelsTest : public ::testing::Test {
protected:
    // The virtual clock is installed before a library or a panel is created, so that their timers
    // run on it. The activity query is answered with true, so the tests do not depend on the test
    // program being the active application. The tools are set before one of them is made active.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavTimerService::install(clock);
        TLAppControllerActivity::setIsActiveQuery([] { return true; });
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        tools()->setTools({paint, move});
        tools()->setActiveTool(paint);
    }
    // Undoes SetUp from the inside out. The active tool and the tools go first, then the
    // libraries. Events still pending are run while the virtual clock and the activity query are
    // in place, and only then are those two withdrawn.
    void TearDown() override
    {
        tools()->setActiveTool(nullptr);
        tools()->setTools({});
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        QCoreApplication::processEvents();
        TLAppControllerActivity::setIsActiveQuery({});
        TavTimerService::install(nullptr);
    }

    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }
    static std::shared_ptr<TavColorsPresetContainer> colors()
    {
        return std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
    }
    // Fixes the size so that the grid's layout is the same in each run, and waits until the window
    // is exposed, because the cells clicked later need a laid-out view.
    static void show(QWidget* panelView)
    {
        panelView->resize(230, 400);
        panelView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panelView));
    }
    // The position is in the coordinates of the cell's parent, as geometry() gives it, and serves
    // for events sent to the collection view.
    static QPoint centreOf(TLGenericPresetViewerCollectionView& view, qint64 item)
    {
        return view.itemAtIndexPath({0, item})->view()->geometry().center();
    }
    // Sends the click to the cell's own view, so the point (5, 5) counts from the cell's corner
    // and not from the grid's.
    static void click(TLGenericPresetViewerCollectionView& view, qint64 item)
    {
        QTest::mouseClick(view.itemAtIndexPath({0, item})->view(), Qt::LeftButton, {}, QPoint(5, 5));
    }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<PanelProbeTool> paint = makeProbeTool(TavToolsPresetContainer::kPaintType, true, true);
    // Takes neither brush nor colour, so a click on a preset while it is active has to bring back
    // the paint tool.
    std::shared_ptr<PanelProbeTool> move = makeProbeTool(TavToolsPresetContainer::kMoveType, false, false);
};

// ---- Brushes ------------------------------------------------------------------------------------

class BrushesPanelTest : public PresetPanelsTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first because it drops the libraries: a group fetched earlier
        // would belong to a library no longer in use.
        PresetPanelsTest::SetUp();
        group = TavPresetManager::sharedInstance().brushesContainer()->currentGroup();
        emptyGroup(group);
        for (const char* name : {"A", "B", "C"}) {
            auto brush = TavBrushPresetItem::defaultBrush();
            brush->setNameQuiet(QString::fromLatin1(name));
            // The identifier repeats the name, so a test can tell from the tool's copy which brush
            // was clicked.
            brush->setStoredIdentifier(QString::fromLatin1(name));
            group->addItemQuiet(brush);
        }
        panel = TLBrushesPanelController::create();
        show(panel->view());
    }
    void TearDown() override
    {
        // The panel goes first, while the libraries, the tools and the clock it works with are
        // still installed.
        panel.reset();
        PresetPanelsTest::TearDown();
    }
    TLGenericPresetViewerCollectionView& grid() const { return *panel->presetViewerCollectionView(); }

    std::shared_ptr<TavPresetGroup> group;
    std::shared_ptr<TLBrushesPanelController> panel;
};

TEST_F(BrushesPanelTest, TheTabShowsBrushesAndTheThumbnailsAppearATenthOfASecondLater)
{
    EXPECT_EQ(panel->name(), QStringLiteral("Brushes"));
    // The registry must yield the same kind of panel from the class name alone; a failed lookup or
    // cast would give null here.
    EXPECT_EQ(std::dynamic_pointer_cast<TLBrushesPanelController>(TLDockRegistry::createWithClassName(QStringLiteral("TLBrushesPanelController")))->name(),
              QStringLiteral("Brushes"));
    EXPECT_EQ(grid().collectionViewLayout()->viewMode(), 2);
    EXPECT_EQ(grid().collectionViewLayout()->thumbnailSize(), QSizeF(183, 40));
    EXPECT_EQ(panel->droppablePresetContainer(), TavPresetManager::sharedInstance().brushesContainer());

    // Reloads before the delay has passed, to show that the empty grid is not merely waiting for a
    // first load.
    grid().reloadData();
    EXPECT_EQ(grid().numberOfItemsInSection(0), 0) << "hidden right after loading";
    // 0.09 seconds is just short of the delay. The further 0.01 below brings the virtual clock to
    // 0.10, and the three brushes appear.
    clock->advance(0.09);
    EXPECT_EQ(grid().numberOfItemsInSection(0), 0);
    clock->advance(0.01);
    EXPECT_EQ(grid().numberOfItemsInSection(0), 3) << "shown with a reload";
    EXPECT_EQ(grid().visibleItems().size(), 3);
}

TEST_F(BrushesPanelTest, AClickPutsACopyIntoTheToolAndSelectsItAndAToolWithoutBrushGivesWay)
{
    // Before the delay has passed the grid has no cells, so there would be nothing to click.
    clock->advance(TLBrushesPanelController::kRevealDelay);
    click(grid(), 1);
    ASSERT_NE(paint->brush, nullptr);
    EXPECT_EQ(paint->brush->storedIdentifier(), QStringLiteral("B"));
    EXPECT_NE(paint->brush, group->itemAtIndex(1)) << "the tool paints with a copy";
    EXPECT_TRUE(group->itemAtIndex(1)->selected());

    // The move tool takes no brush, so the next click must both switch the active tool and deliver
    // brush C to it.
    tools()->setActiveTool(move);
    click(grid(), 2);
    EXPECT_EQ(tools()->activeTool(), paint) << "the most recent painting tool";
    EXPECT_EQ(paint->brush->storedIdentifier(), QStringLiteral("C"));
}

// ---- Colors -------------------------------------------------------------------------------------

class ColorsPanelTest : public PresetPanelsTest {
protected:
    void SetUp() override
    {
        PresetPanelsTest::SetUp();
        group = colors()->currentGroup();
        emptyGroup(group);
        // Needed because the tests read the clicked swatch from the items' selected state.
        group->setSupportsItemsSelection(true);
        for (const auto& swatch : {red, green, blue}) group->addItemQuiet(swatch);
        panel = TLSwatchesPanelController::create();
        // Shown, the grid loads the swatches of its own accord, as the panel does at start-up.
        show(panel->view());
    }
    void TearDown() override
    {
        panel.reset();
        PresetPanelsTest::TearDown();
    }
    TLGenericPresetViewerCollectionView& grid() const { return *panel->presetViewerCollectionView(); }
    TLGenericPresetViewerCollectionView& strip() const { return *panel->recentColorsViewerCollectionView(); }
    // Paints with the colour as far as the recent colours know: it becomes the first of them.
    void useColor(const std::shared_ptr<TavColorPresetItem>& color)
    {
        // The order matters: addRecentColorToList() gets no colour as an argument, so the tool
        // must hold the colour already.
        colors()->setColorInCurrentTool(color);
        colors()->addRecentColorToList();
    }
    // Compares by value, so a copy of the colour counts as the same. The result is false if the
    // tool holds nothing or something that is not a colour.
    bool toolColorIs(const TavColorPresetItem& color) const
    {
        const auto held = std::dynamic_pointer_cast<TavColorPresetItem>(paint->color);
        return held && held->isEqualToColor(color);
    }
    // Returns the index of the first selected swatch, or -1 if none is selected.
    qsizetype selectedSwatch() const
    {
        for (qsizetype i = 0; i < group->count(); ++i)
            if (group->itemAtIndex(i)->selected()) return i;
        return -1;
    }
    QStringList swatchNames() const
    {
        QStringList names;
        for (const auto& item : group->items()) names.append(item->name());
        return names;
    }

    // The three swatches are created before SetUp runs and are added there in the order red,
    // green, blue, so their indexes in the group are 0, 1 and 2.
    std::shared_ptr<TavColorPresetItem> red = named(TavColorPresetItem::createWithRedGreenBlue(1, 0, 0), "red");
    std::shared_ptr<TavColorPresetItem> green = named(TavColorPresetItem::createWithRedGreenBlue(0, 1, 0), "green");
    std::shared_ptr<TavColorPresetItem> blue = named(TavColorPresetItem::createWithRedGreenBlue(0, 0, 1), "blue");
    std::shared_ptr<TavPresetGroup> group;
    std::shared_ptr<TLSwatchesPanelController> panel;

private:
    static std::shared_ptr<TavColorPresetItem> named(std::shared_ptr<TavColorPresetItem> color, const char* name)
    {
        color->setNameQuiet(QString::fromLatin1(name));
        return color;
    }
};

TEST_F(ColorsPanelTest, ASwatchClickSelectsItAndMakesItTheToolsColour)
{
    EXPECT_EQ(panel->name(), QStringLiteral("Colors"));
    EXPECT_EQ(grid().collectionViewLayout()->itemSize(), QSizeF(20, 20));
    // The virtual clock has not been advanced at this point, so the cells cannot owe their
    // presence to a timer on it.
    EXPECT_EQ(grid().numberOfItemsInSection(0), 3) << "no delay before the swatches";
    click(grid(), 1);
    EXPECT_EQ(selectedSwatch(), 1);
    EXPECT_TRUE(toolColorIs(*green));

    // A tool that takes no colour gives way to the painting tool.
    tools()->setActiveTool(move);
    click(grid(), 2);
    EXPECT_EQ(tools()->activeTool(), paint);
    EXPECT_TRUE(toolColorIs(*blue));
}

TEST_F(ColorsPanelTest, TheRecentStripFollowsTheRecentColoursAndItsClicksSetTheToolsColour)
{
    // The strip may hold colours at the start, so the check below is relative: one cell more,
    // unless the strip was full, in which case the count stays at the maximum.
    const qint64 before = strip().numberOfItemsInSection(0);
    useColor(TavColorPresetItem::createWithRedGreenBlue(1, 1, 0));
    EXPECT_EQ(strip().numberOfItemsInSection(0), std::min<qint64>(before + 1, TLRecentColorsPresetViewerController::kMaximumCells))
        << "the notification reloads the strip";
    // Equal to the blue swatch but a different object, so the last check of this test depends on a
    // comparison by value.
    useColor(TavColorPresetItem::createWithRedGreenBlue(0, 0, 1));
    // Sets a known selection, red at index 0, from which the two strip clicks can be told apart:
    // the first must leave it alone and the second must move it to 2.
    click(grid(), 0);
    ASSERT_EQ(selectedSwatch(), 0);

    // Recent colours now: blue (a swatch of the group), yellow (none).
    click(strip(), 1);
    EXPECT_TRUE(toolColorIs(*TavColorPresetItem::createWithRedGreenBlue(1, 1, 0)));
    EXPECT_EQ(selectedSwatch(), 0) << "a colour the group does not hold leaves its selection";
    click(strip(), 0);
    EXPECT_TRUE(toolColorIs(*blue));
    EXPECT_EQ(selectedSwatch(), 2) << "the group's equal swatch is selected";
}

// The well beside the recent colours shows the colour of the tool that paints now and a click
// opens the shared colour editor on that very colour; it follows the active tool, and for a tool
// without colour it shows the paint tool's.
TEST_F(ColorsPanelTest, TheWellShowsThePaintingColourAndOpensTheSharedEditorOnIt)
{
    useColor(red);
    TLColorButton* well = panel->colorWell();
    ASSERT_TRUE(well);
    // Both sides are brought to the same base class so that the addresses can be compared. The
    // well must hold the tool's own colour object and not a copy, or edits would not reach the
    // tool.
    EXPECT_EQ(static_cast<TavPresetItem*>(well->colorItem().get()), paint->color.get());
    // The limits leave a few steps of the 0 to 255 range for rounding.
    EXPECT_GT(well->shownColor().red(), 250);
    EXPECT_LT(well->shownColor().blue(), 5);
    std::shared_ptr<TavColorPresetItem> edited;
    TLColorEditorDelegate* told = nullptr;
    // Stands in for the real editor and only notes who asked and for which colour. It captures
    // locals by reference, so it must be uninstalled before the test returns, as the last line
    // does.
    TLColorEditors::installSharedEditor([&](TLColorEditorDelegate* delegate, const std::shared_ptr<TavColorPresetItem>& color) {
        told = delegate;
        edited = color;
    });
    QTest::mouseClick(well, Qt::LeftButton);
    EXPECT_EQ(static_cast<TavPresetItem*>(edited.get()), paint->color.get());
    EXPECT_EQ(told, well);
    // An edit in the editor is the tool's colour at once, and the well shows it.
    edited->properties()->setFloatForKey(0, QStringLiteral("red"));
    // Changes the colour in two steps, from (1, 0, 0) by way of black to (0, 0, 1), which equals
    // the blue swatch.
    edited->properties()->setFloatForKey(1, QStringLiteral("blue"));
    EXPECT_TRUE(toolColorIs(*blue));
    EXPECT_LT(well->shownColor().red(), 5);
    EXPECT_GT(well->shownColor().blue(), 250);

    // A tool of another type than the paint tool that takes a colour but no brush, so the well has
    // a second colour to follow.
    const auto filler = makeProbeTool(TavToolsPresetContainer::kPaintType + 1, false, true);
    // Written to the field directly, so no change is announced; the well must find this colour
    // when the tool becomes active.
    filler->color = TavColorPresetItem::createWithRedGreenBlue(0, 1, 0);
    tools()->setTools({paint, move, filler});
    tools()->setActiveTool(filler);
    EXPECT_EQ(static_cast<TavPresetItem*>(well->colorItem().get()), filler->color.get());
    // The move tool has no colour, so the well falls back to the paint tool's and not to that of
    // the filler, which was active last.
    tools()->setActiveTool(move);
    EXPECT_EQ(static_cast<TavPresetItem*>(well->colorItem().get()), paint->color.get());
    TLColorEditors::installSharedEditor({});
}

TEST_F(ColorsPanelTest, SwatchesMoveWithinTheGridAndAreDeletedByDraggingThemOut)
{
    // Presses at the cell's centre and moves one pixel further than Qt's drag distance, enough to
    // count as a drag. The button stays down, so each call must be followed by a release.
    const auto pickUp = [&](TLGenericPresetViewerCollectionView& view, qint64 item) {
        const QPoint at = centreOf(view, item);
        QTest::mousePress(&view, Qt::LeftButton, {}, at);
        QTest::mouseMove(&view, at + QPoint(QApplication::startDragDistance() + 1, 0));
    };
    // Over the right quarter of the last swatch: the first one moves after it.
    pickUp(grid(), 0);
    // A swatch is 20 wide with its centre at 10, so 7 further is 17, beyond the 15 at which the
    // right quarter begins.
    const QPoint afterBlue = centreOf(grid(), 2) + QPoint(7, 0);
    QTest::mouseMove(&grid(), afterBlue);
    QTest::mouseRelease(&grid(), Qt::LeftButton, {}, afterBlue);
    // Red left index 0 and went in behind blue, which turns red, green, blue into green, blue,
    // red. Index 1, picked up next, is therefore blue.
    EXPECT_EQ(swatchNames(), (QStringList{"green", "blue", "red"}));

    // Out of the grid, over the recent strip: deleted.
    pickUp(grid(), 1);
    // The events go to the strip in its own coordinates, which puts the pointer outside the grid.
    QTest::mouseMove(&strip(), QPoint(5, 5));
    QTest::mouseRelease(&strip(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(swatchNames(), (QStringList{"green", "red"}));

    // The strip starts no drag.
    useColor(green);
    // Makes sure that the strip has at least the cell of the colour just used, since picking up
    // needs one.
    strip().reloadData();
    ASSERT_GE(strip().numberOfItemsInSection(0), 1);
    pickUp(strip(), 0);
    // The pointer has moved far enough for a drag, so an empty path here means that the strip
    // refused to start one.
    EXPECT_EQ(strip().draggedIndexPath(), std::nullopt);
    // Releases the button that pickUp() left pressed; the swatches must be unchanged afterwards.
    QTest::mouseRelease(&strip(), Qt::LeftButton, {}, centreOf(strip(), 0));
    EXPECT_EQ(swatchNames(), (QStringList{"green", "red"}));
}

}  // namespace
