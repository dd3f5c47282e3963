#include "engine/formats/QVMultipleChannelsSerializer.h"

#include "platform/TavParallel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Pixels of `channelCount` samples: a fixed count lets the compiler keep the sources in registers;
// other counts take the general loop.
template <typename Sample, size_t channelCount>
void interleaveFixed(const std::vector<const uint8_t*>& sources, size_t first, size_t end, uint8_t* __restrict out)
{
    const uint8_t* source[channelCount];
    for (size_t i = 0; i < channelCount; ++i) source[i] = sources[i];
    for (size_t k = first; k < end; ++k)
        for (size_t i = 0; i < channelCount; ++i)
            std::memcpy(out + (k * channelCount + i) * sizeof(Sample), source[i] + k * sizeof(Sample), sizeof(Sample));
}

// Four planes (the common RGBA layer) one register of samples a step, whatever the sample size:
// two rounds of unpacking, first of single samples, then of sample pairs, put each pixel's four
// samples side by side. Answers where it stopped; the rest is left to the plain loop. The plain
// loop is not vectorised at the project's -O2.
template <typename Sample>
size_t interleaveFourPlanesVector(const std::vector<const uint8_t*>& sources, size_t first, size_t end, uint8_t* __restrict out)
{
#if defined(__SSE2__)
    constexpr size_t kStep = 16 / sizeof(Sample);
    const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const auto store = [](uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    const auto unpackSamples = [](__m128i a, __m128i b, bool high) {
        if constexpr (sizeof(Sample) == 1) return high ? _mm_unpackhi_epi8(a, b) : _mm_unpacklo_epi8(a, b);
        else if constexpr (sizeof(Sample) == 2) return high ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b);
        else return high ? _mm_unpackhi_epi32(a, b) : _mm_unpacklo_epi32(a, b);
    };
    const auto unpackPairs = [](__m128i a, __m128i b, bool high) {
        if constexpr (sizeof(Sample) == 1) return high ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b);
        else if constexpr (sizeof(Sample) == 2) return high ? _mm_unpackhi_epi32(a, b) : _mm_unpacklo_epi32(a, b);
        else return high ? _mm_unpackhi_epi64(a, b) : _mm_unpacklo_epi64(a, b);
    };
    size_t k = first;
    for (; k + kStep <= end; k += kStep) {
        const size_t at = k * sizeof(Sample);
        const __m128i r = load(sources[0] + at), g = load(sources[1] + at), b = load(sources[2] + at), a = load(sources[3] + at);
        const __m128i rgLow = unpackSamples(r, g, false), rgHigh = unpackSamples(r, g, true);
        const __m128i baLow = unpackSamples(b, a, false), baHigh = unpackSamples(b, a, true);
        uint8_t* pixel = out + at * 4;
        store(pixel, unpackPairs(rgLow, baLow, false));
        store(pixel + 16, unpackPairs(rgLow, baLow, true));
        store(pixel + 32, unpackPairs(rgHigh, baHigh, false));
        store(pixel + 48, unpackPairs(rgHigh, baHigh, true));
    }
    return k;
#else
    (void)sources, (void)end, (void)out;
    return first;
#endif
}

template <typename Sample>
void interleaveRange(const std::vector<const uint8_t*>& sources, size_t first, size_t end, uint8_t* out)
{
    switch (sources.size()) {
    case 1: std::memcpy(out + first * sizeof(Sample), sources[0] + first * sizeof(Sample), (end - first) * sizeof(Sample)); return;
    case 2: interleaveFixed<Sample, 2>(sources, first, end, out); return;
    case 3: interleaveFixed<Sample, 3>(sources, first, end, out); return;
    case 4: interleaveFixed<Sample, 4>(sources, interleaveFourPlanesVector<Sample>(sources, first, end, out), end, out); return;
    case 5: interleaveFixed<Sample, 5>(sources, first, end, out); return;
    default: break;
    }
    const size_t n = sources.size();
    for (size_t k = first; k < end; ++k)
        for (size_t i = 0; i < n; ++i) std::memcpy(out + (k * n + i) * sizeof(Sample), sources[i] + k * sizeof(Sample), sizeof(Sample));
}

// A layer's block is large and freshly allocated: bands of it on every core share out both the
// copying and the first touch of its pages. Bands are whole vector steps long.
constexpr size_t kInterleaveBandBytes = size_t(1) << 20;

template <typename Sample>
void interleave(const std::vector<const uint8_t*>& sources, size_t pixels, uint8_t* out)
{
    const size_t blockBytes = pixels * sizeof(Sample) * sources.size();
    const size_t bands = std::clamp<size_t>(blockBytes / kInterleaveBandBytes, 1, size_t(TavParallel::workerCount()) * 4);
    if (bands == 1) {
        interleaveRange<Sample>(sources, 0, pixels, out);
        return;
    }
    const size_t bandPixels = (pixels / bands + 63) & ~size_t(63);
    TavParallel::apply(bands, [&](size_t band) {
        const size_t first = std::min(pixels, band * bandPixels);
        const size_t end = band + 1 == bands ? pixels : std::min(pixels, first + bandPixels);
        interleaveRange<Sample>(sources, first, end, out);
    });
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
