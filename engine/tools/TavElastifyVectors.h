#pragma once
// The liquify vector field as stored: an RGBA 8-bit storage of W columns and 2H rows for a grid of
// W x H cells, cell (x, y) keeping its x component in row 2y and its y component in row 2y + 1.
// Each component is stored multiplied by the field's storing multiplier, as n = (v + 2) / 4 in
// four base-255 digits, so a stored value lies in [-2, 2); values beyond are held to that range
// before they are encoded (a value of 2 would wrap round to -2). A transparent texel reads -2: a
// new field is cleared to the encoding of 0 before use. The GL passes use the same encoding
// (shader library "TavElastifyVectors.glsl"). Plain functions, any thread.

#include "util/TavGeomTypes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TavElastifyVectors {

// The largest value the encoding holds.
constexpr double kLargestStoredValue = 2.0 - 1.0 / 4194304.0;

std::array<uint8_t, 4> encode(double value);
double decode(const uint8_t* texel);

// The bilinear read of cells(x, y) at a cell-space position (cell centres at half-integers), the
// position held to the grid's centres.
template <class Cells>
TavPoint bilinearAtPosition(const Cells& cells, int width, int height, double x, double y)
{
    const double lx = std::clamp(x - 0.5, 0.0, double(width - 1));
    const double ly = std::clamp(y - 0.5, 0.0, double(height - 1));
    const int x0 = int(lx), y0 = int(ly);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const double fx = lx - x0, fy = ly - y0;
    const auto along = [&](int row) {
        const TavPoint a = cells(x0, row), b = cells(x1, row);
        return TavPoint(a.x + (b.x - a.x) * fx, a.y + (b.y - a.y) * fx);
    };
    const TavPoint top = along(y0), bottom = along(y1);
    return {top.x + (bottom.x - top.x) * fy, top.y + (bottom.y - top.y) * fy};
}

// Main-memory pixels of a field of W x H cells.
struct Field {
    const uint8_t* data = nullptr;
    size_t bytesPerRow = 0;
    int width = 0;
    int height = 0;

    // Both stored components of cell (x, y), which must lie in the grid.
    TavPoint storedAt(int x, int y) const;
    // The stored vector at a cell-space position (cell centres at half-integers): bilinear
    // between the four cells around it, the position held to the grid's centres.
    TavPoint storedAtPosition(double x, double y) const;
};

// The stored vectors of a window of a field's cells, [x0, x1) x [y0, y1), decoded once for passes
// that read them many times; reads must stay inside the window once held to the grid.
struct DecodedField {
    DecodedField(const Field& field, int x0, int y0, int x1, int y1);
    TavPoint storedAt(int x, int y) const { return cells[size_t(y - y0) * size_t(x1 - x0) + size_t(x - x0)]; }
    TavPoint storedAtPosition(double x, double y) const
    {
        return bilinearAtPosition([this](int cx, int cy) { return storedAt(cx, cy); }, width, height, x, y);
    }

    int width = 0;
    int height = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<TavPoint> cells;
};

}  // namespace TavElastifyVectors
