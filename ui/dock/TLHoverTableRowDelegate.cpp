/*
 * Paints each list row from its model index in layers: background, then highlight, icon and title.
 * The size hint and the text options use the same constants as the header, so row height and tab
 * stop are changed there.
 */
#include "ui/dock/TLHoverTableRowDelegate.h"

#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

QTextOption TLHoverTableRowDelegate::textOptionForCellWidth(double width)
{
    QTextOption option(Qt::AlignLeft);
    // The stop is measured from the start of the text: a width of 200 puts it at 149, and text
    // after a tab ends there.
    option.setTabs({QTextOption::Tab(width - kTabStopInset, QTextOption::RightTab)});
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

QFont TLHoverTableRowDelegate::titleFont() { return TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue"), 11); }

void TLHoverTableRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row = option.rect;
    painter->save();
    painter->fillRect(row, color::qColor(color::tavloraDarkerGrayColor()));
    if (option.state & QStyle::State_MouseOver) painter->fillRect(row, color::qColor(color::tavloraDarkGrayColor()));
    // A row that is selected but not hovered keeps the darker grey in its bottom line, which
    // separates it from the next row.
    if (option.state & QStyle::State_Selected) painter->fillRect(row.adjusted(0, 0, 0, -1), color::qColor(color::tavloraDarkGrayColor()));

    const QImage icon = index.data(Qt::DecorationRole).value<QImage>();
    if (!icon.isNull()) {
        // Pixels become points here: a 32-pixel icon with a ratio of 2 is drawn 16 points high, 5
        // below the top of a 26-point row.
        const QSize size = icon.size() / icon.devicePixelRatio();
        painter->drawImage(QRect(QPoint(row.left() + kIconLeft, row.top() + (row.height() - size.height()) / 2), size), icon);
    }

    QTextLayout layout(index.data(Qt::DisplayRole).toString(), titleFont());
    layout.setTextOption(textOptionForCellWidth(row.width()));
    layout.beginLayout();
    // Only one line is laid out, so text after a line break is not drawn.
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        painter->setPen(color::qColor(color::tavloraLightGrayColor()));
        const double top = row.top() + (row.height() - line.height()) / 2;
        layout.draw(painter, QPointF(row.left() + kTextLeft, top));
    }
    painter->restore();
}

QSize TLHoverTableRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), kRowHeight + kRowSpacing);
}
