/*
 * Builds gradient stops from values or dictionaries and turns them back into dictionaries and
 * debug text. The base class handles position and midpoint, and the colour and opacity kinds each
 * add their own value under one more key. Reading passes numbers through one filter that limits
 * them to 0..1, and a colour that can't be read falls back to black. A colour stop's dictionary
 * and description need its colour item, so they have to be called before its cleanup.
 */
#include "engine/values/TavGradientStop.h"

#include "engine/values/TavColorPresetItem.h"

#include <algorithm>
#include <cmath>

namespace {
// The same keys serve reading and writing; changing one would make dictionaries already written
// lose that value on reading.
const QString kPositionKey = QStringLiteral("position");
const QString kMidpointKey = QStringLiteral("midpoint");
const QString kOpacityKey = QStringLiteral("opacity");
const QString kColorKey = QStringLiteral("color");
}  // namespace

// A missing key or a text that is no number gives 0, while 1.7 gives 1 and -0.2 gives 0.
double TavGradientStop::unitValue(const QVariant& value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // Infinity is caught before the clamp, so it reads 0 rather than 1; NaN would pass through the
    // clamp unchanged.
    if (!isNumber || !std::isfinite(number)) return 0;
    return std::clamp(number, 0.0, 1.0);
}

TavGradientStop::TavGradientStop(const QVariantMap& dictionary)
    : m_position(float(unitValue(dictionary.value(kPositionKey)))), m_midPoint(float(unitValue(dictionary.value(kMidpointKey))))
{
}

// Widening a float to double is exact, so reading the dictionary again gives the same float.
QVariantMap TavGradientStop::dictionaryValue() const
{
    return {{kPositionKey, double(m_position)}, {kMidpointKey, double(m_midPoint)}};
}

QString TavGradientStop::description() const
{
    return QStringLiteral("TavGradientStop pos: %1 mid: %2").arg(m_position, 0, 'f', 6).arg(m_midPoint, 0, 'f', 6);
}

// ---- Colour stops ----

TavGradientColorStop::TavGradientColorStop(float position, float midPoint, std::shared_ptr<TavColorPresetItem> colorItem)
    : TavGradientStop(position, midPoint), m_colorItem(std::move(colorItem))
{
}

TavGradientColorStop::TavGradientColorStop(const QVariantMap& dictionary) : TavGradientStop(dictionary)
{
    // A missing or unsuitable entry converts to an empty map, which leaves the item null for the
    // fallback.
    const QVariantMap color = dictionary.value(kColorKey).toMap();
    if (!color.isEmpty()) m_colorItem = TavPresetItem::createWithDictionary<TavColorPresetItem>(color);
    // Covers both an absent colour and one the item's factory refused.
    if (!m_colorItem) m_colorItem = TavColorPresetItem::blackColor();
}

// The qualified name binds the call to this class without virtual dispatch. Running it after an
// earlier cleanup is harmless, as the pointer is then already empty.
TavGradientColorStop::~TavGradientColorStop() { TavGradientColorStop::cleanup(); }

std::shared_ptr<TavGradientColorStop> TavGradientColorStop::createWithPositionMidPointColorItem(float position, float midPoint,
                                                                                                std::shared_ptr<TavColorPresetItem> colorItem)
{
    return std::shared_ptr<TavGradientColorStop>(new TavGradientColorStop(position, midPoint, std::move(colorItem)));
}

std::shared_ptr<TavGradientColorStop> TavGradientColorStop::createWithDictionary(const QVariantMap& dictionary)
{
    return std::shared_ptr<TavGradientColorStop>(new TavGradientColorStop(dictionary));
}

QVariantMap TavGradientColorStop::dictionaryValue() const
{
    QVariantMap dictionary = TavGradientStop::dictionaryValue();
    // The colour is nested as a dictionary of its own, the form the constructor reads back.
    dictionary.insert(kColorKey, m_colorItem->dictionaryValue());
    return dictionary;
}

QString TavGradientColorStop::description() const
{
    const TavColor color = m_colorItem->color();
    return TavGradientStop::description() +
           QStringLiteral(" col: %1,%2,%3").arg(color.red(), 0, 'f', 6).arg(color.green(), 0, 'f', 6).arg(color.blue(), 0, 'f', 6);
}

void TavGradientColorStop::cleanup()
{
    // The colour item may be shared with other owners: only this stop's hold ends.
    m_colorItem.reset();
}

// ---- Opacity stops ----

TavGradientOpacityStop::TavGradientOpacityStop(const QVariantMap& dictionary)
    : TavGradientStop(dictionary), m_opacity(unitValue(dictionary.value(kOpacityKey)))
{
}

std::shared_ptr<TavGradientOpacityStop> TavGradientOpacityStop::createWithPositionMidPointOpacity(float position, float midPoint,
                                                                                                  double opacity)
{
    return std::shared_ptr<TavGradientOpacityStop>(new TavGradientOpacityStop(position, midPoint, opacity));
}

std::shared_ptr<TavGradientOpacityStop> TavGradientOpacityStop::createWithDictionary(const QVariantMap& dictionary)
{
    return std::shared_ptr<TavGradientOpacityStop>(new TavGradientOpacityStop(dictionary));
}

QVariantMap TavGradientOpacityStop::dictionaryValue() const
{
    QVariantMap dictionary = TavGradientStop::dictionaryValue();
    // Opacity is written straight from its member, with no narrowing to float on the way.
    dictionary.insert(kOpacityKey, m_opacity);
    return dictionary;
}

QString TavGradientOpacityStop::description() const
{
    // Builds the whole text itself instead of extending the base text, whose prefix names the base
    // class. Each arg call fills the lowest marker left, so their order has to follow the markers.
    return QStringLiteral("TavGradientOpacityStop pos: %1 mid: %2 opacity: %3")
        .arg(position(), 0, 'f', 6)
        .arg(midPoint(), 0, 'f', 6)
        .arg(m_opacity, 0, 'f', 6);
}
