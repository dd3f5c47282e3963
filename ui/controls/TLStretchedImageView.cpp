/*
 * Paints a bitmap stretched over the whole widget without keeping its proportions, and lets mouse
 * events pass to whatever lies beneath.
 */
#include "ui/controls/TLStretchedImageView.h"

#include <QPainter>

TLStretchedImageView::TLStretchedImageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void TLStretchedImageView::setImage(const TavBitmapImage& image)
{
    m_image = image;
    update();
}

void TLStretchedImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull()) return;
    QPainter painter(this);
    // Without smoothing, an enlarged image keeps hard pixel edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(rect()), m_image.bitmap(), QRectF(m_image.bitmap().rect()));
}
