// The tool bar: its column of buttons, the current tool of each pack, clicks and long presses,
// the sub-tools popover and its rows, and the dock that hosts the bar.

#include "tests/ui/toolbar/ToolBarFixture.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/tools/TavNullTool.h"
#include "engine/tools/TavTextTool.h"
#include "ui/controls/TLPopover.h"
#include "ui/dock/TLHoverTableRowDelegate.h"
#include "ui/dock/TLSubtoolsListModel.h"
#include "ui/dock/TLToolIconView.h"
#include "ui/dock/TLToolMacButton2.h"
#include "ui/dock/TLTools2Controller.h"
#include "ui/dock/TLTools2View.h"
#include "ui/dock/Tools2ViewDelegate.h"

#include <QListView>

namespace {

class HeightRecorder : public Tools2ViewDelegate {
public:
    void toolButtonsDidFinishCreatingWithHeight(int height) override { heights.append(height); }
    QList<int> heights;
};

class ToolBarViewTest : public ToolBarTest {
protected:
    ToolBarViewTest()
    {
        paint = tool("Paint", 2, "ToolPaint", "B");
        marquee = tool("Marquee", 3, "ToolSelection", "M");
        ellipse = tool("Ellipse", 3, "ToolEllipseSelection", "M");
        wand = tool("Magic Wand", 3, "ToolSelectMagicWand", "W");
        lasso = tool("Lasso", 3, "ToolSelection", "L");
        install({paint, marquee, ellipse, wand, lasso});
        container()->setActiveTool(paint);
    }
    ~ToolBarViewTest() override
    {
        if (bar && bar->popover()) bar->closePopover();
    }

    // A new bar in a shown window, as at launch.
    TLTools2View& makeBar()
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(100, 100, 300, 400);
        bar = new TLTools2View(window.get());
        bar->setGeometry(0, 0, 40, 400);
        bar->setDelegate(&heights);
        bar->awakeFromNib();
        window->show();
        return *bar;
    }
    TLToolMacButton2& button(int index) { return *bar->buttons().at(index); }
    QPoint rowCentre(int row)
    {
        QListView& list = *bar->subtoolsTableView();
        return list.viewport()->mapToGlobal(list.visualRect(list.model()->index(row, 0)).center());
    }
    // Press, hold past the long press.
    void pressAndHold(TLToolMacButton2& pressed)
    {
        nextPressIsLate();
        press(&pressed);
        clock->advance(TLToolMacButton2::kLongPressInterval);
    }

    std::shared_ptr<BarTool> paint, marquee, ellipse, wand, lasso;
    HeightRecorder heights;
    std::unique_ptr<QWidget> window;
    TLTools2View* bar = nullptr;
};

TEST_F(ToolBarViewTest, ColumnOfOneButtonPerPack)
{
    // Packs of one, two and five tools; pack 4's remembered tool has no icon, so it gets no button.
    const auto pencil = tool("Pencil", 5, "ToolPencil");
    const auto hidden = tool("Hidden", 4, QString());
    QList<std::shared_ptr<BarTool>> tools{paint, marquee, ellipse, tool("Shown", 4, "ToolText"), hidden, pencil};
    for (int i = 0; i < 4; ++i) tools.append(tool(QStringLiteral("Pen %1").arg(i), 5, "ToolPencil"));
    install(tools);
    setIndexes({{"4", 1}});
    makeBar();

    ASSERT_EQ(bar->buttons().size(), 3);
    EXPECT_EQ(heights.heights, QList<int>{92});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(button(i).geometry(), QRect(0, 32 * i, 40, 28)) << i;
    EXPECT_EQ(button(0).tool(), paint);
    EXPECT_EQ(button(1).tool(), marquee);
    EXPECT_EQ(button(2).tool(), pencil);
    EXPECT_FALSE(button(0).subtools());
    EXPECT_EQ(button(0).arrowOffImageView(), nullptr);
    for (int i : {1, 2}) {
        EXPECT_TRUE(button(i).subtools());
        EXPECT_NE(button(i).arrowOffImageView(), nullptr);
        EXPECT_NE(button(i).arrowOnImageView(), nullptr);
    }
    // The active tool's button is dark on light, the others light on the dark bar.
    EXPECT_TRUE(button(0).selected());
    EXPECT_EQ(button(0).onImageView()->alphaValue(), 1);
    EXPECT_EQ(button(0).offImageView()->alphaValue(), 0);
    EXPECT_FALSE(button(1).selected());
    EXPECT_EQ(button(1).offImageView()->alphaValue(), 1);
    EXPECT_EQ(button(1).arrowOnImageView()->alphaValue(), 0);

    install({hidden});
    TLTools2View empty;
    HeightRecorder none;
    empty.setDelegate(&none);
    empty.awakeFromNib();
    EXPECT_EQ(none.heights, QList<int>{0});
}

