/*
 * Turns a press on one half of the face into steps of the bound property. stepInDirection moves
 * the local m_doubleValue, and stepperAction compares it with m_currentValue just to learn the
 * direction. The set's own increment or decrement then decides the new value, which is read back
 * into both fields for the next comparison. A timer repeats the same path while the button is
 * held, and painting reads the highlight and direction flags that the press leaves behind.
 */
#include "ui/controls/TLStepper.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLThemeDrawing.h"
#include "util/TavColorAdditions.h"
#include "util/TavResources.h"
#include "ui/controls/TLPropertyValueObservers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr double kStepperFaceWidth = 11;
// The first repeat waits longer, as a held key does.
constexpr int kInitialRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 80;
}  // namespace

// The tinted images are made from the plain ones, so the plain ones must be declared first in the
// class: members are initialised in declaration order, whatever the order of this list.
TLStepper::TLStepper(QWidget* parent, TLControlSize size)
    : QWidget(parent),
      m_controlSize(size),
      m_arrowUpOffImage(TavResources::imageNamed(QStringLiteral("StepperArrowUp"))),
      m_arrowDownOffImage(TavResources::imageNamed(QStringLiteral("StepperArrowDown"))),
      m_arrowUpOnImage(themedrawing::tintedImage(m_arrowUpOffImage, color::tavloraDarkerGrayColor())),
      m_arrowDownOnImage(themedrawing::tintedImage(m_arrowDownOffImage, color::tavloraDarkerGrayColor()))
{
    // Clicking an arrow leaves the keyboard focus where it was, for instance in a field beside it.
    setFocusPolicy(Qt::NoFocus);
    connect(&m_autoRepeat, &QTimer::timeout, this, [this] {
        // The press starts the timer with the long delay, and the first timeout shortens it.
        // Holding an arrow steps at about 0, 400, 480 and 560 ms, and so on.
        m_autoRepeat.setInterval(kRepeatIntervalMs);
        stepInDirection(m_pressedUp);
    });
}

TLStepper::~TLStepper() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

QSize TLStepper::sizeHint() const { return {15, 22}; }

void TLStepper::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    if (!property || !*property) return;
    m_property = *property;
    readRangeFromProperty();
    // Together with the value taken by readRangeFromProperty this starts both compared fields from
    // the same number, so that the first difference seen is a step by the user.
    m_currentValue = m_property->value();
    tlcontrols::observePropertyValueAndMaximum(this);
}

void TLStepper::readRangeFromProperty()
{
    m_minValue = m_property->minimumValue();
    m_maxValue = m_property->maximumValue();
    m_increment = m_property->incrementStep();
    m_doubleValue = m_property->value();
}

void TLStepper::stepperAction()
{
    if (!m_property) return;
    const auto set = m_property->properties();
    // Tested before the gesture starts, so leaving here cannot leave one open.
    if (!set) return;
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    manager.controlGestureStartedOrContinued();
    // Changing the set may notify this stepper in the middle of the action; the flag makes
    // propertyValueChanged ignore that, and both fields are refreshed once below.
    m_inStepperAction = true;
    const QString key = m_property->propertiesKey();
    // With a current value of 5 and an increment of 1, an up step brings 6 here, and 5 < 6 selects
    // the increment. At a maximum of 100 the clamped step leaves 100 on both sides, so neither
    // branch runs.
    if (m_currentValue < m_doubleValue) {
        set->incrementForKey(key);
        m_incremented = true;
    } else if (m_currentValue > m_doubleValue) {
        set->decrementForKey(key);
        m_incremented = false;
    }
    // The set's step may differ from m_increment: if 5 became 5.5 and not 6, both fields now hold
    // 5.5.
    m_doubleValue = m_property->value();
    m_currentValue = m_property->value();
    manager.controlGestureEnded();
    m_inStepperAction = false;
    update();
}

void TLStepper::propertyMaximumValueChanged(const TavNotification& notification)
{
    if (m_property && notification.object<TavProperty>() == m_property) readRangeFromProperty();
}

void TLStepper::propertyValueChanged(const TavNotification& notification)
{
    if (!m_property || notification.object<TavProperty>() != m_property || m_inStepperAction) return;
    m_currentValue = m_property->value();
    // Copied from the float field so that both hold exactly the same number; a rounding difference
    // between them would look like a step.
    m_doubleValue = m_currentValue;
}

