/*
 * Paints the selection within the area being repainted, then the separator; setting the drop flag
 * schedules a repaint.
 */
#include "ui/layers/TLLayersTreeViewRow.h"

#include "util/TavColorAdditions.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

TLLayersTreeViewRow::TLLayersTreeViewRow(QWidget* parent) : TLTreeRowView(parent) { setObjectName(QStringLiteral("rowView")); }

void TLLayersTreeViewRow::setTargetForDropOperation(bool target)
{
    m_targetForDropOperation = target;
    update();
}

void TLLayersTreeViewRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (isSelected() && !m_targetForDropOperation) {
        QRect selection = event->rect();
        // In a row 40 high the fill ends at 38, leaving 39 to the separator. A smaller repaint
        // area keeps its own bottom.
        selection.setBottom(std::min(selection.bottom(), height() - 2));
        painter.fillRect(selection, color::qColor(color::tavloraDarkGrayColor()));
    }
    painter.fillRect(QRect(0, height() - 1, width(), 1), color::qColor(color::tavloraDarkestGrayColor()));
}
