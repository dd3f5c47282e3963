#pragma once
// The view behind a row of TLTreeTableView. The list tells each placed row view whether its row
// is selected, as the list's selection changes, so that a row can draw its own selection; what a
// selected row looks like is the subclass's business.

#include <QWidget>

class TLTreeRowView : public QWidget {
public:
    explicit TLTreeRowView(QWidget* parent = nullptr) : QWidget(parent) {}

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        if (selected == m_selected) return;
        m_selected = selected;
        update();
    }

private:
    bool m_selected = false;
};
