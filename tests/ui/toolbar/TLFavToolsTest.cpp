/*
 * Drives the dock's list of favourite tools through its controller: drops go in as mime data on
 * the table's model, clicks as mouse events on its viewport, and adding, deleting and renaming as
 * direct calls of the actions. Each test starts from favourites A to D in the shared container's
 * favourite group and reads the result from that group, the active tool or the cells. Cells may
 * lag behind the group, so the tests that add or rename let the event loop run before looking at
 * them. The last test uses a button with a popover and controller of its own, which show the same
 * shared group.
 */
#include "engine/presets/TavPresetGroup.h"
#include "engine/values/TavColorPresetItem.h"
#include "tests/ui/toolbar/ToolBarFixture.h"
#include "ui/controls/TLPopover.h"
#include "ui/dock/TLFavToolTableCellView.h"
#include "ui/dock/TLFavToolsButton.h"
#include "ui/dock/TLFavToolsController.h"
#include "ui/dock/TLFavToolsDelegate.h"
#include "ui/dock/TLFavToolsTableView.h"

#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>

// A tool that paints with a colour.
class SwatchTool : public BarTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // Public so that a test can set the colour directly on the tool.
    std::shared_ptr<TavPresetItem> colorHeld;
    bool needsColor() const override { return true; }
    std::shared_ptr<TavPresetItem> colorItem() const override { return colorHeld; }
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override { colorHeld = item; }

protected:
    SwatchTool() = default;
};
TAV_REGISTER_PRESET_ITEM_CLASS(SwatchTool, false)

namespace {

// Counts the controller's calls, which lets the tests tell a plain click, which reports a change,
// from shift and right clicks, which do not.
struct ChangeCounter : TLFavToolsDelegate {
    void favToolChanged() override { ++changes; }
    int changes = 0;
};

class FavToolsTest : public ToolBarTest {
protected:
    // The tools are installed before the favourites are made, and the counter is attached last, so
    // that nothing done here reaches it.
    FavToolsTest()
    {
        brush = tool("Brush", 2, QStringLiteral("ToolBrush"));
        eraser = tool<BarEraserTool>("Eraser", 3, QStringLiteral("ToolEraser"));
        install({brush, eraser});
        resetFavourites();
        controller.setDelegate(&counter);
    }
    // Favourites A, B, C, D of the brush's class.
    void resetFavourites()
    {
        favourites()->deleteItemsAtIndexes(allRows());
        // Inserting at the current size appends, which gives the order A, B, C, D. They are of the
        // brush's class, so activating one makes the brush the active tool. The group is changed
        // directly, hence the reload afterwards.
        for (const char* name : {"A", "B", "C", "D"}) favourites()->insertItemAtIndex(tool(name, 2, QStringLiteral("ToolBrush")), favourites()->items().size());
        controller.reloadData();
    }
    // The container is shared and outlives the fixture, so the favourites are taken out again.
    ~FavToolsTest() override { favourites()->deleteItemsAtIndexes(allRows()); }

    static std::shared_ptr<TavPresetGroup> favourites() { return container()->favouriteGroup(); }
    static QList<qsizetype> allRows()
    {
        QList<qsizetype> rows;
        for (qsizetype i = 0; i < favourites()->items().size(); ++i) rows.append(i);
        return rows;
    }
    // With names of one letter the joined string is the order itself, such as "ACDB".
    static QString order()
    {
        QString names;
        for (const auto& item : favourites()->items()) names += item->name();
        return names;
    }
    QAbstractItemModel* model() const { return controller.favToolsTableView()->model(); }
    // Follows Qt's convention for drops: a gap between rows is given as the row number with an
    // invalid parent, a drop onto a row as -1 with that row as the parent.
    bool drop(const QMimeData& data, int row, bool onRow = false)
    {
        return model()->dropMimeData(&data, Qt::MoveAction, onRow ? -1 : row, 0, onRow ? model()->index(row, 0) : QModelIndex());
    }
    // writeRowsWithIndexes hands out a raw pointer, which the caller has to own.
    static std::unique_ptr<QMimeData> dragOf(const QList<int>& rows) { return std::unique_ptr<QMimeData>(TLFavToolsController::writeRowsWithIndexes(rows)); }
    // visualRect is in viewport coordinates, while the mouse helper is given global ones.
    QPoint rowCentre(int row) const
    {
        auto* list = controller.favToolsTableView();
        return list->viewport()->mapToGlobal(list->visualRect(model()->index(row, 0)).center());
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* viewport = controller.favToolsTableView()->viewport();
        nextPressIsLate();
        mouse(viewport, QEvent::MouseButtonPress, rowCentre(row), modifiers);
        mouse(viewport, QEvent::MouseButtonRelease, rowCentre(row), modifiers);
    }

