#pragma once
// The dab centres of a stroke for the along-the-stroke dab benchmarks and their libmypaint peer:
// a circle inside the first 512 x 512 tile, walked at the default brush's spacing of a quarter of
// the tip's diameter, batch after batch, so consecutive dabs overlap as a painter's do.

#include <algorithm>
#include <cmath>

namespace benchstroke {

constexpr int kTile = 512;

struct Centre {
    double x, y;
};

// The centre of the index-th dab of a tip of the given side; the tip stays inside the tile.
inline Centre dabCentre(long index, int side)
{
    const double radius = std::max(0.0, (kTile - side) / 2.0 - 2.0);
    const double step = radius > 0 ? side / 4.0 / radius : 0.0;
    const double angle = double(index) * step;
    return {kTile / 2.0 + radius * std::cos(angle), kTile / 2.0 + radius * std::sin(angle)};
}

}  // namespace benchstroke