TEST_F(ToolBarViewTest, ParkingOnTheNullToolLeavesTheTextButtonAsItIs)
{
    // The real text and null tools: closing a document parks the library on the null tool, which
    // shares no button with the text tool.
    const auto text = TavPresetItem::create<TavTextTool>();
    const auto null = TavPresetItem::create<TavNullTool>();
    container()->setTools({paint, text, null});
    makeBar();
    ASSERT_EQ(bar->buttons().size(), 2);
    EXPECT_FALSE(button(1).subtools());

    container()->deactivateAnyTool();
    ASSERT_EQ(container()->activeTool(), null);
    EXPECT_EQ(button(1).tool(), text);
    EXPECT_FALSE(button(1).selected());
    ASSERT_NE(button(1).offImageView(), nullptr);
    EXPECT_EQ(button(1).offImageView()->alphaValue(), 1);
}

TEST_F(ToolBarViewTest, EachPackShowsItsRememberedTool)
{
    // An index past the pack's end shows the first tool.
    setIndexes({{"3", 7}});
    makeBar();
    EXPECT_EQ(button(1).tool(), marquee);

    // Choosing the third row remembers it, activates it and closes the popover.
    pressAndHold(button(1));
    ASSERT_TRUE(bar->popover()->isVisible());
    release(&button(1));
    bar->subtoolsTableView()->selectionModel()->select(bar->subtoolsTableView()->model()->index(2, 0), QItemSelectionModel::Select);
    EXPECT_EQ(indexes().value("3").toInt(), 2);
    EXPECT_EQ(container()->activeTool(), wand);
    EXPECT_FALSE(bar->popover()->isVisible());
    EXPECT_EQ(button(1).tool(), wand);
    EXPECT_TRUE(button(1).selected());
    EXPECT_FALSE(button(0).selected());

    // After a restart the pack shows the tool chosen.
    settings.reopen();
    container()->setActiveTool(paint);
    makeBar();
    EXPECT_EQ(button(1).tool(), wand);

    // A switch by shortcut or menu changes what the button shows, not what the pack remembers.
    container()->setActiveTool(lasso);
    EXPECT_EQ(button(1).tool(), lasso);
    tap(Qt::Key_M);
    EXPECT_EQ(container()->activeTool(), marquee);
    EXPECT_EQ(button(1).tool(), marquee);
    EXPECT_EQ(indexes().value("3").toInt(), 2);
}

TEST_F(ToolBarViewTest, ClicksActivateAndCtrlClickKeepsTheBrush)
{
    const auto carried = TavPresetItem::create<TavBrushPresetItem>();
    carried->setNameQuiet(QStringLiteral("Carried"));
    const auto own = TavPresetItem::create<TavBrushPresetItem>();
    own->setNameQuiet(QStringLiteral("Own"));
    paint->brush = marquee->brush = true;
    paint->brushHeld = carried;
    marquee->brushHeld = own;
    makeBar();

    // A plain click on the selected button of a one-tool pack changes nothing.
    click(&button(0));
    EXPECT_EQ(container()->activeTool(), paint);

    click(&button(1), Qt::ControlModifier);
    EXPECT_EQ(container()->activeTool(), marquee);
    ASSERT_TRUE(marquee->brushHeld);
    EXPECT_EQ(marquee->brushHeld->name(), "Carried");
    EXPECT_TRUE(button(1).selected());
    EXPECT_FALSE(button(0).selected());

    click(&button(0));
    EXPECT_EQ(container()->activeTool(), paint);
}

