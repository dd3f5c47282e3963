#include "engine/tools/TavElastifyVectors.h"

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
    const double lx = std::clamp(x - 0.5, 0.0, double(width - 1));
    const double ly = std::clamp(y - 0.5, 0.0, double(height - 1));
    const int x0 = int(lx), y0 = int(ly);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const double fx = lx - x0, fy = ly - y0;
    const auto along = [&](int row) {
        const TavPoint a = storedAt(x0, row), b = storedAt(x1, row);
        return TavPoint(a.x + (b.x - a.x) * fx, a.y + (b.y - a.y) * fx);
    };
    const TavPoint top = along(y0), bottom = along(y1);
    return {top.x + (bottom.x - top.x) * fy, top.y + (bottom.y - top.y) * fy};
}

}  // namespace TavElastifyVectors
