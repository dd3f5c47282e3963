/*
 * Turns the layer info into layers whose pixels have already been handed on. The first call of
 * layers() reads the records in one pass, then goes through the channel data in a second, because
 * the file stores the data of the layers after the last record. Within a layer the stored bytes
 * are read in sequence, decoded in parallel, fitted to the rectangle, interleaved and delivered
 * before the next layer is touched, which bounds the memory in use. Damage is reported by failing
 * the shared stream, and the loops test that state before they go on. The public layout fields
 * have to be set before the first call of layers(), since the records copy them.
 */
#include "engine/formats/QVLayerAndMaskSectionParser.h"

#include "engine/formats/QVEndiannessConverter.h"
#include "engine/formats/QVHorizontalLineRLEDecoder.h"
#include "engine/formats/QVLayerRecordDataParaser.h"
#include "engine/formats/QVMultipleChannelsSerializer.h"
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavDataZIP.h"
#include "platform/TavParallel.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

// Deflate cannot grow data by more than about 1032 to 1, so a rectangle that needs more than that
// is refused before memory is reserved for it.
constexpr uint64_t kZipMaxExpansion = 1032;
constexpr uint32_t kCompressionCodeLength = 2;

// Decides whether the mask's rectangle or the layer's gives the size of a channel; the two can
// differ.
bool isMaskChannel(const QVLayerChannel& channel) { return channel.channelId <= QVLayerChannel::kUserMask; }

// The stored bytes of one channel, read before the layer's channels decode side by side.
struct StoredChannel {
    // The defaults describe a channel without stored data: with a rectangle of 0 by 0 it decodes
    // to nothing.
    uint16_t compression = QVLayerAndMaskSectionParser::Raw;
    QByteArray data;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Planes of exactly the rectangle's bytes: what a decoder could not give is zeros, what it gave
// beyond is cut. When no plane holds anything, or the layer's stored bytes could not fill the
// rectangle even at the largest expansion a compression reaches, the block stays empty: a
// rectangle that the file's data does not back is no reason to allocate it.
QList<QByteArray> fittedToRectangle(QList<QByteArray> planes, uint64_t expected, uint64_t storedBytes)
{
    // Dividing rather than multiplying cannot overflow. For 1,000,000 expected bytes the quotient
    // is 968, so 967 stored bytes are refused and 968 pass.
    if (expected / kZipMaxExpansion > storedBytes) return {};
    if (std::all_of(planes.cbegin(), planes.cend(), [](const QByteArray& plane) { return plane.isEmpty(); })) return {};
    for (QByteArray& plane : planes) {
        if (uint64_t(plane.size()) > expected) plane.truncate(qsizetype(expected));
        else if (uint64_t(plane.size()) < expected) plane.append(QByteArray(qsizetype(expected) - plane.size(), '\0'));
    }
    return planes;
}

// Undoes the differences and the byte order in one step, so the samples must not be swapped again.
// Sums wrap at 65536: the stored samples 5 and 65535 become 5 and 4.
void decode16BitDeltaBytesInRowWidth(uint8_t* row, uint32_t width)
{
    uint16_t sum = 0;
    for (uint32_t x = 0; x < width; ++x) {
        sum = uint16_t(sum + qFromBigEndian<uint16_t>(row + 2 * size_t(x)));
        qToLittleEndian(sum, row + 2 * size_t(x));
    }
}

// Adds byte to byte over the whole row, across the borders of its four planes, and starts at 1
// because the first byte is stored as it is.
void decode32BitDeltaBytesInRowWidth(uint8_t* row, uint32_t width)
{
    const size_t length = 4 * size_t(width);
    for (size_t i = 1; i < length; ++i) row[i] = uint8_t(row[i] + row[i - 1]);
}

TavDecodedChannel inflateChannel(const QByteArray& stored, uint64_t expected)
{
    if (expected / kZipMaxExpansion > uint64_t(stored.size())) return {{}, true};
    // Left uninitialized because the buffer is returned only after a complete inflation; a partial
    // result is dropped.
    QByteArray samples(qsizetype(expected), Qt::Uninitialized);
    const auto result = zip::inflateIntoBuffer(reinterpret_cast<const uint8_t*>(stored.constData()), size_t(stored.size()),
                                               reinterpret_cast<uint8_t*>(samples.data()), size_t(expected));
    if (result != zip::InflateResult::Complete) return {{}, true};
    return {samples, false};
}

void swapSamples(TavDecodedChannel& channel, int depth)
{
    if (depth != 16 && depth != 32) return;  // a shared buffer would be copied for nothing
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(channel.data.data()), size_t(channel.data.size()),
                                                              depth);
}

}  // namespace

