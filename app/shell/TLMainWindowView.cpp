/*
 * Runs the base painting first, so that the fill ends up on top.
 */
#include "app/shell/TLMainWindowView.h"

#include <QPaintEvent>
#include <QPainter>

void TLMainWindowView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter(this).fillRect(event->rect(), kFillColor);
}
