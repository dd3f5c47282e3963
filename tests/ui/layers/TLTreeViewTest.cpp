// The tree view headless: a client of three groups of four items in a 300 x 200 list, driven with
// QTest input. Reloads and their expansion, the desktop list's selection rules, clicks, double
// clicks on the name field, context menus, the gate of the active document, and what the list
// ignores or draws.

#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/support/EventsUntil.h"
#include "tests/ui/layers/TreeTestModel.h"
#include "engine/gpu/TavProcessingManager.h"
#include "ui/layers/treeview/TLTreeTableView.h"
#include "ui/layers/treeview/TLTreeView.h"
#include "ui/layers/treeview/TLTreeViewDataSource.h"
#include "ui/layers/treeview/TLTreeViewDelegate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

using namespace treetest;
using tltree::IndexSet;

namespace {

// Three collapsed groups end at y 72, while all fifteen rows need 360 points and therefore scroll
// in the 200-point window.
constexpr int kRowHeight = 24;

// A source of the model without drag rules.
class ModelSource : public TLTreeViewDataSource {
public:
    bool treeViewIsExpandableItem(TLTreeView&, const TLTreeItemPtr& item) override { return model.count(item) > 0; }
    qint64 treeViewNumberOfChildrenOfItem(TLTreeView&, const TLTreeItemPtr& item) override { return model.count(item); }
    TLTreeItemPtr treeViewChildOfItem(TLTreeView&, qint64 index, const TLTreeItemPtr& item) override { return model.child(index, item); }
    void treeeViewDraggingSessionWillBeginAtPointForItems(TLTreeView&, const TLTreeDragging&, const QPointF&, const QList<TLTreeItemPtr>&) override {}
    void treeeViewDraggingSessionEndedAtPointOperation(TLTreeView&, const TLTreeDragging&, const QPointF&, Qt::DropAction) override {}
    std::unique_ptr<QMimeData> treeViewPasteBoardWriterForIndexOfItem(TLTreeView&, qint64, const TLTreeItemPtr&) override
    {
        return std::make_unique<QMimeData>();
    }
    // Refuses every drop, so a drag in these tests can start and end but moves nothing.
    Qt::DropAction treeViewValidateDropProposedItemProposedChildIndex(TLTreeView&, const TLTreeDragging&, const TLTreeItemPtr&, qint64) override
    {
        return Qt::IgnoreAction;
    }
    bool treeViewAcceptDropItemChildIndex(TLTreeView&, const TLTreeDragging&, const TLTreeItemPtr&, qint64) override { return false; }

    TreeModel model;
};

// Records what the tree view tells it; cells hold a name field from x 40 to 200.
class RecordingClient : public TLTreeViewDelegate {
public:
    void treeViewDidReloaded(TLTreeView&) override { log.append(QStringLiteral("reloaded")); }
    // Logs which items the menu was asked for and hands back none, so the tests check the question
    // and not a popup.
    QMenu* treeViewMenuForItems(TLTreeView&, const QList<TLTreeItemPtr>& items) override
    {
        QStringList names;
        for (const auto& item : items) names.append(nameOf(item));
        log.append(QStringLiteral("menu ") + names.join(QLatin1Char(',')));
        return nullptr;
    }
    // Answers by name from the list the test filled in; logging each question lets a test check
    // the order of the walk as well.
    bool treeViewShouldExpandRowForItem(TLTreeView&, const TLTreeItemPtr& item) override
    {
        log.append(QStringLiteral("expand? ") + nameOf(item));
        return expanded.contains(nameOf(item));
    }
    void treeViewDidClickEvent(TLTreeView&, const QMouseEvent&) override { log.append(QStringLiteral("click")); }
    void treeViewDidDoubleEvent(TLTreeView&, const QMouseEvent&) override { log.append(QStringLiteral("double")); }
    void treeViewDidSelectRowForItem(TLTreeView&, const TLTreeItemPtr& item) override { log.append(QStringLiteral("select ") + nameOf(item)); }
    void treeViewDidDeselectRowForItem(TLTreeView&, const TLTreeItemPtr& item) override { log.append(QStringLiteral("deselect ") + nameOf(item)); }
    QWidget* treeViewCellForItem(TLTreeView& treeView, const TLTreeItemPtr& item) override
    {
        // A new cell is built only when the pool has none to give back. Its object name is the
        // same string as the identifier asked for here.
        QWidget* cell = treeView.dequeueReusableCellWithIdentifierOwner(QStringLiteral("Cell"), nullptr);
        if (!cell) {
            cell = new QWidget;
            cell->setObjectName(QStringLiteral("Cell"));
            auto* field = new QLineEdit(cell);
            field->setGeometry(40, 2, 160, kRowHeight - 4);
        }
        QLineEdit* field = cell->findChild<QLineEdit*>();
        field->setText(nameOf(item));
        // A reused cell may come back in the middle of a rename, so its field is locked again each
        // time it is handed out.
        field->setReadOnly(true);
        // Lets a test run its own code at this point, while the table is still laying out its
        // cells.
        if (configure) configure(treeView, item);
        return cell;
    }