QByteArray QVLayerAndMaskSectionParser::readUncompressedChannelImageDataWithLengthDepth(TavInputStream& stream, uint64_t length, int depth)
{
    QByteArray data = bytes::readDataWithLength(stream, length);
    QVEndiannessConverter::swapToLittleEndianBytesLengthDepth(reinterpret_cast<uint8_t*>(data.data()), size_t(data.size()), depth);
    return data;
}

// The sum starts anew on each row, so rows do not depend on one another and an error stays within
// its row.
void QVLayerAndMaskSectionParser::decodeDeltaEncodedBytsWidthHeightDepth(uint8_t* bytes, uint32_t width, uint32_t height, int depth)
{
    if (depth != 16 && depth != 32) return;
    const size_t rowBytes = size_t(width) * size_t(depth / 8);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = bytes + size_t(y) * rowBytes;
        if (depth == 16) decode16BitDeltaBytesInRowWidth(row, width);
        else decode32BitDeltaBytesInRowWidth(row, width);
    }
}

void QVLayerAndMaskSectionParser::reorder32BitZipDecompressedBytesHeightWidth(uint8_t* bytes, uint32_t height, uint32_t width)
{
    // A copy of one row, needed because the samples are written over the planes they are built
    // from. With a width of 2, sample 0 takes bytes 0, 2, 4 and 6 of the row and is stored as
    // bytes 6, 4, 2, 0.
    std::vector<uint8_t> planes(4 * size_t(width));
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = bytes + 4 * size_t(width) * y;
        std::memcpy(planes.data(), row, planes.size());
        for (size_t x = 0; x < width; ++x) {
            const uint32_t sample = uint32_t(planes[x]) << 24 | uint32_t(planes[width + x]) << 16 | uint32_t(planes[2 * size_t(width) + x]) << 8 |
                                    planes[3 * size_t(width) + x];
            qToLittleEndian(sample, row + 4 * x);
        }
    }
}

TavDecodedChannel QVLayerAndMaskSectionParser::decodeChannelImageData(const QByteArray& stored, uint16_t compression, uint32_t width,
                                                                      uint32_t height, int depth)
{
    const auto expected = channelByteCount(width, height, depth);
    if (!expected) return {{}, true};
    // Neither case counts as damage. The test for zero also has to come before the PackBits case,
    // which divides by the height.
    if (*expected == 0 || compression > ZipWithPrediction) return {};
    TavDecodedChannel channel;
    switch (compression) {
    case Raw:
        if (uint64_t(stored.size()) < *expected) return {{}, true};
        // Surplus bytes are cut but flagged: with 100 expected and 104 stored, the first 100 are
        // kept and the channel is marked as damaged.
        channel = {stored.left(qsizetype(*expected)), uint64_t(stored.size()) != *expected};
        swapSamples(channel, depth);
        break;
    case PackBits:
        channel = QVHorizontalLineRLEDecoder().decodeStoredRows(reinterpret_cast<const uint8_t*>(stored.constData()), size_t(stored.size()),
                                                                height, size_t(*expected / height));
        swapSamples(channel, depth);
        break;
    case Zip:
        channel = inflateChannel(stored, *expected);
        swapSamples(channel, depth);
        break;
    case ZipWithPrediction:
        channel = inflateChannel(stored, *expected);
        // A failed inflation leaves no bytes, and the steps below would write a full rectangle
        // into them.
        if (channel.data.isEmpty()) break;
        decodeDeltaEncodedBytsWidthHeightDepth(reinterpret_cast<uint8_t*>(channel.data.data()), width, height, depth);
        // The byte sums have to be undone first, since they run over the planes in their stored
        // order. No swap follows, as both 16-bit and 32-bit samples are little-endian by now.
        if (depth == 32) reorder32BitZipDecompressedBytesHeightWidth(reinterpret_cast<uint8_t*>(channel.data.data()), height, width);
        break;
    }
    return channel;
}

