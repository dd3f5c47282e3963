/*
 * Keeps plain Qt widgets and properties in step in both directions. Binding observes the property,
 * prepares the widget's range or options and then shows the value; user input goes back through
 * setValueFromControl, and the resulting notification refreshes the controls bound to that
 * property. The m_showing flag separates the two directions, since Qt's change signals also fire
 * when code sets a value. The boundcontrol functions choose the widget and convert between
 * property values, slider positions and displayed numbers.
 */
#include "ui/dialogs/TLBoundControls.h"

#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavNotificationCenter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

// ---- Conversions ------------------------------------------------------------------------------

QWidget* boundcontrol::makeControlForProperty(const QString& key, const TavProperty& property, QWidget* parent)
{
    if (property.dataObj()) {
        auto* popUp = new TLBoundPopUp(parent);
        popUp->setPropertyName(key);
        return popUp;
    }
    if (isSwitch(property)) {
        auto* checkBox = new TLBoundCheckBox(parent);
        checkBox->setPropertyName(key);
        return checkBox;
    }
    // Only the slider and the field carry the key, not the container returned, so both are bound
    // to the same property and follow each other through it.
    auto* controls = new QWidget(parent);
    auto* pair = new QHBoxLayout(controls);
    pair->setContentsMargins(0, 0, 0, 0);
    auto* slider = new TLBoundSlider(controls);
    auto* field = new TLBoundNumberField(controls);
    slider->setPropertyName(key);
    field->setPropertyName(key);
    pair->addWidget(slider, 1);
    pair->addWidget(field);
    return controls;
}

int boundcontrol::decimalsOf(const TavProperty& property)
{
    if (property.displayUnit() == TavUnitPixels) return property.pxUnitDecimalPlaces();
    return property.incrementStep() >= 1 ? 0 : property.otherUnitsDecimalPlaces();
}

// Position 250 in a range of 0 to 200 lies at 50 before the curve is applied.
float boundcontrol::valueAtSliderPosition(const TavProperty& property, int position)
{
    const double low = property.minimumValue();
    const double high = property.maximumValue();
    return float(property.getCurvatureValueForValue(low + (high - low) * position / kSliderSteps));
}

// The inverse of valueAtSliderPosition: on a straight curve, 50 in a range of 0 to 200 lies at
// 0.25 and gives position 250. An empty range answers 0, which avoids dividing by zero, and values
// outside the range stop at the ends.
int boundcontrol::sliderPositionOfValue(const TavProperty& property, float value)
{
    const double low = property.minimumValue();
    const double high = property.maximumValue();
    if (high <= low) return 0;
    const double along = (property.getValueForCurvatureValue(value) - low) / (high - low);
    return int(std::lround(std::clamp(along, 0.0, 1.0) * kSliderSteps));
}

bool boundcontrol::isSwitch(const TavProperty& property)
{
    // The factor matters: a range of 0 to 1 shown as 0 to 100 is a quantity and gets a slider.
    return !property.dataObj() && property.minimumValue() == 0 && property.maximumValue() == 1 && property.conversionFactor() == 1;
}

void boundcontrol::prepareNumberField(QDoubleSpinBox& field, const TavProperty& property)
{
    const double factor = property.conversionFactor();
    // Decimals come first because the spin box rounds its range to the decimals in force. With a
    // factor of 100, limits of -1 and 1 become -100 and 100.
    field.setDecimals(decimalsOf(property));
    field.setRange(property.minimumValue() * factor, property.maximumValue() * factor);
    field.setSingleStep(property.incrementStep() * factor);
    const QString unit = property.abbreviationForUnit(property.displayUnit());
    field.setSuffix(unit.isEmpty() ? QString() : QStringLiteral(" ") + unit);
}

// ---- Binding ----------------------------------------------------------------------------------

TLBoundControl::~TLBoundControl() { unconfigure(); }