    QStringList expanded;
    QStringList log;
    std::function<void(TLTreeView&, const TLTreeItemPtr&)> configure;
};

class TreeViewTest : public doctest::DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        for (int g = 0; g < 3; ++g) {
            const auto group = source.model.add(QStringLiteral("G%1").arg(g));
            for (int i = 0; i < 4; ++i) group->add(QStringLiteral("G%1.%2").arg(g).arg(i));
        }
        document = addDocument();
        // Without an active document the list ignores clicks, so the fixture has to set one before
        // any test sends input.
        controller()->setActiveDocument(document);
        window.resize(300, 200);
        new QHBoxLayout(&window);
        // With no margins the tree view fills the window, so the coordinates the tests click at
        // hold from the top-left corner on.
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.layout()->addWidget(&treeView);
        table = new TLTreeTableView;
        table->setRowHeight(kRowHeight);
        treeView.setDataSource(&source);
        treeView.setDelegate(&client);
        treeView.initWithTableViewWithMenu(table, &defaultMenu);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }
    // Reloads and waits until the list has been laid out.
    void reload(QStringList expanded = {QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2")})
    {
        // The log is emptied before the reload, so that an old entry cannot end the wait early,
        // and again after it, so that a test sees only the events it causes itself.
        client.expanded = std::move(expanded);
        client.log.clear();
        treeView.reloadData();
        ASSERT_TRUE(testsupport::eventsUntil([this] { return client.log.contains(QStringLiteral("reloaded")); }));
        client.log.clear();
    }
    // Gives the middle of a row in viewport coordinates, less the scroll offset: row 2 without
    // scrolling is at y 60. The default x of 250 lies right of the name field, which ends at 200,
    // so the click reaches the row and not the field.
    QPoint rowPoint(qint64 row, int x = 250) const { return QPoint(x, int(row * kRowHeight + kRowHeight / 2) - table->verticalOffset()); }
    void click(qint64 row, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(table->viewport(), button, modifiers, rowPoint(row));
    }
    QLineEdit* fieldOfRow(qint64 row) { return TLTreeTableView::textFieldOfCell(table->viewAtColumnRowMakeIfNecessary(0, row, false)); }
    // A negative index asks for the group itself, otherwise for its child.
    TLTreeItemPtr item(int group, int index = -1) const
    {
        return index < 0 ? TLTreeItemPtr(source.model.top[group]) : TLTreeItemPtr(source.model.top[group]->children[index]);
    }

    ModelSource source;
    RecordingClient client;
    QMenu defaultMenu;
    QWidget window;
    // Declared after the window and so destroyed before it. A child that dies first leaves its
    // parent's child list; in the opposite order the window would try to delete this member.
    TLTreeView treeView{&window};
    TLTreeTableView* table = nullptr;
    std::shared_ptr<TLDocument> document;
};

TEST_F(TreeViewTest, ReloadExpandsWhatTheClientSaysThenReportsOnceAndKeepsTheOffset)
{
    client.expanded = {QStringLiteral("G0"), QStringLiteral("G2")};
    treeView.reloadData();
    ASSERT_TRUE(testsupport::eventsUntil([this] { return client.log.contains(QStringLiteral("reloaded")); }));
    // The walk goes depth first and asks about leaves too: G0 and its four items, then G1, which
    // is refused and therefore not entered, then G2 and its four items.
    QStringList expectedAsks{QStringLiteral("expand? G0")};
    for (int i = 0; i < 4; ++i) expectedAsks.append(QStringLiteral("expand? G0.%1").arg(i));
    expectedAsks += {QStringLiteral("expand? G1"), QStringLiteral("expand? G2")};
    for (int i = 0; i < 4; ++i) expectedAsks.append(QStringLiteral("expand? G2.%1").arg(i));
    EXPECT_EQ(client.log, expectedAsks + QStringList{QStringLiteral("reloaded")}) << "G1's children are never asked";
    // Three groups plus the four items of each of the two opened groups.
    EXPECT_EQ(table->numberOfRows(), 11);
    EXPECT_TRUE(treeView.isCellForItemExpanded(item(0)));
    EXPECT_FALSE(treeView.isCellForItemExpanded(item(1)));
    EXPECT_EQ(treeView.levelForCellForItem(item(2, 1)), 1);

    reload();
    ASSERT_EQ(table->numberOfRows(), 15);
    table->setVerticalOffset(120);
    reload();
    EXPECT_EQ(table->verticalOffset(), 120);
    // Offset 120 is five rows of 24. Rows 0 to 4 are G0 and its items, so G1 is the first row in
    // view.
    EXPECT_EQ(treeView.itemForIndex(table->rowAtPoint(QPoint(10, 1))), item(1)) << "row 5 is at the top";

    // A delegate that does not answer the question gets nothing expanded.
    TLTreeViewDelegate silent;
    treeView.setDelegate(&silent);
    treeView.reloadData();
    // The recording client is no longer the delegate and logs nothing, so the wait watches the row
    // count fall from 15 to 3.
    ASSERT_TRUE(testsupport::eventsUntil([this] { return table->numberOfRows() == 3; }));
}

TEST_F(TreeViewTest, AReloadAskedDuringLayoutWaitsForTheNextTurn)
{
    // The client's cell configuration reloads once, as selecting from a cell may.
    int reloadsFromCells = 0;
    client.configure = [&](TLTreeView& view, const TLTreeItemPtr&) {
        // Only the first cell asks for a reload. If each cell did, every layout would ask for the
        // next one and the test would not settle.
        if (reloadsFromCells++ > 0) return;
        const auto tree = view.treeNodeCollectionController();
        EXPECT_TRUE(view.treeTableView()->isLayingOut());
        view.reloadData();
        // A reload that ran at once would have replaced the node tree; the same pointer shows that
        // it was put off.
        EXPECT_EQ(view.treeNodeCollectionController(), tree) << "no reload inside the layout";
    };
    client.expanded = {QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2")};
    // Starts the reload directly, since the helper would empty the log after the first report, and
    // this test has to count two: its own reload and the postponed one.
    treeView.reloadData();
    EXPECT_TRUE(testsupport::eventsUntil([this] { return client.log.count(QStringLiteral("reloaded")) == 2; }));
    EXPECT_EQ(table->numberOfRows(), 15);
}

TEST_F(TreeViewTest, ClicksBelowTheLastRowAndWhileTheDocumentIsBusyAreIgnored)
{
    reload({});
    // The three collapsed groups end at y 72, so y 150 is empty space below them.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(100, 150));
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, QPoint(100, 150));
    EXPECT_TRUE(client.log.isEmpty()) << client.log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(table->selectedRowIndexes().isEmpty());
    // Asks for the menu with an event built by hand, which gives the menu to compare without
    // opening it. Below the rows it is the default one, and the client is not consulted.
    QMouseEvent below(QEvent::MouseButtonPress, QPointF(100, 150), QPointF(100, 150), Qt::RightButton, Qt::RightButton, {});
    EXPECT_EQ(table->menuForEvent(below), &defaultMenu);

    // Each entry closes the list when given true and opens it again when given false, so every
    // condition is tried on its own.
    const std::function<void(bool)> gates[] = {
        [this](bool on) { controller()->setActiveDocument(on ? nullptr : document); },
        [this](bool on) { host->modal = on; },
        [](bool on) { on ? TavProcessingManager::sharedInstance().toolGestureStarted() : TavProcessingManager::sharedInstance().toolGestureEnded(); },
    };
    for (const auto& gate : gates) {
        gate(true);
        click(1);
        click(1, {}, Qt::RightButton);
        EXPECT_TRUE(client.log.isEmpty()) << client.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(table->selectedRowIndexes().isEmpty());
        gate(false);
    }
    // The same click now works, which shows that the silence above came from the gates and not
    // from a misplaced click.
    click(1);
    EXPECT_EQ(client.log, (QStringList{QStringLiteral("select G1"), QStringLiteral("click")}));
}

TEST_F(TreeViewTest, SelectionFollowsTheDesktopListRules)
{
    reload();
    treeView.selectRowForItemAnimated(item(0, 0), false);
    // Adding an item that is already selected must not list it twice.
    treeView.addItemToSelected(item(0, 0));
    EXPECT_EQ(treeView.selectedItems(), QList<TLTreeItemPtr>{item(0, 0)});
    EXPECT_EQ(table->selectedRowIndexes(), IndexSet{1});

    click(3, Qt::ShiftModifier);
    // The range runs from the selected row 1 to the clicked row 3. The old selection is given up
    // first and then the whole range is reported, G0.0 included. The selection made by code left
    // no entry, and a click with Shift adds no "click".
    EXPECT_EQ(client.log, (QStringList{QStringLiteral("deselect G0.0"), QStringLiteral("select G0.0"), QStringLiteral("select G0.1"),
                                       QStringLiteral("select G0.2")}))
        << client.log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{1, 2, 3}));

    click(2, Qt::ControlModifier);
    // Control toggles a single row, here taking row 2 out of the middle of the range.
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{1, 3}));

    // A press inside a multiple selection keeps it for a drag; a release without one selects the row alone.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, rowPoint(3));
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{1, 3}));
    // Moves three times the start distance, well past the point where a press turns into a drag.
    QTest::mouseMove(table->viewport(), rowPoint(3) + QPoint(0, 3 * QApplication::startDragDistance()));
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, rowPoint(3) + QPoint(0, 3 * QApplication::startDragDistance()));
    EXPECT_EQ(table->selectedRowIndexes(), (IndexSet{1, 3})) << "a drag keeps the selection";
    click(3);
    EXPECT_EQ(table->selectedRowIndexes(), IndexSet{3});

    // While a drag runs, a click reports no selection.
    client.log.clear();
    // Asking for the pasteboard writer is what marks a drag as begun; the call that ends the
    // session below clears that state again.
    treeView.outlineViewPasteboardWriterForItem(item(0, 2));
    click(4);
    EXPECT_FALSE(client.log.contains(QStringLiteral("select G0.3")));
    treeView.outlineViewDraggingSessionEndedAtPointOperation({}, {}, Qt::IgnoreAction);
    EXPECT_FALSE(treeView.isDraggingBegin());
}

