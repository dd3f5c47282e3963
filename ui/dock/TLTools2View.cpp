/*
 * Stacks a button for each pack whose current tool has an icon, and serves them all with one
 * popover list. Clicks and long presses pass through reloadTableDataWithButton, which keeps the
 * button's tool in m_selectedTool; the list model gets its rows from there through
 * subtoolsForTool. A chosen row ends in tableViewSelectionDidChange, which saves it for the pack
 * and activates the tool. The delegate has to be set before awakeFromNib, because the height is
 * reported while the buttons are created.
 */
#include "ui/dock/TLTools2View.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "ui/controls/TLPopover.h"
#include "ui/controls/TLPopoverWindowFrame.h"
#include "ui/dock/TLHoverTableRowDelegate.h"
#include "ui/dock/TLSubtoolsListModel.h"
#include "ui/dock/TLToolMacButton2.h"
#include "ui/dock/Tools2ViewDelegate.h"
#include "util/TavColorAdditions.h"

#include <QListView>
#include <QPainter>
#include <QPaintEvent>
#include <QVBoxLayout>

namespace {

std::shared_ptr<TavToolsPresetContainer> toolsLibrary() { return TavPresetManager::sharedInstance().toolsContainer(); }

QList<std::shared_ptr<TavTool>> packTools(qint64 pack)
{
    QList<std::shared_ptr<TavTool>> tools;
    for (const auto& item : toolsLibrary()->toolsInPack(pack))
        if (auto tool = std::dynamic_pointer_cast<TavTool>(item)) tools.append(std::move(tool));
    return tools;
}

}  // namespace

TLTools2View::TLTools2View(QWidget* parent) : TLFirstMouseView(parent) {}

TLTools2View::~TLTools2View() = default;

void TLTools2View::awakeFromNib()
{
    if (!m_initialized) createToolButtons();
    m_initialized = true;
}

// Height is the bottom edge of the last button so far. With three buttons of 28 and gaps of 4 they
// start at 0, 32 and 64, and the reported height is 92.
void TLTools2View::createToolButtons()
{
    const int width = this->width();
    int height = 0;
    const QVariantMap indexes = TLToolMacButton2::rememberedIndexes();
    for (const qint64 pack : toolsLibrary()->toolPacks()) {
        const auto tool = TLToolMacButton2::currentToolInPackWithIndexes(pack, indexes);
        // A skipped pack leaves height alone, so the column has no hole where its button would be.
        if (!tool || tool->iconName().isEmpty()) continue;
        const int y = height < 1 ? height : height + kButtonGap;
        // The flag tells the button whether its pack has other tools to offer.
        auto* button = new TLToolMacButton2(QRect(0, y, width, kButtonHeight), tool, toolsLibrary()->toolsInPack(pack).size() >= 2, this);
        button->setDelegate(this);
        m_buttons.append(button);
        height = y + kButtonHeight;
    }
    // Set before the popover is made, whose first reload lists the pack of this tool.
    m_selectedTool = std::dynamic_pointer_cast<TavTool>(toolsLibrary()->activeTool());
    createPopover();
    if (m_delegate) m_delegate->toolButtonsDidFinishCreatingWithHeight(height);
}

void TLTools2View::createPopover()
{
    m_popoverView = new QWidget;
    // One row high for now; reloadTableDataWithButton sets the height for the pack.
    m_popoverView->resize(kPopoverWidth, TLHoverTableRowDelegate::kRowHeight + TLHoverTableRowDelegate::kRowSpacing);
    m_subtoolsTableView = new QListView(m_popoverView);
    m_subtoolsTableView->setFrameShape(QFrame::NoFrame);
    m_subtoolsTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_subtoolsTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_subtoolsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_subtoolsTableView->setFocusPolicy(Qt::NoFocus);
    m_subtoolsTableView->setMouseTracking(true);
    m_subtoolsTableView->viewport()->setAttribute(Qt::WA_Hover);
    QPalette palette = m_subtoolsTableView->palette();
    palette.setColor(QPalette::Base, color::qColor(color::tavloraDarkerGrayColor()));
    m_subtoolsTableView->setPalette(palette);
    m_subtoolsModel = new TLSubtoolsListModel([this] { return subtoolsForTool(); }, m_subtoolsTableView);
    m_subtoolsTableView->setModel(m_subtoolsModel);
    m_subtoolsTableView->setItemDelegate(new TLHoverTableRowDelegate(m_subtoolsTableView));
    // Connected after setModel, since the view gets a new selection model with each model and a
    // connection to the earlier one would be lost.
    connect(m_subtoolsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { tableViewSelectionDidChange(); });
    auto* layout = new QVBoxLayout(m_popoverView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_subtoolsTableView);

    m_popover = TLPopover::createWithContentView(m_popoverView);
    m_popover->setPosition(TLPopoverPositionLeft);
    // Half the bar's width, 20.5 for a bar of 41, because the popover is anchored at the
    // horizontal middle of the button and not at its edge.
    m_popover->setDistance(width() * 0.5);
    m_popover->setBackgroundColor(color::qColor(color::tavloraDarkerGrayColor()));
    m_subtoolsModel->reloadData();
}

