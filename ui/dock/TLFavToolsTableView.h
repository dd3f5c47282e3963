#pragma once
// The favourites list: one row per favourite, several selected with a modifier, rows reordered by
// dragging them into the gaps between rows. The delegate hears of every click on a row once the
// selection has followed it (after the drag, when the press started one). A right click on a row
// ends any rename, makes an unselected row the only selected one and tells the delegate, then
// shows the context menu; a right click outside the rows does nothing.

#include <QListView>

class QMenu;
class TLFavToolsTableViewDelegate;

class TLFavToolsTableView : public QListView {
public:
    explicit TLFavToolsTableView(QWidget* parent = nullptr);

    TLFavToolsTableViewDelegate* favToolsTableViewDelegate() const { return m_favToolsTableViewDelegate; }
    void setFavToolsTableViewDelegate(TLFavToolsTableViewDelegate* delegate) { m_favToolsTableViewDelegate = delegate; }
    // Not owned: the controller's menu.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    // The row under the mouse, -1 when none.
    int hoveredRow() const { return m_hoveredRow; }
    void setHoveredRow(int row);
    QList<int> selectedRows() const;
    // The modifiers of the click being reported.
    Qt::KeyboardModifiers clickModifiers() const { return m_clickModifiers; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // A drop goes to the model as a drop into the gap it points at; one onto a row is refused.
    void dropEvent(QDropEvent* event) override;

private:
    void rightMouseDown(QMouseEvent* event);
    void sendClick(int row, bool rightMouse);

    TLFavToolsTableViewDelegate* m_favToolsTableViewDelegate = nullptr;
    QMenu* m_contextMenu = nullptr;
    // The row of the left press being tracked, -1 when none.
    int m_pressedRow = -1;
    int m_hoveredRow = -1;
    Qt::KeyboardModifiers m_clickModifiers;
};
