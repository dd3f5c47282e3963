/*
 * Reads a Photoshop document front to back: header, colour mode data, image resources, layer
 * section and composite image. Each stage writes into m_document and leaves the shared stream
 * where the next begins, so the stages cannot be reordered. Failures end in refuse, which records
 * the error and discards the partial document. document() does this work once and keeps the
 * outcome, while readHeader() stops after the header checks. Composite pixels are delivered during
 * parsing, and layer selection is applied only once the whole file has been read.
 */
#include "engine/formats/QVPhotoshopDocumentReader.h"

#include "engine/formats/QVEndiannessConverter.h"
#include "engine/formats/QVGenericParser.h"
#include "engine/formats/QVHorizontalLineRLEDecoder.h"
#include "engine/formats/QVImageResourcesSectionParser.h"
#include "engine/formats/QVLayerAndMaskSectionParser.h"
#include "engine/formats/QVMapResources.h"
#include "engine/formats/QVMultipleChannelsSerializer.h"
#include "engine/formats/TavBytes.h"
#include "util/TavErrorAdditions.h"

namespace {

constexpr uint16_t kVersion = 1;
constexpr uint16_t kLargeDocumentVersion = 2;
constexpr uint32_t kReservedLength = 6;
constexpr int32_t kDefaultResolution = 72;
constexpr uint32_t kGrayscale = 1;
constexpr uint32_t kRGB = 3;
constexpr uint32_t kCMYK = 4;

// The depth has already been limited to 8, 16 or 32 by the caller, so the only combination ruled
// out here is CMYK at 32 bits.
bool isUnderstoodColorMode(uint32_t colorMode, uint16_t depth)
{
    if (colorMode == kCMYK) return depth != 32;
    return colorMode == kGrayscale || colorMode == kRGB;
}

}  // namespace

QVPhotoshopDocumentReader::QVPhotoshopDocumentReader(const QString& path) : m_inputStream(path) {}

QVPhotoshopDocumentReader::QVPhotoshopDocumentReader(const QByteArray& data) : m_inputStream(data) {}

const QVariantMap& QVPhotoshopDocumentReader::blendingModeMap()
{
    // Loaded on the first call and shared by all readers; an empty map from a missing resource is
    // kept as well.
    static const QVariantMap map = mapResources::propertyListNamed(mapResources::kBlendingModeEnumMap);
    return map;
}

// Returning nullopt lets a function with any optional result end with "return refuse(...)". The
// reset destroys the document, so references into it must not be used after this call.
std::nullopt_t QVPhotoshopDocumentReader::refuse(const QString& reason)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed);
    // The outer error is the general import failure; the specific reason travels in the underlying
    // one.
    error.underlying = std::make_shared<TavError>(TavError::kDomain, tlerror::TLDocumentErrorImportFailed, reason);
    m_error = error;
    m_document.reset();
    return std::nullopt;
}

std::optional<QVPhotoshopDocumentReader::Header> QVPhotoshopDocumentReader::parseHeader()
{
    TavInputStream& stream = m_inputStream;
    const bool isPhotoshopFile = bytes::readASCIIStringWithLength(stream, 4) == QLatin1String("8BPS");
    const uint16_t version = bytes::readInt16(stream);
    // Tested before the signature is judged, so a file too short for these 6 bytes is reported as
    // damaged and not as a foreign format.
    if (stream.failed()) return refuse(kDamagedReason);
    // Must precede the general version check, which would otherwise report large documents as not
    // being Photoshop files.
    if (isPhotoshopFile && version == kLargeDocumentVersion) return refuse(kLargeDocumentReason);
    if (!isPhotoshopFile || version != kVersion) return refuse(kNotPhotoshopReason);
    bytes::skipNumberOfBytes(stream, kReservedLength);
    Header header;
    header.numberOfChannels = bytes::readInt16(stream);
    header.height = bytes::readInt32(stream);
    header.width = bytes::readInt32(stream);
    header.depth = bytes::readInt16(stream);
    header.colorMode = bytes::readInt16(stream);
    if (stream.failed()) return refuse(kDamagedReason);
    // Both sides are 32-bit in the file but parseDocument narrows them to 16 bits, so kMaxSide has
    // to stay within 65535.
    const auto side = [](uint32_t value) { return value >= 1 && value <= uint32_t(QVPhotoshopDocument::kMaxSide); };
    if (!side(header.width)) return refuse(kTooWideReason);
    if (!side(header.height)) return refuse(kTooTallReason);
    if (header.numberOfChannels < 1 || header.numberOfChannels > kMaxChannels) return refuse(kChannelCountReason);
    // Later code relies on this: depth / 8 becomes the sample size, and the channel serializer
    // throws for other depths.
    if (header.depth != 8 && header.depth != 16 && header.depth != 32) return refuse(kDepthReason);
    if (!isUnderstoodColorMode(header.colorMode, header.depth)) return refuse(kColorModeReason);
    return header;
}

