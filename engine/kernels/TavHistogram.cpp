#include "engine/kernels/TavHistogram.h"

#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr int kBins = 256;

struct HistogramCounts {
    std::array<std::array<uint32_t, kBins>, TavHistogram::kRowCount> bins{};

    HistogramCounts& operator+=(const HistogramCounts& other)
    {
        for (size_t row = 0; row < bins.size(); ++row)
            for (size_t bin = 0; bin < kBins; ++bin) bins[row][bin] += other.bins[row][bin];
        return *this;
    }

    void count(uint32_t pixel)
    {
        const uint32_t r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255, a = pixel >> 24;
        const uint32_t max = std::max({r, g, b});
        const uint32_t spread = max - std::min({r, g, b});
        ++bins[TavHistogram::kRowRed][r];
        ++bins[TavHistogram::kRowGreen][g];
        ++bins[TavHistogram::kRowBlue][b];
        ++bins[TavHistogram::kRowAlpha][a];
        // round(255 · spread / max), halves away from zero, in integers; spread ≤ max keeps it ≤ 255.
        if (spread > 10) ++bins[TavHistogram::kRowSaturation][(2 * 255 * spread + max) / (2 * max)];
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
    cleanup();
    m_storage = TavStorage2::createWithSizeColorFormat(TavSize(kBins, kRowCount), TavColor::clear(), 4);
    m_storage->allocRAM();

    HistogramCounts counts;
    const TavStorageLock pictureLock(storage, TavStorageLock::Kind::Read);
    std::optional<TavStorageLock> maskLock;
    if (mask) maskLock.emplace(*mask, TavStorageLock::Kind::Read);
    if (pictureLock.hasPixels() && (!maskLock || maskLock->hasPixels())) {
        const TavNearestSampler picture(storage);
        std::optional<TavNearestSampler> maskSampler;
        if (mask) maskSampler.emplace(*mask);
        counts = TavKernelRows::sumOverRows<HistogramCounts>(storage.height(), [&](int y, HistogramCounts& partial) {
            for (int x = 0; x < picture.width(); ++x)
                if (!maskSampler || maskSampler->getAlphaAtXAndY(x, y) > 0) partial.count(picture.getPixelAt(x, y));
        });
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
