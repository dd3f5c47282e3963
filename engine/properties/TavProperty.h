#pragma once
// One numeric parameter of an editable object: a single-precision value with its range,
// default, step, display conversion, unit, slider curvature, optional list of allowed values and the
// texts and image a control shows for it. Booleans, integers, enumerations and lengths are all
// stored as this one float.
//
// A property posts "TavPropertyValueChangedNotification" and
// "TavPropertyMaximumValueChangedNotification" (object: the property) on the default notification
// centre, and reads the resolution from its owning set when it converts lengths. Main thread only.

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TavCurvature;
class TavPresetContainer;
class TavProperties;
class TavUnitProcessor;

inline const QString TavPropertyValueChangedNotification = QStringLiteral("TavPropertyValueChangedNotification");
inline const QString TavPropertyMaximumValueChangedNotification = QStringLiteral("TavPropertyMaximumValueChangedNotification");

class TavProperty : public std::enable_shared_from_this<TavProperty> {
public:
    // A new property: range 0..1, factor 100, saved, step 0.01, 0 px decimals, 2 other decimals,
    // a unit processor of type 0, default and display unit 6 (none), tool tip name "".
    static std::shared_ptr<TavProperty> property();
    ~TavProperty();
    TavProperty(const TavProperty&) = delete;
    TavProperty& operator=(const TavProperty&) = delete;

    // Equal conversionFactor, percentage, minimumValue, maximumValue, value and title (two
    // properties without a title are never equal).
    bool isEqual(const TavProperty& other) const;
    // "%@: %@; value: %f; range: [%f,%f]"
    QString description() const;

    // Value.
    float value() const;  // tempValue while useTempValue, else the committed value
    void setValue(float value);
    void setValueQuiet(float value);
    float tempValue() const { return m_tempValue; }
    void setTempValue(float value) { m_tempValue = value; }
    void setTempValueQuiet(float value);
    float oldValue() const { return m_oldValue; }
    void setOldValue(float value) { m_oldValue = value; }
    float oldTempValue() const { return m_oldTempValue; }
    void setOldTempValue(float value) { m_oldTempValue = value; }
    float committedValue() const { return m_value; }
    void updateValue();
    void updateAfterNoChange();
    float clampValue(float value) const;
    float defaultValue() const { return m_defaultValue; }
    void setDefaultValue(float value);
    bool defaultValueSet() const { return m_defaultValueSet; }
    float sliderDefaultValue() const;
    void setSliderDefaultValue(float value);
    bool sliderDefaultValueSet() const { return m_sliderDefaultValueSet; }
    void randomize();

    // Range.
    float minimumValue() const { return m_minimumValue; }
    void setMinimumValue(float value) { m_minimumValue = value; }
    float maximumValue() const { return m_maximumValue; }
    void setMaximumValue(float value);
    void setMaximumValueQuiet(float value) { m_maximumValue = value; }
    bool canIncrement() const { return m_value < m_maximumValue; }
    bool canDecrement() const { return m_value > m_minimumValue; }

    // Stepping.
    float incrementStep() const;  // 1 for a length not shown in px, else the stored step
    void setIncrementStep(float step) { m_incrementStep = step; }
    float valueAfterIncrement() const;
    float valueAfterDecrement() const;
    void increment();
    void decrement();

    // Conversion and display.
    float conversionFactor() const { return m_conversionFactor; }
    void setConversionFactor(float factor) { m_conversionFactor = factor; }
    float valueAfterConversionFactor(float value) const { return value * m_conversionFactor; }
    float valueBeforeConversionFactor(float value) const { return value / m_conversionFactor; }
    qint64 unitType() const;
    QString abbreviationForUnit(qint64 unit) const;
    qint64 unitForAbbreviation(const QString& abbreviation) const;
    double convertValueFromUnitToUnit(double value, qint64 fromUnit, qint64 toUnit) const;
    float convertValueToUnitUnit(float value, qint64 unit) const;
    float convertToDefaultUnit(float value) const;
    float convertToPixelUnit(float value) const;
    float convertValueToPixelUnitWithoutLimit(float value) const;
    float valueAfterConversionUnits(float value) const;
    bool integerOnlyForUnit(qint64 unit) const;
    bool integerOnly() const;
    QString formatValueForUnit(qint64 unit) const;
    float roundValueForUnit(float value, qint64 unit) const;
    QString displayValue(double value) const;
    float displayValue() const;

    // Slider curvature.
    double getCurvatureValueForValue(double position) const;
    double getValueForCurvatureValue(double value) const;
    qint64 curvatureType() const;
    std::shared_ptr<TavCurvature> curvature() const { return m_curvature; }
    void setCurvature(std::shared_ptr<TavCurvature> curvature) { m_curvature = std::move(curvature); }

    // Control image: the cached image; when none is cached, the owning set's delegate is asked
    // to rebuild it first (updateControlImages).
    QImage controlImage();
    void setControlImage(const QImage& image) { m_controlImage = image; }
    bool isStaticControlImage() const { return m_staticControlImage; }
    void setStaticControlImage(bool flag) { m_staticControlImage = flag; }

    // The owning set (weak) and the key under which it stores this property.
    std::shared_ptr<TavProperties> properties() const { return m_properties.lock(); }
    void setProperties(const std::weak_ptr<TavProperties>& properties) { m_properties = properties; }
    QString propertiesKey() const { return m_propertiesKey; }
    void setPropertiesKey(const QString& key) { m_propertiesKey = key; }

