/*
 * Writes the layer list in two passes over the same order: first the records with their lengths,
 * then the pixels of each channel. A reader matches pixel data to channels by position and by
 * those lengths, so the two passes must agree. The lengths come from channelDataLength, which has
 * to be settled before the writers are built; block sizes are summed from it without fetching a
 * pixel. During the second pass the enumerator pulls the pixels and hands them to the channels
 * writer's callback, which chooses the compression.
 */
#include "engine/formats/QVLayerInfoWriter.h"

#include "engine/formats/QVHorizontalLineRLEEncoder.h"
#include "engine/formats/TavBytes.h"

namespace {

constexpr uint16_t kRawCompression = 0;
constexpr uint16_t kPackBitsCompression = 1;
// Coordinates, channel count, blend signature and key, opacity, clipping, flags, filler and the
// extra data length.
constexpr uint64_t kRecordFixedLength = 34;
// Two bytes of channel id and four bytes of data length.
constexpr uint64_t kChannelInformationLength = 6;

// The component of the layer's source holding the channel's bytes. A colour channel's id is its
// component, whether or not a transparency channel stands before it.
unsigned componentForChannel(int16_t id, uint32_t colorMode)
{
    // Transparency comes after the colour components: index 4 behind the four of CMYK, index 3
    // otherwise.
    if (id == QVLayerChannel::kTransparency) return colorMode == QVPhotoshopDocument::kCMYKColorMode ? 4u : 3u;
    // The mask is read from its own source, where its plane is component 0.
    if (id == QVLayerChannel::kUserMask) return 0;
    return unsigned(id);
}

}  // namespace

void QVChannelsEnumerator::enumerateChannelsWithBlock(const Block& block) const
{
    for (const QVRLEOptimizedLayer& layer : m_layers) enumerateChannelsForLayerWithBlock(layer, block);
}

void QVChannelsEnumerator::enumerateChannelsForLayerWithBlock(const QVRLEOptimizedLayer& record, const Block& block) const
{
    const QVLayer& layer = record.layer;
    const QVLayerGeneratorPtr maskSource = layer.mask ? layer.mask->source : nullptr;
    // With neither source, each channel is handed on as 0 by 0 and ends up as a bare compression
    // word. With only one of them, a channel lacking its source keeps its size but gets empty
    // bytes, and the channels writer fails the stream unless that size is zero.
    const bool hasSource = layer.source || maskSource;
    // Kept in a local so that the hold lasts until the last channel of this layer has been
    // visited.
    const std::shared_ptr<void> heldPixels = layer.source ? layer.source->holdPixelsForReading() : nullptr;
    for (qsizetype position = 0; position < layer.channels.size(); ++position) {
        const QVLayerChannel& channel = layer.channels[position];
        // value() returns an empty array when the layer has no table at this position, where plain
        // indexing would run out of bounds.
        const QByteArray rowLengths = record.RLELengthsForChannels.value(position);
        if (!hasSource) {
            block({channel, 0, 0}, QByteArray(), rowLengths);
            continue;
        }
        const bool isMask = channel.channelId == QVLayerChannel::kUserMask;
        const QVLayerGeneratorPtr& source = isMask ? maskSource : layer.source;
        QVDimensionedLayerChannel dimensioned{channel, layer.width(), layer.height()};
        if (isMask) dimensioned = layer.mask ? QVDimensionedLayerChannel{channel, layer.mask->width(), layer.mask->height()} : QVDimensionedLayerChannel{channel};
        // The bytes live only for this call: one channel of one layer at a time.
        block(dimensioned, source ? source->dataForChannel(componentForChannel(channel.channelId, m_colorMode)) : QByteArray(),
              rowLengths);
    }
}

std::shared_ptr<QVLayerRecordsWriter> QVLayerRecordsWriter::createWithLayers(const QList<QVRLEOptimizedLayer>& layers)
{
    return std::shared_ptr<QVLayerRecordsWriter>(new QVLayerRecordsWriter(layers));
}

// The extra-data writers are built here because blockLength() must answer before the first byte is
// written. They stand in the order of m_layers, and writeBlockToStream pairs the two lists by
// index.
QVLayerRecordsWriter::QVLayerRecordsWriter(const QList<QVRLEOptimizedLayer>& layers) : m_layers(layers)
{
    for (const QVRLEOptimizedLayer& record : m_layers) {
        m_writers.append(QVLayerExtraFieldWriter::createWithLayer(record.layer));
        // A layer with four channels and 60 bytes of extra data takes 34 + 4 * 6 + 60 = 118 bytes.
        m_blockLength += kRecordFixedLength + kChannelInformationLength * uint64_t(record.layer.channels.size()) + m_writers.last()->blockLength();
    }
}

void QVLayerRecordsWriter::writeCoordinatesForLayerToStream(const QVLayer& layer, TavOutputStream& stream)
{
    bytes::writeSignedInt32Value(stream, layer.top);
    bytes::writeSignedInt32Value(stream, layer.left);
    bytes::writeSignedInt32Value(stream, layer.bottom);
    bytes::writeSignedInt32Value(stream, layer.right);
}

// Each length counts the channel's compression word too. It must equal what QVLayerChannelsWriter
// later writes for that channel, or a reader loses its place in the pixel data.
void QVLayerRecordsWriter::writeChannelInformationForLayerToStream(const QVLayer& layer, TavOutputStream& stream)
{
    bytes::writeUInt16Value(stream, uint32_t(layer.channels.size()));
    for (const QVLayerChannel& channel : layer.channels) {
        bytes::writeSignedInt16Value(stream, channel.channelId);
        bytes::writeUInt32Value(stream, channel.channelDataLength);
    }
}

