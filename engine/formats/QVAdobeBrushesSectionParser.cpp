/*
 * Reads a brush file front to back on one stream and turns it into dictionaries. AbrReader opens
 * the stream, reads the version and picks the route: flat records for versions 1 and 2, or tips,
 * patterns and descriptor, in that order, for 6, 7, 9 and 10. Tips on both routes get their pixels
 * from the same image data reader. The section loops count the bytes they use, so that they can
 * leave the stream at the section's stated end, where the next reader starts. Calls must follow
 * the order of the file, since nothing here moves the stream back.
 */
#include "engine/formats/QVAdobeBrushesSectionParser.h"

#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/QVBrush.h"
#include "engine/formats/QVHorizontalLineRLEDecoder.h"
#include "engine/formats/QVMapResources.h"
#include "engine/formats/QVPatternParser.h"
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavDataZIP.h"
#include "engine/formats/TavInterchangeDictionaries.h"

#include <algorithm>

namespace {

constexpr uint16_t kComputedBrush = 1;
constexpr uint16_t kSampledBrush = 2;
constexpr uint64_t kVersion1ComputedLength = 14;
constexpr uint64_t kSampledLongBoundsLength = 16;
constexpr uint64_t kSubversion1Skip = 10;
constexpr uint64_t kSubversion2Skip = 264;
constexpr uint64_t kSubversion2Trailer = 8;
constexpr uint64_t kSectionTagLength = 8;

// Bytes up to the next multiple of 4: length 5 gives 3. The outer remainder turns the 4 that a
// length of 8 would give into 0.
uint64_t paddingAfter(uint64_t length) { return (4 - length % 4) % 4; }

// Bounds are stored signed; sizes are kept modulo 65,536.
uint16_t extentOf(int32_t low, int32_t high) { return uint16_t(uint32_t(high) - uint32_t(low)); }

}  // namespace

QVariantList QVAdobeBrushesSectionParser::parseSamplesWithVersion(uint16_t version)
{
    QVariantList samples;
    const uint16_t count = bytes::readInt16(m_stream);
    // A computed brush comes back as an empty dictionary, which still holds a value and is
    // appended, so the entries keep the positions of their records. A record the data ends in has
    // no value and adds nothing.
    for (uint16_t i = 0; i < count && !m_stream.failed(); ++i)
        if (std::optional<QVariantMap> sample = parseSampleWithVersion(version)) samples.append(*sample);
    return samples;
}

std::optional<QVariantMap> QVAdobeBrushesSectionParser::parseSampleWithVersion(uint16_t version)
{
    const uint16_t type = bytes::readInt16(m_stream);
    const uint32_t size = bytes::readInt32(m_stream);
    // Version 1 passes over a fixed length here whatever size says; version 2 relies on the size
    // read from the record.
    if (type == kComputedBrush) bytes::skipNumberOfBytes(m_stream, version == 1 ? kVersion1ComputedLength : size);
    if (m_stream.failed()) return std::nullopt;
    if (type != kSampledBrush) return QVariantMap();

    bytes::readBytes(m_stream, 4 + 2);  // misc and spacing
    // The count is of two-byte units. Widening before doubling matters: a count of 0x80000000
    // would wrap to 0 in 32 bits and nothing would be skipped.
    if (version == 2) bytes::skipNumberOfBytes(m_stream, 2 * uint64_t(bytes::readInt32(m_stream)));
    bytes::readBytes(m_stream, 1);  // antialiasing
    // The casts restore the sign, so 0xFFF6 is -10 and, with a bottom of 20, the height is 30.
    const int16_t top = int16_t(bytes::readInt16(m_stream));
    const int16_t left = int16_t(bytes::readInt16(m_stream));
    const int16_t bottom = int16_t(bytes::readInt16(m_stream));
    const int16_t right = int16_t(bytes::readInt16(m_stream));
    bytes::skipNumberOfBytes(m_stream, kSampledLongBoundsLength);
    const uint16_t depth = bytes::readInt16(m_stream);
    QVBrush brush;
    brush.height = extentOf(top, bottom);
    brush.width = extentOf(left, right);
    brush.tempDataBlock = m_tempDataBlock;
    uint64_t consumed = 0;
    QByteArray data = readImageDataWithSizeDepthInputStreamReadBytes(brush.width, brush.height, depth, m_stream, consumed);
    // Tested before the channels are set, so that a tip with cut-off pixels is dropped whole.
    if (m_stream.failed()) return std::nullopt;
    brush.setChannels({{std::move(data), depth}});
    return brush.toDictionary();
}

