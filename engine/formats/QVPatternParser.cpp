/*
 * Walks pattern records field by field in stored order and turns each into a dictionary through
 * QVPattern. QVPatternReader runs a new QVPatternParser for each record on one shared stream, so a
 * record starts where the previous one stopped. Bytes taken are tallied in m_readBytes beside the
 * reads, and a new read must keep that tally in step. Running out of data shows as the stream's
 * failed state, which is tested before anything is handed on.
 */
#include "engine/formats/QVPatternParser.h"

#include "engine/formats/QVHorizontalLineRLEDecoder.h"
#include "engine/formats/QVPattern.h"
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavDataZIP.h"
#include "platform/TavBreadcrumbs.h"

namespace {

constexpr uint32_t kPatternRecordVersion = 1;
constexpr uint64_t kPatternColorTableLength = 768;
constexpr uint64_t kPatternIndexedExtraLength = 4;
constexpr uint64_t kPatternListHeaderLength = 24;
// The fixed fields of a channel: 4 bytes of pixel depth, 16 of rectangle, 2 of depth and 1 of
// compression.
constexpr uint32_t kPatternChannelHeaderLength = 23;
constexpr uint8_t kPatternRawCompression = 0;
constexpr uint8_t kPatternPackBitsCompression = 1;
const QString kDefaultPatternName = QStringLiteral("Pattern");

}  // namespace

const QVariantMap& QVPatternParser::serializedPattern()
{
    // An empty result is stored too, so a refused record is not read from the stream a second
    // time.
    if (!m_serializedPattern) m_serializedPattern = parsePattern();
    return *m_serializedPattern;
}

uint32_t QVPatternParser::readInt32()
{
    m_readBytes += 4;
    return bytes::readInt32(m_stream);
}

uint16_t QVPatternParser::readInt16()
{
    m_readBytes += 2;
    return bytes::readInt16(m_stream);
}

void QVPatternParser::skip(uint64_t count)
{
    m_readBytes += count;
    bytes::skipNumberOfBytes(m_stream, count);
}

QVariantMap QVPatternParser::parsePattern()
{
    // A refused version stops after 4 bytes and a refused mode after 8; readBytes() then tells a
    // caller that knows the record's length how much is left to skip.
    if (readInt32() != kPatternRecordVersion) return {};
    const uint32_t mode = readInt32();
    if (mode < QVPattern::kGreyMode || mode > QVPattern::kCMYKMode) return {};
    QVPattern pattern;
    pattern.colorModel = mode;
    pattern.tempDataBlock = m_tempDataBlock;
    pattern.forBrush = m_forBrush;
    pattern.height = readInt16();
    pattern.width = readInt16();
    pattern.name = parsePatternName();
    pattern.identifier = parsePatternIdentiifier();
    skipUnusedPatternInformation(pattern);
    // Colour channels, user mask and transparency follow each other in the stream, so the mask
    // must be stepped over to reach the alpha. Appending alpha after the colours gives setChannels
    // the order it expects.
    QList<QVImageChannel> channels = parseColorChannels();
    skipUserMask();
    if (std::optional<QVImageChannel> alpha = parseAlphaChannel()) {
        pattern.containsAlphaChannel = true;
        channels.append(std::move(*alpha));
    }
    // A record the data ends in is not a pattern of the file: nothing of it is handed on.
    if (m_stream.failed()) return {};
    // This must come before toDictionary: it fills in the sample size, the row length and where
    // the pixels were delivered.
    pattern.setChannels(channels);
    return pattern.toDictionary();
}

QString QVPatternParser::parsePatternName()
{
    // The size of the encoded string is not known beforehand, so the tally takes the distance the
    // stream moved.
    const uint64_t before = m_stream.position();
    const std::optional<QString> name = bytes::readUnicodeString(m_stream);
    m_readBytes += m_stream.position() - before;
    if (!name) {
        m_stream.fail();
        return {};
    }
    // An empty name is valid and gets the default; an unreadable one has already failed the stream
    // above.
    return name->isEmpty() ? kDefaultPatternName : *name;
}

QString QVPatternParser::parsePatternIdentiifier()
{
    // One length byte is followed by that many characters, at most 255, with no padding read after
    // them.
    m_readBytes += 1;
    const uint8_t length = bytes::readInt8(m_stream);
    m_readBytes += length;
    return bytes::readASCIIStringWithLength(m_stream, length);
}

void QVPatternParser::skipUnusedPatternInformation(QVPattern& pattern)
{
    if (pattern.colorModel == QVPattern::kIndexedMode) {
        // The table and its 4 extra bytes exist only in indexed records; reading them for another
        // mode would shift all later fields.
        m_readBytes += kPatternColorTableLength;
        pattern.colorTable = bytes::readDataWithLength(m_stream, kPatternColorTableLength);
        skip(kPatternIndexedExtraLength);
    }
    skip(kPatternListHeaderLength);
}

QList<QVImageChannel> QVPatternParser::parseColorChannels()
{
    QList<QVImageChannel> channels;
    const uint32_t count = readInt32();
    // The count is not trusted to end the loop: a huge value stops as soon as the stream fails.
    // Absent or unsupported channels are left out, so the list can be shorter than the count.
    for (uint32_t index = 0; index < count && !m_stream.failed(); ++index)
        if (std::optional<QVImageChannel> channel = parseChannelArray(count, index)) channels.append(std::move(*channel));
    return channels;
}

