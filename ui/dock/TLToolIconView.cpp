/*
 * Paints one image stretched over the widget's whole rectangle at an adjustable opacity,
 * repainting when that opacity changes.
 */
#include "ui/dock/TLToolIconView.h"

#include <QPainter>

TLToolIconView::TLToolIconView(QImage image, QWidget* parent) : TLFirstMouseImageView(parent), m_image(std::move(image))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLToolIconView::setAlphaValue(double alpha)
{
    // Setting the same alpha again costs no repaint.
    if (m_alpha == alpha) return;
    m_alpha = alpha;
    update();
}

void TLToolIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}