QVariantList QVAdobeBrushesSectionParser::parseSamplesSection()
{
    const uint16_t subversion = bytes::readInt16(m_stream);
    bytes::readBytes(m_stream, uint32_t(kSectionTagLength));  // "8BIM" "samp", not compared
    const uint32_t size = bytes::readInt32(m_stream);
    if (size == 0 || m_stream.failed()) return {};
    return parseSampleSectionWithVersionSectionSize(subversion, size);
}

QVariantList QVAdobeBrushesSectionParser::parseSampleSectionWithVersionSectionSize(uint16_t version, uint32_t sectionSize)
{
    QVariantList samples;
    uint64_t consumed = 0;
    // consumed has to grow with every read and skip in the body, including the length field
    // itself, or the loop would stop in the wrong place and the final skip would miss the
    // section's end.
    while (!m_stream.failed() && m_stream.remaining() > 0 && consumed < sectionSize) {
        const uint32_t length = bytes::readInt32(m_stream);
        const uint8_t identifierLength = bytes::readInt8(m_stream);
        QVBrush brush;
        brush.identifier = bytes::readASCIIStringWithLength(m_stream, identifierLength);
        brush.tempDataBlock = m_tempDataBlock;
        consumed += 4 + 1 + identifierLength;
        if (version == 1 || version == 2) {
            const uint64_t skipped = version == 1 ? kSubversion1Skip : kSubversion2Skip;
            bytes::skipNumberOfBytes(m_stream, skipped);
            const int32_t top = bytes::readSignedInt32(m_stream);
            const int32_t left = bytes::readSignedInt32(m_stream);
            const int32_t bottom = bytes::readSignedInt32(m_stream);
            const int32_t right = bytes::readSignedInt32(m_stream);
            brush.height = extentOf(top, bottom);
            brush.width = extentOf(left, right);
            // The 16 are the four 32-bit bounds just read.
            consumed += skipped + 16;
        }
        const uint16_t depth = bytes::readInt16(m_stream);
        consumed += 2;
        uint64_t imageBytes = 0;
        QByteArray data = readImageDataWithSizeDepthInputStreamReadBytes(brush.width, brush.height, depth, m_stream, imageBytes);
        consumed += imageBytes;
        if (version == 2) {
            bytes::skipNumberOfBytes(m_stream, kSubversion2Trailer);
            consumed += kSubversion2Trailer;
        }
        // The stated length serves here for the padding alone; the record's end follows from the
        // fields read above.
        const uint64_t padding = paddingAfter(length);
        bytes::skipNumberOfBytes(m_stream, padding);
        consumed += padding;
        // A tip the data ends in is neither handed on nor listed.
        if (m_stream.failed()) break;
        brush.setChannels({{std::move(data), depth}});
        // An invalid tip is left out, but its bytes are already read and counted, so the next
        // record still starts at the right place.
        if (brush.isValid()) samples.append(brush.toDictionary());
    }
    // The test guards an unsigned subtraction: with 100 stated and 104 consumed, the difference
    // would wrap to a huge skip. With 96 consumed, the 4 left over are skipped.
    if (consumed <= sectionSize) bytes::skipNumberOfBytes(m_stream, sectionSize - consumed);
    return samples;
}

QByteArray QVAdobeBrushesSectionParser::readImageDataWithSizeDepthInputStreamReadBytes(uint16_t width, uint16_t height, uint16_t depth,
                                                                                       TavInputStream& stream, uint64_t& readBytes)
{
    const uint8_t compression = bytes::readInt8(stream);
    // Starts at 1 for the compression byte and replaces whatever the caller passed in.
    readBytes = 1;
    if (compression != 0) {
        // Receives what the packed rows took from the stream, which differs from the decoded size.
        // The row size passed below rounds up: 13 samples of 1 bit take (13 + 7) / 8 = 2 bytes.
        uint64_t packed = 0;
        // Rows of fewer than 8 bits a sample end on a whole byte.
        TavDecodedChannel decoded = QVHorizontalLineRLEDecoder().decodeRLEDataFromIputStreamNumberOfRowsReadBytes(
            stream, height, packed, size_t((uint64_t(width) * depth + 7) / 8));
        readBytes += packed;
        return std::move(decoded.data);
    }
    // The product is formed in 64 bits, where three 16-bit factors cannot overflow. A tip of 64 by
    // 32 at 16 bits takes 4096 bytes.
    const uint64_t length = uint64_t(depth) * width * height / 8;
    readBytes += length;
    return bytes::readDataWithLength(stream, length);
}

bool QVAdobeBrushesSectionParser::hasSectionSignature(const char* key)
{
    // Both reads are made before either is compared, so a mismatch also uses up eight bytes.
    const QString tag = bytes::readASCIIStringWithLength(m_stream, 4);
    const QString sectionKey = bytes::readASCIIStringWithLength(m_stream, 4);
    return tag == QLatin1String("8BIM") && sectionKey == QLatin1String(key);
}

