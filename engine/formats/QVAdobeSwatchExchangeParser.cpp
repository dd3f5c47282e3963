/*
 * Walks the blocks after the header, parsing on the first colorSwatches() call and keeping the
 * result. blockMarkerAtCurrentOffset() checks that a block fits and reports its end, the colour
 * and group readers then advance m_currentOffset through the body, and the loop finally sets it to
 * that end. The current group name is carried from block to block and stamped on each colour.
 * isDamaged() and currentOffset() describe the parse only once colorSwatches() has run.
 */
#include "engine/formats/QVAdobeSwatchExchangeParser.h"

#include "engine/formats/QVColorSwatch.h"
#include "engine/formats/TavDataZIP.h"

#include <array>

namespace {

constexpr qsizetype kExchangeHeaderLength = 12;
constexpr uint16_t kExchangeColorMarker = 0x0001;
constexpr uint16_t kExchangeGroupStartMarker = 0xC001;
constexpr uint16_t kExchangeGroupEndMarker = 0xC002;
constexpr qsizetype kExchangeModelLength = 4;
constexpr qsizetype kExchangeColorTypeLength = 2;

// How many values the model stores; nothing for a model that is not read.
std::optional<int> exchangeValueCountOfModel(const QString& model)
{
    // Model codes are four characters, so the trailing space belongs to the comparison.
    // colorAtCurrentOffset() relies on these counts: its array holds four values, and any count
    // above 1 must be at least 3 because it then uses the second and third together.
    if (model == QLatin1String("RGB ")) return 3;
    if (model == QLatin1String("CMYK")) return 4;
    if (model == QLatin1String("Gray")) return 1;
    return std::nullopt;
}

}  // namespace

QVAdobeSwatchExchangeParser::QVAdobeSwatchExchangeParser(QByteArray data) : m_rawData(std::move(data)) {}

std::shared_ptr<QVAdobeSwatchExchangeParser> QVAdobeSwatchExchangeParser::createWithData(const QByteArray& data)
{
    return std::make_shared<QVAdobeSwatchExchangeParser>(data);
}

const QVariantList& QVAdobeSwatchExchangeParser::colorSwatches()
{
    if (!m_colorSwatches) m_colorSwatches = parseColorSwatches();
    return *m_colorSwatches;
}

// Like version() and numberOfBlocks(), reads the raw data directly and neither needs nor moves the
// current offset.
std::optional<QString> QVAdobeSwatchExchangeParser::header() const { return zip::ASCIIStringFromBytesInRange(m_rawData, 0, 4); }

std::optional<float> QVAdobeSwatchExchangeParser::version() const
{
    const auto major = zip::bigEndianUnsignedShortAtOffset(m_rawData, 4);
    const auto minor = zip::bigEndianUnsignedShortAtOffset(m_rawData, 6);
    if (!major || !minor) return std::nullopt;
    // Major 1 and minor 5 give 1.5.
    return float(*major) + float(*minor) / 10.0f;
}

std::optional<uint32_t> QVAdobeSwatchExchangeParser::numberOfBlocks() const { return zip::bigEndianUnsignedIntegerAtOffset(m_rawData, 8); }

// Block offsets count from the start of these bytes, so a current offset of 0 is byte 12 of the
// file.
const QByteArray& QVAdobeSwatchExchangeParser::colorSwatchesData()
{
    if (!m_colorSwatchesData) m_colorSwatchesData = m_rawData.size() > kExchangeHeaderLength ? m_rawData.mid(kExchangeHeaderLength) : QByteArray();
    return *m_colorSwatchesData;
}

QVariantList QVAdobeSwatchExchangeParser::parseColorSwatches()
{
    const auto blocks = numberOfBlocks();
    if (!blocks) return {};
    m_currentOffset = 0;
    const qsizetype dataSize = colorSwatchesData().size();
    QVariantList swatches;
    QString groupName;
    // The count covers group blocks as well as colours: a group of two colours makes four blocks.
    for (uint32_t i = 0; i < *blocks; ++i) {
        if (qsizetype(m_currentOffset) == dataSize) {
            m_damaged = true;
            break;
        }
        const auto block = blockMarkerAtCurrentOffset();
        if (!block) {
            m_damaged = true;
            break;
        }
        if (block->marker == kExchangeColorMarker) {
            const auto swatch = parseColorAtCurrentOffsetForGroupName(groupName, block->end);
            if (!swatch) {
                m_damaged = true;
                break;
            }
            swatches.append(swatch->toDictionary());
        } else if (block->marker == kExchangeGroupStartMarker) {
            // The name holds for the colours that follow until a group end or another group start.
            // One that cannot be read leaves them with a null group name and does not stop the
            // parse.
            groupName = parseGroupNameInGroupBlockAtCurrentOffset().value_or(QString());
        } else if (block->marker == kExchangeGroupEndMarker) {
            groupName = QString();
        }
        m_currentOffset = uint64_t(block->end);
    }
    return swatches;
}

