// The preset drag-and-drop machine in a test editor window: a grid of a preset group's items in a
// scroll view (draggable and droppable) and a preview of an edited item (draggable), driven by the
// mouse. Also the autoscroll, the dragging hint and the hooks a subclass must provide.

#include "tests/support/TemporarySettings.h"

#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "platform/TLSettings.h"
#include "platform/TavException.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/dock/TLAppControllerActivity.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLDraggable.h"
#include "ui/presets/TLDroppable.h"
#include "ui/presets/TLPanelDragAndDropController.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Item n covers y from 40n to 40n + 40, so its middle is at 40n + 20. The y values and list
// positions in the tests below are worked out from these sizes.
constexpr int kCellHeight = 40;
constexpr int kCellWidth = 100;

std::unique_ptr<QWidget> pictureWithFrame(const QRect& frame)
{
    auto picture = std::make_unique<QWidget>();
    picture->setGeometry(frame);
    return picture;
}

// A column of the group's items, one 100 x 40 cell each, in a scroll view. It reports the drop
// position the test scripts, and records what the machine tells it.
class TestGrid : public QWidget, public TLDraggable, public TLDroppable {
public:
    // The grid shares the group with the container, so it sees what a drop does to the items. Its
    // size is only brought up to date by refresh().
    explicit TestGrid(std::shared_ptr<TavPresetGroup> group) : m_group(std::move(group)) { refresh(); }

    // Has to follow a change in the number of items: 8 items make the grid 320 points high. An
    // empty group still gets a height of 1.
    void refresh() { setFixedSize(kCellWidth, std::max<int>(int(m_group->count()) * kCellHeight, 1)); }
    qint64 itemAt(const QPointF& point) const
    {
        // Casting and dividing both cut towards zero, so y -10 would come out as item 0. That is
        // why the next line tests y itself and not just the item. Any point outside the cells
        // gives -1.
        const qint64 item = qint64(point.y()) / kCellHeight;
        return point.x() >= 0 && point.x() < kCellWidth && point.y() >= 0 && item < m_group->count() ? item : -1;
    }
    // The part of the grid its scroll view shows, in the grid's coordinates.
    QRectF visibleArea() const
    {
        // Once the grid is in the scroll area, its parent is the viewport. With the bar at 200 and
        // a 600-point viewport, the area runs from y 200 to 800.
        const QWidget* clip = parentWidget();
        return QRectF(mapFrom(clip, QPoint(0, 0)), QSizeF(clip->size()));
    }

    // Looks only at the cells, not at what is scrolled into view. The refusal of a press on a
    // hidden item therefore has to come from the controller.
    bool canDragAtPoint(const QPointF& point) override { return itemAt(point) >= 0; }
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF& point) override
    {
        // Expects a point that canDragAtPoint accepted, as -1 would place the picture above the
        // grid. The frame is the whole cell in the grid's coordinates, and the caller owns the
        // picture.
        return pictureWithFrame(QRect(0, int(itemAt(point)) * kCellHeight, kCellWidth, kCellHeight));
    }
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF& point) override { return m_group->itemAtIndex(itemAt(point)); }
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}
    std::optional<TLIndexPath> indexPathForItemAtPoint(const QPointF& point) override { return TLIndexPath{0, itemAt(point)}; }
    void startDraggingAtPoint(const QPointF&) override { log.append(QStringLiteral("start dragging")); }
    void stopDragging() override { log.append(QStringLiteral("stop dragging")); }

    // The centre of the rectangle decides, so a picture may hang over the edge of the visible area
    // and still be droppable.
    bool canDropAtRect(const QRectF& rect) override { return visibleArea().contains(rect.center()); }
    // Gives the scripted answer whatever the item and rectangle are, so where the pointer stands
    // in the grid does not choose the target. An empty value means that there is no place to drop.
    std::optional<TLDroppedPositionBundle> didMoveItemInRect(const std::shared_ptr<TavPresetItem>&, const QRectF&) override { return reported; }
    void didMoveOutItem(const std::shared_ptr<TavPresetItem>&) override { ++movedOut; }
    void dropBundle(const TLDroppedBundle& bundle) override
    {
        // The mode goes into the log even when it is kNone, so the tests can tell a drop that
        // changed nothing from one that was never reported.
        log.append(QStringLiteral("drop mode %1").arg(bundle.mode));
        refresh();
    }
    void startDropping() override { log.append(QStringLiteral("start dropping")); }
    void stopDropping() override { log.append(QStringLiteral("stop dropping")); }

    std::optional<TLDroppedPositionBundle> reported;
    int movedOut = 0;
    int presses = 0;
    int releases = 0;
    QStringList log;

