#include "engine/storage/TavPremultipliedWindow.h"

#include "engine/storage/TavSampler.h"

#include <algorithm>
#include <cstring>

namespace {

// Four-byte pixels of one row read straight from memory, weighted. Built for AVX2 as well,
// chosen at run time; the weighting is the same IEEE arithmetic in either.
__attribute__((target_clones("avx2", "default"))) void weightPixels(const uint8_t* __restrict pixels, int count,
                                                                   double* __restrict out)
{
    for (int i = 0; i < count; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, pixels + 4 * size_t(i), sizeof pixel);
        TavSampler::premultiply(pixel, out + 4 * size_t(i));
    }
}

// One row of the window: pixels x0 … x0 + count − 1 of row y, weighted. The stretch inside a
// four-byte storage is read straight from its rows, the rest with the edge mode.
void weightRow(const TavSampler& sampler, int x0, int y, int count, double* out)
{
    const int64_t end = int64_t(x0) + count;
    int64_t first = x0, last = x0;  // the stretch read from memory: [first, last)
    if (y >= 0 && y < sampler.height() && sampler.bytesPerPixel() == 4 && sampler.componentsPerPixel() == 4) {
        first = std::clamp<int64_t>(0, x0, end);
        last = std::clamp<int64_t>(sampler.width(), first, end);
    }
    const auto weightWithEdgeMode = [&](int64_t from, int64_t to) {
        for (int64_t x = from; x < to; ++x) TavSampler::premultiply(sampler.getPixelAt(int(x), y), out + 4 * (x - x0));
    };
    weightWithEdgeMode(x0, first);
    if (last > first)
        weightPixels(sampler.data8() + int64_t(y) * sampler.bytesPerRow() + 4 * first, int(last - first),
                     out + 4 * (first - x0));
    weightWithEdgeMode(last, end);
}

}  // namespace

bool TavPremultipliedWindow::fitsWidthHeight(int width, int height)
{
    return width > 0 && height > 0 && uint64_t(width) * uint64_t(height) * 4 * sizeof(double) <= kMaxBytes;
}

TavPremultipliedWindow::TavPremultipliedWindow(const TavSampler& sampler, int x0, int y0, int width, int height,
                                               std::vector<double>& memory)
    : m_x0(x0), m_y0(y0), m_width(width), m_height(height)
{
    const size_t rowComponents = size_t(width) * 4;
    if (memory.size() < rowComponents * size_t(height)) memory.resize(rowComponents * size_t(height));
    m_components = memory.data();
    for (int row = 0; row < height; ++row) weightRow(sampler, x0, y0 + row, width, memory.data() + size_t(row) * rowComponents);
}