TavDecodedChannel QVLayerAndMaskSectionParser::readChannelImageData(TavInputStream& stream, uint16_t compression, uint64_t length,
                                                                    uint32_t width, uint32_t height, int depth)
{
    const QByteArray stored = bytes::readDataWithLength(stream, length);
    // Tested before decoding, so that a short read is not decoded as if it were the whole channel.
    if (stream.failed()) return {{}, true};
    return decodeChannelImageData(stored, compression, width, height, depth);
}

QVLayerAndMaskSectionParser::QVLayerAndMaskSectionParser(TavInputStream& stream) : QVGenericParser(stream), m_start(stream.position()) {}

const QList<QVRLEOptimizedLayer>& QVLayerAndMaskSectionParser::layers()
{
    // The result is kept even when the parse failed, because the stream has moved on and a second
    // parse would start at the wrong place.
    if (!m_layers) {
        const int16_t count = int16_t(bytes::readInt16(inputStream()));
        // Widened before std::abs, so that -32768 gives 32768, which 16 signed bits cannot hold.
        m_layers = parseLayersWithCount(uint32_t(std::abs(int32_t(count))), documentColorProfileData);
    }
    return *m_layers;
}

QList<QVLayerChannel> QVLayerAndMaskSectionParser::parseLayerChannelsInformationWithCount(uint16_t count)
{
    QList<QVLayerChannel> channels;
    TavInputStream& stream = inputStream();
    constexpr uint64_t kChannelRecordLength = 6;
    // A channel record is 2 bytes of id and 4 of length. The count is tested before the reserve,
    // so a false one costs no memory.
    if (count * kChannelRecordLength > stream.remaining()) {
        stream.fail();
        return channels;
    }
    channels.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        QVLayerChannel channel;
        channel.channelId = int16_t(bytes::readInt16(stream));
        channel.channelDataLength = bytes::readInt32(stream);
        channels.append(channel);
    }
    return channels;
}

