/*
 * Reads a gradient file into a list of dictionaries. The reader opens the stream, takes the
 * version from the header and hands the same stream, now just past the header, to the parser for
 * version 3 or 5. Version 3 is a run of binary records read strictly in order; version 5 is one
 * descriptor tree, parsed whole and then picked apart by key paths. Both parsers fill gradient
 * objects and keep just their dictionaries. Reader and parsers cache their results, since the
 * first pass consumes the stream.
 */
#include "engine/formats/QVGradientReader.h"

#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/QVColorBookAdapter.h"
#include "engine/formats/QVGradient.h"
#include "engine/formats/QVMapResources.h"
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavInterchangeDictionaries.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kGradientReservedLength = 6;
// Equal to 100 / 255.
constexpr double kGradientOpacityFactor = 0.39215686274509803;
constexpr uint64_t kGradientSolidForm = 0;
constexpr uint64_t kGradientNoiseForm = 1;
constexpr uint64_t kGradientOwnColorStop = 0;
constexpr uint16_t kGradientGreyModel = 8;

// The value at a dotted path of raw descriptor keys, one level after another.
QVariant descriptorValueAtPath(const QVariantMap& descriptor, const QString& path)
{
    QVariant value = descriptor;
    for (const QString& key : path.split(QLatin1Char('.'))) {
        // Tested before each step down and not after the last, so the final value may be of any
        // type. A missing key gives an invalid QVariant, which ends the walk here at the next
        // level. Keys are matched with their padding blanks, as in "Nm  ".
        if (value.typeId() != QMetaType::QVariantMap) return {};
        value = value.toMap().value(key);
    }
    return value;
}

// Descriptor numbers are 32-bit "long" items or doubles, unit values {UnitType, Value}, and mapped
// enumerations the decimal text of their number; anything else reads as 0.
double descriptorNumberOf(const QVariant& value)
{
    const QVariant number = value.typeId() == QMetaType::QVariantMap ? value.toMap().value(interchange::kValue) : value;
    bool isNumber = false;
    const double result = number.toDouble(&isNumber);
    // NaN has to be caught here: it would pass both range tests in descriptorUnsignedOf() and
    // reach a cast whose result is undefined.
    return isNumber && std::isfinite(result) ? result : 0;
}

template <typename Unsigned>
Unsigned descriptorUnsignedOf(const QVariant& value)
{
    const double number = descriptorNumberOf(value);
    // Clamps before the cast, because converting a double outside the target's range is undefined.
    // For uint16_t, -3 gives 0, 49.9 gives 49 and 70000 gives 65535. The upper test is >= because
    // the largest uint64_t rounds up to 2^64 as a double, which no longer fits.
    return number <= 0 ? 0 : number >= double(std::numeric_limits<Unsigned>::max()) ? std::numeric_limits<Unsigned>::max() : Unsigned(number);
}

// The position of a key in componentKeys decides its target: the first goes to w, the fourth to z.
struct GradientColorClass {
    uint16_t colorModel;
    QList<QString> componentKeys;
};

// The colour classes of colour stops and the keys of their components, read into w, x, y, z.
const QHash<QString, GradientColorClass>& colorClassIdToColorModelMap()
{
    static const QHash<QString, GradientColorClass> map{
        {QStringLiteral("RGBC"), {0, {QStringLiteral("Rd  "), QStringLiteral("Grn "), QStringLiteral("Bl  ")}}},
        {QStringLiteral("HSBC"), {1, {QStringLiteral("H   "), QStringLiteral("Strt"), QStringLiteral("Brgh")}}},
        {QStringLiteral("HSBl"), {1, {QStringLiteral("H   "), QStringLiteral("Strt"), QStringLiteral("Brgh")}}},
        {QStringLiteral("CMYC"), {2, {QStringLiteral("Cyn "), QStringLiteral("Mgnt"), QStringLiteral("Ylw "), QStringLiteral("Blck")}}},
        {QStringLiteral("LbCl"), {7, {QStringLiteral("Lmnc"), QStringLiteral("A   "), QStringLiteral("B   ")}}},
        {QStringLiteral("Grsc"), {kGradientGreyModel, {QStringLiteral("Gry ")}}},
    };
    return map;
}

