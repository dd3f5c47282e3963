#pragma once
// Up and down arrows beside a numeric field, stepping a bound property by the property's own
// step rule: the stepper's own value only tells which way the user stepped. Pressing an arrow
// steps once and repeats while it is held; an arrow at the end of the range steps nothing.
//
// The face's geometry is reckoned from the bottom left, y upward, as its arithmetic was laid out
// (the up arrow above the middle); painting and hit-testing flip it into the widget.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLControlSize.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class TavNotification;

class TLStepper : public QWidget, public TLControlProtocol {
public:
    explicit TLStepper(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLStepper() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }

    // The platform stepper's own range, step and value.
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    double doubleValue() const { return m_doubleValue; }
    // The property value the stepper last showed.
    float currentValue() const { return m_currentValue; }
    // The last step went up.
    bool lastStepIncremented() const { return m_incremented; }
    // An arrow is held.
    bool isHighlighted() const { return m_highlighted; }

    // The action, sent for every step the user makes (the stepper's value already moved).
    void stepperAction();
    // Observers.
    void propertyMaximumValueChanged(const TavNotification& notification);
    void propertyValueChanged(const TavNotification& notification);

    // In bottom-left coordinates of the bounds.
    QRectF drawingRectForBounds(const QRectF& bounds) const;
    // Fills the half of the rectangle next to the stepper's middle squarely, then the rectangle
    // rounded: the lit half has rounded outer corners and square corners at the middle.
    void drawHighlightForButtonBoundsIncrement(QPainter& painter, const QRectF& bounds, bool increment) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The platform's step: the value moves by the increment within the range, then the action.
    void stepInDirection(bool up);
    void readRangeFromProperty();
    // A rectangle in bottom-left coordinates, in the widget's.
    QRectF flipped(const QRectF& rect) const;

    TLControlSize m_controlSize;
    QImage m_arrowUpOffImage;
    QImage m_arrowDownOffImage;
    QImage m_arrowUpOnImage;
    QImage m_arrowDownOnImage;
    std::shared_ptr<TavProperty> m_property;
    QString m_propertyName;
    double m_minValue = 0;
    double m_maxValue = 100;
    double m_increment = 1;
    double m_doubleValue = 0;
    float m_currentValue = 0;
    bool m_inStepperAction = false;
    bool m_incremented = false;
    bool m_highlighted = false;
    bool m_pressedUp = false;
    // Steps again while an arrow is held.
    QTimer m_autoRepeat;
};