// Reads one record in file order; a moved line would shift the fields after it. Damage fails the
// stream but does not return early, so the caller has to test the stream before it uses the layer.
QVLayer QVLayerAndMaskSectionParser::readLayerRecord(uint32_t position, const QByteArray& colorProfileData)
{
    TavInputStream& stream = inputStream();
    QVLayer layer;
    layer.depth = depth;
    layer.top = bytes::readSignedInt32(stream);
    layer.left = bytes::readSignedInt32(stream);
    layer.bottom = bytes::readSignedInt32(stream);
    layer.right = bytes::readSignedInt32(stream);
    // An inverted rectangle describes nothing, and a larger one than the format allows would ask
    // for gigabytes of samples: either is damage.
    if (!layer.hasStorableRectangle()) stream.fail();
    layer.channels = parseLayerChannelsInformationWithCount(bytes::readInt16(stream));
    bytes::readBytes(stream, 4);  // the blend mode signature, not tested
    layer.blendModeKey = bytes::readASCIIStringWithLength(stream, 4);
    layer.opacity = bytes::readInt8(stream);
    layer.clipping = bytes::readInt8(stream);
    layer.flags = bytes::readInt8(stream);
    bytes::readBytes(stream, 1);  // filler
    const uint32_t extraLength = bytes::readInt32(stream);
    if (extraLength > 0) {
        // Taken out as one piece, so that the main stream stands at the next record however much
        // of the extra data the record parser uses.
        const QByteArray extra = bytes::readDataWithLength(stream, extraLength);
        TavInputStream recordStream(extra);
        recordStream.open();
        const QVLayerRecordDataParaser record(recordStream);
        if (record.isDamaged()) stream.fail();
        layer.mask = record.layerMask();
        layer.name = record.layerName();
        layer.type = record.layerType();
        layer.protectionFlags = uint32_t(record.protectionSettings());
        layer.identifier = record.layerIdentifier();
        layer.textAttributes = record.textAttributes();
        layer.textWarp = record.textWarp();
        layer.textTransformation = record.textTransformation();
        layer.textCoorinates = record.textCoorinates();
        // A group's own key, from the extra data, replaces the one read from the record above.
        if (record.groupBlendModeKey()) layer.blendModeKey = *record.groupBlendModeKey();
    } else {
        layer.name = QStringLiteral("Layer %1").arg(position);
    }
    layer.numberOfChannelsInImage = numberOfChannelsInImage;
    layer.colorMode = colorMode;
    layer.colorProfileData = colorProfileData;
    if (layer.mask) {
        // The mask's rectangle comes from the extra data and needs the same test as the layer's,
        // because blocks are sized by it later.
        if (!layer.mask->hasStorableRectangle()) stream.fail();
        layer.mask->numberOfChannelsInImage = numberOfChannelsInImage;
        layer.mask->depth = depth;
        layer.mask->colorMode = colorMode;
    }
    return layer;
}

QList<QVRLEOptimizedLayer> QVLayerAndMaskSectionParser::parseLayersWithCount(uint32_t count, const QByteArray& colorProfileData)
{
    QList<QVRLEOptimizedLayer> layers;
    // The smallest record is 34 bytes: a count that cannot fit is damage, refused before any of
    // its records is made.
    constexpr uint64_t kSmallestRecordLength = 34;
    // The 34 bytes are 16 for the rectangle, 2 for the channel count, 8 for the blend signature
    // and key, 4 for opacity, clipping, flags and filler, and 4 for the extra length.
    if (count * kSmallestRecordLength > inputStream().remaining()) {
        inputStream().fail();
        return layers;
    }
    layers.reserve(count);
    for (uint32_t i = 0; i < count && !inputStream().failed(); ++i) layers.append({readLayerRecord(i + 1, colorProfileData), {}});
    // Channel data has no header that names its layer: it is matched by order alone, so no layer
    // may be skipped here.
    for (QVRLEOptimizedLayer& record : layers) {
        if (inputStream().failed()) break;
        parseChannelImageDataFor(record.layer);
    }
    return layers;
}

