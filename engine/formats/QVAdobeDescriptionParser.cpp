/*
 * Walks a descriptor tree recursively over one stream: readDescriptor() and readList() take a type
 * code per item and pass it to readItemValue(), which looks up the reader for that type and may
 * lead back into either of them. The public reading methods wrap this in counted(), so that
 * m_readedBytes grows once however deep the calls go. Both containers share m_nesting, and they
 * learn from the stream's failed state that the data ended. Mappers affect only items read after
 * they are set.
 */
#include "engine/formats/QVAdobeDescriptionParser.h"

#include "engine/formats/TavBytes.h"
#include "engine/formats/TavInterchangeDictionaries.h"

#include <QScopeGuard>
#include <QVariantList>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The units of "UntF" items and the numbers they become.
constexpr std::array<std::pair<const char*, int>, 8> kUnitTypes{{
    {"#Ang", 0},  // angle in degrees
    {"#Rsl", 1},  // density
    {"#Rlt", 2},  // distance
    {"#Nne", 3},  // none
    {"#Prc", 4},  // percent
    {"#Pxl", 5},  // pixels
    {"#Pnt", 6},  // points
    {"#Mlm", 7},  // millimetres
}};

// "#Prc" becomes the int 4, while an unlisted code comes back as its own text, so users of the
// result have to expect either kind.
QVariant unitTypeOfCode(const QString& code)
{
    const auto unit = std::find_if(kUnitTypes.begin(), kUnitTypes.end(), [&](const auto& row) { return code == QLatin1String(row.first); });
    return unit != kUnitTypes.end() ? QVariant(unit->second) : QVariant(code);
}

// Also bounds what readList() reserves: a count of 1,000,000 with 40 bytes remaining reserves 40 /
// 4 = 10 elements.
constexpr uint64_t kTypeCodeLength = 4;

}  // namespace

std::shared_ptr<QVAdobeDescriptionParser> QVAdobeDescriptionParser::createWithData(const QByteArray& data)
{
    return std::make_shared<QVAdobeDescriptionParser>(data);
}

std::shared_ptr<QVAdobeDescriptionParser> QVAdobeDescriptionParser::createWithInputStream(TavInputStream& stream)
{
    return std::make_shared<QVAdobeDescriptionParser>(stream);
}

QVAdobeDescriptionParser::QVAdobeDescriptionParser(TavInputStream& stream) : m_inputStream(&stream) {}

// The stream pointer is taken from m_ownedStream, which works because the class declares
// m_ownedStream before m_inputStream and members are initialised in declaration order.
QVAdobeDescriptionParser::QVAdobeDescriptionParser(const QByteArray& data)
    : m_ownedStream(std::make_unique<TavInputStream>(data)), m_inputStream(m_ownedStream.get()), m_shouldCloseInputStream(true)
{
    m_ownedStream->open();
}

// Stands ahead of its callers because its return type is deduced from the body, which the compiler
// must have seen before the first use.
template <typename Read>
auto QVAdobeDescriptionParser::counted(Read read)
{
    // A nested call only reads, as the outermost one measures the whole distance. Without this,
    // parseUnit() would add the bytes of its code and number twice, through readType() and
    // parseDouble() and again through itself.
    if (m_counting) return read();
    m_counting = true;
    const uint64_t start = m_inputStream->position();
    auto result = read();
    m_readedBytes += m_inputStream->position() - start;
    m_counting = false;
    return result;
}

QVariantMap QVAdobeDescriptionParser::serializedDescription()
{
    if (!m_inputStream->hasBytesAvailable() || m_inputStream->streamStatus() != TavInputStream::Status::Open) return {};
    // A null descriptor ends up as an empty map here; parseDescriptor() keeps the two apart.
    const std::optional<QVariantMap> description = counted([&] {
        bytes::readInt32(*m_inputStream);  // the descriptor version, whatever it says
        return readDescriptor();
    });
    // Only a stream the parser owns is closed; a caller's stream stays open for whatever follows
    // the descriptor.
    if (m_shouldCloseInputStream) m_inputStream->close();
    return description.value_or(QVariantMap());
}

