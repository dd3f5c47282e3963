#include "formats/QVMultipleChannelsSerializer.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Pixels of `channelCount` samples: a fixed count lets the compiler keep the sources in registers
// and vectorise the loop; other counts take the general loop.
template <typename Sample, size_t channelCount>
void interleaveFixed(const std::vector<const uint8_t*>& sources, size_t pixels, uint8_t* __restrict out)
{
    const uint8_t* source[channelCount];
    for (size_t i = 0; i < channelCount; ++i) source[i] = sources[i];
    for (size_t k = 0; k < pixels; ++k)
        for (size_t i = 0; i < channelCount; ++i)
            std::memcpy(out + (k * channelCount + i) * sizeof(Sample), source[i] + k * sizeof(Sample), sizeof(Sample));
}

template <typename Sample>
void interleave(const std::vector<const uint8_t*>& sources, size_t pixels, uint8_t* out)
{
    switch (sources.size()) {
    case 1: std::memcpy(out, sources[0], pixels * sizeof(Sample)); return;
    case 2: interleaveFixed<Sample, 2>(sources, pixels, out); return;
    case 3: interleaveFixed<Sample, 3>(sources, pixels, out); return;
    case 4: interleaveFixed<Sample, 4>(sources, pixels, out); return;
    case 5: interleaveFixed<Sample, 5>(sources, pixels, out); return;
    default: break;
    }
    const size_t n = sources.size();
    for (size_t k = 0; k < pixels; ++k)
        for (size_t i = 0; i < n; ++i) std::memcpy(out + (k * n + i) * sizeof(Sample), sources[i] + k * sizeof(Sample), sizeof(Sample));
}

}  // namespace

QByteArray QVMultipleChannelsSerializer::serializeChannelsWithDepth(const QList<QByteArray>& channels, int depth)
{
    if (depth != 8 && depth != 16 && depth != 32) throw std::invalid_argument("channels are interleaved at 8, 16 or 32 bits");
    if (channels.isEmpty()) return {};
    const size_t sampleSize = size_t(depth) / 8;
    const size_t pixels = size_t(channels.first().size()) / sampleSize;
    const size_t planeSize = pixels * sampleSize;
    QByteArray zeros;
    std::vector<const uint8_t*> sources;
    sources.reserve(size_t(channels.size()));
    for (const QByteArray& channel : channels) {
        if (size_t(channel.size()) < planeSize && zeros.isEmpty()) zeros = QByteArray(qsizetype(planeSize), '\0');
        sources.push_back(reinterpret_cast<const uint8_t*>(size_t(channel.size()) < planeSize ? zeros.constData() : channel.constData()));
    }
    QByteArray block(qsizetype(planeSize * sources.size()), Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(block.data());
    if (sampleSize == 1) interleave<uint8_t>(sources, pixels, out);
    if (sampleSize == 2) interleave<uint16_t>(sources, pixels, out);
    if (sampleSize == 4) interleave<uint32_t>(sources, pixels, out);
    return block;
}
