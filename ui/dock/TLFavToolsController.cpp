/*
 * Connects the favourites group of the shared tools container to a list with add, delete, rename
 * and reordering. The group is the source of truth: actions change it and then call reloadData,
 * which resets the model's row count and builds the cells and the selection anew.
 * m_selectedToolsArray remembers a multi-selection across reloads; while it is empty the active
 * tool decides which row is selected. Clicks arrive from the table, finished renames from the
 * cells' name field, and drops through the nested model.
 */
#include "ui/dock/TLFavToolsController.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "ui/dock/TLFavToolRowView.h"
#include "ui/dock/TLFavToolTableCellView.h"
#include "ui/dock/TLFavToolsDelegate.h"
#include "ui/dock/TLFavToolsTableView.h"
#include "util/TavColorAdditions.h"

#include <QApplication>
#include <QCursor>
#include <QDataStream>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The drag's row indexes: 64-bit integers one after another, without a count, so that data
// from elsewhere cannot ask for a list larger than itself.
constexpr qsizetype kRowIndexBytes = sizeof(qint64);

// Reads back what writeRowsWithIndexes wrote. 16 bytes give two rows, 20 bytes are no whole number
// of rows and give nullopt, and empty data gives an empty list, which acceptDrop turns down.
std::optional<QList<qint64>> decodeRows(const QByteArray& data)
{
    if (data.size() % kRowIndexBytes != 0) return std::nullopt;
    QDataStream stream(data);
    QList<qint64> rows;
    rows.reserve(data.size() / kRowIndexBytes);
    while (!stream.atEnd()) {
        qint64 row = 0;
        stream >> row;
        rows.append(row);
    }
    // A read that failed on the way discards the whole list, not just the bad entry.
    if (stream.status() != QDataStream::Ok) return std::nullopt;
    return rows;
}
}  // namespace

// The list's rows over the favourites group, for the view's selection and dragging; the rows'
// content is in their cells.
class TLFavToolsController::Model : public QAbstractListModel {
public:
    Model(TLFavToolsController& owner, QObject* parent) : QAbstractListModel(parent), m_owner(owner) {}

    // The count changes between begin and end of the reset, as Qt requires. The modelReset signal
    // that follows also makes the favourites button fit its popover to the list.
    void reload()
    {
        beginResetModel();
        m_count = int(m_owner.items().size());
        endResetModel();
    }
    // A flat list: rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto items = m_owner.items();
        // m_count dates from the last reload while the items are read live, so a row may lie past
        // the end of a group that has since shrunk.
        if (role != Qt::DisplayRole || index.row() >= items.size()) return {};
        return items[index.row()]->name();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Just the empty root index takes drops, which allows dropping between rows but not onto
        // one.
        if (!index.isValid()) return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    // The model does not override removeRows, and Qt's default removes nothing, so the move made
    // in acceptDrop is what changes the order.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kDragDataType}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        QList<int> rows;
        for (const QModelIndex& index : indexes) rows.append(index.row());
        return writeRowsWithIndexes(rows);
    }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const override
    {
        // A valid parent means that the pointer is on a row and not between two.
        return validateDrop(data, row, parent.isValid());
    }
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override
    {
        if (!canDropMimeData(data, action, row, column, parent)) return false;
        // Qt passes row -1 for a drop on the empty area, which here means the end: with 5
        // favourites the target becomes 5.
        return m_owner.acceptDrop(data, row < 0 ? m_count : row);
    }

private:
    TLFavToolsController& m_owner;
    int m_count = 0;
};

