// Opening a layered document: PackBits rows and ZIP channels decoded into channel buffers, and the
// channels of a layer interleaved into one pixel block.

#include "engine/formats/QVHorizontalLineRLEEncoder.h"
#include "engine/formats/QVLayerAndMaskSectionParser.h"
#include "engine/formats/QVMultipleChannelsSerializer.h"
#include "engine/formats/QVPhotoshopDocumentReader.h"
#include "engine/formats/TavBytes.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include "PaintLikeBytes.h"

#include <QBuffer>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <zlib.h>

namespace {

constexpr uint32_t kChannelSide = 4096;
constexpr int64_t kChannelPixels = int64_t(kChannelSide) * kChannelSide;

QByteArray paintLikeChannel(size_t bytes, unsigned seedShift = 0)
{
    const auto values = paintLikeBytes(bytes + seedShift);
    return QByteArray(reinterpret_cast<const char*>(values.data()) + seedShift, qsizetype(bytes));
}

QByteArray deflated(const QByteArray& data)
{
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 6);
    out.resize(qsizetype(length));
    return out;
}

// A channel's stored PackBits form: the row table, then the packed rows.
QByteArray packBitsChannel(const QByteArray& plane)
{
    QByteArray table(2 * qsizetype(kChannelSide), Qt::Uninitialized);
    QVHorizontalLineRLEEncoder::calculateRowLengthsForDataNumberOfRowsRowLength(reinterpret_cast<uint8_t*>(table.data()), plane, kChannelSide,
                                                                                kChannelSide);
    QBuffer packed;
    TavOutputStream stream(packed);
    stream.open();
    QVHorizontalLineRLEEncoder::writeDataIntoStreamNumberOfRowsRowLength(plane, stream, kChannelSide, kChannelSide);
    return table + packed.data();
}

// 16-bit samples predicted from their left neighbour, big-endian, as the format stores them.
QByteArray predicted16(const QByteArray& plane)
{
    QByteArray out(plane.size(), Qt::Uninitialized);
    const auto* samples = reinterpret_cast<const uint8_t*>(plane.constData());
    for (uint32_t y = 0; y < kChannelSide; ++y)
        for (uint32_t x = 0, previous = 0; x < kChannelSide / 2; ++x) {
            const size_t at = 2 * (size_t(y) * (kChannelSide / 2) + x);
            const uint16_t sample = qFromLittleEndian<uint16_t>(samples + at);
            qToBigEndian(uint16_t(sample - previous), out.data() + at);
            previous = sample;
        }
    return out;
}