TEST_F(ToolBarViewTest, PressDragAndReleaseChoosesARow)
{
    makeBar();
    // Onto the second row: the pack's second tool.
    pressAndHold(button(1));
    ASSERT_TRUE(bar->popover()->isVisible());
    EXPECT_EQ(bar->subtoolsTableView()->model()->rowCount(), 4);
    mouse(&button(1), QEvent::MouseMove, rowCentre(1));
    mouse(&button(1), QEvent::MouseButtonRelease, rowCentre(1));
    EXPECT_EQ(container()->activeTool(), ellipse);
    EXPECT_EQ(indexes().value("3").toInt(), 1);
    EXPECT_FALSE(bar->popover()->isVisible());

    // Below the last row: closed, nothing chosen.
    container()->setActiveTool(paint);
    clock->advance(1);
    pressAndHold(button(1));
    ASSERT_TRUE(bar->popover()->isVisible());
    const QPoint below = rowCentre(3) + QPoint(0, 200);
    mouse(&button(1), QEvent::MouseMove, below);
    mouse(&button(1), QEvent::MouseButtonRelease, below);
    EXPECT_FALSE(bar->popover()->isVisible());
    EXPECT_EQ(container()->activeTool(), paint);

    // A release without a drag leaves the popover open for a click on a row.
    pressAndHold(button(1));
    release(&button(1));
    EXPECT_TRUE(bar->popover()->isVisible());
    EXPECT_EQ(container()->activeTool(), paint);
}

TEST_F(ToolBarViewTest, ThePressThatClosedThePopoverDoesNotReopenIt)
{
    // The pack remembers its first tool, but the bar shows the pack's active one.
    container()->setActiveTool(ellipse);
    makeBar();
    EXPECT_EQ(button(1).tool(), ellipse);
    EXPECT_TRUE(button(1).selected());
    // A click on the selected button of the pack opens the popover 0.2 s later.
    click(&button(1));
    EXPECT_FALSE(bar->popover()->isVisible());
    clock->advance(TLToolMacButton2::kDoubleClickDelay);
    ASSERT_TRUE(bar->popover()->isVisible());

    // The next press on it closes the popover (the press is outside it), and does not reopen it.
    click(&button(1));
    EXPECT_FALSE(bar->popover()->isVisible());
    clock->advance(TLToolMacButton2::kDoubleClickDelay);
    EXPECT_FALSE(bar->popover()->isVisible());
    EXPECT_FALSE(bar->popover()->popoverWasClosed());
}

TEST_F(ToolBarViewTest, RowsShowTitleAtTheTabStopAndTintedIcons)
{
    EXPECT_EQ(TLSubtoolsListModel::titleForToolTipName("Marquee  [M]"), "Marquee\t[M]");
    EXPECT_EQ(TLSubtoolsListModel::titleForToolTipName("Marquee [M]"), "Marquee [M]");
    const QTextOption option = TLHoverTableRowDelegate::textOptionForCellWidth(180);
    ASSERT_EQ(option.tabs().size(), 1);
    EXPECT_EQ(option.tabs().first().position, 180 - 51);
    EXPECT_EQ(option.tabs().first().type, QTextOption::RightTab);
    EXPECT_EQ(option.alignment(), Qt::AlignLeft);

    marquee->setNameQuiet(QStringLiteral("Marquee  [M]"));
    makeBar();
    QAbstractItemModel& rows = *bar->subtoolsTableView()->model();
    bar->reloadTableDataWithButton(button(1));
    EXPECT_EQ(rows.data(rows.index(0, 0), Qt::DisplayRole).toString(), "Marquee\t[M]");
    const QImage icon = rows.data(rows.index(0, 0), Qt::DecorationRole).value<QImage>();
    ASSERT_FALSE(icon.isNull());
    bool sawOpaque = false;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            if (pixel.alpha() < 255) continue;
            sawOpaque = true;
            EXPECT_NEAR(pixel.red(), 179, 1);
        }
    EXPECT_TRUE(sawOpaque);

    // The popover is as high as the pack's rows.
    EXPECT_EQ(bar->popoverView()->height(), (TLHoverTableRowDelegate::kRowHeight + TLHoverTableRowDelegate::kRowSpacing) * 4);
}

TEST_F(ToolBarViewTest, DockFitsTheBarToItsButtons)
{
    const auto dock = TLTools2Controller::create();
    ASSERT_TRUE(dock->toolsView());
    EXPECT_EQ(dock->toolsView()->buttons().size(), 2);
    EXPECT_EQ(dock->toolsView()->maximumHeight(), 60);
    EXPECT_EQ(dock->toolsView()->minimumHeight(), 60);
    // Below the buttons, the filler takes the rest of the strip in the bar's dark grey.
    dock->view()->resize(41, 300);
    const QImage strip = dock->view()->grab().toImage();
    EXPECT_EQ(strip.pixelColor(20, 200), QColor::fromRgbF(0.2f, 0.2f, 0.2f).toRgb());
    delete dock->view();
}

}  // namespace