protected:
    // Together with releases this shows which mouse events reach the grid and which ones the drag
    // keeps for itself.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }

private:
    std::shared_ptr<TavPresetGroup> m_group;
};

// An editor's preview of the edited item: the whole view drags it.
class TestPreview : public QWidget, public TLDraggable {
public:
    bool canDragAtPoint(const QPointF& point) override { return QRectF(rect()).contains(point); }
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF&) override { return pictureWithFrame(QRect(0, 0, kCellWidth, kCellHeight)); }
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF&) override { return edited; }
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}
    // The times come from the installed virtual clock, so the delays can be compared exactly.
    void showInfo() override { shownAt.append(TavClock::now()); }
    void hideInfo() override { ++hides; }

    // Each drag hands out this same object, which lets a test see by its address whether the group
    // received a copy.
    std::shared_ptr<TavPresetItem> edited = TavPresetKeyNumberItem::createWithKeyNameNumber(QStringLiteral("new"), QStringLiteral("new"), 100);
    QList<double> shownAt;
    int hides = 0;
};

// A preset editor window: the grid in a 600-point scroll view above a preview.
class TestPresetWindow : public TLDragAndDropController {
public:
    explicit TestPresetWindow(std::shared_ptr<TavPresetContainer> container)
        : TLDragAndDropController(QStringLiteral("TestPresetWindow")), m_container(std::move(container))
    {
    }

    QWidget* mainView() override { return window(); }
    // The pointers are null until loadInterface has run, so the window has to be loaded before
    // these lists are asked for.
    QList<QWidget*> droppableViewsArray() override { return {grid}; }
    QList<QWidget*> draggableViewsArray() override { return {grid, preview}; }
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override { return m_container; }
    QAbstractScrollArea* droppablePresetScrollView() override { return scrollView; }

    TestGrid* grid = nullptr;
    TestPreview* preview = nullptr;
    QScrollArea* scrollView = nullptr;

protected:
    // The plain pointers kept here own nothing: the layout and the scroll area make the widgets
    // children of the window, and they go when it goes.
    std::unique_ptr<QWidget> loadInterface() override
    {
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        scrollView = new QScrollArea;
        // With no frame and no horizontal bar, the viewport keeps the full 600 points of height.
        // The autoscroll test asserts this and works out its edge zones from it.
        scrollView->setFrameShape(QFrame::NoFrame);
        scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollView->setFixedSize(kCellWidth + 20, 600);
        // The current group is taken once, at loading. The tests therefore empty and refill this
        // same group instead of choosing another.
        grid = new TestGrid(m_container->currentGroup());
        scrollView->setWidget(grid);
        layout->addWidget(scrollView);
        preview = new TestPreview;
        preview->setFixedSize(kCellWidth, 100);
        layout->addWidget(preview);
        return window;
    }

private:
    std::shared_ptr<TavPresetContainer> m_container;
};

class PresetDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // The clock is installed before the editor exists, so that time in these tests moves only
        // when a test advances it.
        TavTimerService::install(clock);
        TLAppControllerActivity::setIsActiveQuery([this] { return applicationActive; });
        container = TavOptionListPresetContainer::createWithListName(QStringLiteral("Tone Ranges"));
        // The list may come with items of its own. They are removed first so that fill() starts
        // from 0 and item i is named after its place.
        group = container->currentGroup();
        while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
        fill(8);
        editor = std::make_unique<TestPresetWindow>(container);
        editor->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->window()));
    }
    void TearDown() override
    {
        // The order matters: the editor goes first, the pending events then run while the clock is
        // still installed, and only after that are the query, which captures this fixture, and the
        // clock taken away.
        editor.reset();
        QCoreApplication::processEvents();
        TLAppControllerActivity::setIsActiveQuery({});
        TavTimerService::install(nullptr);
    }
    void fill(int count)
    {
        // Adds only what is missing: with 8 items, fill(30) appends i8 to i29 and fill(8) does
        // nothing.
        for (int i = group->count(); i < count; ++i) group->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber(name(i), name(i), i));
    }
    static QString name(int i) { return QStringLiteral("i%1").arg(i); }
    QStringList names() const
    {
        QStringList all;
        for (const auto& item : group->items()) all.append(item->name());
        return all;
    }
    QStringList namesWith(const QList<int>& order) const
    {
        QStringList all;
        for (int i : order) all.append(name(i));
        return all;
    }
    TestGrid& grid() const { return *editor->grid; }
    // The point is in the grid's coordinates, whatever the scroll position: cell(2) is (50, 100)
    // even when that part is out of sight.
    QPoint cell(int item) const { return QPoint(kCellWidth / 2, item * kCellHeight + kCellHeight / 2); }
    // Picks up at a point of a view and moves the pointer past the start distance (the drag begins).
    void pickUp(QWidget* view, const QPoint& at)
    {
        // It takes two events: the press only marks a possible drag, and the move of one point
        // more than the start distance begins it.
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseMove(view, at + QPoint(0, QApplication::startDragDistance() + 1));
    }
    // Moves the pointer to a point of a view.
    void moveTo(QWidget* view, const QPoint& at) { QTest::mouseMove(view, at); }
    // The view that gets the release may differ from the one that was pressed, as when an item is
    // let go over the preview.
    void release(QWidget* view, const QPoint& at) { QTest::mouseRelease(view, Qt::LeftButton, {}, at); }
    // A point of the grid's scroll view, in the grid's coordinates.
    QPoint inScrollView(int x, int y) const { return grid().mapFrom(editor->scrollView->viewport(), QPoint(x, y)); }

    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    bool applicationActive = true;
    std::shared_ptr<TavPresetContainer> container;
    std::shared_ptr<TavPresetGroup> group;
    std::unique_ptr<TestPresetWindow> editor;
};

TEST_F(PresetDragTest, OnlyAPressOnAVisibleItemStartsADragAndAnImmediateReleaseDropsNothing)
{
    // A release before the start distance is a click of the grid, never a drag.
    QTest::mousePress(&grid(), Qt::LeftButton, {}, cell(1));
    // One point short of the start distance, so the grid must get both the press and the release.
    QTest::mouseMove(&grid(), cell(1) + QPoint(0, QApplication::startDragDistance() - 1));
    QTest::mouseRelease(&grid(), Qt::LeftButton, {}, cell(1) + QPoint(0, QApplication::startDragDistance() - 1));
    EXPECT_EQ(editor->draggedBundle(), nullptr);
    EXPECT_EQ(grid().presses, 1);
    EXPECT_EQ(grid().releases, 1);

    // Below the last item.
    pickUp(&grid(), cell(8));
    release(&grid(), cell(8) + QPoint(0, 20));
    // cell(8) is at y 340, below the 320-point grid. itemAt works out 8, which is not less than
    // the count of 8, and answers -1.
    EXPECT_EQ(editor->draggedBundle(), nullptr);

    // An item scrolled out of sight.
    fill(30);
    grid().refresh();
    editor->scrollView->verticalScrollBar()->setValue(200);
    // Item 2 is at y 100 while the visible area starts at 200. The grid itself would allow the
    // drag.
    pickUp(&grid(), cell(2));
    release(&grid(), cell(2) + QPoint(0, 20));
    EXPECT_EQ(editor->draggedBundle(), nullptr);

    // Released right after the drag began: the group is left alone.
    const QStringList before = names();
    pickUp(&grid(), cell(6));
    ASSERT_NE(editor->draggedBundle(), nullptr);
    EXPECT_EQ(editor->draggedBundle()->indexPath, (TLIndexPath{0, 6}));
    EXPECT_EQ(editor->draggedBundle()->dataItem, group->itemAtIndex(6));
    EXPECT_EQ(editor->draggedBundle()->representationView->alphaValue(), 0.6);
    release(&grid(), cell(6) + QPoint(0, 20));
    // Without a move after the start there is no dropped bundle at all. A drag that moved but
    // found no place leaves one with the mode kNone.
    EXPECT_EQ(editor->droppedBundle(), nullptr);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(grid().log, (QStringList{"start dragging", "stop dragging", "start dropping", "stop dropping"}));
    // The three are the short click and the two refused presses; the fourth release ended the drag
    // and did not reach the grid.
    EXPECT_EQ(grid().releases, 3) << "the release that ends a drag belongs to the drag";
}

