#include "ui/layers/TLLayersTreeViewRow.h"

#include "util/TavColorAdditions.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

TLLayersTreeViewRow::TLLayersTreeViewRow(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("rowView")); }

void TLLayersTreeViewRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void TLLayersTreeViewRow::setTargetForDropOperation(bool target)
{
    m_targetForDropOperation = target;
    update();
}

void TLLayersTreeViewRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_selected && !m_targetForDropOperation) {
        QRect selection = event->rect();
        selection.setBottom(std::min(selection.bottom(), height() - 2));
        painter.fillRect(selection, color::qColor(color::tavloraDarkGrayColor()));
    }
    painter.fillRect(QRect(0, height() - 1, width(), 1), color::qColor(color::tavloraDarkestGrayColor()));
}