std::optional<QVariantMap> QVAdobeDescriptionParser::parseDescriptor()
{
    return counted([&] { return readDescriptor(); });
}

QVariant QVAdobeDescriptionParser::parseDescriptorItem(const QString& type)
{
    return counted([&] { return readItemValue(type); });
}

QString QVAdobeDescriptionParser::readType()
{
    return counted([&] { return bytes::readASCIIStringWithLength(*m_inputStream, kTypeCodeLength); });
}

QVariant QVAdobeDescriptionParser::parseList()
{
    return counted([&] { return readList(); });
}

QVariant QVAdobeDescriptionParser::parseUnit()
{
    return counted([&] {
        // Read in its own statement because the code precedes the number in the stream. "#Pxl"
        // followed by 2.5 gives unit type 5 and value 2.5.
        const QVariant unitType = unitTypeOfCode(readType());
        return QVariant(QVariantMap{{interchange::kUnitType, unitType}, {interchange::kValue, parseDouble()}});
    });
}

QVariant QVAdobeDescriptionParser::parseEnum()
{
    return counted([&] {
        const QString enumType = readKey(0).value_or(QString());
        const QString value = readKey(0).value_or(QString());
        // Both outcomes are strings: type "Aaaa" with value "Bbbb" gives "enum Aaaa Bbbb" when no
        // mapper is registered, and "3" when the mapper's number for "Bbbb" is 3.
        if (const auto mapper = m_enumMappers.constFind(enumType); mapper != m_enumMappers.constEnd())
            return QVariant(QString::number((*mapper)->enumForKey(value)));
        return QVariant(QStringLiteral("enum ") + enumType + QLatin1Char(' ') + value);
    });
}

QVariant QVAdobeDescriptionParser::parseRawData()
{
    return counted([&] {
        // The length is an argument, so it is read before the bytes it describes.
        const QByteArray data = bytes::readDataWithLength(*m_inputStream, bytes::readInt32(*m_inputStream));
        return QVariant(QString::fromLatin1(data.toBase64()));
    });
}

double QVAdobeDescriptionParser::parseDouble()
{
    return counted([&] { return bytes::readDouble(*m_inputStream); });
}

// The mapper must not be null: parseEnum() dereferences whatever it finds under the type.
void QVAdobeDescriptionParser::registerEnumMapperForKey(std::shared_ptr<QVAdobeDescriptionEnumMapper> mapper, const QString& enumType)
{
    m_enumMappers.insert(enumType, std::move(mapper));
}

// The clamp matters because a plain cast keeps only the low 32 bits: a limit of 4294967301 would
// turn into 5.
std::optional<QString> QVAdobeDescriptionParser::readKey(uint64_t limit)
{
    // A limit beyond 32 bits limits nothing a 32-bit length can say.
    return bytes::readLengthPrefacedStringWithMaxLength(*m_inputStream, uint32_t(std::min<uint64_t>(limit, UINT32_MAX)));
}

// Asked right after a value is read. When the data ends inside a nested descriptor, that whole
// descriptor is dropped, even the items it had completed, whereas a list cut off in its third
// element stays with two.
bool QVAdobeDescriptionParser::keepsValue(const QVariant& value) const
{
    return !m_inputStream->failed() || value.typeId() == QMetaType::QVariantList;
}

