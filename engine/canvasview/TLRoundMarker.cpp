/*
 * Paints a marker that fills the widget, as an orange disc with a smaller white disc laid over it.
 */
#include "engine/canvasview/TLRoundMarker.h"

#include "util/TavColorAdditions.h"

#include <QPainter>

TLRoundMarker::TLRoundMarker(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void TLRoundMarker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds = rect();
    painter.setBrush(color::qColor(color::tavloraOrangeColor()));
    painter.drawEllipse(bounds);
    painter.setBrush(Qt::white);
    // The inset on all four sides leaves an orange ring kRingWidth wide around the white.
    painter.drawEllipse(bounds.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
}