void QVLayerAndMaskSectionParser::parseChannelImageDataFor(QVLayer& layer)
{
    TavInputStream& stream = inputStream();
    // Nothing of a layer outlives this call but where its pixels went.
    std::vector<StoredChannel> stored(size_t(layer.channels.size()));
    for (qsizetype i = 0; i < layer.channels.size(); ++i) {
        const QVLayerChannel& channel = layer.channels.at(i);
        if (channel.channelDataLength == 0) continue;
        StoredChannel& entry = stored[size_t(i)];
        if (channel.channelDataLength < kCompressionCodeLength) {
            bytes::skipNumberOfBytes(stream, channel.channelDataLength);
            // One more than the last known code, which decodeChannelImageData answers with an
            // empty channel.
            entry.compression = ZipWithPrediction + 1;  // no room for a code: nothing to decode
            continue;
        }
        entry.compression = bytes::readInt16(stream);
        entry.data = bytes::readDataWithLength(stream, channel.channelDataLength - kCompressionCodeLength);
        const bool onMask = isMaskChannel(channel);
        // A mask channel without mask data has no rectangle: nothing is decoded for it.
        entry.width = uint32_t(onMask ? (layer.mask ? layer.mask->width() : 0) : layer.width());
        entry.height = uint32_t(onMask ? (layer.mask ? layer.mask->height() : 0) : layer.height());
    }
    // Nothing is decoded or delivered for a layer whose data was cut short.
    if (stream.failed()) return;
    uint64_t storedBytes = 0;
    for (const StoredChannel& entry : stored) storedBytes += uint64_t(entry.data.size());
    QList<QByteArray> decoded(layer.channels.size());
    QByteArray* channels = decoded.data();  // detached once, before the workers write into it
    // Each worker writes just the slot of its own index, so no lock is needed. The damage flag is
    // dropped here: missing samples are filled with zeros later.
    TavParallel::apply(stored.size(), [&](size_t i) {
        const StoredChannel& entry = stored[i];
        channels[i] = decodeChannelImageData(entry.data, entry.compression, entry.width, entry.height, layer.depth).data;
    });
    // Releases the compressed bytes before the interleaved block is built, which lowers the peak
    // of memory.
    stored.clear();
    setChannelsDataOfLayerStoredBytes(layer, decoded, storedBytes);
}

// Expects channelsData in the order of layer.channels, one entry per channel. Both rectangles must
// have passed hasStorableRectangle(), as readLayerRecord tests them, because the byte counts below
// are dereferenced without a test.
void QVLayerAndMaskSectionParser::setChannelsDataOfLayerStoredBytes(QVLayer& layer, const QList<QByteArray>& channelsData,
                                                                    uint64_t storedBytes) const
{
    QList<QVLayerChannel> pixelChannels;
    for (const QVLayerChannel& channel : std::as_const(layer.channels))
        if (channel.channelId >= QVLayerChannel::kTransparency) pixelChannels.append(channel);
    QVLayer::moveAlphaChannelToTheEndOfChannelsArray(pixelChannels);
    // Looks planes up by id because moving the transparency to the end breaks the match of
    // positions. When an id occurs twice, the first channel's data is used for both.
    const auto dataOfChannel = [&](int16_t channelId) {
        for (qsizetype i = 0; i < layer.channels.size(); ++i)
            if (layer.channels.at(i).channelId == channelId) return channelsData.value(i);
        return QByteArray();
    };
    QList<QByteArray> planes;
    for (const QVLayerChannel& channel : std::as_const(pixelChannels)) planes.append(dataOfChannel(channel.channelId));
    planes = fittedToRectangle(planes, *channelByteCount(uint32_t(layer.width()), uint32_t(layer.height()), layer.depth), storedBytes);
    // A single plane is already in its final layout and needs no interleaving.
    const QByteArray pixels = planes.size() == 1 ? planes.first() : QVMultipleChannelsSerializer::serializeChannelsWithDepth(planes, layer.depth);
    planes.clear();
    pixelBlocks::deliver(tempDataBlock, pixelBlocks::kLayerDataFolder, pixels, layer.tempName, layer.layerDataPath,
                         [&] { return layer.toDictionaryWithBlendingModeMap({}); });
    if (!layer.mask) return;  // a mask channel without mask data describes nothing
    // Only the kUserMask channel is delivered; data under a lower id is decoded but not used. The
    // fitted list can be empty, hence value(0) below, which then gives an empty block.
    const QList<QByteArray> mask = fittedToRectangle({dataOfChannel(QVLayerChannel::kUserMask)},
                                                     *channelByteCount(uint32_t(layer.mask->width()), uint32_t(layer.mask->height()), layer.depth),
                                                     storedBytes);
    pixelBlocks::deliver(tempDataBlock, pixelBlocks::kMaskDataFolder, mask.value(0), layer.mask->tempName, layer.mask->dataPath,
                         [&] { return layer.mask->toDictionary(); });
}