TLFavToolsController::TLFavToolsController()
{
    // Created without a parent, so the destructor deletes it if nothing has adopted it by then.
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("TLFavToolsController"));
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_favToolsTableView = new TLFavToolsTableView(m_view);
    layout->addWidget(m_favToolsTableView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 2, 4, 2);
    m_addFavToolButton = new QPushButton(QStringLiteral("+"), m_view);
    m_deleteFavToolButton = new QPushButton(QStringLiteral("\u2212"), m_view);
    for (QPushButton* button : {m_addFavToolButton, m_deleteFavToolButton}) {
        button->setFixedSize(22, 20);
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_addFavToolButton, &QPushButton::clicked, this, [this] { addFavToolAction(); });
    connect(m_deleteFavToolButton, &QPushButton::clicked, this, [this] { deleteFavToolAction(); });

    m_contextMenu = new QMenu(m_view);
    m_contextMenu->addAction(QStringLiteral("Rename"), this, [this] { renameFavToolAction(); });
    m_contextMenu->addAction(QStringLiteral("Delete"), this, [this] { deleteFavToolAction(); });
    m_favToolsTableView->setContextMenu(m_contextMenu);

    // The model belongs to the view but reads its items through this controller. It has to exist
    // before viewDidLoad, whose reload uses it.
    m_model = new Model(*this, m_view);
    m_favToolsTableView->setModel(m_model);
    m_favToolsTableView->setItemDelegate(new TLFavToolRowView(m_favToolsTableView));
    viewDidLoad();
    // The size depends on the row count, which is 0 until viewDidLoad has reloaded the model.
    m_view->resize(preferredViewSize());
}

TLFavToolsController::~TLFavToolsController()
{
    // Until a popover takes it, the view is the controller's.
    if (m_view && !m_view->parent()) delete m_view;
}

void TLFavToolsController::viewDidLoad()
{
    m_selectedToolsArray.clear();
    m_favToolsTableView->setFavToolsTableViewDelegate(this);
    m_canUpdateSelection = true;
    reloadData();
}

std::shared_ptr<TavPresetGroup> TLFavToolsController::favourites() const
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // Null without a tools container; items then returns an empty list, so callers can go by its
    // size.
    return tools ? tools->favouriteGroup() : nullptr;
}

QList<std::shared_ptr<TavPresetItem>> TLFavToolsController::items() const
{
    const auto group = favourites();
    return group ? group->items() : QList<std::shared_ptr<TavPresetItem>>();
}

void TLFavToolsController::reloadData()
{
    // A model reset makes the view drop its selection and its index widgets, so the cells and the
    // selection are made after it.
    m_model->reload();
    createCells();
}

QSize TLFavToolsController::preferredViewSize() const
{
    // An empty list still gets the height of one row, and a long one stops growing at
    // kMaxVisibleRows and scrolls. Three rows, if within that limit, take 3 * 46 = 138 besides the
    // buttons.
    const int rows = std::clamp(m_model->rowCount(), 1, kMaxVisibleRows);
    return QSize(kWidth, kButtonsHeight + rows * TLFavToolRowView::kRowHeight);
}

// Each row's cell shows its favourite; a row is selected when the remembered multi-selection
// holds its favourite, or, without one, when the active tool was made from it.
void TLFavToolsController::createCells()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto list = items();
    QItemSelection selection;
    for (int row = 0; row < list.size(); ++row) {
        const auto item = std::dynamic_pointer_cast<TavTool>(list[row]);
        // An item that is not a tool keeps its row but gets neither a cell nor a selection.
        if (!item) continue;
        const QModelIndex index = m_model->index(row);
        auto* cell = new TLFavToolTableCellView;
        // The table takes ownership of the cell.
        m_favToolsTableView->setIndexWidget(index, cell);
        cell->configureWithItem(*item, this);
        const bool selected = m_selectedToolsArray.isEmpty() ? tools && tools->isFavoriteToolSelected(*item) : temporarySelectedToolsContaintsTool(*item);
        if (selected) selection.select(index, index);
    }
    // Applied in one step after the loop, replacing whatever was selected before.
    m_favToolsTableView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TLFavToolTableCellView* TLFavToolsController::cellForRow(int row) const
{
    // Null for a row without a cell, so callers have to check.
    return dynamic_cast<TLFavToolTableCellView*>(m_favToolsTableView->indexWidget(m_model->index(row)));
}

