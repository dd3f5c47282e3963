#pragma once
// A horizontal slider bound to one numeric property. Its range is the property's; its position is
// the property's position for the value, through the property's curvature. Every move of the
// knob (press, drag, keyboard step) writes through the property set inside a control gesture; the
// release ends the gesture and posts "TLSliderDidEndDragging" (object: the slider) without
// writing. The knob always shows the value the set really stored, and follows changes made
// elsewhere (undo, other controls) without writing them back.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLControlSize.h"
#include "ui/controls/TLSliderCell.h"

#include <QString>
#include <QWidget>

#include <memory>

class TavNotification;

inline const QString TLSliderDidEndDragging = QStringLiteral("TLSliderDidEndDragging");

class TLSlider : public QWidget, public TLControlProtocol {
    Q_OBJECT

public:
    explicit TLSlider(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLSlider() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    // The bound property (QObject::property is another thing).
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }

    const TLSliderCell& cell() const { return m_cell; }
    double minValue() const { return m_cell.minValue(); }
    double maxValue() const { return m_cell.maxValue(); }
    // The knob's position (clamped to the range).
    double doubleValue() const { return m_cell.doubleValue(); }

    // The action, sent for every press, move and keyboard step, and for the release that ends a
    // tracking; writes the value at the knob unless the release sent it.
    void valueChanged();

    // Observers.
    void propertyValueChanged(const TavNotification& notification);
    void propertyMaximumValueChanged(const TavNotification& notification);
    void colorChanged(const TavNotification& notification);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void commonInit();
    void setPositionFromProperty();
    void setRangeFromProperty();
    void moveKnobTo(double position);

    TLSliderCell m_cell;
    std::shared_ptr<TavProperty> m_property;
    QString m_propertyName;
    // A left button tracking the knob, and the release of that tracking being sent.
    bool m_tracking = false;
    bool m_endingTracking = false;
};
