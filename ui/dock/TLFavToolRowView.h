#pragma once
// Draws the rows of the favourites list under their cells: clear (the list's grey), a yellow frame while the mouse
// is over the row with the left button down and around selected rows (less the row's last point
// of height), and a dark separator along each row's bottom edge, so that no lines run below the
// last row.

#include <QStyledItemDelegate>

class TLFavToolRowView : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 46;
    static constexpr double kFrameLineWidth = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static void drawBackgroundInRect(QPainter& painter, const QRectF& rect, bool mouseInside);
    static void drawSelectionInRect(QPainter& painter, const QRectF& rect);
    static void drawSeparatorInRect(QPainter& painter, const QRectF& bounds);
};
