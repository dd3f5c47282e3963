/*
 * Walks a kind's parameter rows to create its properties, send their values to the operation and
 * reset them. The row's key ties the steps together: it names the property on creation, finds it
 * again for reading and resetting, and is also the operation's parameter name. Properties must
 * therefore be added before values are written or reset.
 */
#include "engine/adjustments/TavAdjustmentParameters.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"

namespace adjustmentparameter {

void addProperties(TavProperties& properties, std::span<const TavAdjustmentParameter> rows)
{
    for (const TavAdjustmentParameter& row : rows) {
        const auto property = properties.addRangedPropertyWithKey(QString::fromLatin1(row.key), TavLocalization::tr("Adjustments", row.title),
                                                                  row.minimum, row.maximum, row.defaultValue, 1);
        if (row.step > 0) property->setIncrementStep(row.step);
        property->setBiDirectional(row.biDirectional);
        // 0 is a real setting here (no decimals), hence the test against negative values rather
        // than for zero.
        if (row.pxDecimalPlaces >= 0) property->setPxUnitDecimalPlaces(row.pxDecimalPlaces);
        if (row.optionList) property->setDataObj(TavOptionLists::containerWithName(QString::fromLatin1(row.optionList)));
        if (row.toolTipName) property->setToolTipName(QString::fromLatin1(row.toolTipName));
    }
}

// The operation value of one row's property.
static void writeValue(const TavProperties& properties, const TavAdjustmentParameter& row, TavOperation2& operation)
{
    const QString key = QString::fromLatin1(row.key);
    // There is no default case: a new conversion needs its own case, or its rows would send
    // nothing.
    switch (row.conversion) {
    case TavParameterConversion::PanelOnly: return;
    // The float is widened first, so the division runs in double: 50 is sent as 0.5, -100 as -1.0.
    case TavParameterConversion::Percent: operation.setParameterForName(double(properties.floatForKey(key)) / 100, key); return;
    case TavParameterConversion::Float: operation.setParameterForName(properties.floatForKey(key), key); return;
    case TavParameterConversion::Integer: operation.setParameterForName(properties.integerForKey(key), key); return;
    case TavParameterConversion::Boolean: operation.setParameterForName(properties.boolForKey(key), key); return;
    // 51 is sent as 0.2, 255 as 1.0.
    case TavParameterConversion::Level: operation.setParameterForName(double(properties.floatForKey(key)) / 255, key); return;
    // -90 degrees is sent as -0.5.
    case TavParameterConversion::HueDegrees: operation.setParameterForName(double(properties.floatForKey(key)) / 180, key); return;
    }
}

void writeValues(const TavProperties& properties, std::span<const TavAdjustmentParameter> rows, TavOperation2& operation)
{
    for (const TavAdjustmentParameter& row : rows) writeValue(properties, row, operation);
}

void resetValues(TavProperties& properties, std::span<const TavAdjustmentParameter> rows)
{
    for (const TavAdjustmentParameter& row : rows) properties.resetValueToDefaultForKeyQuite(QString::fromLatin1(row.key), false);
}

void limitChannels(TavProperties& properties, bool quickAdjustment)
{
    // The channels an adjustment layer offers: master, red, green and blue.
    constexpr float kLayerChannels = 4;
    // The "channel" property must already exist, so this comes after the rows have been added. A
    // quick adjustment keeps the maximum its row gave it.
    if (!quickAdjustment) properties.propertyForKey(QStringLiteral("channel"))->setMaximumValueQuiet(kLayerChannels);
}

}  // namespace adjustmentparameter
