/*
 * Holds one number with its range, units and shown form. Writes pass through clampValue, drop the
 * cached control image unless it is static, and remember the previous value; the non-quiet path
 * then posts a notification. Reading for display goes from the stored value through unit
 * conversion, the conversion factor, rounding and an optional period. The owning set is held
 * weakly and supplies the resolution for unit conversion and the delegate that rebuilds control
 * images. The range should be in place before the default, because the default is clamped like any
 * other value.
 */
#include "engine/properties/TavProperty.h"

#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavNotificationCenter.h"

#include <cmath>
#include <random>

namespace {
std::mt19937& randomGenerator()
{
    // One generator serves the whole process and is seeded once, on first use; drawing from it is
    // not synchronised.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// 10^N as an integer.
qint64 powerOfTen(qint32 n)
{
    qint64 m = 1;
    // The cap of 18 keeps the result inside 64 bits, since 10^19 would overflow; zero or a
    // negative n gives 1.
    for (qint32 i = 0; i < n && i < 18; ++i) m *= 10;
    return m;
}
}  // namespace

std::shared_ptr<TavProperty> TavProperty::property()
{
    return std::shared_ptr<TavProperty>(new TavProperty);
}

TavProperty::TavProperty()
{
    m_blockNotifications = true;
    m_minimumValue = 0;
    m_maximumValue = 1.0f;
    // Together with the range 0 to 1 this shows a new property on a scale of 0 to 100: a stored
    // 0.25 reads as 25, and the 0.01 step moves it by 1.
    m_conversionFactor = 100;
    m_save = true;
    m_incrementStep = 0.01f;
    m_pxUnitDecimalPlaces = 0;
    m_otherUnitsDecimalPlaces = 2;
    m_curvature = nullptr;
    m_unitProcessor = TavUnitProcessor::createWithType(0);
    m_defaultUnit = TavUnitNone;
    m_displayUnit = TavUnitNone;
    m_toolTipName = QString(QLatin1String(""));
    m_blockNotifications = false;
}

TavProperty::~TavProperty() = default;

bool TavProperty::isEqual(const TavProperty& other) const
{
    // A title comparison needs a text: a property without a title equals nothing.
    if (m_title.isNull() || other.m_title.isNull()) return false;
    // Floats are compared exactly. Units, steps and defaults take no part, so properties that
    // differ only there are equal.
    return m_conversionFactor == other.m_conversionFactor && m_percentage == other.m_percentage &&
           m_minimumValue == other.m_minimumValue && m_maximumValue == other.m_maximumValue && m_value == other.m_value &&
           m_title == other.m_title;
}

QString TavProperty::description() const
{
    const QString object = QStringLiteral("<TavProperty: 0x%1>").arg(reinterpret_cast<quintptr>(this), 0, 16);
    return QString::asprintf("%s: %s; value: %f; range: [%f,%f]", qUtf8Printable(object),
                             m_title.isNull() ? "(null)" : qUtf8Printable(m_title), double(m_value), double(m_minimumValue),
                             double(m_maximumValue));
}

float TavProperty::value() const
{
    // While the temporary value is in use, setValue still changes m_value, but readers of value()
    // do not see it.
    return m_useTempValue ? m_tempValue : m_value;
}

void TavProperty::setValue(float value)
{
    const float v = clampValue(value);
    // The image is dropped before the equality test, so setting the same value again still makes
    // the next controlImage() call ask for a rebuild.
    if (!m_staticControlImage) m_controlImage = QImage();
    if (v == m_value) return;
    // Reached only on a real change, so setting the same value twice does not overwrite the old
    // value.
    m_oldValue = m_value;
    m_value = v;
    if (!m_blockNotifications) postValueChanged();
}

void TavProperty::setValueQuiet(float value)
{
    const float v = clampValue(value);
    if (!m_staticControlImage) m_controlImage = QImage();
    if (v == m_value) return;
    m_oldValue = m_value;
    m_value = v;
}

void TavProperty::setTempValueQuiet(float value)
{
    // This stores the temporary value but does not switch it on: value() answers it only while
    // m_useTempValue is set.
    const float t = clampValue(value);
    if (t != m_tempValue) {
        m_oldTempValue = m_value;
        m_tempValue = t;
    }
}

void TavProperty::updateValue()
{
    // Posts even though nothing changed, so observers can be made to read the property again.
    if (!m_blockNotifications) postValueChanged();
}

void TavProperty::updateAfterNoChange()
{
    if (!m_staticControlImage) m_controlImage = QImage();
}

void TavProperty::postValueChanged()
{
    // shared_from_this requires the property to be owned by a shared_ptr, as property() arranges.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPropertyValueChangedNotification, shared_from_this());
}

float TavProperty::clampValue(float x) const
{
    // No NaN is ever stored, whoever writes it (typed, pasted, read from a file, computed by a
    // drag): every setter goes through here, and a NaN keeps the value.
    if (std::isnan(x)) return m_value;
    // A non-empty list replaces the range test altogether: with 1, 2 and 4 listed, 3 is not found
    // and becomes the first entry, 1.
    if (!m_availableValues.isEmpty()) {
        const double rounded = std::round(static_cast<double>(x));
        if (m_availableValues.contains(rounded)) return x;
        return static_cast<float>(static_cast<qint64>(m_availableValues.first()));
    }
    if (x < m_minimumValue) return m_minimumValue;
    if (m_maximumValue < x) return m_maximumValue;
    return x;
}

void TavProperty::setDefaultValue(float value)
{
    // Goes through setValue, so the current value moves too, observers may be notified, and the
    // default is clamped to the range of that moment: 5 set while the range is still 0 to 1 is
    // stored as 1.
    setValue(value);
    m_defaultValue = m_value;
    m_defaultValueSet = true;
}

float TavProperty::sliderDefaultValue() const
{
    return m_sliderDefaultValueSet ? m_sliderDefaultValue : m_defaultValue;
}

void TavProperty::setSliderDefaultValue(float value)
{
    m_sliderDefaultValue = value;
    m_sliderDefaultValueSet = true;
}

void TavProperty::randomize()
{
    // r lies in 0 to 0.999999. Rounding is done on the shown scale: for range 0 to 1 and factor
    // 100, r = 0.256789 gives 25.6789, then 26, and 0.26 is stored.
    const float r = static_cast<float>(randomGenerator()() % 1000000) / 1000000.0f;
    const float shown = std::round((m_minimumValue + (m_maximumValue - m_minimumValue) * r) * m_conversionFactor);
    setValue(shown / m_conversionFactor);
}

void TavProperty::setMaximumValue(float value)
{
    if (value == m_maximumValue) return;
    m_maximumValue = value;
    // Observers hear of a new maximum only while the property belongs to a live set. The stored
    // value is not clamped here; the new limit applies from the next write.
    if (!m_blockNotifications && m_properties.lock())
        TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPropertyMaximumValueChangedNotification,
                                                                          shared_from_this());
}