TEST_F(PresetDragTest, AnItemDroppedInItsOwnViewMoves)
{
    struct Case {
        const char* what;
        int from;
        std::optional<TLDroppedPositionBundle> reported;
        QList<int> order;
        qint32 mode;
    };
    // The reported index counts the items as they stand before the move, and true means the gap in
    // front of that item. Item 2 sent to {0, 5} lands in front of i5, which is index 4 once it has
    // left its old place; item 5 sent to {0, 2} lands at index 2.
    const Case cases[] = {
        {"item 2 to where the view reports item 5", 2, TLDroppedPositionBundle{true, {0, 5}}, {0, 1, 3, 4, 2, 5, 6, 7}, TLDroppedBundle::kMove},
        {"item 5 to where the view reports item 2", 5, TLDroppedPositionBundle{true, {0, 2}}, {0, 1, 5, 2, 3, 4, 6, 7}, TLDroppedBundle::kMove},
        {"over its own place", 3, std::nullopt, {0, 1, 2, 3, 4, 5, 6, 7}, TLDroppedBundle::kNone},
    };
    for (const Case& c : cases) {
        while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
        // The earlier cases reorder the group, so it is emptied and filled again to make each case
        // start from i0 to i7.
        fill(8);
        grid().log.clear();
        grid().reported = c.reported;
        pickUp(&grid(), cell(c.from));
        // This second move is needed: a release straight after the pick-up would leave no dropped
        // bundle to look at.
        moveTo(&grid(), cell(c.from) + QPoint(5, 30));
        release(&grid(), cell(c.from) + QPoint(5, 30));
        EXPECT_EQ(names(), namesWith(c.order)) << c.what;
        ASSERT_NE(editor->droppedBundle(), nullptr) << c.what;
        EXPECT_EQ(editor->droppedBundle()->mode, c.mode) << c.what;
        EXPECT_TRUE(grid().log.contains(QStringLiteral("drop mode %1").arg(c.mode))) << c.what;
    }
}

