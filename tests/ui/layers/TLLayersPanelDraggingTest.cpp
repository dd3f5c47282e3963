// Dragging rows of the layers panel: destinations in the model, the drop indicators, refusals,
// the moves a user sees, and the dragged picture.

#include "tests/ui/layers/LayersPanelFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "platform/TavUndoManager.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/layers/treeview/TLTreeViewDragging.h"

#include <QAbstractButton>
#include <QMimeData>

using namespace layerspanel;

namespace {

// Drives row drags on the layers panel in two ways: by calling the panel's begin, validate, accept
// and end steps directly, and by sending mouse events to the list. A test builds a tree in the
// image, reloads the list, then checks the indicators, the model's order or the selection. The
// model lists mergers bottom first while rows run top first, so a child position counted from the
// top becomes the number of children minus that position. Validation also records whether a drop
// goes above a group, and accepting relies on that record, so a test that skips validation sets it
// itself.
class LayersDraggingTest : public LayersPanelTest {
protected:
    void SetUp() override
    {
        LayersPanelTest::SetUp();
        // Room for every row of the tests' trees.
        window.resize(320, 800);
        // Lets the new size reach the list's viewport before a test reads its width, its height or
        // the rectangle of a row.
        QCoreApplication::processEvents();
    }
    // The root [L1, G (g1, g2, g3), L2], bottom first; rows: L2, G, g3, g2, g1, L1.
    void buildThreeChildGroup()
    {
        l1 = layer(QStringLiteral("L1"));
        g = group(QStringLiteral("G"));
        for (const char* name : {"g1", "g2", "g3"}) layer(QString::fromLatin1(name), g);
        l2 = layer(QStringLiteral("L2"));
        // Leaves L2 as the one selected layer, so a later drag of another row starts from an
        // unselected one.
        image()->layers().activateMerger(l2);
        // The rows follow the model only after a reload, which is why the tests that add layers or
        // groups call it before they look at rows.
        reload();
        ASSERT_EQ(rows(), (QStringList{"L2 0", "G 0", "g3 1", "g2 1", "g1 1", "L1 0"}));
    }
    TLTreeView& treeView() const { return *panel->layersTreeView(); }
    TLTreeItemPtr itemOfRow(qint64 row) const { return treeView().itemForIndex(row); }
    // Walks the rows from the top and returns the first match, so a layer inside a closed group is
    // not found. The drop calls read nullptr as the top level of the list, so a mistyped name
    // would propose a place in the root instead of failing there.
    TLTreeItemPtr itemNamed(const QString& name) const
    {
        for (qint64 row = 0; row < table()->numberOfRows(); ++row)
            if (const auto merger = mergerOfItem(itemOfRow(row)); merger && merger->name() == name) return itemOfRow(row);
        return nullptr;
    }
    // Bottom first, as the model keeps them; the expected lists of names read in the opposite
    // direction to the expected rows.
    QStringList namesIn(const std::shared_ptr<TavGroupMerger>& of) const
    {
        QStringList names;
        for (const auto& merger : of->mergersArray()) names.append(merger->name());
        return names;
    }
    QStringList rootNames() const { return namesIn(image()->rootLayers()); }
    // A drag of the rows' items, as the list begins it.
    void beginDragOf(const QList<TLTreeItemPtr>& items)
    {
        // Only the items matter here: the session is a default one and the point is empty, so no
        // picture is prepared for the drag.
        panel->treeeViewDraggingSessionWillBeginAtPointForItems(treeView(), {}, {}, items);
    }
    // The dragging info of a picture whose lower-left corner lies at the point of the list.
    TLTreeDragging pictureAt(const QPoint& inList) const
    {
        TLTreeDragging info;
        // The location is in the window's coordinates, so the point of the viewport is mapped up
        // to the window first.
        info.location = table()->viewport()->mapTo(&window, inList);
        return info;
    }
    // Returns the panel's answer for one proposal. As a side effect it shows, moves or hides the
    // indicators and updates isDraggedBeetwenGroups, so the order of calls within a test counts.
    Qt::DropAction validate(const TLTreeItemPtr& item, qint64 index, const QPoint& pictureInList)
    {
        return panel->treeViewValidateDropProposedItemProposedChildIndex(treeView(), pictureAt(pictureInList), item, index);
    }
    // The view may not exist yet, and a missing one counts as hidden.
    bool lineShown() const { return panel->lineView() && panel->lineView()->isVisible(); }
    bool borderShown() const { return panel->borderView() && panel->borderView()->isVisible(); }
    int width() const { return table()->viewport()->width(); }

