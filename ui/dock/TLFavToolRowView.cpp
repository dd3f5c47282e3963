/*
 * Paints a favourites row in three layers: the pressed-row frame, the selection frame and the
 * separator. The hovered row comes from the table, while the button state is read from the
 * application at paint time.
 */
#include "ui/dock/TLFavToolRowView.h"

#include "ui/dock/TLFavToolsTableView.h"
#include "util/TavColorAdditions.h"

#include <QGuiApplication>
#include <QPainter>

namespace {
void strokeFavouriteFrame(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color::qColor(color::tavloraYellowColor()), TLFavToolRowView::kFrameLineWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so moving in by half its width keeps the line inside the
    // row. A row 200 wide and 46 high at y 0 gives a path from (1, 1) to (199, 44); the stroke
    // ends at y 45 and leaves the last point to the separator.
    const double half = TLFavToolRowView::kFrameLineWidth / 2;
    painter.drawRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height() - 1).adjusted(half, half, -half, -half));
    painter.restore();
}
}  // namespace

void TLFavToolRowView::drawBackgroundInRect(QPainter& painter, const QRectF& rect, bool mouseInside)
{
    // Clear: the list's own background shows.
    if (mouseInside && (QGuiApplication::mouseButtons() & Qt::LeftButton)) strokeFavouriteFrame(painter, rect);
}

void TLFavToolRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect) { strokeFavouriteFrame(painter, rect); }

void TLFavToolRowView::drawSeparatorInRect(QPainter& painter, const QRectF& bounds)
{
    // QRectF's bottom is y plus height, so a row from 0 to 46 gets its line from 45 to 46.
    painter.fillRect(QRectF(bounds.x(), bounds.bottom() - 1, bounds.width(), 1), color::qColor(color::tavloraDarkerGrayColor()));
}

void TLFavToolRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // In a widget of another type the cast gives null and no row counts as hovered.
    const auto* list = dynamic_cast<const TLFavToolsTableView*>(option.widget);
    const QRectF rect = option.rect;
    drawBackgroundInRect(*painter, rect, list && list->hoveredRow() == index.row());
    if (option.state & QStyle::State_Selected) drawSelectionInRect(*painter, rect);
    drawSeparatorInRect(*painter, rect);
}

QSize TLFavToolRowView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), kRowHeight);
}
