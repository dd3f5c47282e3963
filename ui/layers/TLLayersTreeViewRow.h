#pragma once
// The row behind a layer cell: a selected row is filled with the dark grey except its bottom
// point, and every row ends in a 1-point separator in the darkest grey. A row that is the target
// of a drop draws no selection (the panel draws its own drop feedback).

#include "ui/layers/treeview/TLTreeRowView.h"

class TLLayersTreeViewRow : public TLTreeRowView {
public:
    explicit TLLayersTreeViewRow(QWidget* parent = nullptr);

    bool isTargetForDropOperation() const { return m_targetForDropOperation; }
    void setTargetForDropOperation(bool target);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_targetForDropOperation = false;
};
