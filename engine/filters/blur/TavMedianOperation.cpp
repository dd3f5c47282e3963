/*
 * Computes the median on the CPU, row by row. processCPU scales the radius to the level, locks
 * both storages and gives each row a SlidingWindow of its own, so rows share no mutable state. The
 * window updates its histograms through add and remove, and median() then walks each channel's
 * median on from its previous value.
 */
#include "engine/filters/blur/TavMedianOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavWriter.h"
#include "platform/TavException.h"

#include <QtGlobal>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {
const bool tavMedianOperationRegistered = TavOperationRegistry::registerOperation<TavMedianOperation>(QStringLiteral("TavMedianOperation"));

constexpr int kChannels = 4;

// The window of one row: a histogram, a median and the count of values under it per channel.
// About 2 KiB, on the stack of the worker that slides it.
class SlidingWindow {
public:
    SlidingWindow(int width, int half) : m_width(width), m_half(half) {}

    // Compares with the median as it stands, so m_below stays the exact count of values under
    // m_median even while that median is out of date between calls of median().
    void add(const uint8_t* pixel)
    {
        for (int c = 0; c < kChannels; ++c) {
            ++m_hist[size_t(c)][pixel[c]];
            m_below[size_t(c)] += pixel[c] < m_median[size_t(c)];
        }
    }
    // The pixel must have been added before: the counts are unsigned and would wrap below zero.
    void remove(const uint8_t* pixel)
    {
        for (int c = 0; c < kChannels; ++c) {
            --m_hist[size_t(c)][pixel[c]];
            m_below[size_t(c)] -= pixel[c] < m_median[size_t(c)];
        }
    }
    // The four medians, packed as a pixel.
    uint32_t median()
    {
        for (size_t c = 0; c < kChannels; ++c)
            TavMedianOperation::updateMedianBelowHalfHistWsize(m_median[c], m_below[c], m_half, m_hist[c].data(), m_width);
        return TavSampler::packPixel(uint32_t(m_median[0]), uint32_t(m_median[1]), uint32_t(m_median[2]), uint32_t(m_median[3]));
    }

private:
    int m_width;
    int m_half;
    // At the largest radius a flat area puts 255 × 255 = 65025 values in one bin, which 16 bits
    // hold; 257 × 257 = 66049 would wrap.
    std::array<std::array<uint16_t, 256>, kChannels> m_hist{};
    std::array<int, kChannels> m_median{};
    std::array<int, kChannels> m_below{};
};
}  // namespace

void TavMedianOperation::updateMedianBelowHalfHistWsize(int& median, int& below, int half, const uint16_t* hist,
                                                        [[maybe_unused]] int wsize)
{
    // With half below the total count, the upward walk stops at the latest in the highest occupied
    // bin.
    Q_ASSERT(half < wsize * wsize);
    // Steps down while too many values lie under the median. With half = 4, median = 10, below = 6
    // and hist[9] = 3, one step gives median 9 and below 3; the next loop then stays put, as 3 + 3
    // exceeds 4.
    while (below > half && median > 0) {
        --median;
        below -= hist[median];
    }
    while (below + hist[median] <= half && median < 255) {
        below += hist[median];
        ++median;
    }
}

float TavMedianOperation::radius() const
{
    return TavKernelParameters::radius(*this);
}

int TavMedianOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavMedianOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // The level is not used: the growth is the whole radius parameter, rounded up, at every level.
    return TavKernelGrowth::grownBy(rect, std::ceil(radius()));
}

TavRect TavMedianOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavMedianOperation::destRectFromRect(const TavRect& rect) const
{
    return sourceRectFromRectInLevel(rect, 1);
}

void TavMedianOperation::processCPU()
{
    const StorageRef& input = inputStorage1();
    const StorageRef& output = outputStorage();
    if (!input || !output) return;
    const double levelRadius = std::floor(valueForMipmapLevel(radius(), mipmapLevelOfOutputStorage()));
    if (levelRadius > kLargestRadius)
        throw TavException("Invalid parameter", "TavMedianOperation: a radius of " + std::to_string(levelRadius) +
                                                    " level pixels is wider than its 16-bit histograms count");
    const TavStorageLock reading(*input, TavStorageLock::Kind::Read);
    const TavStorageLock writing(*output, TavStorageLock::Kind::ReadAndWrite);
    if (!reading.hasPixels() || !writing.hasPixels()) return;

    const int r = int(levelRadius);
    const int window = 2 * r + 1;
    // The rank of the middle value, counted from 0: radius 1 gives 9 / 2 = 4, the fifth smallest
    // of nine. The window's count is odd, so there is one exact middle.
    const int half = window * window / 2;
    const int width = input->width(), height = input->height();
    // No pixel has a full window in so small an image, so the output keeps its contents.
    if (width < window || height < window) return;
    const uint8_t* pixels = input->data8();
    const size_t stride = size_t(input->bytesPerRow());
    const auto at = [pixels, stride](int x, int y) { return pixels + size_t(y) * stride + size_t(x) * 4; };
    TavWriter writer(*output);

    TavKernelRows::forEachRow(height, [&](int i) {
        // Skipping these rows keeps i − r and i + r inside the image, so the reads need no
        // clamping.
        if (i < r || i >= height - r) return;
        SlidingWindow slide(window, half);
        for (int y = i - r; y <= i + r; ++y)
            for (int x = 0; x < window; ++x) slide.add(at(x, y));
        writer.storePixel(slide.median(), r, i);
        for (int x = r + 1; x < width - r; ++x) {
            for (int y = i - r; y <= i + r; ++y) {
                // For r = 2 and x = 3, column 0 leaves and column 5 enters, leaving columns 1 to
                // 5.
                slide.remove(at(x - r - 1, y));
                slide.add(at(x + r, y));
            }
            writer.storePixel(slide.median(), x, i);
        }
    });
}
