#pragma once
// The favourites list shown by the favourites button: the favourites group of the tools library,
// one row per saved tool. A plain click activates the clicked favourite and tells the delegate;
// clicks with a modifier only build a multi-selection, remembered until the next plain click, a
// deletion or the next opening. The buttons under the list add the current tool (with or without
// its colour) and delete the selected favourites; the context menu renames one in place and
// deletes. Rows are reordered by dragging them into the gaps between rows; the drag carries the
// row indexes under "TLFavoriteTableViewDataType", which the list alone accepts. Main thread only.

#include "ui/controls/TLLayersTextFieldDelegate.h"
#include "ui/dock/TLFavToolsTableViewDelegate.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <memory>

class QMimeData;
class QPushButton;
class TavPresetGroup;
class TavPresetItem;
class TLFavToolsDelegate;
class TLFavToolsTableView;
class TLFavToolTableCellView;

class TLFavToolsController : public QObject, public TLFavToolsTableViewDelegate, public TLLayersTextFieldDelegate {
public:
    static inline const QString kDragDataType = QStringLiteral("TLFavoriteTableViewDataType");
    static constexpr int kWidth = 250;
    static constexpr int kButtonsHeight = 26;
    static constexpr int kMaxVisibleRows = 10;

    // Builds the view; the caller hands it to the popover, which owns it from then on.
    TLFavToolsController();
    ~TLFavToolsController() override;

    QWidget* view() const { return m_view; }
    TLFavToolsTableView* favToolsTableView() const { return m_favToolsTableView; }
    QPushButton* addFavToolButton() const { return m_addFavToolButton; }
    QPushButton* deleteFavToolButton() const { return m_deleteFavToolButton; }
    QMenu* contextMenu() const { return m_contextMenu; }
    TLFavToolsDelegate* delegate() const { return m_delegate; }
    void setDelegate(TLFavToolsDelegate* delegate) { m_delegate = delegate; }

    QList<std::shared_ptr<TavPresetItem>> items() const;
    void reloadData();
    // The view's size for its rows: the popover sizes its content to it.
    QSize preferredViewSize() const;
    void updateToolbarButtons();
    void clearTemporarySelection() { m_selectedToolsArray.clear(); }
    bool temporarySelectedToolsContaintsTool(const TavPresetItem& tool) const;
    void updateLayoutForRow(int row);
    // A point on the screen: activates the favourite of the row under it, if any.
    void selectToolWithMousePosition(QPoint globalPoint);
    void selectActiveToolWithRow(int row);
    // Shift, control, option or command held for the click being handled.
    bool isModifierButtonPressed() const;
    TLFavToolTableCellView* cellForRow(int row) const;

    // --- Actions --------------------------------------------------------------------------------
    void addFavToolAction();
    void addCurrentAction() { addCurrentWithSaveColor(false); }
    void addCurrentWithColorAction() { addCurrentWithSaveColor(true); }
    void addCurrentWithSaveColor(bool saveColor);
    void deleteFavToolAction();
    void renameFavToolAction();
    // The add menu, built for every press of the add button.
    std::unique_ptr<QMenu> makeAddMenu();

    // --- Dragging -------------------------------------------------------------------------------
    // The drag's data for the rows; null when they cannot be written.
    static QMimeData* writeRowsWithIndexes(const QList<int>& rows);
    // Only drops between rows, and only of the list's own type, are moves.
    static bool validateDrop(const QMimeData* data, int row, bool onRow);
    // Moves the dragged favourites into the gap above the row (the end when past it). Data that
    // does not decode, and rows beyond the list, move nothing.
    bool acceptDrop(const QMimeData* data, int row);

    void textDidEndEditing(TLLayersTextField* textField) override;
    void tableViewDidClickedRow(TLFavToolsTableView& tableView, int row, bool rightMouse) override;
    void tableViewDraggingSessionWillBegin(TLFavToolsTableView&) override { m_isDragging = true; }

    bool isDragging() const { return m_isDragging; }

private:
    class Model;
    std::shared_ptr<TavPresetGroup> favourites() const;
    void viewDidLoad();
    void createCells();

    bool m_canUpdateSelection = true;
    bool m_isDragging = false;
    QList<std::shared_ptr<TavPresetItem>> m_selectedToolsArray;
    TLFavToolsDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_view;
    TLFavToolsTableView* m_favToolsTableView = nullptr;
    QPushButton* m_addFavToolButton = nullptr;
    QPushButton* m_deleteFavToolButton = nullptr;
    QMenu* m_contextMenu = nullptr;
    Model* m_model = nullptr;
};
