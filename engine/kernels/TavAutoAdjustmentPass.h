#pragma once
// One run of an automatic adjustment over a whole layer: input 1 (8-bit RGBA), the optional mask
// in input 2 (read by its alpha byte, 0 beyond its size) and the output of input 1's size, all
// held in main memory for the run. Storages not in memory yet have their bytes reserved against
// the storage manager's budget before they are brought in, so that a layer of a gigabyte makes
// room for itself instead of overdrawing the budget.
//
// writeMapped() writes every output pixel: the input's colour mapped, moved towards the mapped
// colour only as far as the mask says (c + (c' − c) · m / 255 in integers, truncating), and the
// input's alpha unchanged. Rows are shared over the cores, worker k taking rows y ≡ k.

#include "engine/kernels/TavHistogram.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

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

private:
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
    TavKernelRows::forEachRow(m_input->height(), [&](int y) {
        const uint8_t* in = m_input->data8() + std::ptrdiff_t(y) * m_input->bytesPerRow();
        uint8_t* out = m_output->data8() + std::ptrdiff_t(y) * m_output->bytesPerRow();
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, in, sizeof pixel);
            uint32_t result = mappedPixel(pixel);
            if (mask) {
                const int selected = mask->getAlphaAtXAndY(x, y);
                for (int shift = 0; shift < 24; shift += 8) {
                    const int c = int(pixel >> shift & 255), target = int(result >> shift & 255);
                    result = (result & ~(255u << shift)) | uint32_t(c + (target - c) * selected / 255) << shift;
                }
            }
            std::memcpy(out, &result, sizeof result);
        }
    });
}