    std::shared_ptr<BarTool> brush;
    std::shared_ptr<BarTool> eraser;
    // Declared before the controller, so it is still alive when the controller, which holds its
    // address, is destroyed.
    ChangeCounter counter;
    TLFavToolsController controller;
};

TEST_F(FavToolsTest, DroppingIntoAGapMovesTheDraggedFavouriteThere)
{
    // Gaps are counted with the dragged row still in place. B from row 1 into gap 4 lands after D,
    // giving "ACDB". Gaps 1 and 2 lie on either side of B itself, so the drop is accepted but the
    // order stays "ABCD".
    const struct {
        int dragged;
        int gap;
        const char* order;
    } cases[] = {
        {1, 4, "ACDB"}, {1, 3, "ACBD"}, {3, 0, "DABC"}, {1, 1, "ABCD"}, {1, 2, "ABCD"},
    };
    for (const auto& c : cases) {
        resetFavourites();
        EXPECT_TRUE(drop(*dragOf({c.dragged}), c.gap)) << c.gap;
        EXPECT_EQ(order(), c.order) << "row " << c.dragged << " into gap " << c.gap;
    }
}

TEST_F(FavToolsTest, DropsOntoARowOfForeignTypeOrOfRowsBeyondTheListMoveNothing)
{
    EXPECT_FALSE(drop(*dragOf({1}), 2, true));
    QMimeData text;
    text.setText(QStringLiteral("1"));
    EXPECT_FALSE(drop(text, 0));
    QMimeData garbage;
    // This has the right type but cannot be read as a list of rows. The length is passed because
    // the bytes contain zeros, at which a plain C string would end.
    garbage.setData(TLFavToolsController::kDragDataType, QByteArray("\x00\x00\x00\x01\x00", 5));
    EXPECT_FALSE(drop(garbage, 0));
    // Four favourites fill rows 0 to 3, so 4 is the first row beyond the list. With no valid row
    // left, the drop is refused.
    EXPECT_FALSE(drop(*dragOf({4, 1000}), 0));
    EXPECT_EQ(order(), "ABCD");
    // Rows of the list among them still move.
    EXPECT_TRUE(drop(*dragOf({3, 99}), 0));
    // Row 99 is passed over, and D from row 3 goes to the front.
    EXPECT_EQ(order(), "DABC");
}

TEST_F(FavToolsTest, ShiftClicksSelectWithoutActivatingAndAPlainClickActivates)
{
    controller.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.view()));
    // With the eraser active, an unwanted activation of a favourite would show as a switch to the
    // brush.
    container()->setActiveTool(eraser);
    clickRow(1, Qt::ShiftModifier);
    clickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(controller.favToolsTableView()->selectedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(container()->activeTool(), eraser);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_TRUE(controller.deleteFavToolButton()->isEnabled());

    controller.deleteFavToolAction();
    EXPECT_EQ(order(), "AD");
    // With B and C deleted, row 1 is now D.
    clickRow(1);
    // Activating a favourite selects the container's own brush, not the favourite object. Which
    // favourite was used is kept apart, as the next check shows.
    EXPECT_EQ(container()->activeTool(), brush);
    EXPECT_TRUE(container()->isFavoriteToolSelected(*favourites()->items()[1]));
    EXPECT_EQ(counter.changes, 1);
}

TEST_F(FavToolsTest, RightClickOnAnUnselectedRowActivatesItWithoutClosing)
{
    // Room below the last row.
    controller.view()->resize(TLFavToolsController::kWidth, 400);
    controller.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.view()));
    auto* list = controller.favToolsTableView();
    container()->setActiveTool(eraser);
    const auto rightPress = [&](QPoint global) {
        QMouseEvent event(QEvent::MouseButtonPress, list->viewport()->mapFromGlobal(QPointF(global)), QPointF(global), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    };
    // Two pixels above the lower edge there is no row, so the press neither activates a tool nor
    // opens the menu.
    rightPress(list->viewport()->mapToGlobal(QPoint(10, list->viewport()->height() - 2)));
    EXPECT_EQ(container()->activeTool(), eraser);
    EXPECT_FALSE(controller.contextMenu()->isVisible());

    rightPress(rowCentre(1));
    EXPECT_EQ(list->selectedRows(), QList<int>{1});
    EXPECT_EQ(container()->activeTool(), brush);
    EXPECT_EQ(counter.changes, 0);
    // The menu can be examined right after the event, so opening it does not block. It is hidden
    // again below so that no popup stays open after the test.
    EXPECT_TRUE(controller.contextMenu()->isVisible());
    controller.contextMenu()->hide();
}