QVariantList QVAdobeBrushesSectionParser::parsePatternSection()
{
    if (!hasSectionSignature("patt")) return {};
    const uint32_t size = bytes::readInt32(m_stream);
    if (size == 0) return {};
    return parsePatternSectionWithSectionSizeForBrush(size, true);
}

QVariantList QVAdobeBrushesSectionParser::parsePatternSectionWithSectionSizeForBrush(uint32_t sectionSize, bool forBrush)
{
    QVariantList patterns;
    uint64_t consumed = 0;
    while (!m_stream.failed() && m_stream.remaining() > 0 && consumed < sectionSize) {
        const uint32_t length = bytes::readInt32(m_stream);
        QVPatternParser parser(m_stream);
        parser.setForBrush(forBrush);
        parser.setTempDataBlock(m_tempDataBlock);
        const QVariantMap pattern = parser.serializedPattern();
        if (m_stream.failed()) break;
        // Moves past whatever the pattern parser left unread of the record, so that the padding is
        // skipped from the record's end.
        if (parser.readBytes() < length) bytes::skipNumberOfBytes(m_stream, length - parser.readBytes());
        const uint64_t padding = paddingAfter(length);
        bytes::skipNumberOfBytes(m_stream, padding);
        // Takes the larger count in case the parser read beyond the stated length: length 100 with
        // 102 read counts 4 + 102 + 0 = 106.
        consumed += 4 + std::max<uint64_t>(length, parser.readBytes()) + padding;
        patterns.append(pattern);
    }
    if (consumed <= sectionSize) bytes::skipNumberOfBytes(m_stream, sectionSize - consumed);
    return patterns;
}

QVariantMap QVAdobeBrushesSectionParser::parseDescriptionSection()
{
    if (!hasSectionSignature("desc")) return {};
    // The descriptor is taken out as a block of its stated size, so its parser works on that data
    // and the stream ends up behind the section regardless of how much is parsed.
    const QByteArray data = bytes::readDataWithLength(m_stream, bytes::readInt32(m_stream));
    if (m_stream.failed()) return {};
    const auto parser = QVAdobeDescriptionParser::createWithData(data);
    // Both mappers have to be in place before serializedDescription runs.
    parser->setKeyMapper(createKeyMapper());
    parser->registerEnumMapperForKey(createEnumMapper(), QStringLiteral("BlnM"));
    return parser->serializedDescription();
}

std::shared_ptr<QVAdobeDescriptorKeyMapper> QVAdobeBrushesSectionParser::createKeyMapper()
{
    return QVAdobeDescriptorKeyMapper::createWithKeyMap(mapResources::propertyListNamed(mapResources::kDescriptionKeyMap));
}

std::shared_ptr<QVAdobeDescriptionEnumMapper> QVAdobeBrushesSectionParser::createEnumMapper()
{
    return QVAdobeDescriptionEnumMapper::createWithEnumMap(mapResources::propertyListNamed(mapResources::kBlendingModeEnumMap));
}

void QVAdobeBrushesSectionParser::deleteTempFiles()
{
    zip::deleteTemporaryDirectory(pixelBlocks::kBrushDataFolder);
    zip::deleteTemporaryDirectory(pixelBlocks::kPatternDataFolder);
}

// ---- Brush files ----

const QVariantMap& AbrReader::brushes()
{
    // The result is kept even when it is empty, so a file that failed to open is not tried again.
    // The callback must be set before this first call, which passes it on to the section parser.
    if (!m_brushes) m_brushes = parseBrushes();
    return *m_brushes;
}

QVariantMap AbrReader::parseBrushes()
{
    QVariantMap result;
    if (!m_stream.open()) return result;
    const uint16_t version = bytes::readInt16(m_stream);
    QVAdobeBrushesSectionParser sections(m_stream);
    sections.setTempDataBlock(m_tempDataBlock);
    QVariantList samples;
    // Stays unset for versions without a descriptor section, which keeps the key out of the
    // result. For the later versions the key is inserted even if the descriptor is empty, unlike
    // the samples.
    std::optional<QVariantMap> description;
    if (version == 6 || version == 7 || version == 9 || version == 10) {
        // Tips and patterns share one list, tips first.
        samples += sections.parseSamplesSection();
        samples += sections.parsePatternSection();
        description = sections.parseDescriptionSection();
    } else if (version == 1 || version == 2) {
        samples += sections.parseSamplesWithVersion(version);
    }
    m_stream.close();
    if (!samples.isEmpty()) result.insert(interchange::kSamples, samples);
    if (description) result.insert(interchange::kDescription, *description);
    return result;
}
