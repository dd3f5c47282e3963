/*
 * Converts field components between numbers and four-byte texels, and reads them singly, blended
 * between cells or as a decoded window. DecodedField goes through Field, which goes through
 * decode(), so encode() and decode() must change together.
 */
#include "engine/tools/TavElastifyVectors.h"

#include "platform/TavParallel.h"

#include <algorithm>
#include <cmath>

namespace TavElastifyVectors {

// For 0, n is 0.5 and the bytes come out as 127, 127, 127, 128.
std::array<uint8_t, 4> encode(double value)
{
    const double n = (std::clamp(value, -2.0, kLargestStoredValue) + 2) / 4;
    const double scales[4] = {1, 255, 65025, 16581375};
    double digits[4];
    for (int i = 0; i < 4; ++i) digits[i] = n * scales[i] - std::floor(n * scales[i]);
    // Takes out the part the next byte carries. Running upwards matters: digits[i + 1] must still
    // hold its full fraction.
    for (int i = 0; i < 3; ++i) digits[i] -= digits[i + 1] / 255;
    std::array<uint8_t, 4> texel;
    for (int i = 0; i < 4; ++i) texel[size_t(i)] = uint8_t(std::clamp(std::lround(digits[i] * 255), 0L, 255L));
    return texel;
}

double decode(const uint8_t* texel)
{
    const double n = texel[0] / 255.0 + texel[1] / 65025.0 + texel[2] / 16581375.0 + texel[3] / 4228250625.0;
    return 4 * n - 2;
}

TavPoint Field::storedAt(int x, int y) const
{
    const uint8_t* column = data + size_t(x) * 4;
    return {decode(column + size_t(2 * y) * bytesPerRow), decode(column + size_t(2 * y + 1) * bytesPerRow)};
}

TavPoint Field::storedAtPosition(double x, double y) const
{
    return bilinearAtPosition([this](int cx, int cy) { return storedAt(cx, cy); }, width, height, x, y);
}

DecodedField::DecodedField(const Field& field, int x0, int y0, int x1, int y1)
    : width(field.width), height(field.height), x0(x0), y0(y0), x1(x1), y1(y1), cells(size_t(x1 - x0) * size_t(y1 - y0))
{
    // Each row writes its own slice of cells, so no locking is needed.
    TavParallel::apply(size_t(y1 - y0), [&](size_t row) {
        const int y = y0 + int(row);
        for (int x = x0; x < x1; ++x) cells[row * size_t(x1 - x0) + size_t(x - x0)] = field.storedAt(x, y);
    });
}

}  // namespace TavElastifyVectors