std::optional<QVAdobeSwatchExchangeParser::Block> QVAdobeSwatchExchangeParser::blockMarkerAtCurrentOffset()
{
    const QByteArray& data = colorSwatchesData();
    const qsizetype start = qsizetype(m_currentOffset);
    const auto marker = zip::bigEndianUnsignedShortAtOffset(data, start);
    const auto length = zip::bigEndianUnsignedIntegerAtOffset(data, start + 2);
    // Marker and length together prove that six bytes are there, so the subtraction cannot go
    // negative. A length of 0 passes, and the block then ends right after its length field.
    if (!marker || !length || qsizetype(*length) > data.size() - (start + 6)) return std::nullopt;
    m_currentOffset += 6;
    // A block at offset 0 with length 28 has its body at 6 and its end at 34. Since the end is at
    // least six bytes past the start, the loop always moves forward, whatever block count the
    // header gives.
    return Block{*marker, start + 6 + qsizetype(*length)};
}

std::optional<QString> QVAdobeSwatchExchangeParser::parseGroupNameInGroupBlockAtCurrentOffset() { return colorNameAtCurrentOffset(); }

std::optional<QVASEColorSwatch> QVAdobeSwatchExchangeParser::parseColorAtCurrentOffsetForGroupName(const QString& groupName, qsizetype blockEnd)
{
    auto swatch = colorAtCurrentOffset(blockEnd);
    if (swatch) swatch->setGroupName(groupName);
    return swatch;
}

// Reads name, model, values and colour type in stored order. For "RGB " with a name of 4 units
// that is 2 + 8 + 4 + 12 + 2 = 28 bytes.
std::optional<QVASEColorSwatch> QVAdobeSwatchExchangeParser::colorAtCurrentOffset(qsizetype blockEnd)
{
    const QByteArray& data = colorSwatchesData();
    QVASEColorSwatch swatch;
    const auto name = colorNameAtCurrentOffset();
    const auto model = colorModelAtCurrnetOffset();
    if (!name || !model) return std::nullopt;
    swatch.setName(*name);
    swatch.setColorModel(*model);
    if (const auto count = exchangeValueCountOfModel(*model)) {
        std::array<std::optional<float>, 4> values;
        for (int v = 0; v < *count; ++v, m_currentOffset += 4) values[size_t(v)] = zip::bigEndianFloatAtOffset(data, qsizetype(m_currentOffset));
        for (int v = 0; v < *count; ++v)
            if (!values[size_t(v)]) return std::nullopt;
        // Gray fills only W, RGB fills W, X and Y, and CMYK adds Z.
        swatch.setWCoordinate(double(*values[0]));
        if (*count > 1) {
            swatch.setXCoordinate(double(*values[1]));
            swatch.setYCoordinate(double(*values[2]));
        }
        if (*count > 3) swatch.setZCoordinate(double(*values[3]));
    } else {
        // Values of a model that is not read: the colour type closes the block.
        m_currentOffset = uint64_t(std::max<qsizetype>(qsizetype(m_currentOffset), blockEnd - kExchangeColorTypeLength));
    }
    // For an unread model in a block ending at 34, the offset was just moved to 32, so the type is
    // found there. The maximum above keeps a short block from moving the offset back into the name
    // or model.
    const auto type = colorTypeAtCurrentOffset();
    if (!type) return std::nullopt;
    swatch.setColorType(*type);
    return swatch;
}

std::optional<QString> QVAdobeSwatchExchangeParser::colorNameAtCurrentOffset()
{
    const QByteArray& data = colorSwatchesData();
    const auto units = zip::bigEndianUnsignedShortAtOffset(data, qsizetype(m_currentOffset));
    if (!units) return std::nullopt;
    const auto name = zip::UTF16StringFromBytesInRange(data, qsizetype(m_currentOffset) + 2, 2 * qsizetype(*units));
    if (!name) return std::nullopt;
    // Moves only after the name was read: 4 units advance it by 2 + 8 = 10, and a count of 0 by 2.
    m_currentOffset += 2 + 2 * uint64_t(*units);
    return name;
}

std::optional<QString> QVAdobeSwatchExchangeParser::colorModelAtCurrnetOffset()
{
    const auto model = zip::ASCIIStringFromBytesInRange(colorSwatchesData(), qsizetype(m_currentOffset), kExchangeModelLength);
    // On failure the offset stays where it was.
    if (model) m_currentOffset += kExchangeModelLength;
    return model;
}

std::optional<uint16_t> QVAdobeSwatchExchangeParser::colorTypeAtCurrentOffset()
{
    const auto type = zip::bigEndianUnsignedShortAtOffset(colorSwatchesData(), qsizetype(m_currentOffset));
    if (type) m_currentOffset += kExchangeColorTypeLength;
    return type;
}