    // A mouse drag on the list from one point to another (the list's visible area), through a
    // point on the way.
    void dragInList(const QPoint& from, const QPoint& to, bool release = true)
    {
        QWidget* viewport = table()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        // The first move goes twice the start distance, so the drag has surely begun before the
        // pointer heads for its target.
        QTest::mouseMove(viewport, from + QPoint(0, 2 * QApplication::startDragDistance()));
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        // Without the release the button stays down and the drag goes on, so the caller can look
        // at the indicators and must end the drag itself.
        if (release) QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }
    // The middle of a row, on its left part (the picture stays within the accepted band).
    QPoint middleOfRow(qint64 row) const { return QPoint(40, int(row) * TLLayersPanelController::kRowHeight + 20); }

    // Filled by buildThreeChildGroup() only; they stay null in a test that builds its own tree.
    std::shared_ptr<TavLayer3> l1, l2;
    std::shared_ptr<TavLayersGroup> g;
};

TEST_F(LayersDraggingTest, ProposedPositionsBecomeAGroupAndAnIndexOfTheModel)
{
    buildThreeChildGroup();
    const TLTreeItemPtr gItem = itemNamed(QStringLiteral("G"));
    struct Case {
        const char* what;
        TLTreeItemPtr item;
        qint64 childIndex;
        bool aboveGroup;
        std::shared_ptr<TavGroupMerger> group;
        qint64 index;
    };
    // Positions count from the top, results from the bottom. G has 3 children, so position 1 gives
    // 3 - 1 = 2, the gap between g2 and g3. A drop directly above g2, which has index 1, gives 1 +
    // 1 = 2. With an item, -1 means its own row; without one it means the end of the list, hence
    // index 0. A null group in the result stands for the root.
    const Case cases[] = {
        {"into G, on its row: the top of G", gItem, -1, false, g, 3},
        {"between G's rows at position 1", gItem, 1, false, g, 2},
        {"above G", gItem, -1, true, nullptr, 2},
        {"directly above g2", itemNamed(QStringLiteral("g2")), -1, false, g, 2},
        {"top level, position 1 of 3", nullptr, 1, false, nullptr, 2},
        {"top level, -1: the bottom of the list", nullptr, -1, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The first and third cases pass the same item and the same -1; only this flag tells index
        // 3 inside G from index 2 in the root, just above G at index 1.
        panel->setIsDraggedBeetwenGroups(c.aboveGroup);
        const auto destination = panel->destinationDictOfDraggedItemChildIndex(c.item, c.childIndex);
        EXPECT_EQ(destination.group, c.group) << c.what;
        EXPECT_EQ(destination.index, c.index) << c.what;
    }
}

TEST_F(LayersDraggingTest, AGroupRowTakesThePictureAboveTheGroupNearItsTopAndIntoItLower)
{
    buildThreeChildGroup();
    beginDragOf({itemNamed(QStringLiteral("L1"))});
    const QRect gRow = treeView().rectForItem(itemNamed(QStringLiteral("G")));

    // The last height that still counts as above the group: the picture's lower-left corner lies
    // 25 points below the top of G's row. One point lower, in the next call, the same proposal
    // goes into G.
    EXPECT_EQ(validate(itemNamed(QStringLiteral("G")), -1, QPoint(10, gRow.top() + 25)), Qt::MoveAction);
    EXPECT_TRUE(lineShown());
    EXPECT_FALSE(borderShown());
    EXPECT_EQ(panel->lineView()->geometry(), QRect(0, gRow.top(), width(), 4));
    EXPECT_TRUE(panel->isDraggedBeetwenGroups());

    // Going into the group swaps the indicators: the line must vanish as the frame appears, since
    // the two answer different questions about the drop.
    EXPECT_EQ(validate(itemNamed(QStringLiteral("G")), -1, QPoint(10, gRow.top() + 26)), Qt::MoveAction);
    EXPECT_FALSE(lineShown());
    EXPECT_TRUE(borderShown());
    EXPECT_EQ(panel->borderView()->geometry(), QRect(31, gRow.top(), width() - 31, gRow.height() - 1));
    EXPECT_FALSE(panel->isDraggedBeetwenGroups());
    // The frame's border is white, 2 points wide, with nothing drawn inside.
    const QImage frame = panel->borderView()->grab().toImage();
    // Columns 0 and 1 belong to the border, so x = 1 is its last white column and x = 2 is already
    // inside.
    EXPECT_EQ(frame.pixelColor(1, 10), QColor(Qt::white));
    EXPECT_NE(frame.pixelColor(2, 10), QColor(Qt::white));

    // The last validation left the between-groups flag false, so item G with -1 now means the top
    // of G. Had the call at 25 points been the last one, the same arguments would mean the place
    // above G.
    EXPECT_TRUE(panel->treeViewAcceptDropItemChildIndex(treeView(), {}, itemNamed(QStringLiteral("G")), -1));
    EXPECT_EQ(namesIn(g), (QStringList{"g1", "g2", "g3", "L1"})) << "at the top of G";
}

TEST_F(LayersDraggingTest, TheLineMarksWhereTheLayersLand)
{
    buildThreeChildGroup();
    const auto empty = group(QStringLiteral("E"));
    // [L1, G (g1, g2, g3), L2, E, C (c1)] with C closed: rows C, E, L2, G, g3, g2, g1, L1.
    const auto closed = group(QStringLiteral("C"));
    layer(QStringLiteral("c1"), closed);
    closed->deexpand();
    reload();
    // C takes one row because it is closed, and E one because it is empty, so both offer no child
    // row for a line to lie against.
    ASSERT_EQ(rows(), (QStringList{"C 0", "E 0", "L2 0", "G 0", "g3 1", "g2 1", "g1 1", "L1 0"}));
    beginDragOf({itemNamed(QStringLiteral("L2"))});
    // Looks the row up by name on every call, so the expected lines follow the real layout and not
    // a fixed row number.
    const auto rowTop = [this](const char* name) { return treeView().rectForItem(itemNamed(QString::fromLatin1(name))).top(); };
    const int h = TLLayersPanelController::kRowHeight;
    struct Case {
        const char* what;
        const char* item;
        qint64 childIndex;
        QRect line;
    };
    // Positions count siblings, not visible rows: among C, E, L2, G, L1 position 4 is the gap
    // above L1, although L1 is the eighth row. Inside G the line of height 4 is moved up by 2 to
    // straddle the edge between two rows, while between top-level rows it starts exactly at the
    // row's top. A place inside a group also starts further right than a top-level one.
    const Case cases[] = {
        {"between G's children, above g2", "G", 1, QRect(43, rowTop("g2") - 2, width() - 43, 4)},
        {"after G's last child", "G", 3, QRect(43, rowTop("g1") + h - 2, width() - 43, 4)},
        {"into the empty group", "E", 0, QRect(45, rowTop("E") + h - 2, width() - 45, 4)},
        {"into the closed group", "C", 0, QRect(45, rowTop("C") + h - 2, width() - 45, 4)},
        {"between top-level rows", nullptr, 4, QRect(0, rowTop("L1"), width(), 4)},
        {"the end of a list whose last row is a layer", nullptr, -1, QRect(0, rowTop("L1") + h - 2, width(), 4)},
    };
    for (const Case& c : cases) {
        // The picture's point is the same for every case, well inside the accepted band, so only
        // the item and the position decide where the line goes.
        EXPECT_EQ(validate(c.item ? itemNamed(QString::fromLatin1(c.item)) : nullptr, c.childIndex, QPoint(10, 100)), Qt::MoveAction) << c.what;
        EXPECT_TRUE(lineShown()) << c.what;
        EXPECT_EQ(panel->lineView()->geometry(), c.line) << c.what;
    }

    // Outside the band the picture shows nothing and drops nothing.
    const int listHeight = std::max(int(table()->numberOfRows()) * h, table()->viewport()->height());
    for (const QPoint outside : {QPoint(-treeView().width() / 3, 100), QPoint(treeView().width() / 2, 100), QPoint(10, 20), QPoint(10, listHeight + 20)}) {
        EXPECT_EQ(validate(nullptr, 3, outside), Qt::IgnoreAction) << outside.x() << "," << outside.y();
        EXPECT_FALSE(lineShown());
        EXPECT_FALSE(borderShown());
    }
}

TEST_F(LayersDraggingTest, BelowAnOpenGroupAtTheBottomTheLineLiesBelowTheLastVisibleRow)
{
    const auto bottom = group(QStringLiteral("H"));
    layer(QStringLiteral("h1"), bottom);
    layer(QStringLiteral("L"));
    reload();
    ASSERT_EQ(rows(), (QStringList{"L 0", "H 0", "h1 1"}));
    beginDragOf({itemNamed(QStringLiteral("L"))});
    // No item and -1 mean the end of the list. H is the last top-level row, but it is open, so the
    // end lies below h1, the third row, and not below H.
    EXPECT_EQ(validate(nullptr, -1, QPoint(10, 100)), Qt::MoveAction);
    EXPECT_EQ(panel->lineView()->geometry(), QRect(0, 3 * TLLayersPanelController::kRowHeight - 2, width(), 4));
    panel->treeViewAcceptDropItemChildIndex(treeView(), {}, nullptr, -1);
    EXPECT_EQ(rootNames(), (QStringList{"L", "H"})) << "at the bottom of the root";
}

TEST_F(LayersDraggingTest, MovesThatChangeNothingOrMakeACycleAreRefused)
{
    buildThreeChildGroup();
    const auto inner = group(QStringLiteral("S"), g);
    reload();
    // A group into its own child group.
    image()->layers().activateMerger(g);
    beginDragOf({itemNamed(QStringLiteral("G"))});
    // A valid proposal first, G above L2, so that a line is on show and the refusal after it has
    // something to hide.
    validate(nullptr, 0, QPoint(10, 100));
    ASSERT_TRUE(lineShown());
    // S lies inside G, so accepting would make G its own descendant.
    EXPECT_EQ(validate(itemNamed(QStringLiteral("S")), -1, QPoint(10, 200)), Qt::IgnoreAction);
    EXPECT_FALSE(lineShown());
    EXPECT_FALSE(borderShown());
    // Ends the first drag before the second begins, so that no drag state carries over.
    panel->treeeViewDraggingSessionEndedAtPointOperation(treeView(), {}, {}, Qt::IgnoreAction);

    // The top layer back onto its own place.
    image()->layers().activateMerger(l2);
    beginDragOf({itemNamed(QStringLiteral("L2"))});
    // Position 0 of 3 is index 3, just above L2 at index 2. Taking L2 out and putting it back
    // there leaves the order as it was, so the move is refused.
    EXPECT_EQ(validate(nullptr, 0, QPoint(10, 100)), Qt::IgnoreAction);
    EXPECT_FALSE(lineShown());
    (void)inner;
}

TEST_F(LayersDraggingTest, DraggingAnUnselectedRowSelectsItAloneAndMovesIt)
{
    buildThreeChildGroup();
    ASSERT_EQ(image()->layers().lastSelectedLayer(), l2);
    // L1 (the last row) goes above L2 (the upper quarter of the first row).
    dragInList(middleOfRow(5), QPoint(40, 4));
    EXPECT_EQ(rootNames(), (QStringList{"G", "L2", "L1"}));
    // The press on an unselected row replaces the selection, so L2, selected before the drag,
    // neither moves nor stays selected.
    EXPECT_EQ(image()->selectedLayers(), (QList<std::shared_ptr<TavMerger>>{l1}));
    EXPECT_FALSE(panel->isDragging());
    EXPECT_EQ(panel->itemBeingDragged(), nullptr);
}

TEST_F(LayersDraggingTest, SelectedRowsMoveTogetherInOneUndoStep)
{
    const auto a = layer(QStringLiteral("A"));
    const auto b = layer(QStringLiteral("B"));
    const auto c = layer(QStringLiteral("C"));
    const auto top = group(QStringLiteral("G"));
    layer(QStringLiteral("g1"), top);
    image()->layers().activateMerger(a);
    reload();
    ASSERT_EQ(rows(), (QStringList{"G 0", "g1 1", "C 0", "B 0", "A 0"}));
    clickRow(2);
    // Shift extends the selection from row 2 to row 4, which takes in C, B and A.
    clickRow(4, Qt::ShiftModifier);
    ASSERT_EQ(image()->selectedLayers().size(), 3);
    ASSERT_EQ(table()->selectedRowIndexes(), (tltree::IndexSet{2, 3, 4}));

    // The press inside the selection starts a drag and selects nothing by itself; the three
    // rows go onto the middle of G's row: into G, at its top.
    dragInList(middleOfRow(2), middleOfRow(0));
    // The moved layers keep their order among themselves: A, B, C from the bottom, placed above
    // g1.
    EXPECT_EQ(namesIn(top), (QStringList{"g1", "A", "B", "C"}));
    EXPECT_EQ(rootNames(), (QStringList{"G"}));
    EXPECT_EQ(image()->selectedLayers().size(), 3);

    image()->undoManager()->undo();
    EXPECT_EQ(rootNames(), (QStringList{"A", "B", "C", "G"})) << "one undo step restores the order";
    EXPECT_EQ(namesIn(top), (QStringList{"g1"}));
}

TEST_F(LayersDraggingTest, AClickInsideASelectionSelectsItsRowAloneOnTheRelease)
{
    buildThreeChildGroup();
    clickRow(5);
    // Rows 5 to 0 are now selected, so the press that follows lands inside a selection of several.
    clickRow(0, Qt::ShiftModifier);
    ASSERT_GT(image()->selectedLayers().size(), 1);
    QTest::mousePress(table()->viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_GT(image()->selectedLayers().size(), 1) << "the press may still start a drag";
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_EQ(image()->selectedLayers(), (QList<std::shared_ptr<TavMerger>>{l2}));
    EXPECT_EQ(table()->selectedRowIndexes(), tltree::IndexSet{0});
}

TEST_F(LayersDraggingTest, OnlyTheDraggedLayerMovesWhenItIsNotTheLastSelectedAtTheDrop)
{
    buildThreeChildGroup();
    image()->layers().activateMerger(g);
    l1->select();
    // Two rows dragged, the first of them (L2) not the image's last selected layer.
    beginDragOf({itemNamed(QStringLiteral("L2")), itemNamed(QStringLiteral("L1"))});
    ASSERT_NE(image()->layers().lastSelectedLayer(), l2);
    // Accepting is called without a validation before it, so the flag that validation would set is
    // set by hand: into G, not above it.
    panel->setIsDraggedBeetwenGroups(false);
    panel->treeViewAcceptDropItemChildIndex(treeView(), {}, itemNamed(QStringLiteral("G")), -1);
    EXPECT_EQ(namesIn(g), (QStringList{"g1", "g2", "g3", "L2"}));
    // L1 stays in the root although its row was dragged too and it is selected.
    EXPECT_EQ(rootNames(), (QStringList{"L1", "G"}));
}

TEST_F(LayersDraggingTest, ADragEndedOutsideTheListHidesTheIndicatorsAndMovesNothing)
{
    buildThreeChildGroup();
    dragInList(middleOfRow(5), QPoint(40, 4), false);
    ASSERT_TRUE(lineShown());
    ASSERT_TRUE(panel->isDragging());
    // To the right of the viewport but level with the first row, so only the horizontal position
    // puts it outside.
    const QPoint outside(table()->viewport()->width() + 40, 4);
    QTest::mouseMove(table()->viewport(), outside);
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, outside);
    EXPECT_FALSE(lineShown());
    EXPECT_FALSE(borderShown());
    EXPECT_FALSE(panel->isDragging());
    EXPECT_EQ(rootNames(), (QStringList{"L1", "G", "L2"}));
}

TEST_F(LayersDraggingTest, EscapeCancelsARowDrag)
{
    buildThreeChildGroup();
    dragInList(middleOfRow(5), QPoint(40, 4), false);
    ASSERT_TRUE(lineShown());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(lineShown());
    // The button is still down after Escape; letting go over a place that was valid a moment ago
    // must not drop the row.
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, QPoint(40, 4));
    EXPECT_EQ(rootNames(), (QStringList{"L1", "G", "L2"}));
}

TEST_F(LayersDraggingTest, APressOnARowsButtonDragsNothing)
{
    buildThreeChildGroup();
    const auto* button = cellOfRow(5)->findChild<QAbstractButton*>();
    ASSERT_NE(button, nullptr);
    const QPoint at = button->mapTo(table()->viewport(), button->rect().center());
    // The events go to the viewport and not to the button, so the list itself has to notice that
    // the press lies on a button.
    dragInList(at, QPoint(40, 4), false);
    EXPECT_FALSE(treeView().dragging()->isDragging());
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, QPoint(40, 4));
    EXPECT_EQ(rootNames(), (QStringList{"L1", "G", "L2"}));
}