std::optional<QVPhotoshopDocumentReader::Header> QVPhotoshopDocumentReader::readHeader()
{
    // Does not set m_parsed, so document() still performs its own full reading afterwards.
    if (!m_inputStream.open()) return refuse(kDamagedReason);
    const std::optional<Header> header = parseHeader();
    m_inputStream.close();
    return header;
}

const QVPhotoshopDocument* QVPhotoshopDocumentReader::document()
{
    if (!m_parsed) {
        // Set before parsing so that a refused file is not parsed again; later calls simply return
        // null.
        m_parsed = true;
        parseDocument();
        m_inputStream.close();
    }
    return m_document ? &*m_document : nullptr;
}

QVariantMap QVPhotoshopDocumentReader::serializedDocument()
{
    const QVPhotoshopDocument* parsed = document();
    // Layers are requested here, unlike in the dictionary handed to the composite's delivery
    // callback.
    return parsed ? parsed->toDictionaryWithLayerParsing(true, blendingModeMap()) : QVariantMap();
}

void QVPhotoshopDocumentReader::parseDocument()
{
    if (!m_inputStream.open()) {
        refuse(kDamagedReason);
        return;
    }
    const std::optional<Header> header = parseHeader();
    if (!header) return;
    // Created before the remaining stages because they all write through *m_document.
    QVPhotoshopDocument& document = m_document.emplace();
    document.numberOfChannelsInImage = header->numberOfChannels;
    document.height = uint16_t(header->height);
    document.width = uint16_t(header->width);
    document.depth = header->depth;
    document.colorMode = header->colorMode;
    // The colour mode data (indexed colour tables, duotone data) is not used.
    bytes::skipNumberOfBytes(m_inputStream, bytes::readInt32(m_inputStream));
    parseImageResources();
    if (!m_inputStream.failed()) setLayerInformationForDocument();
    // The argument is evaluated first, so setCompleteImageData sees any failure of the composite
    // read and delivers nothing.
    if (!m_inputStream.failed()) setCompleteImageData(readDataForImage());
    if (m_inputStream.failed()) {
        refuse(kDamagedReason);
        return;
    }
    // The selected identifiers come from the image resources, which precede the layers in the
    // file, so they are held in a member until the layers exist.
    markSelectedLayersInDocument(document, m_identifiersOfSelectedLayers);
}

void QVPhotoshopDocumentReader::parseImageResources()
{
    QVPhotoshopDocument& document = *m_document;
    const QByteArray section = bytes::readDataWithLength(m_inputStream, bytes::readInt32(m_inputStream));
    // With no resources the selection identifiers also stay unset, which later selects the last
    // layer. A failed read can end here too; parseDocument then refuses the file.
    if (section.isEmpty()) {
        document.resolution = kDefaultResolution;
        document.containsAlpha = true;
        return;
    }
    // The resources are read from their own bytes: a damaged resource cannot move the reading
    // of the file.
    TavInputStream resources(section);
    QVImageResourcesSectionParser parser(resources);
    m_identifiersOfSelectedLayers = parser.identifiersOfSelectedLayers();
    // 0 ppi (no resolution resource, or one that holds 0) is no resolution a document can have.
    document.resolution = parser.resolutionOfImage() > 0 ? parser.resolutionOfImage() : kDefaultResolution;
    document.colorProfileData = parser.colorProfileData();
    document.containsAlpha = parser.containsAlpha();
}