void QVLayerRecordsWriter::writeBlockToStream(TavOutputStream& stream)
{
    for (qsizetype i = 0; i < m_layers.size(); ++i) {
        const QVLayer& layer = m_layers[i].layer;
        writeCoordinatesForLayerToStream(layer, stream);
        writeChannelInformationForLayerToStream(layer, stream);
        bytes::writeASCIIEncodedString(stream, QStringLiteral("8BIM"));
        // The key must fill exactly four bytes to keep kRecordFixedLength true: a three-letter key
        // gains a space, a longer one is cut.
        bytes::writeASCIIEncodedString(stream, layer.blendModeKey.leftJustified(4, QLatin1Char(' '), true));
        bytes::writeUInt8Value(stream, layer.opacity);
        bytes::writeUInt8Value(stream, layer.clipping);
        bytes::writeUInt8Value(stream, layer.flags);
        bytes::writeUInt8Value(stream, 0);
        const QVDocumentBlockWriter::Ptr& extra = m_writers[i];
        bytes::writeUInt32Value(stream, uint32_t(extra->blockLength()));
        writeBlocksUsingWritersToStream({extra}, stream);
    }
}

std::shared_ptr<QVLayerChannelsWriter> QVLayerChannelsWriter::createWithLayersEnumerator(std::shared_ptr<QVChannelsEnumerator> enumerator)
{
    return std::shared_ptr<QVLayerChannelsWriter>(new QVLayerChannelsWriter(std::move(enumerator)));
}

QVLayerChannelsWriter::QVLayerChannelsWriter(std::shared_ptr<QVChannelsEnumerator> enumerator) : m_enumerator(std::move(enumerator))
{
    // Read through the member, since the parameter is empty after the move.
    for (const QVRLEOptimizedLayer& record : m_enumerator->layers()) {
        for (const QVLayerChannel& channel : record.layer.channels) m_commpressedDataLength += channel.channelDataLength;
    }
}

void QVLayerChannelsWriter::writeBlockToStream(TavOutputStream& stream)
{
    m_enumerator->enumerateChannelsWithBlock([&](const QVDimensionedLayerChannel& dimensioned, const QByteArray& data, const QByteArray& rowLengths) {
        if (stream.failed()) return;  // nothing more reaches the file: spare the packing
        // These two bytes are all the data of such a channel, so its recorded length has to be 2.
        if (dimensioned.width <= 0 || dimensioned.height <= 0) {
            bytes::writeUInt16Value(stream, kRawCompression);
            return;
        }
        const uint64_t rawLength = uint64_t(dimensioned.width) * uint64_t(dimensioned.height);
        // The records, with their lengths, are already in the stream by now, so a short plane
        // cannot be dropped or shortened; the whole write fails instead.
        if (uint64_t(data.size()) < rawLength) {
            stream.failWithReason(QStringLiteral("the pixels of a layer could not be read"));
            return;
        }
        // The choice follows the recorded length, less its compression word. A 100 by 50 plane has
        // 5000 raw bytes: a length of 3002 leaves 3000 and means packed, 5002 leaves 5000 and
        // means raw.
        if (uint64_t(dimensioned.channel.channelDataLength) - 2 < rawLength) {
            // One two-byte packed length for each row, written ahead of the packed rows.
            Q_ASSERT(rowLengths.size() == qsizetype(dimensioned.height) * 2);
            bytes::writeUInt16Value(stream, kPackBitsCompression);
            stream.write(rowLengths);
            QVHorizontalLineRLEEncoder::writeDataIntoStreamNumberOfRowsRowLength(data, stream, uint32_t(dimensioned.height),
                                                                                 uint32_t(dimensioned.width));
        } else {
            bytes::writeUInt16Value(stream, kRawCompression);
            // Exactly width * height bytes go out, even when the source returned more.
            stream.write(reinterpret_cast<const uint8_t*>(data.constData()), size_t(rawLength));
        }
    });
}

std::shared_ptr<QVLayerInfoWriter> QVLayerInfoWriter::createWithLayersContainsAlphaColorMode(const QList<QVRLEOptimizedLayer>& layers,
                                                                                             bool containsAlpha, uint32_t colorMode)
{
    const auto enumerator = std::make_shared<QVChannelsEnumerator>(layers, colorMode);
    // The list order is the file order: records must come before channel data.
    List writers{QVLayerRecordsWriter::createWithLayers(layers), QVLayerChannelsWriter::createWithLayersEnumerator(enumerator)};
    return std::shared_ptr<QVLayerInfoWriter>(new QVLayerInfoWriter(layers.size(), containsAlpha, std::move(writers)));
}

uint64_t QVLayerInfoWriter::contentLength() const
{
    // The 2 is the layer count word.
    return 2 + blockLengthOfWriters(m_writers);
}

uint64_t QVLayerInfoWriter::paddedContentLength() const
{
    const uint64_t length = contentLength();
    // Rounds up to an even length: 101 becomes 102, 100 stays.
    return length + length % 2;
}

void QVLayerInfoWriter::writeBlockToStream(TavOutputStream& stream)
{
    // Counts the padding byte but not these four bytes themselves, which blockLength() adds.
    bytes::writeUInt32Value(stream, uint32_t(paddedContentLength()));
    bytes::writeSignedInt16Value(stream, int32_t(m_layerCount));
    writeBlocksUsingWritersToStream(m_writers, stream);
    if (contentLength() % 2) bytes::writeUInt8Value(stream, 0);
}

std::shared_ptr<QVGlobalMaskWriter> QVGlobalMaskWriter::create()
{
    return std::make_shared<QVGlobalMaskWriter>();
}

void QVGlobalMaskWriter::writeBlockToStream(TavOutputStream& stream)
{
    // A zero length is the entire section; no content follows it.
    bytes::writeUInt32Value(stream, 0);
}
