#pragma once
// Plain Qt controls bound by property name through the property set's binding walk
// (TavProperties::configureView): a check box for a switch, a slider and a number field for a
// ranged value, a pop-up for an option list. Each shows its property's value whenever the property
// changes and writes what the user sets through the property's set, so the owner of the set hears
// of it as of any other change. They stand where the themed controls of the controls library will.
//
// Also the conversions the filter window shares with them: slider positions along the property's
// slider curve and the decimals of a shown value.

#include "engine/properties/TLControlProtocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>

class TavNotification;

namespace boundcontrol {

constexpr int kSliderSteps = 1000;
// Decimals of a shown value: the pixel decimals for a length in pixels; none for a whole-step
// parameter; else the property's decimals for other units.
int decimalsOf(const TavProperty& property);
// Slider position (0 ... kSliderSteps) <-> value, along the property's slider curve.
float valueAtSliderPosition(const TavProperty& property, int position);
int sliderPositionOfValue(const TavProperty& property, float value);
// A property shown as a check box: range 0 ... 1 shown as is, without an option list.
bool isSwitch(const TavProperty& property);
// The field's decimals, range, step and unit suffix for the property's display conversion.
void prepareNumberField(QDoubleSpinBox& field, const TavProperty& property);
// The control of one parameter's row, bound by key once its view is configured: a pop-up for an
// option list, a check box for a switch, else a slider beside a number field.
QWidget* makeControlForProperty(const QString& key, const TavProperty& property, QWidget* parent);

}  // namespace boundcontrol

// What the four controls share: the name they stand for, the property they are bound to and
// the observation of its value.
class TLBoundControl : public TLControlProtocol {
public:
    ~TLBoundControl() override;

    void setPropertyName(const QString& name) { m_propertyName = name; }
    QString propertyName() const override { return m_propertyName; }
    void configureFromProperty(const TLControlConfiguration& configuration) override;
    void unconfigure() override;
    const std::shared_ptr<TavProperty>& boundProperty() const { return m_property; }

protected:
    TLBoundControl() = default;
    // Takes the property's range and options; called once per binding, before the first show.
    virtual void prepareForProperty(const TavProperty& property) { (void)property; }
    // Shows the property's value.
    virtual void showProperty(const TavProperty& property) = 0;
    // The user set a value; ignored while the control only shows the property's own value.
    void setValueFromControl(float value);

private:
    void show();

    QString m_propertyName;
    std::shared_ptr<TavProperty> m_property;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    bool m_showing = false;
};

class TLBoundCheckBox : public QCheckBox, public TLBoundControl {
public:
    explicit TLBoundCheckBox(QWidget* parent = nullptr);

protected:
    void showProperty(const TavProperty& property) override;
};

class TLBoundSlider : public QSlider, public TLBoundControl {
public:
    explicit TLBoundSlider(QWidget* parent = nullptr);

protected:
    void showProperty(const TavProperty& property) override;
};

// The value in the property's display conversion and unit. Return commits the typed value and
// goes no further: it does not press the window's default button.
class TLBoundNumberField : public QDoubleSpinBox, public TLBoundControl {
public:
    explicit TLBoundNumberField(QWidget* parent = nullptr);

protected:
    void prepareForProperty(const TavProperty& property) override;
    void showProperty(const TavProperty& property) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// One entry per option of the property's option list within the property's limits, by the
// option's number.
class TLBoundPopUp : public QComboBox, public TLBoundControl {
public:
    explicit TLBoundPopUp(QWidget* parent = nullptr);

protected:
    void prepareForProperty(const TavProperty& property) override;
    void showProperty(const TavProperty& property) override;
};
