/*
 * Draws a knob placed by one stored value and fades it with an opacity effect. Presses and drags
 * go through trackKnob to setFloatValue, which stores the value, starts the fade-in and repaints;
 * the delegate is told afterwards. Both fades run through animateAlphaTo, which stops the running
 * animation first, and fadeIn replaces the timer that later calls fadeOut.
 */
#include "engine/canvasview/TLScrollerView.h"

#include "platform/TavClock.h"
#include "util/TavResources.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

TLScrollerView::TLScrollerView(QWidget* parent) : QWidget(parent), m_opacity(new QGraphicsOpacityEffect(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setGraphicsEffect(m_opacity);
    // Comes before the value, because setFloatValue reads the orientation.
    setScrollerOrientation(kVertical);
    setFloatValue(0.5f);
}

TLScrollerView::~TLScrollerView() = default;

void TLScrollerView::setScrollerOrientation(int orientation)
{
    m_scrollerOrientation = orientation;
    m_scrollImage = TavResources::imageNamed(orientation == kVertical ? QStringLiteral("ScrolBarV") : QStringLiteral("ScrolBarH"));
    update();
}

void TLScrollerView::setFloatValue(float value)
{
    // For a vertical scroller 0.25 is stored as 0.75. The delegate is not called from here, so a
    // value set by code does not come back as a move by the user.
    const float stored = m_scrollerOrientation == kVertical ? 1 - value : value;
    m_floatValue = std::clamp(stored, 0.0f, 1.0f);
    fadeIn();
    repaint();
}

QRectF TLScrollerView::rectFroKnob() const
{
    const double w = width();
    const double h = height();
    // The knob travels over the length it leaves free: in a view 300 high, a stored 0.75 puts its
    // top at (300 - 100) * 0.25 = 50.
    if (m_scrollerOrientation == kVertical)
        return {(w - kKnobThickness) / 2, (h - kKnobLength) * (1 - m_floatValue), kKnobThickness, kKnobLength};
    if (m_scrollerOrientation == kHorizontal)
        return {(w - kKnobLength) * m_floatValue, (h - kKnobThickness) / 2, kKnobLength, kKnobThickness};
    return {};
}

bool TLScrollerView::mouseEntered(const QPointF& globalPosition) const
{
    return m_isDragging || rect().contains(mapFromGlobal(globalPosition).toPoint());
}

void TLScrollerView::mouseMoved(const QPointF& globalPosition)
{
    if (!rect().contains(mapFromGlobal(globalPosition).toPoint())) return;
    // Stops a running fade first; otherwise its next step would overwrite the full opacity set
    // below.
    setAlphaTarget(1);
    m_opacity->setOpacity(1);
    if (const auto delegate = m_delegate.lock()) delegate->mouseDidEnteredScroller();
    resetCursor();
}

void TLScrollerView::setAlphaTarget(double alpha)
{
    if (m_animation) m_animation->stop();
    m_alphaTarget = alpha;
    // A faded scroller leaves the canvas's edge to the canvas; the dock shows it again on a hover.
    setAttribute(Qt::WA_TransparentForMouseEvents, alpha == 0);
}

void TLScrollerView::animateAlphaTo(double alpha, float duration)
{
    setAlphaTarget(alpha);
    // No start value is given, so the animation begins at the current opacity and a fade cut short
    // turns round without a jump.
    auto* animation = new QPropertyAnimation(m_opacity, "opacity", this);
    animation->setDuration(int(duration * 1000));
    animation->setEndValue(alpha);
    // The animation deletes itself once stopped; the QPointer then turns null instead of dangling.
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TLScrollerView::fadeIn()
{
    animateAlphaTo(1, kFadeInDuration);
    // Each change or hover keeps the scroller up for the whole period after it.
    m_fadeOutTimer = TavTimerService::shared().scheduleTimer(kVisibleDuration, false, [this] { fadeOut(); });
}

// The target is 0 at once, so the pointer already passes through while the knob is still fading.
void TLScrollerView::fadeOut() { animateAlphaTo(0, kFadeOutDuration); }

void TLScrollerView::resetCursor() { setCursor(Qt::ArrowCursor); }

void TLScrollerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawKnob(painter);
}

void TLScrollerView::drawKnob(QPainter& painter) const
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(rectFroKnob(), m_scrollImage);
}

void TLScrollerView::trackKnob(const QPointF& position)
{
    // The lower bound of 1 avoids dividing by a zero size. The knob stays under the pointer: at y
    // = 75 of 300 its top is at 50, so the pointer is 25 points into it.
    if (m_scrollerOrientation == kHorizontal) setFloatValue(float(position.x() / std::max(width(), 1)));
    // Taken from the top, so the stored value follows the pointer from the bottom.
    else if (m_scrollerOrientation == kVertical) setFloatValue(float(position.y() / std::max(height(), 1)));
    else setFloatValue(0);
    // Told last, so that it can read the new value.
    if (const auto delegate = m_delegate.lock()) delegate->mouseDidMovedScroller();
}

void TLScrollerView::mousePressEvent(QMouseEvent* event) { trackKnob(event->position()); }

void TLScrollerView::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking is on, so moves without the left button arrive too and count as hovering.
    if (!(event->buttons() & Qt::LeftButton)) {
        mouseMoved(event->globalPosition());
        return;
    }
    m_isDragging = true;
    trackKnob(event->position());
}

void TLScrollerView::mouseReleaseEvent(QMouseEvent*) { m_isDragging = false; }