float TavProperty::incrementStep() const
{
    if (unitType() != 0 && m_currentUnit != TavUnitPixels) return 1;
    return m_incrementStep;
}

float TavProperty::valueAfterIncrement() const
{
    const float s = m_incrementStep;
    float a = 0;
    if (unitType() == 1) {
        // For this unit type the step counts in shown numbers, and the result is converted back.
        // convertToDefaultUnit reads its argument in m_currentUnit, so that unit has to match the
        // display unit here.
        const float x = displayValue();
        a = std::ceil(x / s) * s;
        if (std::fabs(a - x) < 0.0001f) a += s;
        a = convertToDefaultUnit(a);
    } else {
        const float x = m_value;
        // Moves to the next multiple of the step, which must not be zero: with step 0.05, 0.12
        // goes to 0.15. A value already on a multiple would stay put, so the tolerance test below
        // adds one more step and 0.15 goes to 0.20.
        a = std::ceil(x / s) * s;
        if (std::fabs(a - x) < 0.0001f) a += s;
    }
    if (m_allowLooping && a > m_maximumValue - s) a = m_maximumValue + s;
    if (a < m_minimumValue) a = m_minimumValue;
    if (a > m_maximumValue) a = m_maximumValue;
    return a;
}

float TavProperty::valueAfterDecrement() const
{
    const float s = m_incrementStep;
    float a = 0;
    if (unitType() == 1) {
        const float x = displayValue();
        a = std::floor(x / s) * s;
        if (std::fabs(a - x) < 0.0001f) a -= s;
        a = convertToDefaultUnit(a);
    } else {
        const float x = m_value;
        // Mirrors the increment with floor: with step 0.05, 0.12 goes to 0.10, and 0.10 goes on to
        // 0.05.
        a = std::floor(x / s) * s;
        if (std::fabs(a - x) < 0.0001f) a -= s;
    }
    if (m_allowLooping && a < m_minimumValue + s) a = m_minimumValue - s;
    if (a < m_minimumValue) a = m_minimumValue;
    if (a > m_maximumValue) a = m_maximumValue;
    return a;
}

void TavProperty::increment()
{
    setValue(valueAfterIncrement());
}

void TavProperty::decrement()
{
    setValue(valueAfterDecrement());
}

qint64 TavProperty::unitType() const
{
    return m_unitProcessor ? m_unitProcessor->type() : 0;
}

QString TavProperty::abbreviationForUnit(qint64 unit) const
{
    return TavUnitProcessor::abbreviationForUnit(unit);
}

qint64 TavProperty::unitForAbbreviation(const QString& abbreviation) const
{
    const qint64 unit = TavUnitProcessor::unitForAbbreviation(abbreviation);
    // A negative answer means the abbreviation is unknown; the number is then taken to be in the
    // unit on display.
    return unit < 0 ? m_displayUnit : unit;
}

double TavProperty::convertValueFromUnitToUnit(double value, qint64 fromUnit, qint64 toUnit) const
{
    const auto set = m_properties.lock();
    // A property outside a live set converts at the default of 72 pixels per inch.
    const double ppi = set ? set->pixelPerInch() : TavProperties::kDefaultPixelPerInch;
    return TavUnitProcessor::convertValueFromUnitToUnitPixelPerInch(value, fromUnit, toUnit, ppi);
}