TEST_F(LayersDraggingTest, TheListScrollsWhileARowIsHeldNearItsBottom)
{
    // Replaces the timers' clock before the drag starts, so the scrolling advances only when the
    // test says so and does not depend on real time.
    const auto clock = TavVirtualTimerService::create();
    TavTimerService::install(clock);
    for (int i = 0; i < 40; ++i) layer(QStringLiteral("L%1").arg(i));
    reload();
    const int height = table()->viewport()->height();
    ASSERT_GT(table()->numberOfRows() * TLLayersPanelController::kRowHeight, height);
    dragInList(middleOfRow(1), QPoint(40, height - 5), false);
    // Holding the pointer near the edge scrolls nothing by itself; the first step waits for the
    // clock.
    EXPECT_EQ(table()->verticalOffset(), 0);
    clock->advance(0.016 * 10);
    const int scrolled = table()->verticalOffset();
    EXPECT_GT(scrolled, 50);
    // The pointer has not moved since the scrolling began, so the line comes from the scrolling
    // itself.
    EXPECT_TRUE(lineShown()) << "the drop under the pointer is proposed again";
    QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, QPoint(40, height - 5));
    // Far longer than the 0.16 that scrolled the list above, so a timer left running after the
    // release would show in the offset.
    clock->advance(1);
    EXPECT_EQ(table()->verticalOffset(), scrolled) << "no scrolling after the drag";
    // The installed service is shared, so the virtual clock is taken out again before other tests
    // run.
    TavTimerService::install(nullptr);
}