void decodeChannel(benchmark::State& state, const QByteArray& stored, uint16_t compression, uint32_t width, int depth)
{
    for (auto _ : state) {
        const auto channel = QVLayerAndMaskSectionParser::decodeChannelImageData(stored, compression, width, kChannelSide, depth);
        if (channel.damaged) state.SkipWithError("the channel did not decode");
        benchmark::DoNotOptimize(channel.data.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelPixels * (depth / 8) * int64_t(width) / kChannelSide);
}

void BM_PackBits_DecodeRows_4096(benchmark::State& state)
{
    decodeChannel(state, packBitsChannel(paintLikeChannel(size_t(kChannelPixels))), QVLayerAndMaskSectionParser::PackBits, kChannelSide, 8);
}
BENCHMARK(BM_PackBits_DecodeRows_4096)->Unit(benchmark::kMillisecond);

void BM_PSDChannel_Inflate_4096(benchmark::State& state)
{
    decodeChannel(state, deflated(paintLikeChannel(size_t(kChannelPixels))), QVLayerAndMaskSectionParser::Zip, kChannelSide, 8);
}
BENCHMARK(BM_PSDChannel_Inflate_4096)->Unit(benchmark::kMillisecond);

// A 16-bit channel half as wide, so that its bytes match the 8-bit one.
void BM_PSDChannel_InflatePredicted16_4096(benchmark::State& state)
{
    decodeChannel(state, deflated(predicted16(paintLikeChannel(size_t(kChannelPixels)))), QVLayerAndMaskSectionParser::ZipWithPrediction,
                  kChannelSide / 2, 16);
}
BENCHMARK(BM_PSDChannel_InflatePredicted16_4096)->Unit(benchmark::kMillisecond);

// The four ZIP channels of one layer, decoded one after the other (0) or side by side (1).
void BM_PSDChannels_InflateLayer_4x4096(benchmark::State& state)
{
    QList<QByteArray> stored;
    for (unsigned c = 0; c < 4; ++c) stored.append(deflated(paintLikeChannel(size_t(kChannelPixels), 7 * c)));
    const bool parallel = state.range(0) != 0;
    std::vector<TavDecodedChannel> channels(4);
    for (auto _ : state) {
        const auto decode = [&](size_t c) {
            channels[c] = QVLayerAndMaskSectionParser::decodeChannelImageData(stored[qsizetype(c)], QVLayerAndMaskSectionParser::Zip,
                                                                              kChannelSide, kChannelSide, 8);
        };
        if (parallel) TavParallel::apply(4, decode);
        else
            for (size_t c = 0; c < 4; ++c) decode(c);
        benchmark::DoNotOptimize(channels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 4 * kChannelPixels);
}
BENCHMARK(BM_PSDChannels_InflateLayer_4x4096)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four planes into one block of pixels, at 8 bits and at 16 bits (the same bytes). The block of a
// 4096² layer (64 MiB) is fresh memory every time, so its figure includes the first touch of every
// page; the 1024² layer's block is reused by the allocator and shows the loop alone.
void interleavePlanes(benchmark::State& state, int64_t pixels)
{
    const int depth = int(state.range(0));
    QList<QByteArray> planes;
    for (unsigned c = 0; c < 4; ++c) planes.append(paintLikeChannel(size_t(pixels), c));
    for (auto _ : state) {
        const QByteArray block = QVMultipleChannelsSerializer::serializeChannelsWithDepth(planes, depth);
        benchmark::DoNotOptimize(block.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 4 * pixels);
}

void BM_PSDChannels_Interleave_4x4096(benchmark::State& state) { interleavePlanes(state, kChannelPixels); }
BENCHMARK(BM_PSDChannels_Interleave_4x4096)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_PSDChannels_Interleave_4x1024(benchmark::State& state) { interleavePlanes(state, kChannelPixels / 16); }
BENCHMARK(BM_PSDChannels_Interleave_4x1024)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// A 4096² RGB document of eight full-canvas RGBA layers, every layer channel stored with the
// compression, and its PackBits composite, laid out as the format stores them. The four channel
// contents are shared by the layers.
QByteArray eightLayerDocument(uint16_t compression)
{
    constexpr int kLayers = 8;
    QList<QByteArray> planes, stored;
    for (unsigned c = 0; c < 4; ++c) {
        planes.append(paintLikeChannel(size_t(kChannelPixels), 7 * c));
        stored.append(compression == QVLayerAndMaskSectionParser::PackBits ? packBitsChannel(planes.last()) : deflated(planes.last()));
    }
    QBuffer layerInfo;
    layerInfo.open(QIODevice::WriteOnly);
    TavOutputStream info(layerInfo);
    info.open();
    bytes::writeUInt16Value(info, kLayers);
    for (int layer = 0; layer < kLayers; ++layer) {
        for (uint32_t edge : {0u, 0u, kChannelSide, kChannelSide}) bytes::writeUInt32Value(info, edge);
        bytes::writeUInt16Value(info, 4);
        for (int16_t id : {-1, 0, 1, 2}) {
            bytes::writeSignedInt16Value(info, id);
            bytes::writeUInt32Value(info, uint32_t(2 + stored[id + 1].size()));
        }
        bytes::writeASCIIEncodedString(info, QStringLiteral("8BIMnorm"));
        for (uint32_t value : {255u, 0u, 0u, 0u}) bytes::writeUInt8Value(info, value);
        bytes::writeUInt32Value(info, 12);  // no mask, no blending ranges, an empty name
        bytes::writeRepeatedValueCount(info, 0, 12);
    }
    for (int layer = 0; layer < kLayers; ++layer)
        for (const QByteArray& channel : std::as_const(stored)) {
            bytes::writeUInt16Value(info, compression);
            info.write(channel);
        }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    TavOutputStream out(file);
    out.open();
    bytes::writeASCIIEncodedString(out, QStringLiteral("8BPS"));
    bytes::writeUInt16Value(out, 1);
    bytes::writeRepeatedValueCount(out, 0, 6);
    bytes::writeUInt16Value(out, 3);
    bytes::writeUInt32Value(out, kChannelSide);
    bytes::writeUInt32Value(out, kChannelSide);
    bytes::writeUInt16Value(out, 8);
    bytes::writeUInt16Value(out, 3);
    bytes::writeUInt32Value(out, 0);  // colour mode data
    bytes::writeUInt32Value(out, 0);  // image resources
    bytes::writeUInt32Value(out, uint32_t(4 + layerInfo.size() + 4));
    bytes::writeUInt32Value(out, uint32_t(layerInfo.size()));
    out.write(layerInfo.data());
    bytes::writeUInt32Value(out, 0);  // global layer mask info
    // The composite: every channel's row table, then every channel's rows.
    bytes::writeUInt16Value(out, QVLayerAndMaskSectionParser::PackBits);
    const qsizetype tableLength = 2 * qsizetype(kChannelSide);
    QList<QByteArray> composite;
    for (unsigned c = 0; c < 3; ++c) composite.append(packBitsChannel(planes[qsizetype(c)]));
    for (const QByteArray& channel : std::as_const(composite)) out.write(channel.left(tableLength));
    for (const QByteArray& channel : std::as_const(composite)) out.write(channel.mid(tableLength));
    return file.data();
}

// Opening the document up to its exchange dictionary, every block kept by the storage manager
// as a temporary storage (0), or the reader alone, its blocks dropped (1). The file is in memory
// (as it is in the page cache).
void openEightLayerDocument(benchmark::State& state, uint16_t compression)
{
    const QByteArray file = eightLayerDocument(compression);
    TavStorageManager& manager = TavStorageManager::sharedInstance();
    const bool readerAlone = state.range(0) != 0;
    for (auto _ : state) {
        manager.startTemp();
        QVPhotoshopDocumentReader reader(file);
        if (readerAlone) reader.setTempDataBlock([](const QVariantMap&, const QByteArray& pixels) { benchmark::DoNotOptimize(pixels.constData()); });
        else reader.setTempDataBlock(manager.tempDataBlock());
        const QVariantMap dictionary = reader.serializedDocument();
        if (dictionary.value(QStringLiteral("layers")).toList().size() != 8) state.SkipWithError("the document did not read");
        manager.endTemp();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 8 * 4 * kChannelPixels);
}

void BM_PSDReader_Open_8Layers_4096_RLE(benchmark::State& state) { openEightLayerDocument(state, QVLayerAndMaskSectionParser::PackBits); }
BENCHMARK(BM_PSDReader_Open_8Layers_4096_RLE)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PSDReader_Open_8Layers_4096_ZIP(benchmark::State& state) { openEightLayerDocument(state, QVLayerAndMaskSectionParser::Zip); }
BENCHMARK(BM_PSDReader_Open_8Layers_4096_ZIP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
