#pragma once
// The alpha-weighted components of a rectangle of a sampler's pixels as doubles, each read once
// with the sampler's edge mode (so the rectangle may reach past the sampler's edges).
// Interpolating kernels take whole neighbourhoods from it without an edge check or a weighting
// per read. It is made for one pass over a small area, during which the sampler's pixels and edge
// mode stay as they are, in memory the caller keeps for the next window.

#include <cstddef>
#include <cstdint>
#include <vector>

class TavSampler;

class TavPremultipliedWindow {
public:
    // Columns x0 … x0 + width − 1 and rows y0 … y0 + height − 1 of the sampler; `memory` is
    // resized to hold them and must outlive the window.
    TavPremultipliedWindow(const TavSampler& sampler, int x0, int y0, int width, int height, std::vector<double>& memory);

    // Whether a window of that size stays within the memory a window may take.
    static bool fitsWidthHeight(int width, int height);

    // Whether the pixels x … x + side − 1 by y … y + side − 1 all lie in the window.
    bool holdsSquare(int x, int y, int side) const { return holdsColumns(x, side) && holdsRows(y, side); }
    // Whether columns x … x + count − 1 (rows y … y + count − 1) lie in the window.
    bool holdsColumns(int x, int count) const
    {
        return int64_t(x) >= m_x0 && int64_t(x) + count <= int64_t(m_x0) + m_width;
    }
    bool holdsRows(int y, int count) const
    {
        return int64_t(y) >= m_y0 && int64_t(y) + count <= int64_t(m_y0) + m_height;
    }
    int firstRow() const { return m_y0; }
    int rowCount() const { return m_height; }
    // The four components of pixel (x, y) of the sampler, which the window holds; the pixels of
    // a row follow each other.
    const double* pixel(int x, int y) const
    {
        return m_components + (size_t(y - m_y0) * size_t(m_width) + size_t(x - m_x0)) * 4;
    }

private:
    static constexpr uint64_t kMaxBytes = uint64_t(64) << 20;

    int m_x0;
    int m_y0;
    int m_width;
    int m_height;
    const double* m_components;
};