TEST_F(LayersDraggingTest, TheRowIsDraggedOverATranslucentPlateAndCarriesItsName)
{
    const TLTreeDraggingItem row{nullptr, QRect(0, 0, 100, 40), {}};
    // With no item there is no row picture to draw, which leaves the plate alone to be measured.
    const QImage plate = TLLayersPanelController::createDraggedImageWithItem(row);
    ASSERT_EQ(plate.size(), QSize(105, 45));
    const QColor halfWhite = plate.pixelColor(1, 1);
    EXPECT_EQ(halfWhite.alpha(), 128);
    EXPECT_EQ(halfWhite.red(), 255);
    EXPECT_EQ(plate.pixelColor(98, 38), halfWhite);
    // The plate is the frame less one point on each side: for 100 by 40 it covers x 1 to 98 and y
    // 1 to 38. Column 99, row 39 and the 5 extra points on the right and at the bottom stay clear.
    for (const QPoint clear : {QPoint(0, 0), QPoint(99, 20), QPoint(50, 39), QPoint(104, 44)}) EXPECT_EQ(plate.pixelColor(clear).alpha(), 0);

    buildThreeChildGroup();
    // The session holds a pointer to this list, and the panel writes the picture and the new frame
    // back through it, so the list must outlive the call.
    QList<TLTreeDraggingItem> items{{itemNamed(QStringLiteral("L2")), treeView().rectForItem(itemNamed(QStringLiteral("L2"))), {}}};
    TLTreeDragging session;
    session.draggingItems = &items;
    panel->treeeViewDraggingSessionWillBeginAtPointForItems(treeView(), session, {}, {items.first().item});
    EXPECT_EQ(items.first().draggingFrame.size(), QSize(width() + 5, TLLayersPanelController::kRowHeight + 5));
    // The row's own picture lies over the plate, from the top left.
    const QImage row0 = cellOfRow(0)->grab().toImage();
    EXPECT_EQ(items.first().image.pixelColor(5, 5).rgb(), row0.pixelColor(5, 5).rgb());

    // The index and the item disagree on purpose of the check: row 0 is L2, yet the payload
    // carries the name of the item, G.
    const auto payload = panel->treeViewPasteBoardWriterForIndexOfItem(treeView(), 0, itemNamed(QStringLiteral("G")));
    EXPECT_EQ(payload->data(QStringLiteral("objects.text")), QByteArray("G"));
}

}  // namespace
