/*
 * Tallies a picture's pixels row by row, merges the partial tallies and stores the totals in a
 * small table storage that the queries read back. Generation locks the picture and the mask for
 * reading, counts, then writes the table; when either has no pixels, the table is all zeros. The
 * queries keep no results: each samples the table again, and the bar picture is built from the
 * same row counts. Once the table is released they answer as for an empty histogram, until another
 * generation replaces it.
 */
#include "engine/kernels/TavHistogram.h"

#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kBins = 256;

// The saturation bin of every (max, max − min): round(255 · spread / max), halves away from zero,
// or kBins for a spread of 10 or less, which is not counted. A table, because a division per
// pixel would cost more than all the other counting together.
const std::array<uint16_t, kBins * kBins>& saturationBins()
{
    // Built on first use and shared by later histograms; the static's initialization is
    // thread-safe.
    static const auto table = [] {
        std::array<uint16_t, kBins * kBins> bins{};
        // Adding max before dividing by 2 · max rounds to nearest: max 200 and spread 50 give
        // (25500 + 200) / 400 = 64, for an exact 63.75. A max of 0 never reaches the division,
        // since no spread is both above 10 and at most 0.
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

    // Merges one partial tally into another, the spill bin included; the order of merging doesn't
    // matter.
    HistogramCounts& operator+=(const HistogramCounts& other)
    {
        for (size_t row = 0; row < bins.size(); ++row)
            for (size_t bin = 0; bin < kBins; ++bin) bins[row][bin] += other.bins[row][bin];
        for (size_t bin = 0; bin < saturation.size(); ++bin) saturation[bin] += other.saturation[bin];
        return *this;
    }

    // Adds one pixel to all six histograms; a pixel of low spread lands in the spill bin instead
    // of a saturation bin.
    void count(uint32_t pixel, const std::array<uint16_t, kBins * kBins>& saturationBin)
    {
        // Red is the lowest byte of the word, which matches RGBA memory order on a little-endian
        // machine.
        const uint32_t r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255, a = pixel >> 24;
        const uint32_t max = std::max({r, g, b});
        ++bins[TavHistogram::kRowRed][r];
        ++bins[TavHistogram::kRowGreen][g];
        ++bins[TavHistogram::kRowBlue][b];
        ++bins[TavHistogram::kRowAlpha][a];
        // The index is max · 256 plus the spread, the layout saturationBins() fills: (200, 150,
        // 180) reads entry 200 · 256 + 50.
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
    // Checked before anything is released, so a refused picture leaves the previous table intact.
    if (storage.componentsPerPixel() != 4 || storage.bytesPerPixel() != 4)
        throw std::invalid_argument("a histogram counts the pixels of an 8-bit RGBA picture");
    cleanup();
    // Four bytes per cell, so each holds one whole 32-bit count.
    m_storage = TavStorage2::createWithSizeColorFormat(TavSize(kBins, kRowCount), TavColor::clear(), 4);
    m_storage->allocRAM();

    HistogramCounts counts;
    const TavStorageLock pictureLock(storage, TavStorageLock::Kind::Read);
    // Optional because the mask is; both locks last until the function returns, past the end of
    // the counting.
    std::optional<TavStorageLock> maskLock;
    if (mask) maskLock.emplace(*mask, TavStorageLock::Kind::Read);
    if (pictureLock.hasPixels() && (!maskLock || maskLock->hasPixels())) {
        std::optional<TavNearestSampler> maskSampler;
        if (mask) maskSampler.emplace(*mask);
        // Fetched once out here, so the per-pixel loop doesn't pass through the static's
        // initialization check.
        const auto& saturationBin = saturationBins();
        const int width = storage.width();
        // Each call adds only to the partial it is handed, so rows can be counted at the same time
        // without atomics.
        counts = TavKernelRows::sumOverRows<HistogramCounts>(storage.height(), [&](int y, HistogramCounts& partial) {
            const uint8_t* row = storage.data8() + std::ptrdiff_t(y) * storage.bytesPerRow();
            for (int x = 0; x < width; ++x) {
                // Any alpha above 0 counts the pixel in full; the mask selects pixels and doesn't
                // weight them.
                if (maskSampler && maskSampler->getAlphaAtXAndY(x, y) == 0) continue;
                uint32_t pixel;
                std::memcpy(&pixel, row + std::ptrdiff_t(x) * 4, sizeof pixel);
                partial.count(pixel, saturationBin);
            }
        });
        // Copies 256 of the 257 bins, which drops the spill bin. The saturation row can therefore
        // total less than the other rows.
        std::copy_n(counts.saturation.begin(), kBins, counts.bins[kRowSaturation].begin());
    }

    // Runs also when nothing was counted, so the new storage gets explicit zeros.
    TavWriter table(*m_storage);
    for (int row = 0; row < kRowCount; ++row)
        for (int bin = 0; bin < kBins; ++bin) table.storeAlphaIntXY(int32_t(counts.bins[size_t(row)][size_t(bin)]), bin, row);
}

// Scans the row once from the low end: the first occupied bin fixes the minimum, and each later
// one moves the maximum up. With only bins 12 and 90 occupied the result is {12, 90}.
std::array<int, 2> TavHistogram::minMaxAtIndex(int row) const
{
    // The inverted range marks an empty row: a minimum above the maximum can't come from an
    // occupied one.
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

// The row must be one of the Row values; it isn't checked here as it is in minMaxAtIndex().
std::array<uint32_t, 256> TavHistogram::rowCounts(int row) const
{
    std::array<uint32_t, kBins> counts{};
    if (!m_storage) return counts;
    const TavNearestSampler table(*m_storage);
    for (int bin = 0; bin < kBins; ++bin) counts[size_t(bin)] = uint32_t(table.getAlphaIntAtXAndY(bin, row));
    return counts;
}

std::array<uint32_t, 4> TavHistogram::maxCountRGBA() const
{
    std::array<uint32_t, 4> largest{};
    for (int row = kRowRed; row <= kRowAlpha; ++row) {
        const auto counts = rowCounts(row);
        largest[size_t(row)] = *std::max_element(counts.begin(), counts.end());
    }
    return largest;
}

uint64_t TavHistogram::maxCountRGBSum() const
{
    const auto sums = rgbSums();
    return *std::max_element(sums.begin(), sums.end());
}

std::array<uint64_t, 256> TavHistogram::rgbSums() const
{
    // 64 bits wide, because three 32-bit counts added together can exceed 32 bits.
    std::array<uint64_t, kBins> sums{};
    for (int row = kRowRed; row <= kRowBlue; ++row) {
        const auto counts = rowCounts(row);
        for (size_t bin = 0; bin < kBins; ++bin) sums[bin] += counts[bin];
    }
    return sums;
}

// Turns bin counts into column heights first, then fills pixels by comparing each row with its
// column's height.
TavBitmapImage TavHistogram::imageWithSizeTypeDark(TavSize size, int type, bool dark, double scale) const
{
    struct Look {
        int row;
        uint8_t red, green, blue;
    };
    // Ordered as PictureType, since the type minus kPictureMaster is the index; row −1 stands for
    // the three colour rows summed.
    static constexpr Look kLooks[] = {{-1, 180, 180, 180}, {kRowRed, 204, 50, 50}, {kRowGreen, 50, 204, 50},
                                      {kRowBlue, 50, 50, 204}, {kRowAlpha, 180, 180, 180}};
    const int width = int(size.width), height = int(size.height);
    if (width <= 0 || height <= 0) return {};
    QByteArray pixels(qsizetype(width) * height * 4, '\0');
    // Reads the pixel buffer when called, so the same lambda returns the blank picture on early
    // exits and the finished one at the end.
    const auto picture = [&] { return exif::imageWithRawRGBA8DataSize(pixels, QSize(width, height), scale); };
    if (type < kPictureMaster || type > kPictureAlpha || !m_storage) return picture();

    const Look& look = kLooks[type - kPictureMaster];
    std::array<uint64_t, kBins> heights{};
    if (look.row < 0) heights = rgbSums();
    else std::ranges::copy(rowCounts(look.row), heights.begin());
    const uint64_t norm = *std::max_element(heights.begin(), heights.end());
    // Guards the division by norm below, and also ensures at least one occupied bin for the mean.
    if (norm == 0) return picture();

    std::array<double, kBins> share{};
    double sum = 0;
    int occupied = 0;
    for (size_t bin = 0; bin < kBins; ++bin) {
        share[bin] = double(heights[bin]) / double(norm);
        sum += share[bin];
        occupied += heights[bin] > 0;
    }
    // Averaged over occupied bins only, so empty ones don't make a histogram look sparser than it
    // is.
    const double mean = sum / occupied;
    // A sparse histogram would be a few slivers: its occupied bins are raised to average 0.15.
    const double boost = mean > 0.1 ? 1 : 0.15 / mean;

    // The bar height of every column, then the picture row by row from the top.
    std::vector<int> columnHeights(size_t(width), 0);
    for (int bin = 0; bin < kBins; ++bin) {
        // One bin's right edge is computed as the next one's left edge, so bars meet without gaps.
        // In a picture narrower than 256 some bins get no column: at width 100, bin 0 spans 0 to
        // round(0.39) = 0 and is skipped, while bin 1 takes column 0.
        const int x0 = int(std::round(float(width) * float(bin) / 256.f));
        const int x1 = int(std::round(float(width) * float(bin + 1) / 256.f));
        if (x0 >= x1) continue;
        const float fill = std::clamp(float(share[size_t(bin)] * boost), 0.f, 1.f);
        std::fill(columnHeights.begin() + x0, columnHeights.begin() + x1, int(std::round(fill * float(height))));
    }
    // Packed with red in the low byte and opaque alpha in the high one, the same layout count()
    // unpacks.
    const uint32_t colour = dark ? 0xff646464u : uint32_t(look.red) | uint32_t(look.green) << 8 | uint32_t(look.blue) << 16 | 0xff000000u;
    auto* out = reinterpret_cast<uint8_t*>(pixels.data());
    for (int y = 0; y < height; ++y) {
        // The height a bar needs to reach this row: the full height for the top row, 1 for the
        // bottom one.
        const int above = height - y;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = columnHeights[size_t(x)] >= above ? colour : 0;
            std::memcpy(out + (std::ptrdiff_t(y) * width + x) * 4, &pixel, sizeof pixel);
        }
    }
    return picture();
}

std::array<int, 8> TavHistogram::minMaxRGBA() const
{
    std::array<int, 8> ranges{};
    for (int row = kRowRed; row <= kRowAlpha; ++row) {
        // Minimums go to places 0 to 3 and maximums to 4 to 7, so a channel's pair lies four
        // apart.
        const std::array<int, 2> range = minMaxAtIndex(row);
        ranges[size_t(row)] = range[0];
        ranges[size_t(row) + 4] = range[1];
    }
    return ranges;
}

void TavHistogram::cleanup()
{
    // The storage is cleaned up itself, not just let go, so anyone still holding the pointer from
    // storage() is left with a cleaned-up table.
    if (m_storage) m_storage->cleanup();
    m_storage.reset();
}
