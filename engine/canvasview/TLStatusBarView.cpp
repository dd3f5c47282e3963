/*
 * Fills the area being repainted with the theme's darker grey and draws nothing else.
 */
#include "engine/canvasview/TLStatusBarView.h"

#include "util/TavColorAdditions.h"

#include <QPaintEvent>
#include <QPainter>

void TLStatusBarView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), color::qColor(color::tavloraDarkerGrayColor()));
}
