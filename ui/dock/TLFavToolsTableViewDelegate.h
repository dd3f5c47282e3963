#pragma once
// Told by the favourites list after a click on a row has updated the selection.

class TLFavToolsTableView;

class TLFavToolsTableViewDelegate {
public:
    virtual ~TLFavToolsTableViewDelegate() = default;
    virtual void tableViewDidClickedRow(TLFavToolsTableView& tableView, int row, bool rightMouse) = 0;
    // A row drag is about to begin.
    virtual void tableViewDraggingSessionWillBegin(TLFavToolsTableView& tableView) = 0;
};
