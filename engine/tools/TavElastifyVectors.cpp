#include "engine/tools/TavElastifyVectors.h"

#include "platform/TavParallel.h"

#include <algorithm>
#include <cmath>

namespace TavElastifyVectors {

std::array<uint8_t, 4> encode(double value)
{
    const double n = (std::clamp(value, -2.0, kLargestStoredValue) + 2) / 4;
    const double scales[4] = {1, 255, 65025, 16581375};
    double digits[4];
    for (int i = 0; i < 4; ++i) digits[i] = n * scales[i] - std::floor(n * scales[i]);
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

DecodedField::DecodedField(const Field& field) : width(field.width), height(field.height), cells(size_t(width) * size_t(height))
{
    TavParallel::apply(size_t(height), [&](size_t y) {
        for (int x = 0; x < width; ++x) cells[y * size_t(width) + size_t(x)] = field.storedAt(x, int(y));
    });
}

}  // namespace TavElastifyVectors