void QVPhotoshopDocumentReader::parseLayersInDocument(uint64_t available)
{
    QVPhotoshopDocument& document = *m_document;
    // This parser works on the file's own stream, and its fields must be set before layers() is
    // called. The colour profile is already known because the image resources were parsed earlier.
    QVLayerAndMaskSectionParser parser(m_inputStream);
    parser.numberOfChannelsInImage = document.numberOfChannelsInImage;
    parser.depth = document.depth;
    parser.colorMode = document.colorMode;
    parser.documentColorProfileData = document.colorProfileData;
    parser.tempDataBlock = m_tempDataBlock;
    document.layers = parser.layers();
    // Moves to the end of the declared data: with 1000 bytes available and 996 read, 4 are
    // skipped. The comparison keeps the unsigned subtraction from wrapping when the parser read
    // more than declared.
    if (uint64_t(parser.readedBytes()) < available) bytes::skipNumberOfBytes(m_inputStream, available - uint64_t(parser.readedBytes()));
}

void QVPhotoshopDocumentReader::setLayerInformationForDocument()
{
    TavInputStream& stream = m_inputStream;
    const uint32_t sectionLength = bytes::readInt32(stream);
    // No layer section at all: the composite data follows directly and the layer list stays empty.
    if (sectionLength == 0) return;
    if (sectionLength > stream.remaining()) return stream.fail();
    // An absolute end position lets every later step work out its remaining bytes whatever the
    // parsers before it consumed.
    const uint64_t sectionEnd = stream.position() + sectionLength;
    const uint32_t layerInfoLength = bytes::readInt32(stream);
    // A length of 0 does not yet mean a document without layers: they may sit in an Lr16 or Lr32
    // block further on.
    if (layerInfoLength > 0) parseLayersInDocument(layerInfoLength);
    // Beyond this point sectionEnd minus the position is positive, which the unsigned arithmetic
    // below needs.
    if (stream.failed() || stream.position() >= sectionEnd) return;
    // 1 to 3 bytes after the layer info are padding.
    if (sectionEnd - stream.position() < 4) return bytes::skipNumberOfBytes(stream, sectionEnd - stream.position());
    // The global layer mask info, then the additional layer information of the whole document.
    const uint32_t globalMaskLength = bytes::readInt32(stream);
    bytes::skipNumberOfBytes(stream, globalMaskLength);
    if (stream.failed() || stream.position() >= sectionEnd) return;
    parseAdditionalLayerInformationInDocument(sectionEnd - stream.position());
    // Some writers get the section's length a few bytes wrong: the composite follows the section
    // as declared, unless the section's content already reached beyond it.
    if (!stream.failed() && stream.position() < sectionEnd) bytes::skipNumberOfBytes(stream, sectionEnd - stream.position());
}

void QVPhotoshopDocumentReader::parseAdditionalLayerInformationInDocument(uint64_t available)
{
    TavInputStream& stream = m_inputStream;
    const uint64_t end = stream.position() + available;
    // A block is begun only when its whole header fits before the end, so leftover bytes are not
    // taken for a header.
    while (!stream.failed() && stream.position() + QVGenericParser::kTaggedBlockHeaderLength <= end) {
        const QVGenericParser::BlockSignature signature = QVGenericParser::readTaggedBlockSignature(stream);
        if (signature == QVGenericParser::BlockSignature::Padding) return bytes::skipNumberOfBytes(stream, end - stream.position());
        if (signature == QVGenericParser::BlockSignature::Damaged) return stream.fail();
        const QString key = bytes::readASCIIStringWithLength(stream, 4);
        const uint32_t length = bytes::readInt32(stream);
        // Checked against the rest of the file, not the section, so a block may run past the
        // section's end; the caller then leaves the stream where it is.
        if (length > stream.remaining()) return stream.fail();
        // The length leaves out the padding: a block of 10 bytes is followed by (4 - 2) % 4 = 2
        // more, one of 12 by none.
        const uint64_t blockEnd = stream.position() + length;
        // In 16 and 32-bit documents these blocks hold the layer info, and parsing one replaces
        // the layer list. Other keys are stepped over unread.
        if (key == QLatin1String("Lr16") || key == QLatin1String("Lr32")) parseLayersInDocument(length);
        if (stream.failed()) return;
        if (stream.position() < blockEnd) bytes::skipNumberOfBytes(stream, blockEnd - stream.position());
        // Blocks are padded to a multiple of 4; some writers leave the last one unpadded.
        if (stream.position() < end) bytes::skipNumberOfBytes(stream, std::min<uint64_t>((4 - length % 4) % 4, end - stream.position()));
    }
}

