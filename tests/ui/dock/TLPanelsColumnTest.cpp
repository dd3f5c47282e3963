/*
 * Covers the panels column from its parts to the whole: tabbed groups of panels, the segmented
 * panel control, the height split between groups, and live window resizes. Small builders create a
 * group, a rendered control or a column in a known size, and the tests compare geometry, palette
 * colours or single pixels. Heights follow one rule: the upper group keeps its request within its
 * limits and the last one takes the rest. The live resize tests replace the timer service with a
 * virtual clock, so the quiet time that ends a resize passes only when a test advances it.
 */
#include "app/shell/TLRootDockController.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLPanelControl.h"
#include "ui/dock/TLPanelsGroupController.h"
#include "ui/dock/TLPanelsTabbedController.h"
#include "ui/dock/TLWindowLiveResizeMonitor.h"
#include "util/TavColorAdditions.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// These are compared with palette entries by exact equality. QColor keeps 16 bits per channel, so
// a colour built from rounded 8-bit values would not match these.
const QColor kLitTab = QColor::fromRgbF(0.7f, 0.7f, 0.7f);
const QColor kLitTitle = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
const QColor kTitle = QColor::fromRgbF(0.65f, 0.65f, 0.65f);

struct PanelEntry {
    const char* className;
    bool active;
};

// Panels are appended in list order, so tab indexes follow the order of the entries. The view gets
// its size before the layout, which fits the tab bar and the panel into 252 by 300.
std::shared_ptr<TLPanelsTabbedController> groupOf(std::initializer_list<PanelEntry> panels)
{
    auto group = TLPanelsTabbedController::create();
    for (const PanelEntry& entry : panels) {
        auto panel = TLDockRegistry::createWithClassName(QString::fromLatin1(entry.className));
        // Set before docking, so the group can already see which panel is active when it takes it
        // in.
        panel->setActive(entry.active);
        group->dockChildAtIndex(panel, int(group->childDocks().size()));
    }
    group->view()->resize(252, 300);
    group->layoutDocks();
    return group;
}

bool isLit(const QPushButton* button)
{
    return button->palette().color(QPalette::Button) == kLitTab && button->palette().color(QPalette::ButtonText) == kLitTitle;
}

// Not the opposite of isLit: a tab with only one of its two colours right, or with a third colour,
// fails both.
bool isUnlit(const QPushButton* button)
{
    return button->palette().color(QPalette::Button) == color::qColor(color::tavloraDarkerGrayColor()) &&
           button->palette().color(QPalette::ButtonText) == kTitle;
}

// Asks for visibility relative to the group, so the answer does not depend on the group being on
// the screen; most tests here do not show it.
std::vector<bool> shownPanels(const TLPanelsTabbedController& group)
{
    std::vector<bool> shown;
    for (const auto& panel : group.childDocks()) shown.push_back(panel->view()->isVisibleTo(group.view()));
    return shown;
}

TEST(PanelsTabbedTest, OnePanelShowsOneLitTabAboveThePanel)
{
    const auto group = groupOf({{"TLLayersPanelController", true}});
    ASSERT_EQ(group->tabButtons().size(), 1u);
    const QPushButton* tab = group->tabButtons()[0];
    EXPECT_EQ(tab->text(), QStringLiteral("Layers"));
    EXPECT_TRUE(isLit(tab));
    EXPECT_EQ(tab->font().pointSizeF(), 11);
    EXPECT_EQ(tab->height(), TLPanelsTabbedController::kTabBarHeight);
    EXPECT_EQ(shownPanels(*group), std::vector<bool>{true});
    // The panel fills the content area below the tab bar.
    EXPECT_EQ(group->childDocks()[0]->view()->geometry(), QRect(0, 0, 252, 300 - TLPanelsTabbedController::kTabBarHeight));
    // The content view starts below the 22 points of the tab bar and keeps 300 - 22 = 278. The
    // panel's own frame starts at 0 because it is relative to this view.
    EXPECT_EQ(group->containerContentView()->geometry(), QRect(0, TLPanelsTabbedController::kTabBarHeight, 252, 278));

    // On the screen the tab is painted in its colours.
    group->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(group->view()));
    const QImage shot = group->view()->grab().toImage();
    EXPECT_EQ(shot.pixel(3, TLPanelsTabbedController::kTabBarHeight / 2), kLitTab.rgb());
}

