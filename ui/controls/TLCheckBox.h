#pragma once
// The themed check box bound to a switch: a light-grey outlined square, filled with a tick when
// on, at half opacity when disabled. A click writes the new state through the property set, then
// the active canvas updates its content. When the set kept the value (clamped, or nothing
// allowed), the box takes its state back from the property instead of keeping the click's.

#include "engine/properties/TLControlProtocol.h"
#include "ui/controls/TLControlSize.h"

#include <QAbstractButton>
#include <QImage>

class TavNotification;

class TLCheckBox : public QAbstractButton, public TLControlProtocol {
public:
    explicit TLCheckBox(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);
    ~TLCheckBox() override;

    void configureFromProperty(const TLControlConfiguration& configuration) override;
    QString propertyName() const override { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }

    // The property's value as a state: on exactly when it is 1.
    virtual bool stateFromProperty(const TavProperty& property) const;
    // The value to write for the new state: 1 or 0.
    virtual int valueFromStateProperty(bool on, const TavProperty& property) const;
    // The click: writes the value for the new state, then updates the active canvas.
    void buttonAction();
    // Observer.
    void propertyValueChanged(const TavNotification& notification);

    QRectF drawingRectForBounds(const QRectF& bounds) const;
    // Where the tick goes in the square.
    QRectF drawingImageForBounds(const QRectF& square) const;
    const QImage& checkImage() const { return m_checkImage; }

    QSize sizeHint() const override;

protected:
    // Writes the value through the property's set.
    virtual void writeValue(int value, TavProperties& set, const QString& key);
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showStateOfProperty();

    TLControlSize m_controlSize;
    QImage m_checkImage;
    std::shared_ptr<TavProperty> m_property;
    QString m_propertyName;
};