QByteArray QVPhotoshopDocumentReader::readDataForImage()
{
    const QVPhotoshopDocument& document = *m_document;
    TavInputStream& stream = m_inputStream;
    const uint16_t compression = bytes::readInt16(stream);
    // A row of one channel: 100 pixels at 16 bits take 200 bytes.
    const uint64_t rowLength = uint64_t(document.width) * (document.depth / 8);
    // The composite is stored plane after plane, so 3 channels of height 50 make 150 rows. Two
    // 16-bit factors give at most 4294836225, which fits the 32-bit row count passed to the
    // decoder.
    const uint64_t rows = uint64_t(document.height) * document.numberOfChannelsInImage;
    QByteArray planar;
    if (compression == QVLayerAndMaskSectionParser::Raw) {
        planar = bytes::readDataWithLength(stream, rows * rowLength);
    } else if (compression == QVLayerAndMaskSectionParser::PackBits) {
        // Required by the decoder call but not used afterwards, as nothing is read after the
        // composite.
        uint64_t readBytes = 0;
        planar = QVHorizontalLineRLEDecoder().decodeRLEDataFromIputStreamNumberOfRowsReadBytes(stream, uint32_t(rows), readBytes, rowLength).data;
    } else {
        // Other compressions of the composite are not read: it stays empty, an all-transparent
        // picture that costs no memory.
        return {};
    }
    // Samples are big-endian in the file. Swapping the planar buffer in place covers all channels
    // before they are interleaved.
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(planar.data()), size_t(planar.size()), document.depth);
    return planar;
}

QByteArray QVPhotoshopDocumentReader::mixImageData(const QByteArray& planar, uint16_t numberOfChannels, int depth)
{
    // Also guards the division below against a channel count of 0.
    if (numberOfChannels == 0 || planar.isEmpty()) return {};
    // Each channel gets an equal part: 1200 bytes in 3 channels give 400 each, with channel 1
    // starting at byte 400.
    const qsizetype share = planar.size() / numberOfChannels;
    QList<QByteArray> channels;
    channels.reserve(numberOfChannels);
    // fromRawData wraps the bytes without copying, so planar must outlive the list. It does: the
    // serializer copies the samples into a new block before this returns.
    for (uint16_t c = 0; c < numberOfChannels; ++c) channels.append(QByteArray::fromRawData(planar.constData() + c * share, share));
    return QVMultipleChannelsSerializer::serializeChannelsWithDepth(channels, depth);
}

void QVPhotoshopDocumentReader::setCompleteImageData(const QByteArray& planar)
{
    if (m_inputStream.failed()) return;
    QVPhotoshopDocument& document = *m_document;
    const QByteArray pixels = mixImageData(planar, document.numberOfChannelsInImage, document.depth);
    pixelBlocks::deliver(m_tempDataBlock, pixelBlocks::kCompleteImageDataFolder, pixels, document.tempName, document.completeImageDataPath,
                         [&] { return document.toDictionaryWithLayerParsing(false, blendingModeMap()); });
}

void QVPhotoshopDocumentReader::markSelectedLayersInDocument(QVPhotoshopDocument& document, const std::optional<QList<uint32_t>>& identifiers)
{
    // No recorded selection and an empty one differ: without identifiers the last layer is
    // selected, while a list that matches nothing leaves every layer unmarked.
    if (!identifiers) {
        if (!document.layers.isEmpty()) document.layers.last().layer.markLayerAsSelected();
        return;
    }
    for (QVRLEOptimizedLayer& record : document.layers)
        if (identifiers->contains(record.layer.identifier)) record.layer.markLayerAsSelected();
}
