#pragma once
// A row of a dab's pixels as the CPU path composites it: the tip's coverage, padded to whole
// blocks of four pixels, and the stored pixels. The composites work on a block, or several side
// by side, at a time, its four components as four vectors in 0 … 1 (the vector extension GCC and
// Clang share), so a row compiles to SIMD arithmetic with selects instead of a branch per pixel
// on every target, and a block goes from the stored pixels through the composite and back in
// registers.

#include "platform/TavVectorWidth.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE__)
#include <immintrin.h>
#endif

namespace TavDabRow {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));
// Two and four blocks side by side, where a composite takes a row's pixels eight or sixteen at a
// time.
using Float8 = float __attribute__((vector_size(32)));
using Int8 = int __attribute__((vector_size(32)));
using Float16 = float __attribute__((vector_size(64)));
using Int16 = int __attribute__((vector_size(64)));

// Whether blocks side by side fit one of the target's registers: only then do more lanes cost the
// same instructions.
template <class Lanes>
inline constexpr bool fitsARegister = TavVectorWidth::kBytes >= sizeof(Lanes);

// The float lanes matching a block's int lanes; a comparison of floats gives the int lanes.
template <class Ints>
struct FloatLanes;
template <>
struct FloatLanes<Int4> {
    using type = Float4;
};
template <>
struct FloatLanes<Int8> {
    using type = Float8;
};
template <>
struct FloatLanes<Int16> {
    using type = Float16;
};
template <class Ints>
using FloatsOf = typename FloatLanes<Ints>::type;
template <class Floats>
using IntsOf = decltype(Floats{} < 0.0f);

constexpr int kBlock = 4;

// The pixels padded to whole blocks.
constexpr int paddedCount(int count) { return (count + kBlock - 1) / kBlock * kBlock; }

