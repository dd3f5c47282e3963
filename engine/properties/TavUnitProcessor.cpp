/*
 * Names the length units and converts between them with a two-level switch, source unit first.
 * Only pairs that involve pixels use the resolution; the others multiply or divide by a fixed
 * factor. Typed text is matched against untranslated abbreviations, while those returned for
 * display come from the string table.
 */
#include "engine/properties/TavUnitProcessor.h"

#include "platform/TavLocalization.h"

namespace {
// The single-precision constants of the table, widened to double as the arithmetic is.
constexpr double f(float x)
{
    return static_cast<double>(x);
}
}  // namespace

std::shared_ptr<TavUnitProcessor> TavUnitProcessor::createWithType(qint64 type)
{
    return std::make_shared<TavUnitProcessor>(type);
}

QStringList TavUnitProcessor::changeableUnits()
{
    // The order is tied to the unit numbers: typeForAbbreviation returns the index, so "mm" at
    // index 3 is TavUnitMillimeters.
    return {QStringLiteral("px"), QStringLiteral("in"), QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("pt")};
}

QString TavUnitProcessor::abbreviationForUnit(qint64 unit)
{
    switch (unit) {
    case TavUnitPixels: return TavLocalization::tr("Presets", "px");
    case TavUnitInches: return TavLocalization::tr("Presets", "in");
    case TavUnitCentimeters: return TavLocalization::tr("Presets", "cm");
    case TavUnitMillimeters: return TavLocalization::tr("Presets", "mm");
    case TavUnitPoints: return TavLocalization::tr("Presets", "pt");
    case TavUnitPercent: return QStringLiteral("%");
    case TavUnitDegrees: return QStringLiteral("\u00B0");
    default: return QString(QLatin1String(""));
    }
}

qint64 TavUnitProcessor::unitForAbbreviation(const QString& abbreviation)
{
    if (abbreviation.size() != 2) return -1;
    return typeForAbbreviation(abbreviation);
}

qint64 TavUnitProcessor::typeForAbbreviation(const QString& abbreviation)
{
    return changeableUnits().indexOf(abbreviation);
}

bool TavUnitProcessor::isAbbreviation(const QString& text)
{
    // Case counts, so "12PX" does not match, and neither does an empty text.
    for (const QString& unit : changeableUnits())
        if (text.endsWith(unit)) return true;
    return false;
}

double TavUnitProcessor::convertValueFromUnitToUnitPixelPerInch(double c, qint64 fromUnit, qint64 toUnit, double d)
{
    const bool viaPixels = fromUnit == TavUnitPixels || toUnit == TavUnitPixels;
    // Written as a negation so that a NaN resolution is caught along with zero and negative ones.
    // Pairs without pixels go on, since they do not need d.
    if (viaPixels && !(d > 0)) return c;
    switch (fromUnit) {
    case TavUnitPixels:
        switch (toUnit) {
        case TavUnitInches: return c / d;
        case TavUnitCentimeters: return c * f(2.54f) / d;
        case TavUnitMillimeters: return c * f(25.4f) / d;
        case TavUnitPoints: return c * 72 / d;
        default: return c;
        }
    case TavUnitInches:
        switch (toUnit) {
        case TavUnitPixels: return c * d;
        case TavUnitCentimeters: return c * f(2.54f);
        case TavUnitMillimeters: return c * f(25.4f);
        case TavUnitPoints: return c * 72;
        default: return c;
        }
    case TavUnitCentimeters:
        switch (toUnit) {
        // The divisor is the size of one pixel: at 100 pixels per inch that is 0.0254 cm, so 5.08
        // cm gives 200.
        case TavUnitPixels: return c / (f(2.54f) / d);
        // The factor is rounded, so a round trip drifts a little: 1 in becomes 2.54 cm, and that
        // comes back as about 1.00076 in.
        case TavUnitInches: return c * f(0.394f);
        case TavUnitMillimeters: return c * 10;
        case TavUnitPoints: return c * f(28.3f);
        default: return c;
        }
    case TavUnitMillimeters:
        switch (toUnit) {
        case TavUnitPixels: return c / (f(25.4f) / d);
        case TavUnitInches: return c * f(0.03936f);
        case TavUnitCentimeters: return c / 10;
        case TavUnitPoints: return c * f(2.835f);
        default: return c;
        }
    case TavUnitPoints:
        switch (toUnit) {
        case TavUnitPixels: return c / (72 / d);
        case TavUnitInches: return c / 72;
        case TavUnitCentimeters: return c * f(0.035f);
        case TavUnitMillimeters: return c * 0.35;
        default: return c;
        }
    default: return c;
    }
}
