#pragma once
// The row loop of a CPU kernel: rows split over the storage manager's cpuCores workers, worker k
// taking the rows with (row + shift) mod workers = k, shift 0 unless the kernel says. Workers write disjoint rows and share nothing else;
// a kernel that sums over rows keeps one partial sum per worker, and the partials are added in
// worker order after the loop, so that the total is the same whatever thread ran which row.

#include "engine/gpu/TavCPURows.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__AVX2__)
#include <immintrin.h>
#endif
#include <utility>
#include <vector>

class TavKernelRows {
public:
    // The pixels of 8-bit RGBA layers, which the per-pixel kernels' CPU rows read and write.
    static constexpr int64_t kRGBA8Format = 5;
    static bool bothRGBA8(int64_t inputFormat, int64_t outputFormat)
    {
        return inputFormat == kRGBA8Format && outputFormat == kRGBA8Format;
    }

    // Row y of a pass of a per-pixel kernel: see TavCPURows::forAreaOfRow.
    template <class Pixels>
    static void forAreaOfRow(const TavCPURowPass& pass, int y, Pixels&& pixels)
    {
        TavCPURows::forAreaOfRow(pass, y, std::forward<Pixels>(pixels));
    }

    // The source pixel of the pass under target pixel (x, y), the nearest edge pixel beyond the
    // source, as a clamped texture read gives it.
    static const uint8_t* nearestSourcePixel(const TavCPURowPass& pass, int x, int y)
    {
        return nearestPixel(pass.source, x + pass.target.originX, y + pass.target.originY);
    }
    // The pixel at (x, y) of the level's pixel grid, or the nearest edge pixel of the storage.
    static const uint8_t* nearestPixel(const TavCPUPixels& pixels, int x, int y)
    {
        const int px = std::clamp(x - pixels.originX, 0, pixels.width - 1), py = std::clamp(y - pixels.originY, 0, pixels.height - 1);
        return pixels.row(py) + size_t(px) * size_t(pixels.bytesPerPixel);
    }

    // Two neighbouring RGBA 8-bit pixels premultiplied, in units of 1 / (255 × 255): (r·a, g·a,
    // b·a, 255·a) for each.
    using PixelPair = float __attribute__((vector_size(32)));
    [[gnu::always_inline]] static PixelPair premultipliedPair(const uint8_t* p)
    {
        using Ints = int32_t __attribute__((vector_size(32)));
#if defined(__AVX2__)
        // The compiler widens a vector of bytes one byte at a time.
        const PixelPair channels = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
#else
        using Bytes = uint8_t __attribute__((vector_size(8)));
        Bytes bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        const PixelPair channels = __builtin_convertvector(__builtin_convertvector(bytes, Ints), PixelPair);
#endif
        const PixelPair alphas = TavPixelWords::alphaOfEachPixel(channels);
        constexpr Ints isAlpha = {0, 0, 0, -1, 0, 0, 0, -1};
        return channels * (isAlpha ? PixelPair{} + 255.0f : alphas);
    }

    // Calls row(y) for every y in 0 … rows − 1 and returns when every call has returned.
    template <class RowFn>
    static void forEachRow(int rows, RowFn&& row, int shift = 0)
    {
        sumOverRows<Nothing>(rows, [&row](int y, Nothing&) { row(y); }, shift);
    }

    // Calls row(y, partial) for every y, partial being the calling worker's own Sum (value-
    // initialised), and answers the partials added together.
    template <class Sum, class RowFn>
    static Sum sumOverRows(int rows, RowFn&& row, int shift = 0)
    {
        const int workers = std::clamp(TavStorageManager::sharedInstance().cpuCores(), 1, std::max(rows, 1));
        // One cache line per worker: neighbouring partials written by different cores would
        // otherwise keep invalidating each other.
        struct alignas(64) Partial {
            Sum value{};
        };
        std::vector<Partial> partials(static_cast<size_t>(workers));
        TavParallel::apply(size_t(workers), [&](size_t worker) {
            Sum& partial = partials[worker].value;
            const int first = int((int64_t(worker) - shift) % workers + workers) % workers;
            for (int y = first; y < rows; y += workers) row(y, partial);
        });
        Sum total{};
        for (const Partial& partial : partials) total += partial.value;
        return total;
    }

    // Calls body(first, count) in blocks: see TavCPURows::inVectorBlocks.
    template <size_t Block = 64, class Body>
    static void inVectorBlocks(size_t n, Body&& body)
    {
        TavCPURows::inVectorBlocks<Block>(n, std::forward<Body>(body));
    }

private:
    struct Nothing {
        Nothing& operator+=(const Nothing&) { return *this; }
    };
};
