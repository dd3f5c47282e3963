/*
 * Drives separator dragging and the default dock tree, from the computed gap rectangles up to real
 * mouse events. A drag starts at a point, collects the docks whose edges lie near it, and then
 * turns offsets into new requested sizes followed by a layout. It takes effect with exactly two
 * neighbours. The fixture supplies a laid out tree of 1200 by 800, so the expected frames are sums
 * of fixed sizes, the 4 point gap and the remaining space. The mouse test also counts how often
 * the active canvas hears of a frame change.
 */
#include "engine/canvas/TavCanvas.h"
#include "app/shell/TLRootDockController.h"
#include "tests/engine/image/ActiveDocumentStandIn.h"
#include "tests/ui/dock/DockTestDocks.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/dock/TLDockSeparatorDrag.h"
#include "ui/dock/TLDockView.h"
#include "ui/dock/TLPanelsGroupController.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The active document's canvas, counting the frame changes it is told of.
struct CanvasSpy : ActiveDocumentStandIn {
    CanvasSpy()
    {
        // The shared counter doubles as the observer's identity, which the destructor uses to
        // unregister. The callback holds a bare pointer to it, so the counter has to live as long
        // as the registration.
        center->addObserverSelectorNameObject(
            frameChanges, [count = frameChanges.get()](const TavNotification&) { ++*count; }, TavCanvas::TavCanvasFrameDidChange);
    }
    // Runs before the members are destroyed, so the callback is gone by the time its counter is
    // released.
    ~CanvasSpy() override { center->removeObserver(frameChanges); }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<int> frameChanges = std::make_shared<int>(0);
};

class RootDockTest : public ::testing::Test {
protected:
    RootDockTest()
    {
        // The view is not shown here, and Qt holds back the resize event of a hidden widget, so
        // the layout is requested explicitly.
        root.view()->resize(1200, 800);
        root.layoutDocks();
    }
    // Gives the frame in the coordinates of the parent view, not of the window. The name must
    // belong to a dock in the tree, because the result is used without a check.
    QRect frameOf(const char* className) const { return root.getDockByClassName(QString::fromLatin1(className))->view()->geometry(); }
    int panelsWidth() const { return root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->width(); }

    TLRootDockController root;
};

TEST_F(RootDockTest, DefaultTreeFillsTheWindow)
{
    EXPECT_EQ(frameOf("TLOptions2Controller"), QRect(0, 0, 1200, 33));
    EXPECT_EQ(frameOf("TLTools2Controller"), QRect(0, 33, 41, 767));
    // The options bar leaves 800 - 33 = 767 points of height. The panels start at 1200 - 252 = 948
    // and the gap at 944, so the canvas area is 944 - 41 = 903 wide.
    EXPECT_EQ(frameOf("TLCanvasSpaceController"), QRect(41, 33, 903, 767));
    EXPECT_EQ(frameOf("TLPanelsGroupController"), QRect(948, 33, 252, 767));
    const auto& groups = root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->childDocks();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->view()->geometry(), QRect(0, 0, 252, 300));
    // Group frames are relative to the panels column, so they start at 0, and the second takes 767
    // - 304 = 463.
    EXPECT_EQ(groups[1]->view()->geometry(), QRect(0, 304, 252, 463));
    // The first group shows "Colors", the second "Layers".
    const auto shownName = [](const std::shared_ptr<TLDockController>& group) {
        for (const auto& panel : group->childDocks()) {
            if (panel->view()->isVisibleTo(group->view())) return panel->name();
        }
        return QString();
    };
    EXPECT_EQ(shownName(groups[0]), QStringLiteral("Colors"));
    EXPECT_EQ(shownName(groups[1]), QStringLiteral("Layers"));
    EXPECT_EQ(groups[0]->childDocks()[1]->name(), QStringLiteral("Brushes"));

    // The gap rectangle spans the root's whole height of 800, although the docks beside it start
    // at 33.
    EXPECT_EQ(root.separatorRects(), QList<QRect>{QRect(944, 0, 4, 800)});
    EXPECT_EQ(root.dockView()->trackingRects(), root.separatorRects());

    // Hiding the column widens the canvas area; the gap stays at its right edge.
    root.showPanelsGroup(false);
    // With the column hidden, 1200 - 4 - 41 = 1155 points are left.
    EXPECT_EQ(frameOf("TLCanvasSpaceController"), QRect(41, 33, 1155, 767));
    root.showPanelsGroup(true);
    EXPECT_EQ(frameOf("TLCanvasSpaceController"), QRect(41, 33, 903, 767));
}