// With Command held the tool is activated but the brush is kept. A click on the selected button
// changes nothing here.
void TLTools2View::buttonClickedModifierFlags(TLToolMacButton2& button, uint64_t modifierFlags)
{
    if (button.selected()) return;
    if (modifierFlags & TavModifierFlags::kCommand)
        toolsLibrary()->activateToolKeepingBrush(button.tool());
    else
        toolsLibrary()->setActiveTool(button.tool());
    closePopover();
    reloadTableDataWithButton(button);
}

void TLTools2View::buttonDoubleClicked(TLToolMacButton2& button)
{
    if (button.tool()) button.tool()->doubleTapAction();
}

void TLTools2View::buttonLongPressedBegan(TLToolMacButton2& button)
{
    // Done before the popover is shown, so that it opens with this pack's rows and size.
    reloadTableDataWithButton(button);
    if (m_popover->popoverWasClosed() && button.tool() == toolsLibrary()->activeTool()) {
        // The press that has just closed the popover by taking the focus from it.
        m_popover->setPopoverWasClosed(false);
        return;
    }
    if (m_popover->isVisible()) return;
    const QRect frame = button.geometry();
    const QPoint anchor(frame.x() + frame.width() / 2, frame.y() + frame.width() / 2);
    m_popover->displayPopoverInWindowAtPoint(window(), mapTo(window(), anchor));
}

// Finishes a press that was dragged into the list: a release over a row chooses it, one elsewhere
// closes the popover. Without a drag the popover stays open for a later click.
void TLTools2View::buttonLongPressedEnded(TLToolMacButton2& button)
{
    if (!m_popover->isVisible() || !button.isLongPressMouseChanged()) return;
    const QModelIndex row = m_subtoolsTableView->indexAt(m_subtoolsTableView->viewport()->mapFromGlobal(button.mouseLocation()));
    if (!row.isValid()) {
        closePopover();
        return;
    }
    // Takes the same path as a click on the row, through the selectionChanged connection.
    m_subtoolsTableView->selectionModel()->select(row, QItemSelectionModel::Select);
}

void TLTools2View::closePopover() { m_popover->closePopover(); }

void TLTools2View::reloadTableDataWithButton(TLToolMacButton2& button)
{
    if (!button.tool()) return;
    // A pack with a single tool leaves the list and its size as they were. For three tools the
    // content becomes three times the row height plus spacing.
    const qsizetype count = toolsLibrary()->toolsInPack(button.tool()->toolpack()).size();
    if (count > 1)
        m_popover->updateContentWithSize(
            TavSize(m_popoverView->width(), double(TLHoverTableRowDelegate::kRowHeight + TLHoverTableRowDelegate::kRowSpacing) * double(count)));
    // The size is set above even for the same tool; only the reload of the rows is spared.
    if (m_selectedTool == button.tool()) return;
    m_selectedTool = button.tool();
    if (count > 1) m_subtoolsModel->reloadData();
}

QList<std::shared_ptr<TavTool>> TLTools2View::subtoolsForTool() const
{
    const auto tool = m_selectedTool ? m_selectedTool : std::dynamic_pointer_cast<TavTool>(toolsLibrary()->activeTool());
    return tool ? packTools(tool->toolpack()) : QList<std::shared_ptr<TavTool>>();
}

// Runs for each change of the selection, including the one clearSelection makes below; the empty
// selection then ends that nested call.
void TLTools2View::tableViewSelectionDidChange()
{
    const QModelIndexList selected = m_subtoolsTableView->selectionModel()->selectedRows();
    if (selected.isEmpty() || !m_selectedTool) return;
    const int row = selected.first().row();
    const qint64 pack = m_selectedTool->toolpack();
    // The whole dictionary is read, changed in one entry and written back, so the rows remembered
    // for other packs survive.
    QVariantMap indexes = TLSettings::mutableDictionaryForKey(TLSettingCurrentIndexInToolPacksKey).value_or(QVariantMap());
    indexes.insert(QString::number(pack), row);
    TLSettings::setDictionaryForKey(indexes, TLSettingCurrentIndexInToolPacksKey);
    const auto tools = toolsLibrary()->toolsInPack(pack);
    if (row < tools.size()) toolsLibrary()->setActiveTool(tools[row]);
    // Leaves no row selected, so choosing the same row next time is again a change and gets here.
    m_subtoolsTableView->clearSelection();
    if (m_popover->isVisible()) closePopover();
}

void TLTools2View::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), color::qColor(color::tavloraDarkerGrayColor()));
}
