/*
 * Turns mouse and keyboard input into a knob position and that position into a property value. The
 * input handlers go through moveKnobTo, which stores the position in the cell and calls
 * valueChanged; this converts it through the property's curvature, writes it to the property set,
 * then reads the result back into the cell. Notifications about the bound property take only the
 * reading half of that path. Until configureFromProperty has bound a property the knob still
 * moves, but nothing is written.
 */
#include "ui/controls/TLSlider.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavNotificationQObject.h"
#include "ui/controls/TLPropertyValueObservers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Keyboard steps: a hundredth of the range for the arrows, a tenth for the page keys; never less
// than the property's own step, which the set's rounding would otherwise swallow.
constexpr double kArrowStepFraction = 0.01;
constexpr double kPageStepFraction = 0.1;

}  // namespace

TLSlider::TLSlider(QWidget* parent, TLControlSize size) : QWidget(parent), m_cell(size) { commonInit(); }

// The registrations made while binding refer to this widget, and the colour one captures it in a
// lambda, so they must go before the widget does; a later notification would otherwise call into a
// destroyed object.
TLSlider::~TLSlider() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLSlider::commonInit()
{
    // No focus ring is drawn; the slider still takes focus for its keyboard steps.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TLSlider::sizeHint() const
{
    // Leaves 6 points beyond the light disc: 14 + 6 = 20 for a regular slider, 10 + 6 = 16 for a
    // small one.
    const int height = int(m_cell.knobDiameter()) + 6;
    return {120, height};
}

void TLSlider::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // A configuration holding something other than a property, or a null property, leaves the
    // earlier binding and its observers as they were.
    if (!property || !*property) return;
    m_property = *property;
    setRangeFromProperty();
    setToolTip(TavModifierFlags::displayText(m_property->toolTipName()));
    m_cell.setBiDirectional(m_property->biDirectional());
    const auto center = TavNotificationCenter::defaultCenter();
    const TavObjectRef self(this);
    const QImage controlImage = m_property->controlImage();
    // Set even when null, so that rebinding to a property without an image clears the picture left
    // by the previous one.
    m_cell.setColorImage(controlImage);
    // A registration of the same target and name replaces the earlier one: binding again never
    // doubles a delivery.
    if (controlImage.isNull())
        center->removeObserverNameObject(self, TavPresetItemDidChange, {});
    else
        center->addObserverSelectorNameObject(self, [this](const TavNotification& n) { colorChanged(n); }, TavPresetItemDidChange);
    tlcontrols::observePropertyValueAndMaximum(this);
    update();
}

void TLSlider::setRangeFromProperty()
{
    m_cell.setMinValue(m_property->minimumValue());
    m_cell.setMaxValue(m_property->maximumValue());
    // New limits change where the knob stands even if the position does not: 5 is halfway along 0
    // to 10 but a quarter of the way along 0 to 20.
    setPositionFromProperty();
}

void TLSlider::setPositionFromProperty()
{
    // The cell works in positions, not values, so the value passes through the curvature here and
    // back through its counterpart in valueChanged. Both directions must stay paired, or the knob
    // would jump after each write.
    m_cell.setDoubleValue(m_property->getValueForCurvatureValue(m_property->value()));
    update();
}

void TLSlider::valueChanged()
{
    if (!m_property) return;
    const double value = m_property->getCurvatureValueForValue(m_cell.doubleValue());
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    // Set only by mouseReleaseEvent around its call. This branch closes the gesture opened by the
    // press and its moves.
    if (m_endingTracking) {
        // The last move already wrote the value.
        manager.controlGestureEnded();
        TavNotificationCenter::defaultCenter()->postNotification(notification::withQObject(TLSliderDidEndDragging, this));
    } else {
        manager.controlGestureStartedOrContinued();
        // The set may be null; the value is then not written, and the read-back below returns the
        // knob to what the property holds.
        if (const auto set = m_property->properties()) set->setFloatForKey(float(value), m_property->propertiesKey());
    }
    // The knob shows what the set stored, rounded and clamped.
    setPositionFromProperty();
}

void TLSlider::propertyValueChanged(const TavNotification& notification)
{
    // Observers may be told about other properties, so the sender is compared by identity. Only
    // the knob is repositioned: calling valueChanged here would answer each change with another
    // write.
    if (m_property && notification.object<TavProperty>() == m_property) setPositionFromProperty();
}

void TLSlider::propertyMaximumValueChanged(const TavNotification& notification)
{
    if (m_property && notification.object<TavProperty>() == m_property) setRangeFromProperty();
}

void TLSlider::colorChanged(const TavNotification& notification)
{
    (void)notification;
    if (!m_property) return;
    const QImage controlImage = m_property->controlImage();
    if (controlImage.isNull()) return;
    m_cell.setColorImage(controlImage);
    update();
}

void TLSlider::moveKnobTo(double position)
{
    // The position must be in the cell before valueChanged runs, because that method takes its
    // input from the cell and not from an argument.
    m_cell.setDoubleValue(position);
    update();
    valueChanged();
}

void TLSlider::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    m_cell.drawWithFrame(painter, rect());
}

void TLSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Remembers that this drag began with a left press on the slider; moves and releases without
    // it are not treated as tracking. The press itself already jumps the knob to the pointer.
    m_tracking = true;
    moveKnobTo(m_cell.valueAtPoint(event->position(), rect()));
}

void TLSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) return;
    const double position = m_cell.valueAtPoint(event->position(), rect());
    // Skips the write when the pointer maps to where the knob already is, for example while
    // dragging further past the end of the bar with the knob at its limit.
    if (position != m_cell.doubleValue()) moveKnobTo(position);
}

void TLSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tracking) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_tracking = false;
    // Raised only for the duration of the call, so that valueChanged takes its release branch;
    // left set, it would make the next press end a gesture instead of writing.
    m_endingTracking = true;
    valueChanged();
    m_endingTracking = false;
}

void TLSlider::keyPressEvent(QKeyEvent* event)
{
    const double range = m_cell.maxValue() - m_cell.minValue();
    // Without a property there is no smallest step and the fraction of the range alone decides.
    // With a range of 0 to 200 and an increment step of 5, an arrow moves max(2, 5) = 5 and a page
    // key max(20, 5) = 20.
    const double least = m_property ? double(m_property->incrementStep()) : 0;
    double step = 0;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        step = std::max(kArrowStepFraction * range, least);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        step = -std::max(kArrowStepFraction * range, least);
        break;
    case Qt::Key_PageUp:
        step = std::max(kPageStepFraction * range, least);
        break;
    case Qt::Key_PageDown:
        step = -std::max(kPageStepFraction * range, least);
        break;
    default:
        // Unhandled keys go to the base class, which ignores them so that the parent widget can
        // have them.
        QWidget::keyPressEvent(event);
        return;
    }
    moveKnobTo(std::clamp(m_cell.doubleValue() + step, m_cell.minValue(), m_cell.maxValue()));
}