// Kept out of the map above because the components of such a colour come from a book and not from
// the descriptor itself.
const QString kGradientColorBookClass = QStringLiteral("BkCl");

void setStopComponents(QVColorStopV5& stop, const QList<QVariant>& components)
{
    // With fewer than four components the remaining targets stay invalid and are left out of the
    // dictionary. The single component of a grey therefore lands in w.
    QVariant* targets[] = {&stop.wCoordinate, &stop.xCoordinate, &stop.yCoordinate, &stop.zCoordinate};
    for (qsizetype i = 0; i < components.size() && i < 4; ++i) *targets[i] = components[i];
}

}  // namespace

// ---- Version 3 ----

const QVariantList& QVGradientVersion3Parser::gradients()
{
    // The optional, not the list's size, tells whether parsing has run, so a file without
    // gradients is not parsed again from a used-up stream.
    if (!m_gradients) m_gradients = parseGradients();
    return *m_gradients;
}

// Takes 16 bits to 8, since 65535 / 257 is exactly 255. The division rounds down: 32768 gives 127.
uint16_t QVGradientVersion3Parser::normalizeColorCoordinate(uint16_t value) { return uint16_t(value / 257); }

// Rounds down as well: 255 gives 100 and 128 gives 50. Even 65535 comes to about 25700, so the
// cast cannot overflow.
uint16_t QVGradientVersion3Parser::normalizeOpacity(uint16_t value) { return uint16_t(std::floor(double(value) * kGradientOpacityFactor)); }

QVariantList QVGradientVersion3Parser::parseGradients()
{
    QVariantList gradients;
    const uint16_t count = bytes::readInt16(m_stream);
    // The count comes from the file, so the loop also stops once the stream has failed instead of
    // running through the announced number.
    for (uint16_t i = 0; i < count && !m_stream.failed(); ++i) {
        // The reads below follow the record's layout: name, colour stops, transparency stops,
        // reserved bytes. No record stores its length, so leaving out one read would misplace
        // every later gradient.
        QVGradientV3 gradient;
        gradient.name = bytes::readPascalString(m_stream);
        gradient.colorStops = readStopsWith(&QVGradientVersion3Parser::readColorStop);
        gradient.transparencyStops = readStopsWith(&QVGradientVersion3Parser::readTransparencyStop);
        skipGradientReservedBytes();
        // A gradient the data ends in is not one the file holds.
        if (!m_stream.failed()) gradients.append(gradient.toDictionary());
    }
    return gradients;
}

template <typename Stop>
QList<Stop> QVGradientVersion3Parser::readStopsWith(Stop (QVGradientVersion3Parser::*readStop)())
{
    QList<Stop> stops;
    const uint16_t count = bytes::readInt16(m_stream);
    // A stop during which the stream fails is still appended; parseGradients() then discards the
    // whole gradient.
    for (uint16_t i = 0; i < count && !m_stream.failed(); ++i) stops.append((this->*readStop)());
    return stops;
}

QVColorStopV3 QVGradientVersion3Parser::readColorStop()
{
    // One record is 20 bytes: two 32-bit numbers, the model, four components and the type. All
    // four components must be read even if the model uses fewer, or the type would be read from
    // the wrong place.
    QVColorStopV3 stop;
    stop.offset = bytes::readInt32(m_stream);
    stop.midPoint = bytes::readInt32(m_stream);
    stop.colorModel = bytes::readInt16(m_stream);
    stop.wCoordinate = normalizeColorCoordinate(bytes::readInt16(m_stream));
    stop.xCoordinate = normalizeColorCoordinate(bytes::readInt16(m_stream));
    stop.yCoordinate = normalizeColorCoordinate(bytes::readInt16(m_stream));
    stop.zCoordinate = normalizeColorCoordinate(bytes::readInt16(m_stream));
    stop.type = bytes::readInt16(m_stream);
    return stop;
}