TEST_F(RootDockTest, CanvasAreaHoldsOneDockAtItsPlace)
{
    const auto space = root.getDockByClassName(QStringLiteral("TLCanvasSpaceController"));
    const size_t registered = root.docksArray().size();
    // The dock already in place stays, view and all.
    root.addCanvasDock(space);
    // Runs pending deferred deletions now, so that a view scheduled for deletion by the call above
    // would be gone before the checks look at it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root.canvasDock(), space);
    EXPECT_EQ(root.getIndexOfChild(space.get()), 2);
    ASSERT_TRUE(space->view());
    EXPECT_EQ(root.docksArray().size(), registered);

    // Another takes its index; the one replaced leaves the row and the registry.
    const auto other = TLDockRegistry::createWithClassName(QStringLiteral("TLCanvasSpaceController"));
    root.addCanvasDock(other);
    EXPECT_EQ(root.getIndexOfChild(other.get()), 2);
    EXPECT_FALSE(space->isDocked());
    // The count stays equal because one dock leaves as the other enters. Both have the same class
    // name, so the lookup below would find the old dock if it were still registered first.
    EXPECT_EQ(root.docksArray().size(), registered);
    EXPECT_EQ(root.getDockByClassName(QStringLiteral("TLCanvasSpaceController")), other);
}

TEST_F(RootDockTest, RowDragKeepsThePanelsColumnWithinItsLimits)
{
    root.separatorWillStartDraggingAtPoint(QPointF(946, 400));
    ASSERT_EQ(root.draggedDocks().size(), 2u);
    EXPECT_EQ(root.draggedDocks()[0], root.getDockByClassName(QStringLiteral("TLPanelsGroupController")));
    // Offsets count from the start of the drag, not from the previous step: -50.9 after -50 gives
    // 302 again, with the fraction dropped. Going on, -200 would give 452 and stops at 350, while
    // 100 would give 152 and stops at 252. The offset of 7 along the gap has no effect on the
    // width.
    const struct {
        double offset;
        int width;
    } drags[] = {{-50, 302}, {-50.9, 302}, {-200, 350}, {100, 252}, {0, 252}};
    for (const auto& drag : drags) {
        root.separatorDraggedByOffset(QPointF(drag.offset, 7));
        EXPECT_EQ(panelsWidth(), drag.width) << drag.offset;
        EXPECT_EQ(frameOf("TLPanelsGroupController").width(), drag.width) << drag.offset;
    }
}

TEST(DockSeparatorTest, DragsWithoutExactlyTwoNeighboursChangeNothing)
{
    // One neighbour: a point just left of the canvas area, beside no other edge.
    TLRootDockController root;
    root.view()->resize(1200, 800);
    root.layoutDocks();
    // The canvas area starts at 41, so this point is 2 points off its left edge.
    root.separatorWillStartDraggingAtPoint(QPointF(39, 400));
    EXPECT_EQ(root.draggedDocks().size(), 1u);
    root.separatorDraggedByOffset(QPointF(-50, 0));
    EXPECT_EQ(root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->requestedWidth(), 252);

    // Three neighbours: two leading edges and one trailing edge near the point.
    auto row = TestDock::container(TLDockContainerRow, 400, 100);
    std::vector<std::shared_ptr<TestDock>> children;
    // The point 101 used below lies 1 point from the first child's trailing edge at 100, and 1 and
    // 2 points from the leading edges at 102 and 103.
    for (const QRect& frame : {QRect(0, 0, 100, 100), QRect(102, 0, 98, 100), QRect(103, 0, 197, 100)}) {
        auto child = TestDock::make(TLDockSizeResizable, TLDockSizeFill, frame.width());
        row->add(child);
        // Frames are set by hand and no layout is run, since a layout would place the children
        // itself and undo the overlap that yields three neighbours.
        child->view()->setGeometry(frame);
        children.push_back(child);
    }
    TLDockSeparatorDrag drag;
    drag.start(*row, QPointF(101, 50));
    EXPECT_EQ(drag.draggedDocks().size(), 3u);
    drag.dragByOffset(*row, QPointF(30, 0));
    for (const auto& child : children) EXPECT_EQ(child->requestedWidth(), child->width());
    EXPECT_EQ(children[1]->view()->geometry(), QRect(102, 0, 98, 100));
}