float TavProperty::convertValueToUnitUnit(float value, qint64 unit) const
{
    // The input is taken to be in m_currentUnit. Limits come after rounding so that rounding
    // cannot push the result out of range: with two decimals and a maximum of 0.126, 0.126 rounds
    // to 0.13 and is brought back. The limits are compared as they stand, without unit conversion.
    float x = static_cast<float>(convertValueFromUnitToUnit(value, m_currentUnit, unit));
    x = roundValueForUnit(x, unit);
    if (x < m_minimumValue) x = m_minimumValue;
    if (x > m_maximumValue) x = m_maximumValue;
    return x;
}

float TavProperty::convertToDefaultUnit(float value) const
{
    return convertValueToUnitUnit(value, m_defaultUnit);
}

float TavProperty::convertToPixelUnit(float value) const
{
    return convertValueToUnitUnit(value, TavUnitPixels);
}

float TavProperty::convertValueToPixelUnitWithoutLimit(float value) const
{
    const float x = static_cast<float>(convertValueFromUnitToUnit(value, m_currentUnit, TavUnitPixels));
    return roundValueForUnit(x, TavUnitPixels);
}

float TavProperty::valueAfterConversionUnits(float value) const
{
    return convertToDefaultUnit(value);
}

bool TavProperty::integerOnlyForUnit(qint64 unit) const
{
    // With a unit type set, units other than pixels never count as integer only, even if their
    // decimal places are 0.
    if (unitType() != 0 && unit != TavUnitPixels) return false;
    return m_pxUnitDecimalPlaces == 0;
}

bool TavProperty::integerOnly() const
{
    return integerOnlyForUnit(m_defaultUnit);
}

qint32 TavProperty::decimalPlacesForUnit(qint64 unit) const
{
    return unitType() != 0 && unit != TavUnitPixels ? m_otherUnitsDecimalPlaces : m_pxUnitDecimalPlaces;
}

QString TavProperty::formatValueForUnit(qint64 unit) const
{
    // The doubled percent sign survives as a literal, so two decimals produce the format "%.2f"
    // that displayValue passes on to asprintf.
    return QString::asprintf("%%.%if", int(decimalPlacesForUnit(unit)));
}

float TavProperty::roundValueForUnit(float value, qint64 unit) const
{
    const float m = static_cast<float>(powerOfTen(decimalPlacesForUnit(unit)));
    return std::round(value * m) / m;
}

float TavProperty::shownValue(float value) const
{
    float x = value;
    if (unitType() == 1) x = static_cast<float>(convertValueFromUnitToUnit(x, m_defaultUnit, m_displayUnit));
    // The factor is applied before rounding, so the decimal places count on the shown scale: 0.256
    // with factor 100 and no decimals shows 26.
    x = roundValueForUnit(x * m_conversionFactor, m_displayUnit);
    if (m_displayValuePeriod) {
        const float period = static_cast<float>(*m_displayValuePeriod) * m_conversionFactor;
        // Wrapping follows rounding, so with period 360, factor 1 and no decimals 359.7 becomes
        // 360 and shows 0, not 360. Adding one period first turns -30 into 330, because fmod keeps
        // the sign of its argument.
        x = std::fmod(x < 0 ? x + period : x, period);
    }
    return x;
}

float TavProperty::displayValue() const
{
    return shownValue(value());
}

QString TavProperty::displayValue(double value) const
{
    const float x = shownValue(static_cast<float>(value));
    const QByteArray format = formatValueForUnit(m_displayUnit).toLatin1();
    const QString number = QString::asprintf(format.constData(), double(x));
    const QString separator = m_defaultUnit == TavUnitNone ? QString() : QStringLiteral(" ");
    return number + separator + abbreviationForUnit(m_displayUnit);
}

double TavProperty::getCurvatureValueForValue(double position) const
{
    if (!m_curvature) return position;
    // The limits are passed on each call, so a changed range takes effect at once; without a
    // curvature both directions return their input.
    return m_curvature->getCurvatureValueForValueWithMinWithMax(position, m_minimumValue, m_maximumValue);
}

double TavProperty::getValueForCurvatureValue(double value) const
{
    if (!m_curvature) return value;
    return m_curvature->getValueForCurvatureValueWithMinWithMax(value, m_minimumValue, m_maximumValue);
}

qint64 TavProperty::curvatureType() const
{
    return m_curvature ? m_curvature->curvatureType() : 0;
}

QImage TavProperty::controlImage()
{
    // A null image means it was dropped or never made. The delegate is expected to supply it
    // during this call; without a live set and delegate the result stays null, so callers must
    // accept a null image.
    if (m_controlImage.isNull()) {
        if (const auto set = m_properties.lock())
            if (const auto delegate = set->delegate()) delegate->updateControlImages();
    }
    return m_controlImage;
}

void TavProperty::setUnitProcessor(std::shared_ptr<TavUnitProcessor> processor)
{
    // Null is accepted: unitType() then reports 0 and the property behaves as one without units.
    m_unitProcessor = std::move(processor);
}
