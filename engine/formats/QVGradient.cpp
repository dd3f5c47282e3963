/*
 * Turns stops and gradients into dictionaries. Each override first takes its base class's
 * dictionary and then adds its own entries, so a shared key is written in one place. Solid
 * gradients nest their stops as lists of dictionaries in stop order, whereas noise gradients write
 * ranges and a seed instead.
 */
#include "engine/formats/QVGradient.h"

#include "engine/formats/TavInterchangeDictionaries.h"

namespace {

// A template, because QVTransparencyStop shares no base with the colour stops and the lists hold
// their stops by value.
template <typename Stop>
QVariantList dictionariesOf(const QList<Stop>& stops)
{
    QVariantList dictionaries;
    dictionaries.reserve(stops.size());
    for (const Stop& stop : stops) dictionaries.append(stop.toDictionary());
    return dictionaries;
}

}  // namespace

QVariantMap QVColorStop::toDictionary() const
{
    // The casts fix the type the QVariant stores: uint for the 16-bit and 32-bit fields,
    // qulonglong for uint64_t, whose underlying type differs between platforms.
    return {{interchange::gradient::kOffset, uint(offset)},
            {interchange::gradient::kMidPoint, uint(midPoint)},
            {interchange::kColorModel, uint(colorModel)},
            {interchange::kColorType, qulonglong(type)}};
}

QVariantMap QVColorStopV3::toDictionary() const
{
    // All four components are written whatever the model is, so a stop that uses three still has a
    // "z" entry.
    QVariantMap dictionary = QVColorStop::toDictionary();
    dictionary.insert(interchange::kW, uint(wCoordinate));
    dictionary.insert(interchange::kX, uint(xCoordinate));
    dictionary.insert(interchange::kY, uint(yCoordinate));
    dictionary.insert(interchange::kZ, uint(zCoordinate));
    return dictionary;
}

QVariantMap QVColorStopV5::toDictionary() const
{
    QVariantMap dictionary = QVColorStop::toDictionary();
    dictionary.insert(interchange::gradient::kIsFromColorBook, isFromColorBook);
    const auto add = [&](const QString& key, const QVariant& value) {
        // A component the colour lacks gets no entry, so readers must not expect all four: an RGB
        // stop of version 5 has no "z".
        if (value.isValid()) dictionary.insert(key, value);
    };
    add(interchange::kW, wCoordinate);
    add(interchange::kX, xCoordinate);
    add(interchange::kY, yCoordinate);
    add(interchange::kZ, zCoordinate);
    return dictionary;
}

QVariantMap QVTransparencyStop::toDictionary() const
{
    return {{interchange::gradient::kOffset, uint(offset)},
            {interchange::gradient::kMidPoint, uint(midPoint)},
            {interchange::gradient::kOpacity, uint(opacity)}};
}

QVariantMap QVGradient::toDictionary() const
{
    // version() is virtual, so this base code writes 3 or 5 according to the actual gradient.
    QVariantMap dictionary{{interchange::gradient::kVersion, uint(version())}};
    // A name that is present but empty is still written.
    if (name) dictionary.insert(interchange::kName, *name);
    return dictionary;
}

QVariantMap QVGradientV3::toDictionary() const
{
    QVariantMap dictionary = QVGradient::toDictionary();
    dictionary.insert(interchange::gradient::kColorStops, dictionariesOf(colorStops));
    dictionary.insert(interchange::gradient::kTransparencyStops, dictionariesOf(transparencyStops));
    return dictionary;
}

QVariantMap QVGradientV5::toDictionary() const
{
    QVariantMap dictionary = QVGradient::toDictionary();
    dictionary.insert(interchange::gradient::kType, qulonglong(type));
    dictionary.insert(interchange::gradient::kSmoothness, qulonglong(smoothness));
    return dictionary;
}

QVariantMap QVGradientV5Solid::toDictionary() const
{
    // Goes through QVGradientV5 and from there through QVGradient, which adds type, smoothness,
    // version and name.
    QVariantMap dictionary = QVGradientV5::toDictionary();
    dictionary.insert(interchange::gradient::kColorStops, dictionariesOf(colorStops));
    dictionary.insert(interchange::gradient::kTransparencyStops, dictionariesOf(transparencyStops));
    return dictionary;
}

QVariantMap QVGradientV5Noise::toDictionary() const
{
    QVariantMap dictionary = QVGradientV5::toDictionary();
    dictionary.insert(interchange::gradient::kShouldAddTransparency, shouldAddTransparency);
    dictionary.insert(interchange::gradient::kIsVectorColor, isVectorColor);
    dictionary.insert(interchange::gradient::kRandomSeed, qulonglong(randomSeed));
    dictionary.insert(interchange::kColorModel, uint(colorModel));
    // Written whenever the optional is set, even if its list is empty.
    if (minimumValues) dictionary.insert(interchange::gradient::kMinimumValues, *minimumValues);
    if (maximumValues) dictionary.insert(interchange::gradient::kMaximumValues, *maximumValues);
    return dictionary;
}
