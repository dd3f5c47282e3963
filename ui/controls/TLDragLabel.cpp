/*
 * Turns sideways dragging into writes to a bound property. Binding copies the property's range and
 * value and picks the drag span. A press records the pointer's location and the value's place on
 * the span; moves add the pointer's travel to that place and write the resulting value to the
 * property's set. The label's copy of the value is refreshed by propertyValueChanged. Without a
 * bound property, a drag still drives the control gesture and the delegate.
 */
#include "ui/controls/TLDragLabel.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavResources.h"
#include "ui/controls/TLPropertyValueObservers.h"

#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace {
// The drag span in points: the whole range without a curvature, and with one.
constexpr float kLinearSpan = 200;
constexpr float kCurvedSpan = 500;
constexpr QPoint kDragCursorHotSpot{8, 2};
}  // namespace

TLDragLabel::TLDragLabel(QWidget* parent, TLControlSize size)
    : TLLabel(parent, size),
      m_dragCursor(QPixmap::fromImage(TavResources::imageNamed(QStringLiteral("DragLabelCursor"))), kDragCursorHotSpot.x(),
                   kDragCursorHotSpot.y())
{
}

TLDragLabel::~TLDragLabel() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLDragLabel::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // Another kind of configuration, or a null property, leaves the present binding and range as
    // they are.
    if (!property || !*property) return;
    m_property = *property;
    m_minValue = m_property->minimumValue();
    m_maxValue = m_property->maximumValue();
    m_floatValue = m_property->value();
    m_expandedDragArea = true;
    const float span = m_property->curvatureType() == 0 ? kLinearSpan : kCurvedSpan;
    // A range across zero puts half the span either side of it.
    m_minDragArea = m_minValue < 0 ? -span / 2 : 0;
    m_maxDragArea = m_minValue < 0 ? span / 2 : span;
    tlcontrols::observePropertyValueAndMaximum(this);
}

void TLDragLabel::propertyValueChanged(const TavNotification& notification)
{
    // Notifications from a property other than the bound one are ignored.
    if (m_property && notification.object<TavProperty>() == m_property) m_floatValue = m_property->value();
}

void TLDragLabel::propertyMaximumValueChanged(const TavNotification& notification)
{
    // Binding again re-reads the range and the spans.
    if (m_property && notification.object<TavProperty>() == m_property) configureFromProperty(m_property);
}

float TLDragLabel::dragPositionOfValue(double value) const
{
    if (!m_property) return 0;
    const double minimum = m_property->minimumValue();
    const double maximum = m_property->maximumValue();
    const double position = m_property->getValueForCurvatureValue(value);
    // An empty range gives 0 instead of dividing by zero. With a range of 0 to 100, a span of 200
    // and a position of 50, the fraction is 0.5 and the result 100.
    const double fraction = maximum == minimum ? 0 : (position - minimum) / (maximum - minimum);
    return float(m_maxDragArea * fraction);
}

bool TLDragLabel::showsDragCursor() const
{
    return cursor().shape() == Qt::BitmapCursor && cursor().hotSpot() == m_dragCursor.hotSpot();
}

void TLDragLabel::enterEvent(QEnterEvent* event)
{
    (void)event;
    if (isEnabled()) setCursor(m_dragCursor);
}

void TLDragLabel::leaveEvent(QEvent* event)
{
    (void)event;
    if (isEnabled()) setCursor(Qt::ArrowCursor);
}

void TLDragLabel::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) return;
    m_dragging = true;
    // The drag starts from the value's place on the span, not the pointer's place in the label, so
    // the update below runs with zero travel.
    m_beginValue = dragPositionOfValue(m_floatValue);
    m_beginLocation = event->scenePosition();
    if (m_dragDelegate) m_dragDelegate->dragLabelDidStartDragging(this);
    updateForLocation(event->scenePosition());
}

void TLDragLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled() || !m_dragging) return;
    if (!showsDragCursor()) setCursor(m_dragCursor);
    updateForLocation(event->scenePosition());
}

void TLDragLabel::updateForLocation(const QPointF& location)
{
    TavProcessingManager::sharedInstance().controlGestureStartedOrContinued();
    if (m_property) writeValueForLocation(location);
    if (m_dragDelegate) m_dragDelegate->dragLabelValueChanged(this);
}

void TLDragLabel::writeValueForLocation(const QPointF& location)
{
    // With a range of 0 to 100 over 200 points, a start of 100 and 20 points to the right give
    // 120, a fraction of 0.6 and a value of 60 before any curvature.
    const float position = m_beginValue + float(location.x() - m_beginLocation.x());
    const float fraction = std::clamp(position, m_minDragArea, m_maxDragArea) / m_maxDragArea;
    double value = m_minValue + (m_maxValue - m_minValue) * fraction;
    if (!m_property->allowLooping()) {
        value = m_property->getCurvatureValueForValue(value);
    } else if (position < m_minDragArea || position > m_maxDragArea) {
        // Past an end: go on from the other end of the range.
        m_floatValue = -m_floatValue;
        // Location and drag position are rebased together; otherwise later moves would count the
        // travel before the wrap again. The value computed above is still the one written below.
        m_beginLocation = location;
        m_beginValue = dragPositionOfValue(m_floatValue);
    }
    if (const auto set = m_property->properties()) set->setFloatForKey(float(value), m_property->propertiesKey());
}

void TLDragLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled() || !m_dragging || event->button() != Qt::LeftButton) return;
    m_dragging = false;
    // Moves keep the drag cursor on even outside the label, so a release out there has to bring
    // back the arrow.
    if (!rect().contains(event->position().toPoint())) setCursor(Qt::ArrowCursor);
    TavProcessingManager::sharedInstance().controlGestureEnded();
    if (m_dragDelegate) m_dragDelegate->dragLabelDidEndDragging(this);
}