TEST(PanelsTabbedTest, TabsShowTheirPanelsAndLightTheActiveTab)
{
    const auto group = groupOf({{"TLSwatchesPanelController", false}, {"TLBrushesPanelController", false}, {"TLHistogramPanelController", false}});
    // Bound by reference, so after a panel is undocked the same name shows the rebuilt strip.
    const auto& tabs = group->tabButtons();
    ASSERT_EQ(tabs.size(), 3u);
    // No active panel: none shown, the last tab lit.
    EXPECT_EQ(group->activeTab(), -1);
    // The two indexes differ while no panel is active: activeTab reports -1, but activeChildIndex
    // falls back to 0.
    EXPECT_EQ(group->activeChildIndex(), 0);
    EXPECT_EQ(shownPanels(*group), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(isUnlit(tabs[0]) && isUnlit(tabs[1]) && isLit(tabs[2]));

    // Tab 0 is clicked twice in a row to check that a second click keeps its panel shown and does
    // not toggle it.
    const struct {
        int clicked;
        std::vector<bool> shown;
    } clicks[] = {{0, {true, false, false}}, {0, {true, false, false}}, {1, {false, true, false}}, {2, {false, false, true}}};
    for (const auto& click : clicks) {
        tabs[size_t(click.clicked)]->click();
        EXPECT_EQ(group->activeTab(), click.clicked);
        EXPECT_EQ(group->activeChildIndex(), click.clicked);
        EXPECT_EQ(shownPanels(*group), click.shown) << click.clicked;
        // Compares every tab, so the previously lit one must have lost its colours.
        for (size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(isLit(tabs[i]), int(i) == click.clicked) << click.clicked;
        // The shown panel lies in front of the others.
        EXPECT_EQ(group->containerContentView()->children().last(), group->childDocks()[size_t(click.clicked)]->view());
    }

    // Undocking a panel rebuilds the strip.
    group->undockChild(group->childDocks()[0].get());
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->text(), QStringLiteral("Brushes"));
    EXPECT_EQ(tabs[1]->text(), QStringLiteral("Histogram"));
    // Histogram was the active panel at index 2. Removing the first panel moves it to index 1, and
    // the light has to move with it.
    EXPECT_TRUE(isUnlit(tabs[0]) && isLit(tabs[1]));
}

TEST(PanelsTabbedTest, LayoutOnlyPanelsAreNamedAndRegistered)
{
    const struct {
        const char* className;
        const char* name;
        const char* layout;
    } panels[] = {{"TLColorPanelController", "Color", "TLColorPanel"},
                  {"TLHistogramPanelController", "Histogram", "TLHistogramPanel"},
                  {"TLHistoryPanelController", "History", "TLHistoryPanel"}};
    for (const auto& expected : panels) {
        // Created by name through the registry, so a class that is not registered stops the test
        // here, before the pointer is used.
        const auto panel = TLDockRegistry::createWithClassName(QString::fromLatin1(expected.className));
        ASSERT_TRUE(panel) << expected.className;
        EXPECT_EQ(panel->name(), QString::fromLatin1(expected.name));
        EXPECT_EQ(panel->view()->objectName(), QString::fromLatin1(expected.layout));
        EXPECT_EQ(panel->widthType(), TLDockSizeStretch);
        EXPECT_EQ(panel->heightType(), TLDockSizeStretch);
    }
}

// ---- The panel control ------------------------------------------------------------------------------

QImage renderedPanelControl(int selected)
{
    // Three segments in 300 points are 100 points wide each, which puts the boundaries at 100 and
    // 200.
    TLPanelControl control;
    control.resize(300, 24);
    control.setSegmentCount(3);
    for (int i = 0; i < 3; ++i) control.setLabelForSegment(QStringLiteral("ab"), i);
    control.setSelectedSegment(selected);
    // Red wherever the control paints nothing.
    QImage image(control.size(), QImage::Format_RGB32);
    image.fill(Qt::red);
    // DrawWindowBackground is left out of the flags, so Qt does not fill the background and the
    // red stays wherever the control itself does not paint.
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Returns -1 for a pixel whose channels differ. The red fill therefore reads as -1, which cannot
// be mistaken for a grey from 0 to 255.
int grayOf(const QImage& image, int x, int y)
{
    const QColor pixel = image.pixelColor(x, y);
    return pixel.red() == pixel.green() && pixel.green() == pixel.blue() ? pixel.red() : -1;
}

TEST(PanelControlTest, HighlightDividersAndRuleFollowTheSegments)
{
    const int red = -1;
    const int lit = 204;      // the theme's light grey, white 0.8
    const int divider = 26;   // white 0.1
    const int rule = 43;      // white 0.17
    // The middle segment runs from 100 to 199: its divider is at 100, the light covers 101 to 198,
    // and 199 stays red. The last segment's light starts at 201 with the full 100 points, so the
    // control's edge at 300 cuts it off.
    const struct {
        int selected;
        int x;
        int gray;
    } pixels[] = {
        // The middle segment: lit from 1 point right of its start, 2 points narrower.
        {1, 100, divider}, {1, 101, lit}, {1, 198, lit}, {1, 199, red}, {1, 200, divider}, {1, 99, red}, {1, 201, red},
        // The first segment: 1 point narrower.
        {0, 0, lit}, {0, 98, lit}, {0, 99, red}, {0, 100, divider},
        // The last keeps its width from 1 point right of its start; no divider after it.
        {2, 200, divider}, {2, 201, lit}, {2, 299, lit},
    };
    for (const auto& pixel : pixels) {
        const QImage image = renderedPanelControl(pixel.selected);
        // Greys may be off by 1, since 0.1 * 255 = 25.5 can round either way. Red gets no
        // tolerance, or black, which reads as 0, would pass for -1.
        EXPECT_NEAR(grayOf(image, pixel.x, 2), pixel.gray, pixel.gray < 0 ? 0 : 1) << pixel.selected << " at " << pixel.x;
    }
    // The rule runs along the bottom row, below the lit area, over the whole width.
    const QImage image = renderedPanelControl(1);
    for (int x : {0, 150, 299}) EXPECT_NEAR(grayOf(image, x, 23), rule, 1) << x;
    // Row 22 is the last one above the rule, so the light has to reach right down to it.
    EXPECT_NEAR(grayOf(image, 150, 22), lit, 1);
}

TEST(PanelControlTest, PressSelectsEnabledSegmentsOnly)
{
    TLPanelControl control;
    control.resize(300, 24);
    control.setSegmentCount(3);
    // The enabled flag comes first and the segment index second.
    control.setEnabledForSegment(false, 2);
    std::vector<int> chosen;
    control.setAction([&chosen](int segment) { chosen.push_back(segment); });
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(250, 10));
    EXPECT_EQ(control.selectedSegment(), 1);
    // The second click hits the disabled segment and must neither move the selection nor run the
    // action, so a single entry is left.
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(control.attributedTitleWithColor(Qt::white).font.pointSizeF(), 13);
    control.setControlSize(TLPanelControl::ControlSize::Small);
    EXPECT_EQ(control.attributedTitleWithColor(Qt::white).font.pointSizeF(), 11);
}

// ---- The column ---------------------------------------------------------------------------------------

std::shared_ptr<TLPanelsGroupController> columnOf(std::initializer_list<int> requestedHeights, int height = 767)
{
    // The view is sized before the layout, since the last group's height is computed from it. The
    // default of 767 is the height the column has in a window 800 points high, below the 33 points
    // of the options bar.
    auto column = TLPanelsGroupController::create();
    column->view()->resize(252, height);
    for (int requested : requestedHeights) {
        auto group = TLPanelsTabbedController::create();
        group->setHeight(requested);
        group->setRequestedHeight(requested);
        column->dockChildAtIndex(group, int(column->childDocks().size()));
    }
    column->layoutDocks();
    return column;
}

QRect frameOfGroup(const TLPanelsGroupController& column, size_t index) { return column.childDocks()[index]->view()->geometry(); }

TEST(PanelsColumnTest, FirstGroupKeepsItsHeightAndTheLastTakesTheRest)
{
    // A request of 100 is raised to the minimum of 150. With 600 the second group still gets 767 -
    // 600 - 4 = 163, so its own minimum does not come into play.
    const struct {
        int requested;
        int firstHeight;
    } cases[] = {{300, 300}, {150, 150}, {100, 150}, {600, 600}};
    for (const auto& entry : cases) {
        const auto column = columnOf({entry.requested, 200});
        EXPECT_EQ(frameOfGroup(*column, 0), QRect(0, 0, 252, entry.firstHeight)) << entry.requested;
        EXPECT_EQ(frameOfGroup(*column, 1), QRect(0, entry.firstHeight + 4, 252, 767 - entry.firstHeight - 4)) << entry.requested;
    }
}

TEST(PanelsColumnTest, DraggingTheGapMovesHeightBetweenTheGroupsDownToTheirMinimum)
{
    // Before the drag the layout has given the lower group 767 - 300 - 4 = 463. Moving down by 50
    // requests 413, and moving up by 200 requests 663, yet the upper group stops at 150, so the
    // lower one gets only 613.
    const struct {
        double offset;
        int upper;
        int lowerRequested;  // the heights keep their minimum, not the requests
    } drags[] = {{50, 350, 413}, {-100, 200, 563}, {-200, 150, 663}, {400, 613, 63}};
    for (const auto& drag : drags) {
        // A new column for each offset, because a finished step leaves changed heights and
        // requests that the next one would start from.
        const auto column = columnOf({300, 200});
        column->separatorWillStartDraggingAtPoint(QPointF(100, 302));
        ASSERT_EQ(column->draggedDocks().size(), 2u);
        column->separatorDraggedByOffset(QPointF(3, drag.offset));
        EXPECT_EQ(column->childDocks()[1]->requestedHeight(), drag.lowerRequested) << drag.offset;
        EXPECT_EQ(frameOfGroup(*column, 0).height(), drag.upper) << drag.offset;
        EXPECT_EQ(frameOfGroup(*column, 1), QRect(0, drag.upper + 4, 252, 767 - drag.upper - 4)) << drag.offset;
    }
}

// A window holding the default tree, its resizes watched for live resizes on a virtual clock.
class LiveResizeTest : public ::testing::Test {
protected:
    LiveResizeTest()
    {
        // Installed before the first resize below, so the wait for its end already runs on the
        // virtual clock.
        TavTimerService::install(clock);
        root.view()->setParent(&window);
        resizeTo(1200, 800);
        const auto center = TavNotificationCenter::defaultCenter();
        center->addObserverSelectorNameObject(
            TavObjectRef(starts), [count = starts.get()](const TavNotification&) { ++*count; },
            TLWindowLiveResizeMonitor::TLWindowWillStartLiveResizeNotification);
        center->addObserverSelectorNameObject(
            TavObjectRef(ends), [count = ends.get()](const TavNotification&) { ++*count; }, TLWindowLiveResizeMonitor::TLWindowDidEndLiveResizeNotification);
    }
    // Takes the virtual clock out of the global timer service, so later tests do not run on it.
    ~LiveResizeTest() override { TavTimerService::install(nullptr); }

    // What the shell does: the window changes size, the tree is fitted to it and laid out.
    void resizeTo(int width, int height)
    {
        // Built before the window is resized, because it needs the old size. It is sent by hand
        // since the window is hidden, and Qt would hold its own event back. The window hears of
        // the resize before the tree is laid out, so heights can be committed first.
        QResizeEvent event(QSize(width, height), window.size());
        window.resize(width, height);
        QCoreApplication::sendEvent(&window, &event);
        root.view()->resize(width, height);
        root.layoutDocks();
    }
    std::shared_ptr<TLDockController> group(size_t index) const
    {
        return root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->childDocks()[index];
    }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    // Declared before the root, so it is destroyed after it. The root's view is a child of this
    // window, and a window that went first would delete the view along with itself.
    QWidget window;
    TLRootDockController root;
    TLWindowLiveResizeMonitor* monitor = new TLWindowLiveResizeMonitor(&window);
    std::shared_ptr<int> starts = std::make_shared<int>(0);
    std::shared_ptr<int> ends = std::make_shared<int>(0);
};

TEST_F(LiveResizeTest, ResizeCommitsTheGroupsOnceAndTheLastGroupAbsorbsIt)
{
    // Lets the live resize begun by the constructor run out; the counters are then cleared so that
    // its end is not counted.
    clock->advance(1);
    *starts = 0;
    *ends = 0;
    // A request the live resize replaces by the current height.
    group(0)->setRequestedHeight(200);
    // Ten resizes follow each other at 0.01 seconds, which is too short a pause to end the live
    // resize. The first group stays at 300 from the first step on, so its request of 200 must be
    // replaced before the layout reads it. At step 10 the last group has 900 - 33 - 304 = 563.
    for (int step = 1; step <= 10; ++step) {
        resizeTo(1200, 800 + 10 * step);
        EXPECT_EQ(group(0)->view()->height(), 300) << step;
        EXPECT_EQ(group(1)->view()->geometry(), QRect(0, 304, 252, 800 + 10 * step - 33 - 304)) << step;
        EXPECT_TRUE(monitor->isInLiveResize());
        clock->advance(0.01);
    }
    EXPECT_EQ(*starts, 1);
    EXPECT_EQ(group(0)->requestedHeight(), 300);
    // By now 0.1 seconds have passed since the first resize but 0.01 since the last. Each resize
    // restarts the wait, otherwise the end could already have been reported.
    EXPECT_EQ(*ends, 0);
    // Brings the time since the last resize to 0.01 + 0.09 = 0.1 seconds, by which the end must
    // have been posted, and posted once.
    clock->advance(0.09);
    EXPECT_EQ(*ends, 1);
    EXPECT_FALSE(monitor->isInLiveResize());

    // The next resize after the quiet time starts another.
    resizeTo(1200, 700);
    EXPECT_EQ(*starts, 2);
    // Shrinking is absorbed by the last group as well: 700 - 33 - 304 = 363, with the first still
    // at 300.
    EXPECT_EQ(group(1)->view()->geometry(), QRect(0, 304, 252, 700 - 33 - 304));
}

}  // namespace