void TLStepper::stepInDirection(bool up)
{
    m_doubleValue = std::clamp(m_doubleValue + (up ? m_increment : -m_increment), m_minValue, m_maxValue);
    stepperAction();
}

QRectF TLStepper::drawingRectForBounds(const QRectF& bounds) const
{
    const bool small = m_controlSize == TLControlSize::Small;
    const double height = small ? 18 : 21;
    // A small stepper of 15 by 22 gets its face at x = 2, y = 3, sized 11 by 18.
    return {(bounds.width() - kStepperFaceWidth) / 2, (bounds.height() - height) / 2 + (small ? 1 : -1), kStepperFaceWidth, height};
}

// Mirrors within the widget's height: in a widget 22 high, a rectangle at y = 3 and 18 high lands
// at 22 - 3 - 18 = 1. Applying it twice gives the original back.
QRectF TLStepper::flipped(const QRectF& rect) const { return {rect.x(), height() - rect.y() - rect.height(), rect.width(), rect.height()}; }

void TLStepper::drawHighlightForButtonBoundsIncrement(QPainter& painter, const QRectF& bounds, bool increment) const
{
    const QColor fill = QColor::fromRgbF(themedrawing::kHighlightWhite, themedrawing::kHighlightWhite, themedrawing::kHighlightWhite);
    const double half = bounds.height() / 2;
    // With y upward, the middle of the stepper is at the bottom of the upper arrow's half and at
    // the top of the lower one's.
    const QRectF middleHalf = increment ? QRectF(bounds.x(), bounds.y(), bounds.width(), half)
                                        : QRectF(bounds.x(), bounds.y() + half, bounds.width(), half);
    painter.fillRect(flipped(middleHalf), fill);
    themedrawing::fillRoundedRect(painter, flipped(bounds), themedrawing::kFaceRadius, fill);
}

void TLStepper::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = themedrawing::integralRect(drawingRectForBounds(QRectF(rect())));
    themedrawing::fillRoundedRect(painter, flipped(face), themedrawing::kFaceRadius, themedrawing::themeColor(color::tavloraDarkGrayColor()));
    const double half = face.height() / 2;
    const QSizeF arrow = m_arrowDownOffImage.size();
    const double x = m_controlSize == TLControlSize::Small ? (face.x() + face.width() - arrow.width()) / 2 + 1 : (face.x() + face.width()) / 2;
    const double downY = (face.y() + half) / 2;
    const double upY = downY + half;
    // The lit arrow follows the last direction, so m_incremented must be right before a
    // highlighted repaint.
    const bool upLit = m_highlighted && m_incremented;
    const bool downLit = m_highlighted && !m_incremented;
    if (upLit) drawHighlightForButtonBoundsIncrement(painter, QRectF(face.x(), face.y() + half, face.width(), half), true);
    if (downLit) drawHighlightForButtonBoundsIncrement(painter, QRectF(face.x(), face.y(), face.width(), half), false);
    const auto drawArrow = [&](const QImage& image, double y) {
        themedrawing::drawImageAt(painter, flipped(QRectF(QPointF(x, y), arrow)).topLeft(), image);
    };
    drawArrow(downLit ? m_arrowDownOnImage : m_arrowDownOffImage, downY);
    drawArrow(upLit ? m_arrowUpOnImage : m_arrowUpOffImage, upY);
}

void TLStepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    // The same rectangle that paintEvent uses, so that the clickable halves match the painted
    // ones.
    const QRectF face = themedrawing::integralRect(drawingRectForBounds(QRectF(rect())));
    // Above the face's middle (bottom-left coordinates) is the up arrow.
    m_pressedUp = height() - event->position().y() >= face.y() + face.height() / 2;
    m_highlighted = true;
    // Set here as well as in stepperAction, which leaves it alone when nothing steps; an arrow
    // pressed at the end of the range still lights up.
    m_incremented = m_pressedUp;
    stepInDirection(m_pressedUp);
    // Passing the delay again also replaces the short interval left over from an earlier hold.
    m_autoRepeat.start(kInitialRepeatDelayMs);
}

void TLStepper::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_autoRepeat.stop();
    m_highlighted = false;
    update();
}