TEST_F(TreeViewTest, DoubleClickOnTheNameStartsRenamingElsewhereItIsReported)
{
    reload();
    QLineEdit* field = fieldOfRow(2);
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("Layer name"));
    QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(field->isReadOnly());
    EXPECT_EQ(window.focusWidget(), field);
    // The press was near the left end of the text, so a cursor behind the last character shows
    // that starting the rename placed it there.
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_FALSE(client.log.contains(QStringLiteral("double")));

    // A click on the row ends the rename.
    click(2);
    EXPECT_TRUE(field->isReadOnly());

    client.log.clear();
    // At x 260 the pointer is right of the name field, so the row gets the double click and
    // reports it.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowPoint(2, 260));
    EXPECT_EQ(client.log.last(), QStringLiteral("double"));

    // With two rows selected a double click neither renames nor is reported.
    click(3, Qt::ControlModifier);
    ASSERT_EQ(table->selectedRowIndexes().size(), 2);
    client.log.clear();
    QTest::mouseDClick(fieldOfRow(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(fieldOfRow(3)->isReadOnly());
    QTest::mouseRelease(fieldOfRow(3), Qt::LeftButton, {}, QPoint(5, 5));
    // The release without a drag left row 3 selected alone, so row 2 is added again to have two
    // rows for the second half.
    click(2, Qt::ControlModifier);
    ASSERT_EQ(table->selectedRowIndexes().size(), 2);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowPoint(2, 260));
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, rowPoint(2, 260));
    EXPECT_FALSE(client.log.contains(QStringLiteral("double")));
}

