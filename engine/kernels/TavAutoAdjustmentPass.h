#pragma once
// One run of an automatic adjustment over a whole layer: input 1 (8-bit RGBA), the optional mask
// in input 2 (read by its alpha byte, 0 beyond its size) and the output of input 1's size, all
// held in main memory for the run. Storages not in memory yet have their bytes reserved against
// the storage manager's budget before they are brought in, so that a layer of a gigabyte makes
// room for itself instead of overdrawing the budget.
//
// writeMapped() writes every output pixel: the input's colour mapped, moved towards the mapped
// colour only as far as the mask says (c + (c' − c) · m / 255 in integers, truncating), and the
// input's alpha unchanged. Both passes share the rows over the cores in small blocks that each
// worker claims as it gets to them, so that a core other programs keep busy holds up no one.

#include "engine/kernels/TavHistogram.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

class TavOperation2;

class TavAutoAdjustmentPass {
public:
    using Colour = std::array<uint8_t, 3>;

    // Throws std::invalid_argument for a kernel without input 1 or output, an input that is not
    // 8-bit RGBA, or an output of another size or kind.
    explicit TavAutoAdjustmentPass(const TavOperation2& kernel);

    // False when a storage could not be brought into memory; writeMapped() then writes nothing.
    bool hasPixels() const { return m_hasPixels; }
    // The statistics of input 1 where the mask is set.
    std::shared_ptr<TavHistogram> histogram() const;
    // What the histogram's minMaxRGBA answers (the lowest value of red, green, blue and alpha
    // where the mask is set, 255 for none, then the highest, 0 for none), found without
    // counting: a kernel that needs only the ranges reads the layer at memory speed.
    std::array<int, 8> channelRanges() const;

    // map(r, g, b) gives the adjusted colour of an input colour.
    template <class Map>
    void writeMapped(const Map& map);

    // Calls row(y, partial) for every row of the input, partial being the calling worker's own
    // Sum (value-initialised), and answers the partials added together.
    template <class Sum, class RowFn>
    Sum sumOverRows(RowFn&& row) const;

private:
    // The partial of a pass that only writes.
    struct NoSum {
        NoSum& operator+=(const NoSum&) { return *this; }
    };

    const std::shared_ptr<TavStorage2> m_input;
    const std::shared_ptr<TavStorage2> m_mask;
    const std::shared_ptr<TavStorage2> m_output;
    std::optional<TavStorageLock> m_inputLock;
    std::optional<TavStorageLock> m_maskLock;
    std::optional<TavStorageLock> m_outputLock;
    bool m_hasPixels = false;
};

template <class Map>
void TavAutoAdjustmentPass::writeMapped(const Map& map)
{
    if (!m_hasPixels) return;
    std::optional<TavNearestSampler> mask;
    if (m_mask) mask.emplace(*m_mask);
    const int width = m_input->width();
    // Whole pixels in and out: one load and one store each, the alpha byte carried along.
    const auto mappedPixel = [&map](uint32_t pixel) {
        const Colour mapped = map(uint8_t(pixel), uint8_t(pixel >> 8), uint8_t(pixel >> 16));
        return uint32_t(mapped[0]) | uint32_t(mapped[1]) << 8 | uint32_t(mapped[2]) << 16 | (pixel & 0xff000000u);
    };
    sumOverRows<NoSum>([&](int y, NoSum&) {
        const uint8_t* in = m_input->data8() + std::ptrdiff_t(y) * m_input->bytesPerRow();
        uint8_t* out = m_output->data8() + std::ptrdiff_t(y) * m_output->bytesPerRow();
        if (!mask) {
            for (int x = 0; x < width; ++x, in += 4, out += 4) {
                uint32_t pixel;
                std::memcpy(&pixel, in, sizeof pixel);
                const uint32_t result = mappedPixel(pixel);
                std::memcpy(out, &result, sizeof result);
            }
            return;
        }
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, in, sizeof pixel);
            uint32_t result = mappedPixel(pixel);
            const int selected = mask->getAlphaAtXAndY(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int c = int(pixel >> shift & 255), target = int(result >> shift & 255);
                result = (result & ~(255u << shift)) | uint32_t(c + (target - c) * selected / 255) << shift;
            }
            std::memcpy(out, &result, sizeof result);
        }
    });
}

template <class Sum, class RowFn>
Sum TavAutoAdjustmentPass::sumOverRows(RowFn&& row) const
{
    // Blocks of a few rows: enough to keep a claim's cost out of sight, few enough that the last
    // blocks even out the workers' finishing times.
    constexpr int kRowsPerBlock = 8;
    const int rows = m_input->height();
    const int blocks = (rows + kRowsPerBlock - 1) / kRowsPerBlock;
    const int workers = std::clamp(TavStorageManager::sharedInstance().cpuCores(), 1, std::max(blocks, 1));
    // One cache line per worker: neighbouring partials written by different cores would
    // otherwise keep invalidating each other.
    struct alignas(64) Partial {
        Sum value{};
    };
    std::vector<Partial> partials(static_cast<size_t>(workers));
    std::atomic<int> nextBlock{0};
    TavParallel::apply(size_t(workers), [&](size_t worker) {
        Sum& partial = partials[worker].value;
        for (int block = nextBlock.fetch_add(1, std::memory_order_relaxed); block < blocks;
             block = nextBlock.fetch_add(1, std::memory_order_relaxed)) {
            const int end = std::min(rows, (block + 1) * kRowsPerBlock);
            for (int y = block * kRowsPerBlock; y < end; ++y) row(y, partial);
        }
    });
    Sum total{};
    for (const Partial& partial : partials) total += partial.value;
    return total;
}