QVTransparencyStop QVGradientVersion3Parser::readTransparencyStop()
{
    // One record is 10 bytes: two 32-bit numbers and a 16-bit opacity.
    QVTransparencyStop stop;
    stop.offset = bytes::readInt32(m_stream);
    stop.midPoint = bytes::readInt32(m_stream);
    stop.opacity = normalizeOpacity(bytes::readInt16(m_stream));
    return stop;
}

void QVGradientVersion3Parser::skipGradientReservedBytes() { bytes::readBytes(m_stream, kGradientReservedLength); }

// ---- Version 5 ----

const QVariantList& QVGradientVersion5Parser::gradients()
{
    if (!m_gradients) m_gradients = parseGradients();
    return *m_gradients;
}

std::shared_ptr<QVAdobeDescriptionEnumMapper> QVGradientVersion5Parser::createEnumMapperFromFile(const QString& resourceName)
{
    return QVAdobeDescriptionEnumMapper::createWithEnumMap(mapResources::propertyListNamed(resourceName));
}

QVariantList QVGradientVersion5Parser::parseGradients()
{
    const auto parser = QVAdobeDescriptionParser::createWithInputStream(m_stream);
    // The mappers have to be registered before serializedDescription() runs, as that call produces
    // the tree. The keys name the stop type, the noise colour model and the gradient form, all of
    // which are later read as numbers.
    parser->registerEnumMapperForKey(createEnumMapperFromFile(mapResources::kGradientColorStopTypeEnumMap), QStringLiteral("Clry"));
    parser->registerEnumMapperForKey(createEnumMapperFromFile(mapResources::kNoiseGradientColorModelEnumMap), QStringLiteral("ClrS"));
    parser->registerEnumMapperForKey(createEnumMapperFromFile(mapResources::kGradientTypeEnumMap), QStringLiteral("GrdF"));
    const QVariantMap file = parser->serializedDescription();

    QVariantList gradients;
    // Without a "GrdL" list toList() is empty, and so is the result.
    for (const QVariant& entry : file.value(QStringLiteral("GrdL")).toList()) {
        const QVariantMap object = entry.toMap();
        // A missing or non-numeric form reads as 0 and is therefore treated as solid. A form above
        // 1 adds nothing to the list.
        const uint64_t form = descriptorUnsignedOf<uint64_t>(descriptorValueAtPath(object, QStringLiteral("Grad.GrdF")));
        if (form == kGradientSolidForm) {
            gradients.append(createSolidGradientFromDescriptor(object).toDictionary());
        } else if (form == kGradientNoiseForm) {
            gradients.append(createNoiseGradientFromDescriptor(object).toDictionary());
        }
    }
    return gradients;
}

namespace {
std::optional<QString> gradientNameOf(const QVariantMap& object)
{
    const QVariant name = descriptorValueAtPath(object, QStringLiteral("Grad.Nm  "));
    // The type test keeps an absent name apart from an empty one, which toString() alone would
    // not.
    if (name.typeId() != QMetaType::QString) return std::nullopt;
    return name.toString();
}
}  // namespace

QVGradientV5Solid QVGradientVersion5Parser::createSolidGradientFromDescriptor(const QVariantMap& gradient)
{
    QVGradientV5Solid solid;
    solid.type = kGradientSolidForm;
    solid.name = gradientNameOf(gradient);
    // Solid gradients hold their smoothness under "Intr", noise gradients under "Smth".
    solid.smoothness = descriptorUnsignedOf<uint64_t>(descriptorValueAtPath(gradient, QStringLiteral("Grad.Intr")));
    solid.colorStops = readColorStopsFromDescriptor(gradient);
    solid.transparencyStops = readTransparencyStopsFromDescriptor(gradient);
    return solid;
}