bool TLFavToolsController::temporarySelectedToolsContaintsTool(const TavPresetItem& tool) const
{
    // Compared by identifier, so another object for the same favourite still matches.
    return std::any_of(m_selectedToolsArray.cbegin(), m_selectedToolsArray.cend(),
                       [&tool](const std::shared_ptr<TavPresetItem>& item) { return item->identifier() == tool.identifier(); });
}

void TLFavToolsController::updateToolbarButtons()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto active = tools ? tools->activeTool() : nullptr;
    // Adding needs an active tool that has an icon name; deleting needs at least one selected row.
    m_addFavToolButton->setEnabled(active && !active->iconName().isEmpty());
    m_deleteFavToolButton->setEnabled(!m_favToolsTableView->selectedRows().isEmpty());
}

void TLFavToolsController::updateLayoutForRow(int)
{
    updateToolbarButtons();
    // Row -1 matches no row, which takes away the yellow frame of the pressed row.
    m_favToolsTableView->setHoveredRow(-1);
}

bool TLFavToolsController::isModifierButtonPressed() const
{
    // Uses the modifiers the table kept from the click, not the keys held at the moment of this
    // call.
    return m_favToolsTableView->clickModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Remembers the selected favourites first. With a modifier held, or while a deletion runs, it
// stops there and a multi-selection survives the next reload. A plain click forgets them again and
// activates the row's favourite.
void TLFavToolsController::tableViewDidClickedRow(TLFavToolsTableView& tableView, int row, bool rightMouse)
{
    const auto list = items();
    if (!m_isDragging) {
        m_selectedToolsArray.clear();
        for (int selected : tableView.selectedRows())
            if (selected < list.size()) m_selectedToolsArray.append(list[selected]);
    }
    updateLayoutForRow(row);
    if (!m_canUpdateSelection || isModifierButtonPressed()) return;
    if (!m_isDragging) {
        m_selectedToolsArray.clear();
        selectActiveToolWithRow(row);
        // A right click also activates the row but does not report it, since the report would
        // close the popover under the context menu.
        if (!rightMouse && m_delegate) m_delegate->favToolChanged();
    }
    m_isDragging = false;
}

void TLFavToolsController::selectActiveToolWithRow(int row)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto list = items();
    // Rows outside the group, -1 included, leave the active tool alone.
    if (!tools || row < 0 || row >= list.size()) return;
    tools->setActiveToolFromFavouriteTool(std::dynamic_pointer_cast<TavPresetTool>(list[row]));
    tools->updateIndexInToolPacks();
}

void TLFavToolsController::selectToolWithMousePosition(QPoint globalPoint)
{
    // Releasing outside the rows leaves the list with nothing selected and the active tool as it
    // was.
    m_favToolsTableView->clearSelection();
    // indexAt expects viewport coordinates, so the screen position is converted first.
    const QModelIndex index = m_favToolsTableView->indexAt(m_favToolsTableView->viewport()->mapFromGlobal(globalPoint));
    if (!index.isValid()) return;
    selectActiveToolWithRow(index.row());
    m_favToolsTableView->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---------------------------------------------------------------------------------------------
// Actions

std::unique_ptr<QMenu> TLFavToolsController::makeAddMenu()
{
    // The list's own menu: choosing from it keeps the popover open.
    auto menu = std::make_unique<QMenu>(QStringLiteral("Options"), m_view);
    menu->addAction(QStringLiteral("Add Current"), this, [this] { addCurrentAction(); });
    menu->addAction(QStringLiteral("Add Current With Color"), this, [this] { addCurrentWithColorAction(); });
    return menu;
}

void TLFavToolsController::addFavToolAction()
{
    const auto menu = makeAddMenu();
    // exec returns once the menu has closed, so the menu can be freed at the end of this function.
    menu->exec(QCursor::pos());
}

void TLFavToolsController::addCurrentWithSaveColor(bool saveColor)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // A negative index means that nothing was added, and the list is then left as it is.
    const qsizetype index = tools ? tools->addCurrentToolToFavouritesWithSaveColor(saveColor) : -1;
    if (index < 0) return;
    reloadData();
    // The index has to come from the reloaded model, since the new row does not exist before that.
    m_favToolsTableView->scrollTo(m_model->index(int(index)));
}