TEST_F(TreeViewTest, RightClickAsksForTheMenuOfTheClickedOrSelectedRows)
{
    reload();
    click(2, {}, Qt::RightButton);
    // A right click on an unselected row selects it first, so the menu is asked for that row.
    EXPECT_EQ(client.log, (QStringList{QStringLiteral("select G0.1"), QStringLiteral("menu G0.1")}));
    click(1);
    click(3, Qt::ControlModifier);
    client.log.clear();
    click(3, {}, Qt::RightButton);
    // Row 3 is part of the selection, so the right click keeps both rows, reports no new selection
    // and asks for the two items in row order.
    EXPECT_EQ(client.log, QStringList{QStringLiteral("menu G0.0,G0.2")});
}

TEST_F(TreeViewTest, SelectingAHiddenItemReloadsAndSelectsNothing)
{
    reload({QStringLiteral("G0")});
    // G1 is collapsed, so its first item has no row. The request selects nothing but sets off a
    // reload, which the last check waits for.
    treeView.selectRowForItemAnimated(item(1, 0), false);
    EXPECT_TRUE(table->selectedRowIndexes().isEmpty());
    EXPECT_TRUE(treeView.selectedItems().isEmpty());
    EXPECT_TRUE(testsupport::eventsUntil([this] { return client.log.contains(QStringLiteral("reloaded")); }));
}

TEST_F(TreeViewTest, KeysChangeNothingAndNoGridIsDrawnBelowTheRows)
{
    reload({});
    click(1);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(table->viewport(), key);
    EXPECT_EQ(table->selectedRowIndexes(), IndexSet{1});
    EXPECT_EQ(table->focusPolicy(), Qt::NoFocus);

    const QImage picture = table->viewport()->grab().toImage();
    // Samples start at y 72, where the third and last row ends.
    for (int y = 3 * kRowHeight; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            ASSERT_EQ(picture.pixelColor(x, y).rgb(), TLTreeTableView::backgroundColor().rgb()) << x << "," << y;
}

}  // namespace
