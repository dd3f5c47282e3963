/*
 * Interleaves separate channel planes into one block of pixels, sample by sample, without changing
 * any byte order. The first channel sets the pixel count; the sample size and the number of
 * channels then choose the loop, with four 8-bit planes taking an SSE2 path where it is available.
 * The loops all write the same layout, sample i of pixel k at position k × channels + i.
 */
#include "formats/QVMultipleChannelsSerializer.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Four 8-bit planes (the common RGBA layer) sixteen pixels a step; answers the pixels done, the
// rest left to the plain loop. The generic loop is not vectorised at the project's -O2.
size_t interleaveFour8BitPlanes(const std::vector<const uint8_t*>& sources, size_t pixels, uint8_t* __restrict out)
{
#if defined(__SSE2__)
    const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    size_t k = 0;
    for (; k + 16 <= pixels; k += 16) {
        // The planes and the output may start at any address, hence the unaligned loads and
        // stores.
        const __m128i r = load(sources[0] + k), g = load(sources[1] + k), b = load(sources[2] + k), a = load(sources[3] + k);
        // Bytes are paired first (r0 g0 r1 g1 and b0 a0 b1 a1), then the pairs are joined as
        // 16-bit units into r0 g0 b0 a0 r1 g1 b1 a1. The low and high halves together give 64
        // bytes in pixel order.
        const __m128i rgLow = _mm_unpacklo_epi8(r, g), rgHigh = _mm_unpackhi_epi8(r, g);
        const __m128i baLow = _mm_unpacklo_epi8(b, a), baHigh = _mm_unpackhi_epi8(b, a);
        uint8_t* pixel = out + k * 4;
        store(pixel, _mm_unpacklo_epi16(rgLow, baLow));
        store(pixel + 16, _mm_unpackhi_epi16(rgLow, baLow));
        store(pixel + 32, _mm_unpacklo_epi16(rgHigh, baHigh));
        store(pixel + 48, _mm_unpackhi_epi16(rgHigh, baHigh));
    }
    return k;
#else
    (void)sources, (void)pixels, (void)out;
    return 0;
#endif
}

template <typename Sample>
void interleave(const std::vector<const uint8_t*>& sources, size_t pixels, uint8_t* out)
{
    if (sizeof(Sample) == 1 && sources.size() == 4) {
        const size_t done = interleaveFour8BitPlanes(sources, pixels, out);
        if (done == pixels) return;
        std::vector<const uint8_t*> rest(sources);
        // Sources move on by one byte a pixel and the output by four. Of 35 pixels, 32 are done
        // above and the last 3 here; without SSE2, done is 0 and this handles them all.
        for (const uint8_t*& source : rest) source += done;
        interleaveFixed<Sample, 4>(rest, pixels - done, out + done * 4);
        return;
    }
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
    // Division drops an incomplete last sample: 7 bytes at 16 bits are 3 pixels and a plane of 6
    // bytes. Longer channels are cut to that size.
    const size_t pixels = size_t(channels.first().size()) / sampleSize;
    const size_t planeSize = pixels * sampleSize;
    QByteArray zeros;
    std::vector<const uint8_t*> sources;
    sources.reserve(size_t(channels.size()));
    for (const QByteArray& channel : channels) {
        // A short channel is replaced by zeros as a whole, not padded. The zero plane is made at
        // most once, because sources may already hold its address.
        if (size_t(channel.size()) < planeSize && zeros.isEmpty()) zeros = QByteArray(qsizetype(planeSize), '\0');
        sources.push_back(reinterpret_cast<const uint8_t*>(size_t(channel.size()) < planeSize ? zeros.constData() : channel.constData()));
    }
    // Leaving the block uninitialised is fine since the interleaving writes each of its bytes.
    QByteArray block(qsizetype(planeSize * sources.size()), Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(block.data());
    if (sampleSize == 1) interleave<uint8_t>(sources, pixels, out);
    if (sampleSize == 2) interleave<uint16_t>(sources, pixels, out);
    if (sampleSize == 4) interleave<uint32_t>(sources, pixels, out);
    return block;
}