void TLFavToolsController::deleteFavToolAction()
{
    const QList<int> rows = m_favToolsTableView->selectedRows();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    if (rows.isEmpty() || !tools) return;
    // A click report that arrives while rows are being removed must not activate a favourite by a
    // row number that is about to change.
    m_canUpdateSelection = false;
    tools->removeFavouriteToolsAtIndexes(QList<qsizetype>(rows.cbegin(), rows.cend()));
    // The remembered favourites may be the removed ones; emptied, the list falls back to marking
    // the active tool on reload.
    m_selectedToolsArray.clear();
    reloadData();
    updateToolbarButtons();
    m_canUpdateSelection = true;
}

void TLFavToolsController::renameFavToolAction()
{
    const QList<int> rows = m_favToolsTableView->selectedRows();
    // A name belongs to one favourite, so nothing happens with no row or with several selected.
    if (rows.size() != 1) return;
    // beginRename gets the row so that the end of editing can find the favourite again.
    if (TLFavToolTableCellView* cell = cellForRow(rows.first()); cell && cell->isVisible()) cell->beginRename(rows.first());
}

void TLFavToolsController::textDidEndEditing(TLLayersTextField* textField)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto list = items();
    if (!textField || !tools) return;
    const int row = textField->property("row").toInt();
    // The group may have become shorter while the field was open.
    if (row < 0 || row >= list.size()) return;
    const QString name = textField->text();
    // The list is rebuilt once the field has finished handing over its name.
    if (tools->renameFavouriteTool(std::dynamic_pointer_cast<TavPresetTool>(list[row]), name))
        QMetaObject::invokeMethod(this, [this] { reloadData(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Dragging

QMimeData* TLFavToolsController::writeRowsWithIndexes(const QList<int>& rows)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // Written as 64 bits whatever the size of int, to match decodeRows: rows 0 and 2 make 16
    // bytes.
    for (int row : rows) stream << qint64(row);
    auto* mime = new QMimeData;
    // If writing failed the data lacks the format, and validateDrop refuses it.
    if (stream.status() == QDataStream::Ok) mime->setData(kDragDataType, data);
    return mime;
}

bool TLFavToolsController::validateDrop(const QMimeData* data, int, bool onRow)
{
    // Runs while the drag hovers as well as at the drop, so it checks the format and the position
    // and leaves the content to acceptDrop.
    return data && data->hasFormat(kDragDataType) && !onRow;
}

// Moves the dragged favourites within the group and reloads the list. It returns false, with
// nothing changed, if there is no data or group, the bytes do not decode, or no row is left after
// the range check.
bool TLFavToolsController::acceptDrop(const QMimeData* data, int row)
{
    const auto group = favourites();
    if (!data || !group) return false;
    const auto decoded = decodeRows(data->data(kDragDataType));
    if (!decoded) return false;
    // Another program may offer data of the same type: rows outside the list are no favourites.
    const qsizetype count = group->items().size();
    QList<qsizetype> indexes;
    // With 4 favourites, the rows 1, 7 and -2 leave just row 1. The check is made on 64 bits,
    // before the conversion to qsizetype.
    for (qint64 index : *decoded)
        if (index >= 0 && index < count) indexes.append(qsizetype(index));
    if (indexes.isEmpty()) return false;
    // The target may equal the count, which means behind the last favourite; anything beyond is
    // brought back to it.
    group->moveObjectsAtIndexesToIndex(indexes, std::clamp<qsizetype>(row, 0, count));
    reloadData();
    return true;
}
