/*
 * Lets the user pick a two-dimensional value by pressing or dragging inside a rectangle. The value
 * is a share of the active area on each axis, with y growing upwards, while Qt's widget
 * coordinates grow downwards; pointToValue and layoutHandles convert in opposite directions and
 * must agree on that flip and on activeRect. Mouse events run through applyEvent, which stores the
 * value, moves the handle and then tells the delegate.
 */
#include "ui/presets/TLAreaSlider.h"

#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "util/TavImageAdditions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {
// The share of the way from low to high, 0 when the span is empty, clamped into 0...1.
double clampedShare(double position, double low, double high)
{
    // Avoids dividing by zero. Otherwise a position of 70 between 10 and 110 gives 0.6, and 130 is
    // clamped to 1.
    if (low == high) return 0;
    return std::clamp((position - low) / (high - low), 0.0, 1.0);
}
}  // namespace

TLAreaSlider::TLAreaSlider(QWidget* parent) : QWidget(parent)
{
    // Sibling widgets stack in the order they are created, so the colour lies under the image and
    // the handle on top.
    m_bottomView = new TLBackgroundColorView(this);
    m_backgroundImageView = new TLFirstMouseImageView(this);
    m_backgroundImageView->setScaledContents(true);
    m_handle = new TLFirstMouseImageView(this);
    const TavBitmapImage marker = defaultMarkerImage();
    m_handle->setPixmap(QPixmap::fromImage(marker.bitmap()));
    m_handle->setGeometry(QRect(QPoint(0, 0), marker.sizeInPoints().toSize()));
    // The slider takes every press itself, wherever it lands.
    for (QWidget* child : {static_cast<QWidget*>(m_bottomView), static_cast<QWidget*>(m_backgroundImageView), static_cast<QWidget*>(m_handle)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setBackgroundMargin(0);
    layoutHandles();
}

TavBitmapImage TLAreaSlider::defaultMarkerImage()
{
    return exif::imageWithCGBlockSize(
        [](QPainter& painter, double width, double height) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(Qt::NoBrush);
            const QRectF square(0, 0, width, height);
            // With a pen 1 wide, this inset keeps the black ring's outer edge 0.25 inside the
            // square, so it is not cut off. The white ring goes just inside it, so one of the two
            // stands out on light and dark backgrounds alike.
            painter.setPen(QPen(Qt::black, 1));
            painter.drawEllipse(square.adjusted(0.75, 0.75, -0.75, -0.75));
            painter.setPen(QPen(Qt::white, 1));
            painter.drawEllipse(square.adjusted(1.5, 1.5, -1.5, -1.5));
        },
        QSizeF(kMarkerSize, kMarkerSize));
}

void TLAreaSlider::setBackgroundImage(const TavBitmapImage& image)
{
    m_backgroundImageView->setPixmap(QPixmap::fromImage(image.bitmap()));
    layoutBackground();
    layoutHandles();
}

void TLAreaSlider::setBackgroundColor(const QColor& color) { m_bottomView->setBackgroundColor(color); }

void TLAreaSlider::setBackgroundMargin(double margin)
{
    m_backgroundMargin = margin;
    layoutBackground();
}

void TLAreaSlider::setDirections(int directions)
{
    m_directions = directions;
    layoutHandles();
}

// Does not notify the delegate, so a delegate may call it from its own callback without a loop.
// The value is not clamped: a share outside 0 to 1 places the handle outside the active area.
void TLAreaSlider::setValue(const TavPoint& value)
{
    m_value = value;
    layoutHandles();
}

TavRect TLAreaSlider::activeRect() const
{
    return TavRect(m_backgroundMargin, m_backgroundMargin, width() - 2 * m_backgroundMargin, height() - 2 * m_backgroundMargin);
}

void TLAreaSlider::layoutBackground()
{
    // Symmetric insets: the same rectangle either way up.
    const QRect frame = activeRect().toQRectF().toRect();
    m_bottomView->setGeometry(frame);
    m_backgroundImageView->setGeometry(frame);
}

void TLAreaSlider::layoutHandles()
{
    const TavRect area = activeRect();
    // A locked axis only centres the handle; m_value keeps its own number for that axis.
    const float nx = m_directions == VerticalOnly ? 0.5f : float(m_value.x);
    const float ny = m_directions == HorizontalOnly ? 0.5f : float(m_value.y);
    const float minX = float(area.origin.x), maxX = minX + float(area.size.width);
    const float minY = float(area.origin.y), maxY = minY + float(area.size.height);
    const float centreX = minX + nx * (maxX - minX);
    const float centreY = minY + ny * (maxY - minY);
    const QSize size = m_handle->size();
    // In a 120 by 120 slider with margin 10, the value (0.25, 0.75) has its centre at (35, 85)
    // from the bottom left. A handle of 10 by 10 then starts at (30, 80), which the flip turns
    // into a top edge of 120 - 80 - 10 = 30.
    const float originX = std::round(centreX - float(size.width()) / 2);
    const float originY = std::round(centreY - float(size.height()) / 2);
    const TavRect bottomLeft(originX, originY, size.width(), size.height());
    m_handle->move(flipped::rectInHeight(bottomLeft, height()).toQRectF().topLeft().toPoint());
}

TavPoint TLAreaSlider::pointToValue(const QPointF& widgetPoint) const
{
    const TavRect area = activeRect();
    // Flips to the upward axis: in that same slider a press at (35, 35) has y = 85 and gives
    // (0.25, 0.75) again. Points in the margin or outside the widget clamp to 0 or 1.
    const double y = height() - widgetPoint.y();
    return {clampedShare(widgetPoint.x(), area.minX(), area.maxX()), clampedShare(y, area.minY(), area.maxY())};
}

void TLAreaSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBackground();
    layoutHandles();
}

void TLAreaSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Sent before the press is applied, so the delegate hears of the start before the first value
    // change.
    if (m_delegate) m_delegate->sliderDraggingStarted(*this);
    applyEvent(event->position());
}

void TLAreaSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) applyEvent(event->position());
}

void TLAreaSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) return QWidget::mouseReleaseEvent(event);
    // m_dragging is still true during this call. The release position itself is not applied; the
    // value stays as the last press or move left it.
    if (m_delegate) m_delegate->sliderDraggingEnded(*this);
    m_dragging = false;
}

void TLAreaSlider::applyEvent(const QPointF& widgetPoint)
{
    const TavPoint value = pointToValue(widgetPoint);
    // Skips repeats, such as a pointer moving on beyond a corner where both shares are already
    // clamped.
    if (value.x == m_value.x && value.y == m_value.y) return;
    m_value = value;
    layoutHandles();
    if (m_delegate) m_delegate->sliderValueChanged(*this);
}