TEST_F(PresetDragTest, AnItemDraggedOutOfItsViewIsDeletedUnlessBroughtBack)
{
    // Out of the grid's visible area, over the preview, and released there.
    pickUp(&grid(), cell(1));
    moveTo(editor->preview, QPoint(50, 50));
    // The preview lies outside the grid's visible area, so the first move onto it already counts
    // as leaving, before any release.
    EXPECT_EQ(grid().movedOut, 1);
    release(editor->preview, QPoint(50, 50));
    EXPECT_EQ(names(), namesWith({0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(editor->droppedBundle()->mode, TLDroppedBundle::kDelete);

    // Out and back in before the release: a move.
    grid().reported = TLDroppedPositionBundle{true, {0, 0}};
    // After the deletion the group is i0, i2, i3, i4, i5, i6, i7, so cell 3 holds i4, and that is
    // the item that goes to the front.
    pickUp(&grid(), cell(3));
    moveTo(editor->preview, QPoint(50, 50));
    moveTo(&grid(), cell(0));
    release(&grid(), cell(0));
    EXPECT_EQ(names(), namesWith({4, 0, 2, 3, 5, 6, 7}));
    EXPECT_EQ(editor->droppedBundle()->mode, TLDroppedBundle::kMove);
}

TEST_F(PresetDragTest, ThePreviewDroppedOnTheGridInsertsOrReplacesACopy)
{
    // Between two items: a copy goes in there, and the hint is not wanted any more.
    grid().reported = TLDroppedPositionBundle{true, {0, 2}};
    pickUp(editor->preview, QPoint(50, 20));
    moveTo(&grid(), cell(2));
    release(&grid(), cell(2));
    EXPECT_EQ(names(), (QStringList{"i0", "i1", "new", "i2", "i3", "i4", "i5", "i6", "i7"}));
    // The addresses must differ: the group may not share the object that the editor goes on
    // editing.
    EXPECT_NE(group->itemAtIndex(2), editor->preview->edited) << "a copy";
    EXPECT_EQ(editor->droppedBundle()->mode, TLDroppedBundle::kInsert);
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingShowDraggingInfoKey));

    // Onto an item: a copy replaces it.
    editor->preview->edited = TavPresetKeyNumberItem::createWithKeyNameNumber(QStringLiteral("other"), QStringLiteral("other"), 200);
    grid().reported = TLDroppedPositionBundle{false, {0, 4}};
    // With false the path names an item to replace, not a gap. Index 4 holds i3 now that "new"
    // stands at 2, so i3 gives way and the count stays at 9.
    pickUp(editor->preview, QPoint(50, 20));
    moveTo(&grid(), cell(4));
    release(&grid(), cell(4));
    EXPECT_EQ(names(), (QStringList{"i0", "i1", "new", "i2", "other", "i4", "i5", "i6", "i7"}));
    EXPECT_EQ(editor->droppedBundle()->mode, TLDroppedBundle::kReplace);

    // Outside the grid: nothing.
    const QStringList before = names();
    pickUp(editor->preview, QPoint(50, 20));
    moveTo(editor->preview, QPoint(60, 60));
    release(editor->preview, QPoint(60, 60));
    // An item of the grid let go here would be deleted. One that comes from the preview is not in
    // the group, so there is nothing to take out.
    EXPECT_EQ(names(), before);
    EXPECT_EQ(editor->droppedBundle()->mode, TLDroppedBundle::kNone);

    // The group holds the item already and takes no duplicates: refused, the grid only refreshes.
    grid().log.clear();
    grid().reported = TLDroppedPositionBundle{true, {0, 0}};
    // The edited item is still "other", which the group holds at index 4. The reported gap at 0 is
    // valid, so the refusal comes from the duplicate alone.
    pickUp(editor->preview, QPoint(50, 20));
    moveTo(&grid(), cell(0));
    release(&grid(), cell(0));
    EXPECT_EQ(names(), before);
    EXPECT_EQ(editor->droppedBundle()->mode, TLDroppedBundle::kNone);
    EXPECT_TRUE(grid().log.contains(QStringLiteral("drop mode 0")));
}

TEST_F(PresetDragTest, AReleaseDeliveredOutsideTheWindowEndsTheDrag)
{
    // A second top-level window takes the release, so neither the grid nor its window receives it.
    // The drag has to end all the same, with the last reported position.
    QWidget elsewhere;
    elsewhere.resize(50, 50);
    elsewhere.show();
    grid().reported = TLDroppedPositionBundle{true, {0, 5}};
    pickUp(&grid(), cell(2));
    moveTo(&grid(), cell(5));
    QTest::mouseRelease(&elsewhere, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(names(), namesWith({0, 1, 3, 4, 2, 5, 6, 7}));
    // The bundle still holds the picture after the drag, but the picture no longer has a parent to
    // be shown in.
    EXPECT_EQ(editor->draggedBundle()->representationView->view()->parentWidget(), nullptr) << "the picture is gone";

    // A later press starts a new drag.
    pickUp(&grid(), cell(0));
    // The finished drag's bundle must be replaced by one for the newly pressed item, not used
    // again.
    EXPECT_EQ(editor->draggedBundle()->dataItem, group->itemAtIndex(0));
    release(&grid(), cell(0));
}

TEST_F(PresetDragTest, EscapeAppliesTheDropLikeARelease)
{
    grid().reported = TLDroppedPositionBundle{true, {0, 5}};
    pickUp(&grid(), cell(2));
    moveTo(&grid(), cell(5));
    // The key goes to the window, not to the grid where the drag started. Escape does not undo the
    // move: i2 still lands in front of i5.
    QTest::keyClick(editor->window(), Qt::Key_Escape);
    EXPECT_EQ(names(), namesWith({0, 1, 3, 4, 2, 5, 6, 7}));
    release(&grid(), cell(5));
    EXPECT_EQ(names(), namesWith({0, 1, 3, 4, 2, 5, 6, 7})) << "the release after the end does nothing more";
}

TEST_F(PresetDragTest, ThePointerNearAnEdgeScrollsTheGridOncePerRefresh)
{
    // 50 items make the grid 2000 points high, so in the 600-point viewport the bar runs from 0 to
    // 1400.
    fill(50);
    grid().refresh();
    QScrollBar& bar = *editor->scrollView->verticalScrollBar();
    // With the bar at 100, the viewport's y 320 is the grid's y 420, the middle of item 10.
    bar.setValue(100);
    QWidget* clip = editor->scrollView->viewport();
    ASSERT_EQ(clip->height(), 600);
    // Picked up by the middle of a cell: the picture's centre is the pointer.
    pickUp(&grid(), inScrollView(50, 320));

    // Visible height 600: zones of 100 at each end.
    struct Case {
        int y;
        double rate;
    };
    // The rate grows evenly from 0 at a zone's inner edge to 1 at the viewport's end: at 550 it is
    // (550 - 500) / 100 = 0.5, at 50 it is (50 - 100) / 100 = -0.5. The inner edges 100 and 500
    // themselves give 0. The clock stands still here, so the bar stays at 100.
    for (const Case c : {Case{550, 0.5}, Case{600, 1.0}, Case{50, -0.5}, Case{0, -1.0}, Case{100, 0.0}, Case{300, 0.0}, Case{500, 0.0}}) {
        moveTo(clip, QPoint(50, c.y));
        EXPECT_DOUBLE_EQ(editor->scrollRate(), c.rate) << c.y;
    }

    // The last case left the rate at 0, so it is set to 0.5 again before time moves.
    moveTo(clip, QPoint(50, 550));
    clock->advance(0.016);
    EXPECT_EQ(bar.value(), 105) << "5 points per refresh at rate 0.5";
    // Out of the grid the last rate stays.
    moveTo(editor->preview, QPoint(50, 50));
    EXPECT_DOUBLE_EQ(editor->scrollRate(), 0.5);
    clock->advance(0.016);
    EXPECT_EQ(bar.value(), 110);

    // No scrolling while another application is active.
    applicationActive = false;
    // Ten refreshes pass with the rate still at 0.5, so only the inactive application can be
    // holding the bar.
    clock->advance(0.16);
    EXPECT_EQ(bar.value(), 110);
    applicationActive = true;

    // The near end stops at the top, the far end at the last origin that fills the view.
    moveTo(clip, QPoint(50, 0));
    // At rate -1 each refresh takes off 10 points, so 12 of them ask for 120 while only 110 are
    // left: the bar has to stop at 0.
    clock->advance(0.016 * 12);
    EXPECT_EQ(bar.value(), 0);
    moveTo(clip, QPoint(50, 600));
    // 400 refreshes at 10 points ask for 4000, well past the 1400 at which the last item meets the
    // bottom edge.
    clock->advance(0.016 * 400);
    EXPECT_EQ(bar.value(), bar.maximum());

    release(clip, QPoint(50, 600));
    EXPECT_EQ(editor->scrollRate(), 0);
    bar.setValue(100);
    // A full second is some sixty refreshes, enough to show any scrolling that outlived the drag.
    clock->advance(1);
    EXPECT_EQ(bar.value(), 100) << "no tick after the drag ended";
    EXPECT_NE(editor->displayLinkToStop(), 0u) << "the link's stop is pending until the next turn";
    // The stop is carried out by the event loop, not by the release itself. This is also why
    // TearDown processes events before it takes the clock away.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->displayLinkToStop(), 0u);
    EXPECT_EQ(clock->pendingTimerCount(), 0);
}

TEST_F(PresetDragTest, TheHintShowsOnFiveOpeningsASecondAfterEach)
{
    QList<double> calls;
    for (int opening = 0; opening < 6; ++opening) {
        calls.append(TavClock::now());
        editor->showInfo();
        // Two seconds let the one-second delay run out before the next opening, so no hint
        // replaces another here.
        clock->advance(2);
    }
    ASSERT_EQ(editor->preview->shownAt.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(editor->preview->shownAt[i], calls[i] + 1.0);
    // The stored number counts the hints still to come. It ends at 0 and does not go below it on
    // the sixth opening.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingCountDraggingInfoKey), 0);

    // A second opening within the second replaces the first one's hint.
    TLSettings::setIntegerForKey(2, TLSettingCountDraggingInfoKey);
    // With 2 hints left, both openings could show one. Only one is added to the five, because the
    // second opening comes after half a second and cancels the first one's wait.
    editor->showInfo();
    clock->advance(0.5);
    editor->showInfo();
    clock->advance(2);
    EXPECT_EQ(editor->preview->shownAt.size(), 6);

    editor->window()->close();
    EXPECT_EQ(editor->preview->hides, 1);
}

// Bases whose subclasses provide none of the hooks.
class WindowWithoutHooks : public TLDragAndDropController {
public:
    WindowWithoutHooks() : TLDragAndDropController(QStringLiteral("WindowWithoutHooks")) {}

protected:
    // Returns a real window so that loading gets as far as asking for mainView, the hook that is
    // missing.
    std::unique_ptr<QWidget> loadInterface() override { return std::make_unique<QWidget>(); }
};

class PanelWithoutHooks : public TLPanelDragAndDropController {
public:
    // The class name passed to the base is what the error text is later searched for. viewDidLoad
    // is made public below so that the test can call it directly.
    PanelWithoutHooks() : TLPanelDragAndDropController(QStringLiteral("PanelWithoutHooks")) {}
    using TLPanelDragAndDropController::viewDidLoad;
};

TEST(PresetDragHooksTest, EveryHookASubclassLacksThrowsNamingItAndTheClass)
{
    // Runs one call and checks the error. Only TavUnimplemented is caught, so an exception of
    // another type fails the test instead of passing as a missing hook.
    const auto expectThrows = [](const std::function<void()>& call, const std::string& hook, const std::string& className) {
        try {
            call();
            ADD_FAILURE() << hook << " did not throw";
        } catch (const TavUnimplemented& error) {
            EXPECT_EQ(error.name(), "Unimplemented method");
            const std::string reason = error.reason();
            // rfind with position 0 can only match at the start, so this is a test of the prefix,
            // for example "mainView in ".
            EXPECT_EQ(reason.rfind(hook + " in ", 0), 0u) << reason;
            EXPECT_NE(reason.find(className), std::string::npos) << reason;
        }
    };
    WindowWithoutHooks window;
    expectThrows([&] { window.mainView(); }, "mainView", "WindowWithoutHooks");
    expectThrows([&] { window.droppableViewsArray(); }, "droppableViewsArray", "WindowWithoutHooks");
    expectThrows([&] { window.draggableViewsArray(); }, "draggableViewsArray", "WindowWithoutHooks");
    expectThrows([&] { window.droppablePresetContainer(); }, "droppablePresetContainer", "WindowWithoutHooks");
    expectThrows([&] { window.droppablePresetScrollView(); }, "droppablePresetScrollView", "WindowWithoutHooks");
    // The window base puts the recogniser on the main view when the window loads: first use.
    expectThrows([&] { window.window(); }, "mainView", "WindowWithoutHooks");

    PanelWithoutHooks panel;
    // The panel meets the same missing hook one step later than the window does: in viewDidLoad,
    // not when its window is first used.
    expectThrows([&] { panel.viewDidLoad(); }, "mainView", "PanelWithoutHooks");
    expectThrows([&] { panel.droppablePresetScrollView(); }, "droppablePresetScrollView", "PanelWithoutHooks");
}

}  // namespace