QVGradientV5Noise QVGradientVersion5Parser::createNoiseGradientFromDescriptor(const QVariantMap& gradient)
{
    QVGradientV5Noise noise;
    noise.type = kGradientNoiseForm;
    noise.name = gradientNameOf(gradient);
    // A missing flag reads as false.
    noise.shouldAddTransparency = descriptorValueAtPath(gradient, QStringLiteral("Grad.ShTr")).toBool();
    noise.isVectorColor = descriptorValueAtPath(gradient, QStringLiteral("Grad.VctC")).toBool();
    noise.colorModel = descriptorUnsignedOf<uint16_t>(descriptorValueAtPath(gradient, QStringLiteral("Grad.ClrS")));
    noise.smoothness = descriptorUnsignedOf<uint64_t>(descriptorValueAtPath(gradient, QStringLiteral("Grad.Smth")));
    noise.randomSeed = descriptorUnsignedOf<uint64_t>(descriptorValueAtPath(gradient, QStringLiteral("Grad.RndS")));
    const QVariant minimum = descriptorValueAtPath(gradient, QStringLiteral("Grad.Mnm "));
    const QVariant maximum = descriptorValueAtPath(gradient, QStringLiteral("Grad.Mxm "));
    // Tested before toList(), which would turn a missing range into an empty list and put its key
    // into the dictionary.
    if (minimum.typeId() == QMetaType::QVariantList) noise.minimumValues = minimum.toList();
    if (maximum.typeId() == QMetaType::QVariantList) noise.maximumValues = maximum.toList();
    return noise;
}

QList<QVColorStopV5> QVGradientVersion5Parser::readColorStopsFromDescriptor(const QVariantMap& gradient)
{
    QList<QVColorStopV5> stops;
    for (const QVariant& entry : descriptorValueAtPath(gradient, QStringLiteral("Grad.Clrs")).toList()) {
        const QVariantMap element = entry.toMap();
        QVColorStopV5 stop;
        stop.offset = descriptorUnsignedOf<uint32_t>(element.value(QStringLiteral("Lctn")));
        stop.midPoint = descriptorUnsignedOf<uint32_t>(element.value(QStringLiteral("Mdpn")));
        stop.type = descriptorUnsignedOf<uint64_t>(element.value(QStringLiteral("Type")));
        const QVariantMap color = element.value(QStringLiteral("Clr ")).toMap();
        // A foreground or background stop is kept without looking at its colour, so its model
        // stays 0 and its components invalid. A stop with its own colour is kept only if that
        // colour can be resolved, so the list may be shorter than the one in the file.
        const bool keep = stop.type != kGradientOwnColorStop                                                    ? true
                          : color.value(interchange::kClassId).toString() == kGradientColorBookClass ? setColorValuesForColorStopFromColorBookDescriptor(stop, color)
                                                                                             : setColorValuesForColorStopFromColorDescriptor(stop, color);
        if (keep) stops.append(stop);
    }
    return stops;
}

bool QVGradientVersion5Parser::setColorValuesForColorStopFromColorDescriptor(QVColorStopV5& stop, const QVariantMap& color)
{
    const auto colorClass = colorClassIdToColorModelMap().constFind(color.value(interchange::kClassId).toString());
    if (colorClass == colorClassIdToColorModelMap().constEnd()) return false;
    stop.colorModel = colorClass->colorModel;
    QList<QVariant> components;
    // A missing component is appended as an invalid QVariant to hold its position: without "Grn ",
    // blue still goes to y.
    for (const QString& key : colorClass->componentKeys) components.append(color.value(key));
    setStopComponents(stop, components);
    return true;
}

