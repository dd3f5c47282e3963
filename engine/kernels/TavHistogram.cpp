#include "engine/kernels/TavHistogram.h"

#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kBins = 256;

// The saturation bin of every (max, max − min): round(255 · spread / max), halves away from zero,
// or kBins for a spread of 10 or less, which is not counted. A table, because a division per
// pixel would cost more than all the other counting together.
const std::array<uint16_t, kBins * kBins>& saturationBins()
{
    static const auto table = [] {
        std::array<uint16_t, kBins * kBins> bins{};
        for (uint32_t max = 0; max < kBins; ++max)
            for (uint32_t spread = 0; spread < kBins; ++spread)
                bins[max * kBins + spread] = spread > 10 && spread <= max ? uint16_t((2 * 255 * spread + max) / (2 * max)) : uint16_t(kBins);
        return bins;
    }();
    return table;
}

struct HistogramCounts {
    std::array<std::array<uint32_t, kBins>, TavHistogram::kRowCount> bins{};
    // The saturation counts with one more bin where the uncounted pixels go, so counting never
    // branches on the picture.
    std::array<uint32_t, kBins + 1> saturation{};

    HistogramCounts& operator+=(const HistogramCounts& other)
    {
        for (size_t row = 0; row < bins.size(); ++row)
            for (size_t bin = 0; bin < kBins; ++bin) bins[row][bin] += other.bins[row][bin];
        for (size_t bin = 0; bin < saturation.size(); ++bin) saturation[bin] += other.saturation[bin];
        return *this;
    }

    void count(uint32_t pixel, const std::array<uint16_t, kBins * kBins>& saturationBin)
    {
        const uint32_t r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255, a = pixel >> 24;
        const uint32_t max = std::max({r, g, b});
        ++bins[TavHistogram::kRowRed][r];
        ++bins[TavHistogram::kRowGreen][g];
        ++bins[TavHistogram::kRowBlue][b];
        ++bins[TavHistogram::kRowAlpha][a];
        ++saturation[saturationBin[max * kBins + max - std::min({r, g, b})]];
        ++bins[TavHistogram::kRowValue][max];
    }
};

}  // namespace

std::shared_ptr<TavHistogram> TavHistogram::createWithStorageAndMask(const std::shared_ptr<TavStorage2>& storage,
                                                                     const std::shared_ptr<TavStorage2>& mask)
{
    std::shared_ptr<TavHistogram> histogram(new TavHistogram());
    histogram->generateHistogramFromStorageAndMask(*storage, mask.get());
    return histogram;
}

TavHistogram::~TavHistogram() { cleanup(); }

void TavHistogram::generateHistogramFromStorageAndMask(TavStorage2& storage, TavStorage2* mask)
{
    if (storage.componentsPerPixel() != 4 || storage.bytesPerPixel() != 4)
        throw std::invalid_argument("a histogram counts the pixels of an 8-bit RGBA picture");
    cleanup();
    m_storage = TavStorage2::createWithSizeColorFormat(TavSize(kBins, kRowCount), TavColor::clear(), 4);
    m_storage->allocRAM();

    HistogramCounts counts;
    const TavStorageLock pictureLock(storage, TavStorageLock::Kind::Read);
    std::optional<TavStorageLock> maskLock;
    if (mask) maskLock.emplace(*mask, TavStorageLock::Kind::Read);
    if (pictureLock.hasPixels() && (!maskLock || maskLock->hasPixels())) {
        std::optional<TavNearestSampler> maskSampler;
        if (mask) maskSampler.emplace(*mask);
        const auto& saturationBin = saturationBins();
        const int width = storage.width();
        counts = TavKernelRows::sumOverRows<HistogramCounts>(storage.height(), [&](int y, HistogramCounts& partial) {
            const uint8_t* row = storage.data8() + std::ptrdiff_t(y) * storage.bytesPerRow();
            for (int x = 0; x < width; ++x) {
                if (maskSampler && maskSampler->getAlphaAtXAndY(x, y) == 0) continue;
                uint32_t pixel;
                std::memcpy(&pixel, row + std::ptrdiff_t(x) * 4, sizeof pixel);
                partial.count(pixel, saturationBin);
            }
        });
        std::copy_n(counts.saturation.begin(), kBins, counts.bins[kRowSaturation].begin());
    }

    TavWriter table(*m_storage);
    for (int row = 0; row < kRowCount; ++row)
        for (int bin = 0; bin < kBins; ++bin) table.storeAlphaIntXY(int32_t(counts.bins[size_t(row)][size_t(bin)]), bin, row);
}

std::array<int, 2> TavHistogram::minMaxAtIndex(int row) const
{
    std::array<int, 2> range = {kBins - 1, 0};
    if (!m_storage || row < 0 || row >= kRowCount) return range;
    const TavNearestSampler table(*m_storage);
    bool occupied = false;
    for (int bin = 0; bin < kBins; ++bin) {
        if (table.getAlphaIntAtXAndY(bin, row) <= 0) continue;
        if (!occupied) range[0] = bin;
        range[1] = bin;
        occupied = true;
    }
    return range;
}

std::array<int, 8> TavHistogram::minMaxRGBA() const
{
    std::array<int, 8> ranges{};
    for (int row = kRowRed; row <= kRowAlpha; ++row) {
        const std::array<int, 2> range = minMaxAtIndex(row);
        ranges[size_t(row)] = range[0];
        ranges[size_t(row) + 4] = range[1];
    }
    return ranges;
}

void TavHistogram::cleanup()
{
    if (m_storage) m_storage->cleanup();
    m_storage.reset();
}