    // Plain fields.
    bool blockNotifications() const { return m_blockNotifications; }
    void setBlockNotifications(bool flag) { m_blockNotifications = flag; }
    bool percentage() const { return m_percentage; }
    void setPercentage(bool flag) { m_percentage = flag; }
    bool save() const { return m_save; }
    void setSave(bool flag) { m_save = flag; }
    bool biDirectional() const { return m_biDirectional; }
    void setBiDirectional(bool flag) { m_biDirectional = flag; }
    bool sliderHidden() const { return m_sliderHidden; }
    void setSliderHidden(bool flag) { m_sliderHidden = flag; }
    bool allowLooping() const { return m_allowLooping; }
    void setAllowLooping(bool flag) { m_allowLooping = flag; }
    bool valueNotRefreshedImmediately() const { return m_valueNotRefreshedImmediately; }
    void setValueNotRefreshedImmediately(bool flag) { m_valueNotRefreshedImmediately = flag; }
    bool allowUsingTempValue() const { return m_allowUsingTempValue; }
    void setAllowUsingTempValue(bool flag) { m_allowUsingTempValue = flag; }
    bool useTempValue() const { return m_useTempValue; }
    void setUseTempValue(bool flag) { m_useTempValue = flag; }
    qint32 pxUnitDecimalPlaces() const { return m_pxUnitDecimalPlaces; }
    void setPxUnitDecimalPlaces(qint32 places) { m_pxUnitDecimalPlaces = places; }
    qint32 otherUnitsDecimalPlaces() const { return m_otherUnitsDecimalPlaces; }
    void setOtherUnitsDecimalPlaces(qint32 places) { m_otherUnitsDecimalPlaces = places; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString symbolLetter() const { return m_symbolLetter; }
    void setSymbolLetter(const QString& letter) { m_symbolLetter = letter; }
    // When not empty, the only values the property can take.
    QList<double> availableValues() const { return m_availableValues; }
    void setAvailableValues(const QList<double>& values) { m_availableValues = values; }
    QList<double> sliderValueStops() const { return m_sliderValueStops; }
    void setSliderValueStops(const QList<double>& stops) { m_sliderValueStops = stops; }
    qint64 defaultUnit() const { return m_defaultUnit; }
    void setDefaultUnit(qint64 unit) { m_defaultUnit = unit; }
    qint64 displayUnit() const { return m_displayUnit; }
    void setDisplayUnit(qint64 unit) { m_displayUnit = unit; }
    qint64 currentUnit() const { return m_currentUnit; }
    void setCurrentUnit(qint64 unit) { m_currentUnit = unit; }
    QString toolTipName() const { return m_toolTipName; }
    void setToolTipName(const QString& name) { m_toolTipName = name; }
    QString disabledString() const { return m_disabledString; }
    void setDisabledString(const QString& text) { m_disabledString = text; }
    QString maxString() const { return m_maxString; }
    void setMaxString(const QString& text) { m_maxString = text; }
    // Auxiliary object, as a rule the option list (preset container) of a pop-up; held weakly.
    std::shared_ptr<TavPresetContainer> dataObj() const { return m_dataObj.lock(); }
    void setDataObj(const std::shared_ptr<TavPresetContainer>& object) { m_dataObj = object; }
    std::optional<double> displayValuePeriod() const { return m_displayValuePeriod; }
    void setDisplayValuePeriod(std::optional<double> period) { m_displayValuePeriod = period; }
    std::shared_ptr<TavUnitProcessor> unitProcessor() const { return m_unitProcessor; }
    void setUnitProcessor(std::shared_ptr<TavUnitProcessor> processor);

private:
    TavProperty();
    void postValueChanged();
    // Decimals kept for a unit: the other-unit decimals for a length not in px, else the px ones.
    qint32 decimalPlacesForUnit(qint64 unit) const;
    float shownValue(float value) const;

    bool m_defaultValueSet = false;
    bool m_sliderDefaultValueSet = false;
    bool m_blockNotifications = false;
    float m_value = 0;
    float m_sliderDefaultValue = 0;
    bool m_percentage = false;
    bool m_save = false;
    bool m_biDirectional = false;
    bool m_sliderHidden = false;
    bool m_allowLooping = false;
    bool m_valueNotRefreshedImmediately = false;
    bool m_staticControlImage = false;
    bool m_allowUsingTempValue = false;
    bool m_useTempValue = false;
    float m_maximumValue = 0;
    float m_conversionFactor = 0;
    float m_minimumValue = 0;
    float m_oldValue = 0;
    float m_defaultValue = 0;
    float m_oldTempValue = 0;
    float m_tempValue = 0;
    float m_incrementStep = 0;
    qint32 m_pxUnitDecimalPlaces = 0;
    qint32 m_otherUnitsDecimalPlaces = 0;
    std::weak_ptr<TavProperties> m_properties;
    QString m_propertiesKey;
    QString m_title;
    QString m_symbolLetter;
    QList<double> m_availableValues;
    QList<double> m_sliderValueStops;
    qint64 m_defaultUnit = 0;
    qint64 m_displayUnit = 0;
    qint64 m_currentUnit = 0;
    QImage m_controlImage;
    QString m_toolTipName;
    QString m_disabledString;
    QString m_maxString;
    std::weak_ptr<TavPresetContainer> m_dataObj;
    std::shared_ptr<TavCurvature> m_curvature;
    std::optional<double> m_displayValuePeriod;
    std::shared_ptr<TavUnitProcessor> m_unitProcessor;
};
