#pragma once
// The list under the tree view: full-width rows of one fixed height, laid out from the shadow tree
// through its delegate, with cells reused from a pool per identifier (a cell's objectName). It keeps
// the desktop lists' selection rules and shows the selection through the rows' views
// (TLTreeRowView), reports clicks to its outline delegate, asks its menu delegate for context
// menus, and ignores the mouse while the active document may not act on menus (no document, a
// modal window, a running gesture). It takes no keyboard input and draws no grid below
// the last row. A cell's name field is its first QLineEdit; while read-only it passes clicks on to
// the list.
//
// A reload lays the rows out at the next event-loop turn and then runs the stored completion; a
// second reload before that replaces the completion.

#include "ui/layers/treeview/TLTreeItem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QMap>
#include <QMenu>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>

class ContextMenuDelegate;
class QLineEdit;
class TLOutlineViewDelegate;
class TLTreeTableViewDelegate;

class TLTreeTableView : public QAbstractScrollArea {
public:
    using Completion = std::function<void()>;
    // The grey behind the rows and below the last one.
    static QColor backgroundColor();

    explicit TLTreeTableView(QWidget* parent = nullptr);
    ~TLTreeTableView() override;

    void setTableViewDelegate(TLTreeTableViewDelegate* delegate) { m_tableViewDelegate = delegate; }
    TLTreeTableViewDelegate* tableViewDelegate() const { return m_tableViewDelegate; }
    void setTableViewContextMenuDelegate(ContextMenuDelegate* delegate) { m_tableViewContextMenuDelegate = delegate; }
    ContextMenuDelegate* tableViewContextMenuDelegate() const { return m_tableViewContextMenuDelegate; }
    void setOutlineViewDelegate(TLOutlineViewDelegate* delegate) { m_outlineViewDelegate = delegate; }
    TLOutlineViewDelegate* outlineViewDelegate() const { return m_outlineViewDelegate; }
    // The default menu, shown for right clicks that no row's menu answers.
    void setMenu(QMenu* menu) { m_menu = menu; }
    QMenu* menu() const { return m_menu; }

    void reloadDataWithCompletion(Completion completion);
    const Completion& reloadDataCompletionBlock() const { return m_reloadDataCompletionBlock; }
    void setReloadDataCompletionBlock(Completion completion) { m_reloadDataCompletionBlock = std::move(completion); }
    // Asks for a layout at the next event-loop turn.
    void setNeedsLayout();
    // Places the visible rows now and runs a pending reload completion.
    void layout();
    bool isLayingOut() const { return m_layingOut; }

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    qint64 numberOfRows() const { return m_numberOfRows; }
    // The row under a point of the viewport, -1 below the last row.
    qint64 rowAtPoint(const QPoint& point) const;
    // In the list's own coordinates (the top of row 0 is y 0).
    QRect rectOfRow(qint64 row) const;
    QRect frameOfCellAtColumnRow(int column, qint64 row) const;
    QRect frameOfOutlineCellAtRow(qint64 row) const;
    QWidget* viewAtColumnRowMakeIfNecessary(int column, qint64 row, bool makeIfNecessary);
    QWidget* rowViewAtRowMakeIfNecessary(qint64 row, bool makeIfNecessary);
    // A pooled view of that identifier, or nothing when the client must make one.
    QWidget* makeViewWithIdentifierOwner(const QString& identifier, QObject* owner);
    qint64 rowForView(const QWidget* view) const;
    static QLineEdit* textFieldOfCell(QWidget* cell);

    const tltree::IndexSet& selectedRowIndexes() const { return m_selectedRows; }
    void selectRowIndexesByExtendingSelection(const tltree::IndexSet& rows, bool extend);
    void deselectAll();
    bool isRowSelected(qint64 row) const { return m_selectedRows.contains(row); }

    // The vertical offset of the visible area.
    int verticalOffset() const;
    void setVerticalOffset(int offset);

    // The engine's modifier bits of the mouse press being handled, 0 outside one.
    uint64_t currentEventModifierFlags() const { return m_currentEventModifierFlags; }

    // The menu for a right press: the rows' menu from the menu delegate, else the default one.
    QMenu* menuForEvent(const QMouseEvent& event);

    // Whether the active document lets the list's rows and cells act on a press.
    static bool activeDocumentCanShowMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct PlacedRow {
        QPointer<QWidget> cell;
        QPointer<QWidget> rowView;
    };
    void leftMouseDown(QMouseEvent& event);
    void rightMouseDown(QMouseEvent& event);
    // The desktop list's selection for a press: true when the press selected nothing yet because
    // it fell inside a multiple selection (the release without a drag decides).
    void selectForPress(qint64 row, Qt::KeyboardModifiers modifiers);
    // The selected rows' views (TLTreeRowView) show their selection, the others none.
    void showSelection();
    void endEditingOfRow(qint64 row);
    QWidget* place(QWidget* view, qint64 row, bool behind);
    void recycle(QWidget* view);
    void recycleAll();
    void placeRows();
    void updateScrollRange();
    void watchTextField(QWidget* cell);

    TLTreeTableViewDelegate* m_tableViewDelegate = nullptr;
    ContextMenuDelegate* m_tableViewContextMenuDelegate = nullptr;
    TLOutlineViewDelegate* m_outlineViewDelegate = nullptr;
    QPointer<QMenu> m_menu;
    Completion m_reloadDataCompletionBlock;
    bool m_layoutPosted = false;
    bool m_layingOut = false;
    int m_rowHeight = 24;
    qint64 m_numberOfRows = 0;
    QMap<qint64, PlacedRow> m_placed;
    QMultiHash<QString, QPointer<QWidget>> m_pool;
    tltree::IndexSet m_selectedRows;
    qint64 m_anchorRow = -1;
    // A plain press inside a multiple selection: the row it selects alone, and reports, on a release
    // without a drag.
    qint64 m_pendingRow = -1;
    QPoint m_pressPoint;
    quint64 m_lastPressTimestamp = 0;
    uint64_t m_currentEventModifierFlags = 0;
};