inline Float4 load(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

inline Float4 splat(float v) { return Float4{v, v, v, v}; }

// Two blocks' lanes side by side. The processor's insert takes one instruction, where GCC
// first clears the upper halves of the two for a shuffle that joins them.
inline Float8 join(Float4 low, Float4 high)
{
#if defined(__AVX__)
    return reinterpret_cast<Float8>(_mm256_insertf128_ps(_mm256_castps128_ps256(reinterpret_cast<__m128>(low)), reinterpret_cast<__m128>(high), 1));
#else
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
#endif
}

// The lane-wise helpers below take blocks of any width alike.
template <class Mask, class Floats>
inline Floats select(Mask mask, Floats yes, Floats no)
{
    return mask ? yes : no;
}

// x where x > y, else y, and x where x < y, else y, NaN and equal zeros included: the selects
// the processor's max and min make in one instruction, where GCC compiles the comparison and the
// blend.
template <class Floats>
inline Floats greaterOf(Floats x, Floats y)
{
    return x > y ? x : y;
}

template <class Floats>
inline Floats lesserOf(Floats x, Floats y)
{
    return x < y ? x : y;
}

#if defined(__SSE__)
inline Float4 greaterOf(Float4 x, Float4 y) { return reinterpret_cast<Float4>(_mm_max_ps(reinterpret_cast<__m128>(x), reinterpret_cast<__m128>(y))); }
inline Float4 lesserOf(Float4 x, Float4 y) { return reinterpret_cast<Float4>(_mm_min_ps(reinterpret_cast<__m128>(x), reinterpret_cast<__m128>(y))); }
#endif
#if defined(__AVX__)
inline Float8 greaterOf(Float8 x, Float8 y) { return reinterpret_cast<Float8>(_mm256_max_ps(reinterpret_cast<__m256>(x), reinterpret_cast<__m256>(y))); }
inline Float8 lesserOf(Float8 x, Float8 y) { return reinterpret_cast<Float8>(_mm256_min_ps(reinterpret_cast<__m256>(x), reinterpret_cast<__m256>(y))); }
#endif

template <class Floats>
inline Floats max(Floats a, Floats b)
{
    return greaterOf(b, a);
}

// The square root of each lane, correctly rounded as std::sqrt is.
inline Float4 sqrt(Float4 v)
{
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Whether any lane of a comparison's mask is set.
inline bool any(Int4 mask)
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps(reinterpret_cast<Float4>(mask)) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

// v below 0 as 0 and above 1 as 1; NaN stays.
template <class Floats>
inline Floats clamp01(Floats v)
{
    return lesserOf(Floats{} + 1.0f, greaterOf(Floats{}, v));
}

// Up to a block of stored 4-byte pixels as one word, and back; a whole block moves as a word,
// only a row's last, partial block by the byte.
// A whole block is one load or store of constant size: a copy of variable size goes through the
// stack by the byte, and reading the word back stalls on the narrower stores.
inline Int4 loadPixels(const uint8_t* pixels, int count)
{
    Int4 v{};
    if (count >= kBlock) std::memcpy(&v, pixels, sizeof v);
    else std::memcpy(&v, pixels, size_t(count) * 4);
    return v;
}

inline void storePixels(uint8_t* pixels, Int4 v, int count)
{
    if (count >= kBlock) std::memcpy(pixels, &v, sizeof v);
    else std::memcpy(pixels, &v, size_t(count) * 4);
}

// Stored 8-bit components as values in 0 … 1, and back, rounded as the GL stores them.
inline Float4 unitsOfBytes(Int4 bytes) { return __builtin_convertvector(bytes, Float4) * (1.0f / 255.0f); }
inline Float8 unitsOfBytes(Int8 bytes) { return __builtin_convertvector(bytes, Float8) * (1.0f / 255.0f); }
inline Float16 unitsOfBytes(Int16 bytes) { return __builtin_convertvector(bytes, Float16) * (1.0f / 255.0f); }

inline Int4 bytesOfUnits(Float4 units) { return __builtin_convertvector(clamp01(units) * 255.0f + 0.5f, Int4); }
inline Int8 bytesOfUnits(Float8 units) { return __builtin_convertvector(clamp01(units) * 255.0f + 0.5f, Int8); }
inline Int16 bytesOfUnits(Float16 units) { return __builtin_convertvector(clamp01(units) * 255.0f + 0.5f, Int16); }

// As many bytes as the int lanes hold, each widened to a lane: the processor's widening load
// takes one instruction, where GCC converts a vector of bytes piece by piece.
template <class Ints>
inline Ints intsOfBytes(const uint8_t* bytes)
{
    constexpr int lanes = int(sizeof(Ints) / sizeof(int32_t));
#if defined(__AVX2__)
    if constexpr (lanes == 8) {
        int64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return reinterpret_cast<Ints>(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(word)));
    }
#endif
#if defined(__SSE4_1__)
    if constexpr (lanes == 4) {
        int32_t word;
        std::memcpy(&word, bytes, sizeof word);
        return reinterpret_cast<Ints>(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
    }
#endif
    Ints ints{};
    for (int i = 0; i < lanes; ++i) ints[i] = bytes[i];
    return ints;
}

// Four stored 16-bit components as values in 0 … 1, and back, rounded to nearest.
using Shorts4 = uint16_t __attribute__((vector_size(8)));

inline Float4 unitsOfShorts(Shorts4 values)
{
    return __builtin_convertvector(__builtin_convertvector(values, Int4), Float4) * (1.0f / 65535.0f);
}

inline Shorts4 shortsOfUnits(Float4 units)
{
    return __builtin_convertvector(__builtin_convertvector(clamp01(units) * 65535.0f + 0.5f, Int4), Shorts4);
}

// The components of a block of pixels, in 0 … 1.
template <class Floats>
struct BlockOf {
    Floats red, green, blue, alpha;
};
using Block = BlockOf<Float4>;

// Whole blocks of stored 4-byte pixels, as many as the int lanes hold, as their components, and
// back.
template <class Ints>
inline BlockOf<FloatsOf<Ints>> loadWholeBlocks(const uint8_t* pixels)
{
    Ints packed;
    std::memcpy(&packed, pixels, sizeof packed);
    return {unitsOfBytes(packed & 0xff), unitsOfBytes((packed >> 8) & 0xff), unitsOfBytes((packed >> 16) & 0xff),
            unitsOfBytes((packed >> 24) & 0xff)};
}

template <class Floats>
inline void storeWholeBlocks(uint8_t* pixels, const BlockOf<Floats>& block)
{
    const IntsOf<Floats> packed = bytesOfUnits(block.red) | bytesOfUnits(block.green) << 8 | bytesOfUnits(block.blue) << 16 |
                                  bytesOfUnits(block.alpha) << 24;
    std::memcpy(pixels, &packed, sizeof packed);
}

// 16-bit pixels a block at a time: the block's four pixels as two words of eight components.
using Shorts8 = uint16_t __attribute__((vector_size(16)));

// A word of eight stored 16-bit components as ints. GCC widens a vector of shorts in halves,
// through shuffles, where the processor's widening load takes one instruction.
inline Int8 intsOfShorts(Shorts8 values)
{
#if defined(__AVX2__)
    return reinterpret_cast<Int8>(_mm256_cvtepu16_epi32(reinterpret_cast<__m128i>(values)));
#else
    return __builtin_convertvector(values, Int8);
#endif
}

// And back: eight ints as stored 16-bit components, saturated to 0 … 65535. The processor's
// saturating pack takes one instruction for the two halves, where a truncating conversion first
// masks each lane.
inline Shorts8 shortsOfInts(Int8 values)
{
#if defined(__AVX2__)
    const __m256i words = reinterpret_cast<__m256i>(values);
    return reinterpret_cast<Shorts8>(_mm_packus_epi32(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
#elif defined(__SSE4_1__)
    const Int4 low = __builtin_shufflevector(values, values, 0, 1, 2, 3), high = __builtin_shufflevector(values, values, 4, 5, 6, 7);
    return reinterpret_cast<Shorts8>(_mm_packus_epi32(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
#else
    const Int8 low = values < 0 ? Int8{} : values;
    return __builtin_convertvector(low > 65535 ? Int8{} + 65535 : low, Shorts8);
#endif
}

// Two blocks of ints as stored 16-bit components side by side, saturated as above: one pack,
// where joining the two first takes the processor two more instructions.
inline Shorts8 shortsOfInts(Int4 low, Int4 high)
{
#if defined(__SSE4_1__)
    return reinterpret_cast<Shorts8>(_mm_packus_epi32(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
#else
    return shortsOfInts(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7));
#endif
}

// A block's four pixels as one word of sixteen stored 16-bit components.
using Shorts16 = uint16_t __attribute__((vector_size(32)));

// x × y / 65536 for each component, rounded down: the high half of the product, which the
// processor takes in one instruction where the widened product takes six.
inline Shorts16 highProducts(Shorts16 x, Shorts16 y)
{
#if defined(__AVX2__)
    return reinterpret_cast<Shorts16>(_mm256_mulhi_epu16(reinterpret_cast<__m256i>(x), reinterpret_cast<__m256i>(y)));
#else
    using Wide16 = uint32_t __attribute__((vector_size(64)));
    return __builtin_convertvector(__builtin_convertvector(x, Wide16) * __builtin_convertvector(y, Wide16) >> 16, Shorts16);
#endif
}

// x + y for each component, at most 65535.
inline Shorts16 saturatedSums(Shorts16 x, Shorts16 y)
{
#if defined(__AVX2__)
    return reinterpret_cast<Shorts16>(_mm256_adds_epu16(reinterpret_cast<__m256i>(x), reinterpret_cast<__m256i>(y)));
#else
    const Shorts16 sums = x + y;
    return sums < x ? Shorts16{} + 65535 : sums;
#endif
}

// A block of up to four stored pixels (4 bytes each, or 8 where Wide) as its components, and back;
// pixels past count read as 0 and are not stored.
template <bool Wide>
inline Block loadBlock(const uint8_t* pixels, int count)
{
    if constexpr (!Wide) {
        const Int4 packed = loadPixels(pixels, count);
        return {unitsOfBytes(packed & 0xff), unitsOfBytes((packed >> 8) & 0xff), unitsOfBytes((packed >> 16) & 0xff),
                unitsOfBytes((packed >> 24) & 0xff)};
    } else {
        Shorts8 words[2] = {};
        if (count >= kBlock) std::memcpy(words, pixels, sizeof words);
        else std::memcpy(words, pixels, size_t(count) * 8);
        return {unitsOfShorts(__builtin_shufflevector(words[0], words[1], 0, 4, 8, 12)),
                unitsOfShorts(__builtin_shufflevector(words[0], words[1], 1, 5, 9, 13)),
                unitsOfShorts(__builtin_shufflevector(words[0], words[1], 2, 6, 10, 14)),
                unitsOfShorts(__builtin_shufflevector(words[0], words[1], 3, 7, 11, 15))};
    }
}

template <bool Wide>
inline void storeBlock(uint8_t* pixels, const Block& block, int count)
{
    if constexpr (!Wide) {
        storePixels(pixels, bytesOfUnits(block.red) | bytesOfUnits(block.green) << 8 | bytesOfUnits(block.blue) << 16 |
                                bytesOfUnits(block.alpha) << 24,
                    count);
    } else {
        const Shorts8 redGreen = __builtin_shufflevector(shortsOfUnits(block.red), shortsOfUnits(block.green), 0, 1, 2, 3, 4, 5, 6, 7);
        const Shorts8 blueAlpha = __builtin_shufflevector(shortsOfUnits(block.blue), shortsOfUnits(block.alpha), 0, 1, 2, 3, 4, 5, 6, 7);
        const Shorts8 words[2] = {__builtin_shufflevector(redGreen, blueAlpha, 0, 4, 8, 12, 1, 5, 9, 13),
                                  __builtin_shufflevector(redGreen, blueAlpha, 2, 6, 10, 14, 3, 7, 11, 15)};
        if (count >= kBlock) std::memcpy(pixels, words, sizeof words);
        else std::memcpy(pixels, words, size_t(count) * 8);
    }
}

// A row of a dab as the composites take it: count pixels stored from source into destination,
// which may be the same row, with the tip's coverage of each.
struct StoredRow {
    const float* coverage;
    const uint8_t* source;
    uint8_t* destination;
    int count;
};

// A dab's box of stored pixels: its rows y … y + h - 1 of w pixels (padded to whole blocks) in
// the source and the destination, which may be the same, and how far a composite may take each.
struct StoredBox {
    int y = 0, w = 0, h = 0;
    int padded = 0;
    // Whether the composite leaves an uncovered pixel as it was, so only a row's covered part
    // need be composited, on to the end of its last block where the row has the pixels.
    bool keepsUncovered = false;
    int runLimit = 0;
    int32_t pixelBytes = 4;
    const uint8_t* source = nullptr;
    int32_t sourceRowBytes = 0;
    uint8_t* destination = nullptr;
    int32_t destinationRowBytes = 0;
};

// A composite of a dab's stored rows bound to the values it blends with, which it holds by value:
// a dab kept to be drawn after later ones blends with its own values, not with the ones its
// operation holds by then. Holding them takes neither a heap block nor more than a copy; the
// values are of any trivially copyable type that fits.
class BoundComposite {
public:
    BoundComposite() = default;
    template <class Values>
    BoundComposite(void (*composite)(const StoredRow* rows, int count, const Values& values), const Values& values)
        : m_invoke(&invoke<Values>)
    {
        static_assert(std::is_trivially_copyable_v<Values> && std::is_default_constructible_v<Values>);
        static_assert(sizeof(Bound<Values>) <= sizeof(m_bound), "the values fit the composite");
        const Bound<Values> bound{composite, values};
        std::memcpy(m_bound, &bound, sizeof bound);
    }

    explicit operator bool() const { return m_invoke != nullptr; }
    void operator()(const StoredRow* rows, int count) const { m_invoke(m_bound, rows, count); }

private:
    template <class Values>
    struct Bound {
        void (*composite)(const StoredRow*, int, const Values&);
        Values values;
    };
    template <class Values>
    static void invoke(const unsigned char* bytes, const StoredRow* rows, int count)
    {
        Bound<Values> bound;
        std::memcpy(&bound, bytes, sizeof bound);
        bound.composite(rows, count, bound.values);
    }

    // Room for the function and the largest values a composite binds (twelve floats' worth).
    static constexpr size_t kBoundBytes = sizeof(void (*)()) + 48;

    void (*m_invoke)(const unsigned char*, const StoredRow*, int) = nullptr;
    // Unset until bound: an unbound composite is never called.
    alignas(8) unsigned char m_bound[kBoundBytes];
};

// Composites each of count rows with composite(coverage, source, destination, count). A composite
// takes a dab's rows together, so what it sets up for them (its values spread over lanes) is done
// once and stays in registers from row to row, where a call per row set it up again.
template <class RowComposite>
inline void compositeRows(const StoredRow* rows, int count, RowComposite composite)
{
    for (int i = 0; i < count; ++i) composite(rows[i].coverage, rows[i].source, rows[i].destination, rows[i].count);
}

// Composites a row of count stored pixels (4 bytes each, or 8 where wide) from source into
// destination, which may be the same row: blend(coverage, block) changes each block of the
// pixels' components with the tip's coverage of them, and takes blocks of four, eight or sixteen
// lanes alike. Padding pixels past count have coverage 0 and components 0, and are not stored. The blend
// is taken by value: its parameters are then the row's own, which the byte stores cannot alias,
// and stay in registers across the row.
template <class Blend>
inline void compositeStoredRow(const float* coverage, const uint8_t* source, uint8_t* destination, int count, bool wide,
                               Blend blend)
{
    const auto run = [&]<bool Wide>(std::bool_constant<Wide>) {
        constexpr size_t pixelBytes = Wide ? 8 : 4;
        int i = 0;
        // 4-byte pixels go sixteen, then eight at a time, where a register holds them, while a row
        // has as many left.
        if constexpr (!Wide) {
            const auto wholeBlocks = [&]<class Ints>(Ints) {
                constexpr int lanes = int(sizeof(Ints) / sizeof(int));
                for (; i + lanes <= count; i += lanes) {
                    auto blocks = loadWholeBlocks<Ints>(source + size_t(i) * pixelBytes);
                    FloatsOf<Ints> covered;
                    std::memcpy(&covered, coverage + i, sizeof covered);
                    blend(covered, blocks);
                    storeWholeBlocks(destination + size_t(i) * pixelBytes, blocks);
                }
            };
            if constexpr (fitsARegister<Int16>) wholeBlocks(Int16{});
            if constexpr (fitsARegister<Int8>) wholeBlocks(Int8{});
        }
        for (; i < count; i += kBlock) {
            Block block = loadBlock<Wide>(source + size_t(i) * pixelBytes, count - i);
            blend(load(coverage + i), block);
            storeBlock<Wide>(destination + size_t(i) * pixelBytes, block, count - i);
        }
    };
    if (wide) run(std::true_type{});
    else run(std::false_type{});
}

}  // namespace TavDabRow
