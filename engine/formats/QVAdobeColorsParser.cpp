/*
 * Parses on demand and keeps the result: colorSwatches() runs parseSwatches() once, which reads
 * the version and count, picks the block to read and hands a record reader to a shared counting
 * loop. The record readers and their helpers share m_currentOffset, so each must leave it just
 * past what it consumed for the next read to start in the right place. isDamaged() and
 * currentOffset() describe the parse only after colorSwatches() has been called.
 */
#include "engine/formats/QVAdobeColorsParser.h"

#include "engine/formats/QVColorSwatch.h"
#include "engine/formats/TavDataZIP.h"

namespace {

constexpr qsizetype kColorsHeaderLength = 4;
constexpr qsizetype kColorsRecordLength = 10;
constexpr qsizetype kColorsSeparatorLength = 2;

}  // namespace

std::shared_ptr<QVAdobeColorsParser> QVAdobeColorsParser::createWithData(const QByteArray& data)
{
    return std::make_shared<QVAdobeColorsParser>(data);
}

const QVariantList& QVAdobeColorsParser::colorSwatches()
{
    // The optional tells an empty result from one not yet parsed, so data without swatches is not
    // parsed again.
    if (!m_colorSwatches) m_colorSwatches = parseSwatches();
    return *m_colorSwatches;
}

QVariantList QVAdobeColorsParser::parseSwatches()
{
    const auto version = zip::bigEndianUnsignedShortAtOffset(m_rawData, 0);
    const auto count = zip::bigEndianUnsignedShortAtOffset(m_rawData, 2);
    if (!version || !count) return {};
    m_currentOffset = kColorsHeaderLength;
    if (*version == 2) return parseVersion2SwatchesWithCount(*count);
    if (*version != 1) return {};
    // The names are only in the version 2 block that writers append after the version 1 block.
    const qsizetype version2Offset = kColorsHeaderLength + kColorsRecordLength * qsizetype(*count);
    // With a count of 3 the version 1 block ends at 4 + 10 × 3 = 34: data of 34 bytes or fewer has
    // no room for a second block, so the unnamed records are read.
    if (version2Offset >= m_rawData.size()) return parseVersion1SwatchesWithCount(*count);
    if (zip::bigEndianUnsignedShortAtOffset(m_rawData, version2Offset) != uint16_t(2)) return {};
    const auto namedCount = zip::bigEndianUnsignedShortAtOffset(m_rawData, version2Offset + 2);
    if (!namedCount) {
        m_damaged = true;
        return {};
    }
    m_currentOffset = uint64_t(version2Offset + kColorsHeaderLength);
    return parseVersion2SwatchesWithCount(*namedCount);
}

QVariantList QVAdobeColorsParser::parseVersion1SwatchesWithCount(uint16_t count)
{
    return parseNumberOfColorSwatchesParsingBlock(count, [this]() -> std::optional<QVariantMap> {
        const auto swatch = zip::colorSwatchAtOffset(m_rawData, qsizetype(m_currentOffset));
        if (!swatch) return std::nullopt;
        m_currentOffset += kColorsRecordLength;
        return swatch->toDictionary();
    });
}

QVariantList QVAdobeColorsParser::parseVersion2SwatchesWithCount(uint16_t count)
{
    // A record whose name count is 4 takes 10 bytes of colour, 2 of separator, 2 of count, 6 of
    // name and 2 of terminator, 22 in all.
    return parseNumberOfColorSwatchesParsingBlock(count, [this]() -> std::optional<QVariantMap> {
        auto swatch = zip::colorSwatchAtOffset(m_rawData, qsizetype(m_currentOffset));
        if (!swatch) return std::nullopt;
        m_currentOffset += kColorsRecordLength;
        if (!skipNameSeparator()) return std::nullopt;
        const auto name = colorNameAtCurrentOffset();
        if (!name) return std::nullopt;
        swatch->setName(*name);
        return swatch->toDictionary();
    });
}

QVariantList QVAdobeColorsParser::parseNumberOfColorSwatchesParsingBlock(uint16_t count, const RecordReader& parsingBlock)
{
    QVariantList swatches;
    // Index and count are both 16 bits wide: even at 65535 the loop ends before the index could
    // wrap.
    for (uint16_t i = 0; i < count; ++i) {
        const auto swatch = parsingBlock();
        if (!swatch) {
            m_damaged = true;
            break;
        }
        swatches.append(*swatch);
    }
    return swatches;
}

bool QVAdobeColorsParser::skipNameSeparator()
{
    if (qsizetype(m_currentOffset) + kColorsSeparatorLength > m_rawData.size()) return false;
    m_currentOffset += kColorsSeparatorLength;
    return true;
}

std::optional<QString> QVAdobeColorsParser::colorNameAtCurrentOffset()
{
    const auto units = zip::bigEndianUnsignedShortAtOffset(m_rawData, qsizetype(m_currentOffset));
    if (!units) return std::nullopt;
    m_currentOffset += 2;
    // The count includes the terminating zero; a count of 0 stores neither name nor terminator.
    if (*units == 0) return QString();
    // Zero has returned above, so the length cannot become negative.
    const qsizetype nameLength = 2 * (qsizetype(*units) - 1);
    const auto name = zip::swatchNameFromBytesInRange(m_rawData, qsizetype(m_currentOffset), nameLength);
    if (!name) return std::nullopt;
    m_currentOffset += uint64_t(nameLength);
    if (!skipNameSeparator()) return std::nullopt;
    return name;
}
