/*
 * Keeps a button's hover, selection and image state and paints it on request. Hover changes either
 * jump to their end value or start a single-shot timer that re-arms itself step by step until the
 * hover fraction reaches 0 or 1. Each step asks the control view to repaint.
 */
#include "ui/dock/TLToolButtonCell.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TLToolButtonCell::TLToolButtonCell(QWidget* controlView) : m_controlView(controlView)
{
    // Each step runs on a later turn of the event loop; scheduling one cancels the pending one.
    m_fadeTimer.setSingleShot(true);
    m_fadeTimer.setInterval(0);
    QObject::connect(&m_fadeTimer, &QTimer::timeout, [this] { fadeHovered(); });
}

void TLToolButtonCell::setImage(const QImage& image)
{
    if (image == m_currentImage) return;
    m_currentImage = image;
    // Size in logical units: 64 pixels at a ratio of 2 give 32.
    m_imageSize = image.isNull() ? QSizeF() : QSizeF(image.size()) / image.devicePixelRatio();
}

void TLToolButtonCell::redraw()
{
    if (m_controlView) m_controlView->update();
}

void TLToolButtonCell::setHovered(bool flag, bool animate)
{
    // Repeating the current state during a fade ends it at once, at 0 or 1.
    if (!animate || flag == m_hovered) {
        m_hovered = flag;
        m_hoveredFraction = flag ? 1 : 0;
        m_fadeTimer.stop();
        redraw();
        return;
    }
    m_hovered = flag;
    m_hoveredFraction = flag ? kFadeInStart : kFadeOutStart;
    m_fadeTimer.start();
}

void TLToolButtonCell::fadeHovered()
{
    // Fading in from 0.8 takes four steps; the clamp makes the end exact, so the test below stops
    // the timer.
    m_hoveredFraction = std::clamp(m_hoveredFraction + (m_hovered ? kFadeStep : -kFadeStep), 0.0, 1.0);
    redraw();
    if (m_hoveredFraction > 0 && m_hoveredFraction < 1) m_fadeTimer.start();
}

QRectF TLToolButtonCell::imageRectForFrame(const QRectF& frame) const
{
    // An image larger than the frame gets a negative offset and overhangs evenly.
    return QRectF(frame.x() + (frame.width() - m_imageSize.width()) / 2, frame.y() + (frame.height() - m_imageSize.height()) / 2, m_imageSize.width(),
                  m_imageSize.height());
}

void TLToolButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered && !m_selected) {
        QColor grey(Qt::gray);
        grey.setAlphaF(float(m_hoveredFraction));
        QPainterPath path;
        path.addRoundedRect(frame, kHoverCornerRadius, kHoverCornerRadius);
        painter.fillPath(path, grey);
    }
    // Filled before the image, which would otherwise be covered.
    if (m_selected) painter.fillRect(frame, painter.brush());
    if (!m_currentImage.isNull()) painter.drawImage(imageRectForFrame(frame), m_currentImage);
    painter.restore();
}
