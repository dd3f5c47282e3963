/*
 * Turns a filter's parameter rows into properties and later into operation values. addProperties
 * scales a row's limits and default by the document side it spans, creates the property and then
 * applies the row's optional settings. writeValues walks the same rows, reads each sent property
 * in the type the row names and sets the operation parameter under the same key. Row order is kept
 * in both directions.
 */
#include "engine/filters/TavFilterParameters.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavLocalization.h"

#include <algorithm>

namespace filterparameter {
namespace {

// The side of the document a row's limits and default span; 1 for fixed numbers.
float spanScale(const TavFilterParameter& row, const std::shared_ptr<TavLayerImage>& document)
{
    // A missing document gives a default TavSize here, while maximumScale falls back to 1 by 1.
    const TavSize size = document ? document->size() : TavSize();
    switch (row.span) {
    case TavFilterSpan::Fixed:
    case TavFilterSpan::LongerSideMaximum: return 1;
    case TavFilterSpan::Width: return float(size.width);
    case TavFilterSpan::Height: break;
    }
    return float(size.height);
}

// The maximum's own scale: the longer side of the document (at least 1 pixel) for a row whose
// maximum alone follows it.
float maximumScale(const TavFilterParameter& row, const std::shared_ptr<TavLayerImage>& document)
{
    // The maximum alone differs for LongerSideMaximum; other spans share the scale of the minimum
    // and default.
    if (row.span != TavFilterSpan::LongerSideMaximum) return spanScale(row, document);
    const TavSize size = document ? document->size() : TavSize(1, 1);
    // The floor of 1 keeps the row's maximum from collapsing to 0 on an empty document.
    return float(std::max({size.width, size.height, 1.0}));
}

// None leaves the property's units untouched, whereas Plain sets both explicitly to no unit.
// Percent changes the units without installing a processor; pixels and degrees bring their own.
void setUnit(TavProperty& property, TavFilterUnit unit)
{
    switch (unit) {
    case TavFilterUnit::None: return;
    case TavFilterUnit::Plain:
        property.setDefaultUnit(TavUnitNone);
        property.setDisplayUnit(TavUnitNone);
        return;
    case TavFilterUnit::Pixels:
        property.setUnitProcessor(TavUnitProcessor::createWithType(1));
        property.setDefaultUnit(TavUnitPixels);
        property.setDisplayUnit(TavUnitPixels);
        return;
    case TavFilterUnit::Percent:
        property.setDefaultUnit(TavUnitPercent);
        property.setDisplayUnit(TavUnitPercent);
        return;
    case TavFilterUnit::Degrees:
        property.setUnitProcessor(TavUnitProcessor::createWithType(0));
        property.setDefaultUnit(TavUnitDegrees);
        property.setDisplayUnit(TavUnitDegrees);
        return;
    }
}

}  // namespace

void addProperties(TavProperties& properties, std::span<const TavFilterParameter> rows, const std::shared_ptr<TavLayerImage>& document)
{
    for (const TavFilterParameter& row : rows) {
        const float scale = spanScale(row, document);
        const QString title = row.titleTable ? TavLocalization::tr(row.titleTable, row.title) : QString::fromLatin1(row.title);
        // On an 800 by 600 document, a Width row from 0 to 1 with default 0.5 becomes 0 to 800
        // with default 400. A LongerSideMaximum row with the same numbers gets the maximum 800 but
        // keeps its default of 0.5.
        const auto property = properties.addRangedPropertyWithKey(QString::fromLatin1(row.key), title, row.minimum * scale,
                                                                  row.maximum * maximumScale(row, document), row.defaultValue * scale, row.factor);
        // From here on a setting is applied only when the row asks for it: a step of 0, negative
        // decimals, a null name or a false flag leaves the property as it was created.
        if (row.step > 0) property->setIncrementStep(row.step);
        setUnit(*property, row.unit);
        if (row.decimals >= 0) property->setPxUnitDecimalPlaces(row.decimals);
        // The curve takes its ends from the finished property, so it covers the scaled limits and
        // not the row's raw numbers.
        if (row.curved)
            property->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BlurRadius, property->minimumValue(), property->maximumValue()));
        if (row.biDirectional) property->setBiDirectional(true);
        if (row.optionList) property->setDataObj(TavOptionLists::containerWithName(QString::fromLatin1(row.optionList)));
        if (row.toolTipName) property->setToolTipName(QString::fromLatin1(row.toolTipName));
        if (row.temporaryValues) property->setAllowUsingTempValue(true);
    }
}

void addCanvasCentre(TavProperties& properties, const QString& keyX, const QString& keyY, TavSize canvas, TavPoint start)
{
    // The rows hold bare pointers into these byte arrays, so the arrays must stay alive until
    // addProperties has returned; it makes its own strings from the keys.
    const QByteArray x = keyX.toLatin1(), y = keyY.toLatin1();
    const TavFilterParameter rows[]{pixels(x.constData(), "Center X", 0, float(canvas.width), float(start.x), 1, TavFilterValue::Unsent),
                                    pixels(y.constData(), "Center Y", 0, float(canvas.height), float(start.y), 1, TavFilterValue::Unsent)};
    // The limits and start are already in canvas units, so no document is passed to scale them.
    addProperties(properties, rows, nullptr);
}

void writeValues(const TavProperties& properties, std::span<const TavFilterParameter> rows, TavOperation2& operation)
{
    for (const TavFilterParameter& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        // The row's value kind picks both the getter and the type sent. An Unsent row still has
        // its property, but the filter has to pass that value on itself, as with the centre's two
        // keys.
        switch (row.value) {
        case TavFilterValue::Unsent: break;
        case TavFilterValue::Integer: operation.setParameterForName(properties.integerForKey(key), key); break;
        case TavFilterValue::Float: operation.setParameterForName(properties.floatForKey(key), key); break;
        case TavFilterValue::Boolean: operation.setParameterForName(properties.boolForKey(key), key); break;
        // Stored as a percentage and sent as a fraction: 50 reaches the operation as 0.5. The
        // float getter keeps fractions, so 12.5 becomes 0.125.
        case TavFilterValue::Hundredths: operation.setParameterForName(properties.floatForKey(key) / 100, key); break;
        }
    }
}

}  // namespace filterparameter