TEST(DockSeparatorTest, ColumnGapsAreFoundBetweenTheGroups)
{
    auto column = TLPanelsGroupController::create();
    column->view()->resize(252, 767);
    for (int height : {300, 200}) {
        auto group = TLDockRegistry::createWithClassName(QStringLiteral("TLPanelsTabbedController"));
        group->setHeight(height);
        group->setRequestedHeight(height);
        column->dockChildAtIndex(group, static_cast<int>(column->childDocks().size()));
    }
    column->layoutDocks();
    EXPECT_EQ(column->separatorRects(), QList<QRect>{QRect(0, 300, 252, 4)});
    // Dragging the gap 400 points down stops the lower group at its minimum.
    column->separatorWillStartDraggingAtPoint(QPointF(100, 302));
    column->separatorDraggedByOffset(QPointF(0, 400));
    // The upper group would grow to 700 and leave 63 for the lower one. The minimum of 150 holds
    // instead, so the upper gets 613 and the lower starts at 613 + 4 = 617.
    EXPECT_EQ(column->childDocks()[0]->height(), 767 - 4 - 150);
    EXPECT_EQ(column->childDocks()[1]->view()->geometry(), QRect(0, 617, 252, 150));
}

TEST(DockSeparatorTest, MouseDragOnTheGapWidensThePanelsColumnAndEndsOnTheNextTurn)
{
    const auto spy = std::make_shared<CanvasSpy>();
    TavDocumentControllerInterface::setSharedDocumentController(spy);
    TLRootDockController root;
    TLDockView* view = root.dockView();
    view->resize(1200, 800);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    root.layoutDocks();

    // Events go to the window, not to the widget, so they take Qt's normal path to the view. That
    // needs the exposed window awaited above.
    QTest::mouseMove(view->windowHandle(), QPoint(600, 400));
    EXPECT_FALSE(view->moveCursor());
    QTest::mouseMove(view->windowHandle(), QPoint(946, 400));
    EXPECT_TRUE(view->moveCursor());
    EXPECT_EQ(view->cursor().shape(), Qt::SplitHCursor);

    QTest::mousePress(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(946, 400));
    QTest::mouseMove(view->windowHandle(), QPoint(920, 400));
    EXPECT_TRUE(view->dragging());
    // Moving from 946 to 920 is 26 points to the left, which gives 252 + 26 = 278 while the button
    // is still down.
    EXPECT_EQ(root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->width(), 278);
    EXPECT_EQ(*spy->frameChanges, 0);
    // The release's own offset is applied by the queued end of the drag, which then has the canvas
    // re-read its frame once.
    QTest::mouseRelease(view->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(896, 400));
    // The end of the drag is queued, so the checks below hold only after the event loop has run
    // once.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(*spy->frameChanges, 1);
    EXPECT_EQ(root.getDockByClassName(QStringLiteral("TLPanelsGroupController"))->width(), 302);
    // The gap follows the new width: 1200 - 302 - 4 = 894. The view's tracking area has to move
    // with it, or the split cursor would appear at the old place.
    EXPECT_EQ(root.separatorRects(), QList<QRect>{QRect(894, 0, 4, 800)});
    EXPECT_EQ(view->trackingRects(), root.separatorRects());

    // Leaving the gap gives the arrow back.
    QTest::mouseMove(view->windowHandle(), QPoint(500, 400));
    EXPECT_FALSE(view->moveCursor());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    // The shared controller is global and would otherwise keep the spy in place for later tests.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}

}  // namespace