TEST_F(FavToolsTest, AddingTheCurrentToolKeepsItsColourOnlyWhenAsked)
{
    // Without an active tool the button is disabled, and calling the action directly adds nothing
    // either: the count stays at 4.
    container()->setActiveTool(nullptr);
    controller.updateToolbarButtons();
    EXPECT_FALSE(controller.addFavToolButton()->isEnabled());
    controller.addCurrentWithColorAction();
    EXPECT_EQ(favourites()->items().size(), 4);

    container()->setActiveTool(eraser);
    controller.updateToolbarButtons();
    EXPECT_TRUE(controller.addFavToolButton()->isEnabled());
    controller.addCurrentAction();
    QCoreApplication::processEvents();
    ASSERT_EQ(favourites()->items().size(), 5);
    EXPECT_EQ(model()->rowCount(), 5);
    // A fully transparent swatch stands for a favourite without a colour.
    EXPECT_EQ(controller.cellForRow(4)->swatchColor().alpha(), 0);

    auto painter = tool<SwatchTool>("Painter", 4, QStringLiteral("ToolBrush"));
    std::static_pointer_cast<SwatchTool>(painter)->colorHeld = TavColorPresetItem::createWithRedGreenBlue(1, 0, 0);
    install({brush, eraser, painter});
    container()->setActiveTool(painter);
    // The same red painter is added twice, with its colour as row 5 and without it as row 6, so
    // the difference comes from the action and not from the tool.
    controller.addCurrentWithColorAction();
    QCoreApplication::processEvents();
    controller.addCurrentAction();
    QCoreApplication::processEvents();
    ASSERT_EQ(favourites()->items().size(), 7);
    EXPECT_EQ(controller.cellForRow(5)->swatchColor(), QColor(Qt::red));
    EXPECT_EQ(controller.cellForRow(6)->swatchColor().alpha(), 0);
    const auto menu = controller.makeAddMenu();
    EXPECT_EQ(menu->title(), "Options");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Add Current");
    EXPECT_EQ(menu->actions()[1]->text(), "Add Current With Color");
}

TEST_F(FavToolsTest, RenamingInPlaceNamesTheFavouriteAfterEditingEnds)
{
    controller.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.view()));
    // The text field needs an active window to take the keyboard focus.
    QApplication::setActiveWindow(controller.view());
    // The rename action works on the selected row, here C.
    controller.favToolsTableView()->selectionModel()->select(model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    controller.renameFavToolAction();
    TLLayersTextField* field = controller.cellForRow(2)->detailsLabel();
    ASSERT_FALSE(field->isReadOnly());
    EXPECT_TRUE(field->isVisible());
    field->setText(QStringLiteral("Soft"));
    QTest::keyClick(field, Qt::Key_Return);
    // The new name reaches the favourite only after the editing has ended and the event loop has
    // run. The cell is then fetched again, as the list may have replaced it.
    QCoreApplication::processEvents();
    EXPECT_EQ(favourites()->items()[2]->name(), "Soft");
    EXPECT_EQ(controller.cellForRow(2)->detailsLabel()->text(), "Soft");
    // A tool without a brush shows its name in place of a thumbnail.
    EXPECT_TRUE(controller.cellForRow(2)->detailsLabel()->isVisible());
    EXPECT_FALSE(controller.cellForRow(2)->brushImageView()->isVisible());
}

TEST_F(FavToolsTest, TheButtonTogglesTheListAndAHeldPressPicksTheRowReleasedOn)
{
    QWidget window;
    window.resize(300, 600);
    auto* button = new TLFavToolsButton(&window);
    button->setGeometry(0, 0, 48, TLFavToolsButton::kHeight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TLPopover* popover = button->favToolsPopover();
    click(button);
    EXPECT_TRUE(popover->isVisible());
    click(button);
    EXPECT_FALSE(popover->isVisible());

    container()->setActiveTool(eraser);
    nextPressIsLate();
    press(button);
    // The list opens after a hold somewhere between 0.24 and 0.26 seconds: still closed at the
    // first check, open 0.02 seconds later.
    clock->advance(0.24);
    EXPECT_FALSE(popover->isVisible());
    clock->advance(0.02);
    ASSERT_TRUE(popover->isVisible());
    auto* list = button->favToolController()->favToolsTableView();
    // Lets the newly opened list lay out its rows before the position of row 1 is taken.
    QCoreApplication::processEvents();
    const QPoint second = list->viewport()->mapToGlobal(list->visualRect(list->model()->index(1, 0)).center());
    QCursor::setPos(second);
    // While the mouse button is held, Qt sends its events to the widget that was pressed, so the
    // move and the release go to the button though they lie over the list. The row is found from
    // the global position.
    mouse(button, QEvent::MouseMove, second);
    mouse(button, QEvent::MouseButtonRelease, second);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(container()->activeTool(), brush);
    EXPECT_TRUE(container()->isFavoriteToolSelected(*favourites()->items()[1]));
}

}  // namespace