std::optional<QVariantMap> QVAdobeDescriptionParser::readDescriptor()
{
    if (m_nesting >= kMaximumNesting) return std::nullopt;
    ++m_nesting;
    // Restores the level on every way out, including the early return for an over-long key.
    const auto leave = qScopeGuard([&] { --m_nesting; });

    TavInputStream& stream = *m_inputStream;
    bytes::readUnicodeString(stream);  // the class name, not kept
    QVariantMap descriptor{{interchange::kClassId, readKey(0).value_or(QString())}};
    const uint32_t count = bytes::readInt32(stream);
    // The count can claim up to 4294967295 items, so the failed state is checked before each one
    // to stop at the end of the data.
    for (uint32_t i = 0; i < count && !stream.failed(); ++i) {
        const std::optional<QString> key = readKey(m_maxLength);
        if (!key) {
            // A missing key has two causes with different results: at the end of the data the
            // items read so far are returned, while a key over the limit discards the descriptor.
            if (stream.failed()) break;
            return std::nullopt;  // a key longer than allowed: the rest of the descriptor is unreadable
        }
        const QString type = bytes::readASCIIStringWithLength(stream, kTypeCodeLength);
        const QVariant value = readItemValue(type);
        if (!keepsValue(value)) break;
        if (!value.isValid()) continue;
        std::optional<QString> classId;
        // The name may depend on the class ID, so the value has to be read before its key is
        // mapped. Unit values are maps too, but hold no class ID and pass an empty string.
        if (value.typeId() == QMetaType::QVariantMap) classId = value.toMap().value(interchange::kClassId).toString();
        const QString name = m_keyMapper ? m_keyMapper->mapKeyTypeClassId(*key, type, classId) : *key;
        // An empty mapped name falls back to the key. Items that end up under the same name
        // replace one another, and the last one read stays.
        descriptor.insert(name.isEmpty() ? *key : name, value);
    }
    return descriptor;
}

QVariant QVAdobeDescriptionParser::readList()
{
    if (m_nesting >= kMaximumNesting) return {};
    ++m_nesting;
    const auto leave = qScopeGuard([&] { --m_nesting; });

    TavInputStream& stream = *m_inputStream;
    const uint32_t count = bytes::readInt32(stream);
    QVariantList elements;
    // Every element takes at least its type code: nothing is reserved beyond what the data can hold.
    elements.reserve(qsizetype(std::min<uint64_t>(count, stream.remaining() / kTypeCodeLength)));
    for (uint32_t i = 0; i < count && !stream.failed(); ++i) {
        const QVariant value = readItemValue(bytes::readASCIIStringWithLength(stream, kTypeCodeLength));
        if (!keepsValue(value)) break;
        if (value.isValid()) elements.append(value);
    }
    return elements;
}

// The caller has already consumed the type code, so the stream stands at the value. The table is
// built once and shared by all parsers, which is why its lambdas capture nothing and get the
// parser as an argument. "bool" goes through fromValue because the plain QVariant constructor
// would widen quint8 to int.
QVariant QVAdobeDescriptionParser::readItemValue(const QString& type)
{
    using Reader = QVariant (*)(QVAdobeDescriptionParser&);
    // The item types the parser reads, one row each.
    static const QHash<QString, Reader> parsingBlocks{
        {QStringLiteral("Objc"), [](QVAdobeDescriptionParser& p) {
             const std::optional<QVariantMap> descriptor = p.readDescriptor();
             return descriptor ? QVariant(*descriptor) : QVariant();
         }},
        {QStringLiteral("VlLs"), [](QVAdobeDescriptionParser& p) { return p.readList(); }},
        {QStringLiteral("TEXT"), [](QVAdobeDescriptionParser& p) {
             const std::optional<QString> text = bytes::readUnicodeString(*p.m_inputStream);
             return text ? QVariant(*text) : QVariant();
         }},
        {QStringLiteral("bool"), [](QVAdobeDescriptionParser& p) { return QVariant::fromValue(quint8(bytes::readInt8(*p.m_inputStream))); }},
        {QStringLiteral("enum"), [](QVAdobeDescriptionParser& p) { return p.parseEnum(); }},
        {QStringLiteral("UntF"), [](QVAdobeDescriptionParser& p) { return p.parseUnit(); }},
        {QStringLiteral("long"), [](QVAdobeDescriptionParser& p) { return QVariant(qint32(bytes::readSignedInt32(*p.m_inputStream))); }},
        {QStringLiteral("doub"), [](QVAdobeDescriptionParser& p) { return QVariant(p.parseDouble()); }},
        {QStringLiteral("tdta"), [](QVAdobeDescriptionParser& p) { return p.parseRawData(); }},
    };
    const auto reader = parsingBlocks.constFind(type);
    return reader != parsingBlocks.constEnd() ? (*reader)(*this) : QVariant(QString(QLatin1String("")));
}