std::optional<QVImageChannel> QVPatternParser::parseChannelArray(uint32_t channelCount, uint32_t index)
{
    // An absent channel takes 4 bytes when its flag is 0, or 8 when the flag is set but the length
    // is 0.
    if (readInt32() == 0) return std::nullopt;
    const uint32_t length = readInt32();
    if (length == 0) return std::nullopt;
    std::optional<QVImageChannel> channel = parseChannelWithLength(length);
    // Leaves a trace for a channel that was present but not decoded; a cut stream is not reported
    // here.
    if (!channel && !m_stream.failed())
        TavBreadcrumbs::leave(QStringLiteral("PatternParser numberOfChannels: %1 channelLength: %2 channel: %3").arg(channelCount).arg(length).arg(index));
    return channel;
}

void QVPatternParser::skipUserMask()
{
    // The mask has the same flag and length prefix as a channel, but its content is skipped
    // unread.
    if (readInt32() == 0) return;
    const uint32_t length = readInt32();
    if (length != 0) skip(length);
}

// The arguments 1 and 0 only label the breadcrumb; they do not affect the reading.
std::optional<QVImageChannel> QVPatternParser::parseAlphaChannel() { return parseChannelArray(1, 0); }

std::optional<QVImageChannel> QVPatternParser::parseChannelWithLength(uint32_t length)
{
    const uint32_t pixelDepth = readInt32();
    const int32_t top = int32_t(readInt32());
    const int32_t left = int32_t(readInt32());
    const int32_t bottom = int32_t(readInt32());
    const int32_t right = int32_t(readInt32());
    const uint16_t depth = readInt16();
    m_readBytes += 1;
    const uint8_t compression = bytes::readInt8(m_stream);
    // The length includes the 23 header bytes. A smaller value, such as 20, would wrap round in
    // the unsigned subtraction below to an enormous data length.
    if (length < kPatternChannelHeaderLength) {
        m_stream.fail();
        return std::nullopt;
    }
    const uint64_t dataLength = length - kPatternChannelHeaderLength;
    // Widening to 64 bits keeps extreme coordinates from overflowing: bottom 2147483647 and top
    // -2147483648 give 4294967295 rows. An inverted or empty rectangle gives 0.
    const uint32_t rows = bottom > top ? uint32_t(int64_t(bottom) - top) : 0;
    const uint64_t width = right > left ? uint64_t(int64_t(right) - left) : 0;
    if (compression == kPatternPackBitsCompression) {
        // PackBits data is read row by row, so the tally adds what the decoder reports instead of
        // dataLength. The row size rounds up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8
        // = 2.
        uint64_t consumed = 0;
        TavDecodedChannel decoded = QVHorizontalLineRLEDecoder().decodeRLEDataFromIputStreamNumberOfRowsReadBytes(
            m_stream, rows, consumed, size_t((width * depth + 7) / 8));
        m_readBytes += consumed;
        if (m_stream.failed()) return std::nullopt;
        return QVImageChannel{std::move(decoded.data), depth};
    }
    if (compression == kPatternRawCompression) {
        // Raw data is taken by its declared length, not by the size of the rectangle.
        m_readBytes += dataLength;
        QByteArray data = bytes::readDataWithLength(m_stream, dataLength);
        if (m_stream.failed()) return std::nullopt;
        return QVImageChannel{std::move(data), depth};
    }
    TavBreadcrumbs::leave(QStringLiteral("Channel tlbr: %1, %2, %3, %4 depth: %5 compressionType: %6 depthUnused: %7")
                              .arg(top)
                              .arg(left)
                              .arg(bottom)
                              .arg(right)
                              .arg(depth)
                              .arg(compression)
                              .arg(pixelDepth));
    // The channel's length is known: the rest of the record stays in step.
    skip(dataLength);
    return std::nullopt;
}

// ---- Pattern files ----

const QVariantList& QVPatternReader::patterns()
{
    if (!m_patterns) m_patterns = parsePatterns();
    return *m_patterns;
}

QVariantList QVPatternReader::parsePatterns()
{
    QVariantList patterns;
    if (!m_stream.open()) return patterns;
    bytes::readBytes(m_stream, 4 + 2);  // the signature and the version, read and not compared
    const uint32_t count = bytes::readInt32(m_stream);
    for (uint32_t i = 0; i < count && !m_stream.failed(); ++i) {
        // Fewer records than counted: the file was cut.
        if (m_stream.remaining() == 0) {
            m_stream.fail();
            break;
        }
        QVPatternParser parser(m_stream);
        parser.setTempDataBlock(m_tempDataBlock);
        const QVariantMap& pattern = parser.serializedPattern();
        // The record that hit the end of the data is dropped, while those read before it stay in
        // the list.
        if (m_stream.failed()) break;
        patterns.append(pattern);
    }
    m_stream.close();
    return patterns;
}

void QVPatternReader::deleteTempFiles() { zip::deleteTemporaryDirectory(pixelBlocks::kPatternDataFolder); }