void TLBoundControl::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // An object slot or a null property leaves an existing binding as it is.
    if (!property || !*property) return;
    // Drops the old observation first; otherwise changes of the previous property would still call
    // show.
    unconfigure();
    m_property = *property;
    // The handler captures this, so it must be removed before the control dies; the destructor
    // does that through unconfigure. The token identifies the observer, and the last argument
    // limits it to this property.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification&) { show(); }, TavPropertyValueChangedNotification, TavObjectRef(m_property));
    {
        // Filling a pop-up or narrowing a range can emit change signals; the flag keeps them from
        // being written to the property.
        const QScopedValueRollback<bool> showing(m_showing, true);
        prepareForProperty(*m_property);
    }
    // Comes after the preparation, because a widget would clamp the value to its old range.
    show();
}

void TLBoundControl::unconfigure()
{
    if (!m_property) return;
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
    m_property.reset();
}

void TLBoundControl::show()
{
    // Without the flag, showing a value would write back its rounded form: 0.1234 in a straight
    // range of 0 to 1 sits at position 123, which reads as 0.123. The rollback restores the
    // earlier state, so nested calls are fine.
    const QScopedValueRollback<bool> showing(m_showing, true);
    if (m_property) showProperty(*m_property);
}

void TLBoundControl::setValueFromControl(float value)
{
    if (m_showing || !m_property) return;
    // Through the set, so that its delegate (the effect, the tool) hears of the change.
    if (const auto set = m_property->properties()) set->setFloatForKey(value, m_property->propertiesKey());
    else m_property->setValue(value);
}

// ---- The controls -------------------------------------------------------------------------------

TLBoundCheckBox::TLBoundCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) { setValueFromControl(on ? 1 : 0); });
}

void TLBoundCheckBox::showProperty(const TavProperty& property) { setChecked(property.value() >= 0.5f); }

TLBoundSlider::TLBoundSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, boundcontrol::kSliderSteps);
    connect(this, &QSlider::valueChanged, this, [this](int position) {
        // The property is tested here because the conversion dereferences it before
        // setValueFromControl can make its own check.
        if (boundProperty()) setValueFromControl(boundcontrol::valueAtSliderPosition(*boundProperty(), position));
    });
}

void TLBoundSlider::showProperty(const TavProperty& property) { setValue(boundcontrol::sliderPositionOfValue(property, property.value())); }

TLBoundNumberField::TLBoundNumberField(QWidget* parent) : QDoubleSpinBox(parent)
{
    // Typing 125 then sets one value on commit, not 1, 12 and 125 in turn.
    setKeyboardTracking(false);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double shown) {
        // Undoes the display factor: 50 shown with a factor of 100 is stored as 0.5.
        if (boundProperty()) setValueFromControl(float(shown / boundProperty()->conversionFactor()));
    });
}

void TLBoundNumberField::prepareForProperty(const TavProperty& property) { boundcontrol::prepareNumberField(*this, property); }

void TLBoundNumberField::showProperty(const TavProperty& property) { setValue(property.value() * property.conversionFactor()); }

void TLBoundNumberField::keyPressEvent(QKeyEvent* event)
{
    QDoubleSpinBox::keyPressEvent(event);
    // The spin box commits and passes the key on, to the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
}

TLBoundPopUp::TLBoundPopUp(QWidget* parent) : QComboBox(parent)
{
    // Each entry's data is its option number, so the number is written, not the row's index.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setValueFromControl(currentData().toFloat()); });
}

void TLBoundPopUp::prepareForProperty(const TavProperty& property)
{
    clear();
    const auto container = property.dataObj();
    const auto* definition = container ? TavOptionListDefinition::definitionNamed(container->name()) : nullptr;
    // Without a known option list the pop-up stays empty.
    if (!definition || !definition->rows) return;
    // A list may hold choices a property does not take (colour balance offers three of the four
    // tone ranges): those are not offered.
    for (const TavOptionRow& option : *definition->rows)
        if (!option.separator && option.number >= property.minimumValue() && option.number <= property.maximumValue())
            addItem(QString::fromUtf8(option.title), option.number);
}

// Rounds because the property holds a float while options are found by whole number. A value
// without an entry gives index -1, which leaves nothing selected.
void TLBoundPopUp::showProperty(const TavProperty& property) { setCurrentIndex(findData(qint64(std::lround(property.value())))); }