bool QVGradientVersion5Parser::setColorValuesForColorStopFromColorBookDescriptor(QVColorStopV5& stop, const QVariantMap& color)
{
    // Set before the lookup can fail, which does no harm because the caller drops the stop when
    // this returns false.
    stop.isFromColorBook = true;
    if (!m_colorBookAdapter) return false;
    // A numeric identifier becomes decimal text, the form the book index uses. A missing one
    // becomes a null string, for which the adapter returns nothing.
    const QString bookIdentifier = color.value(QStringLiteral("bookID")).toString();
    // The key is a raw-data item, which the descriptor reader hands over as base64 text.
    const QString key = QString::fromUtf8(QByteArray::fromBase64(color.value(QStringLiteral("bookKey")).toString().toLatin1()));
    const auto descriptor = m_colorBookAdapter->colorDescriptorForColorBookKeyBookIdentifier(key, bookIdentifier);
    if (!descriptor) return false;
    // Goes through the same conversion as descriptor numbers, so a missing model reads as 0.
    stop.colorModel = descriptorUnsignedOf<uint16_t>(descriptor->value(interchange::kColorModel));
    setStopComponents(stop, {descriptor->value(interchange::kW), descriptor->value(interchange::kX), descriptor->value(interchange::kY),
                         descriptor->value(interchange::kZ)});
    return true;
}

QList<QVTransparencyStop> QVGradientVersion5Parser::readTransparencyStopsFromDescriptor(const QVariantMap& gradient)
{
    QList<QVTransparencyStop> stops;
    for (const QVariant& entry : descriptorValueAtPath(gradient, QStringLiteral("Grad.Trns")).toList()) stops.append(readTransparencyStopFromDescriptor(entry.toMap()));
    return stops;
}

QVTransparencyStop QVGradientVersion5Parser::readTransparencyStopFromDescriptor(const QVariantMap& stop)
{
    QVTransparencyStop transparency;
    transparency.offset = descriptorUnsignedOf<uint32_t>(stop.value(QStringLiteral("Lctn")));
    transparency.midPoint = descriptorUnsignedOf<uint32_t>(stop.value(QStringLiteral("Mdpn")));
    // The path reaches into the unit value itself. The number is already a percentage, so
    // normalizeOpacity() is not applied as in version 3; 49.8 gives 49 and a missing opacity gives
    // 0.
    transparency.opacity = descriptorUnsignedOf<uint16_t>(descriptorValueAtPath(stop, QStringLiteral("Opct.Value")));
    return transparency;
}

// ---- Reader ----

std::shared_ptr<QVGradientReader> QVGradientReader::createWithURL(const QString& path) { return std::make_shared<QVGradientReader>(path); }

const std::optional<QVariantList>& QVGradientReader::gradients()
{
    // A separate flag is needed because an empty m_gradients is also a valid result, the one for
    // an unsupported version.
    if (!m_read) {
        m_read = true;
        m_gradients = readGradients();
    }
    return m_gradients;
}

std::optional<QVariantList> QVGradientReader::readGradients()
{
    // A file that cannot be opened or has no bytes gives an empty list, which callers can tell
    // from the null returned for an unsupported version.
    if (!m_inputStream.open() || !m_inputStream.hasBytesAvailable()) return QVariantList();
    bytes::readBytes(m_inputStream, 4);  // the signature, read and not compared
    const uint16_t version = bytes::readInt16(m_inputStream);
    std::unique_ptr<QVGradientParsingProtocol> parser;
    if (version == 5) {
        auto version5 = std::make_unique<QVGradientVersion5Parser>(m_inputStream);
        // One adapter serves the whole file, so the book index is loaded at most once for all its
        // stops.
        version5->setColorBookAdapter(QVColorBookAdapter::create());
        parser = std::move(version5);
    } else if (version == 3) {
        parser = std::make_unique<QVGradientVersion3Parser>(m_inputStream);
    }
    // Reached with any version but 3 and 5; the stream is closed on this path too.
    if (!parser) {
        m_inputStream.close();
        return std::nullopt;
    }
    // Copied, because gradients() returns a reference into the parser, which is destroyed when
    // this function returns. The call does the actual parsing, so the stream must still be open
    // here and isDamaged() has to be asked afterwards.
    QVariantList gradients = parser->gradients();
    m_damaged = parser->isDamaged();
    m_inputStream.close();
    return gradients;
}
