#include "engine/storage/TavPremultipliedWindow.h"

#include "engine/storage/TavSampler.h"

namespace {

// One row of the window: pixels x0 … x0 + count − 1 of row y, weighted. Built for AVX2 as
// well, chosen at run time; the weighting is the same IEEE arithmetic in either.
__attribute__((target_clones("avx2", "default"))) void weightRow(const TavSampler& sampler, int x0, int y, int count,
                                                                double* out)
{
    for (int i = 0; i < count; ++i) TavSampler::premultiply(sampler.getPixelAt(x0 + i, y), out + 4 * i);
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
