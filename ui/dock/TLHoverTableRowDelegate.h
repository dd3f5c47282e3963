#pragma once
// Draws a row of the sub-tools list: the dark popover grey, a lighter grey while the mouse is over
// the row or the row is selected (less its last point of height), the tool's icon and its title in
// 11-point "Helvetica Neue" with one right-aligned tab stop 51 points short of the row's width.

#include <QStyledItemDelegate>
#include <QTextOption>

class TLHoverTableRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 24;
    // The gap between rows that the popover's height allows for.
    static constexpr int kRowSpacing = 2;
    static constexpr double kTabStopInset = 51;
    static constexpr int kIconLeft = 6;
    static constexpr int kTextLeft = 28;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QTextOption textOptionForCellWidth(double width);
    static QFont titleFont();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
