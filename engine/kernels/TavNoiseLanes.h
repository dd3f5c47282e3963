#pragma once
// The shaders' pixel noise (TavPixelNoise.glsl) in float for CPU rows, a vector register of
// locations at a time. Its bits differ from a GPU's, whose sine differs too, but one machine's rows
// give one location the same value in every tile, at every level and in every run.

#include "engine/gpu/TavCPURows.h"

#include <cstdint>

namespace TavNoiseLanes {
inline constexpr int kLanes = TavPixelWords::kLanes;
using Floats = TavPixelWords::Floats;
using Ints = int32_t __attribute__((vector_size(TavVectorWidth::kBytes)));

// 0, 1, … kLanes − 1.
[[gnu::always_inline]] inline Floats laneIndices()
{
    Floats lanes;
    for (int k = 0; k < kLanes; ++k) lanes[k] = float(k);
    return lanes;
}

// floor(x) for |x| below 2³¹.
[[gnu::always_inline]] inline Floats floorOf(Floats x)
{
    const Floats truncated = __builtin_convertvector(__builtin_convertvector(x, Ints), Floats);
    return truncated > x ? truncated - 1.0f : truncated;
}

[[gnu::always_inline]] inline Floats fractionOf(Floats x) { return x - floorOf(x); }

// sin(x), to a few millionths for |x| below 10⁵: x less its nearest multiple k·π (π in three parts,
// the first short enough that k times it loses no bits), the odd series to the 11th power over what
// is left, negated for odd k.
[[gnu::always_inline]] inline Floats sine(Floats x)
{
    const Floats k = floorOf(x * 0.318309886f + 0.5f);
    Floats r = x - k * 3.140625f;
    r -= k * 9.67502593994140625e-4f;
    r -= k * 1.509957990978376432e-7f;
    const Floats r2 = r * r;
    const Floats series =
        ((((-2.5052108e-8f * r2 + 2.7557319e-6f) * r2 - 1.9841270e-4f) * r2 + 8.3333333e-3f) * r2 - 1.6666667e-1f) * r2 * r + r;
    return (__builtin_convertvector(k, Ints) & 1) != 0 ? -series : series;
}

// The pixel noise is separable up to its last step: a hash of each coordinate, then one of the two
// hashes, so that callers on a lattice hash each column and each row once.
[[gnu::always_inline]] inline Floats coordinateHash(Floats x) { return fractionOf(sine(x) * 43758.5453f); }
[[gnu::always_inline]] inline Floats pairHash(Floats hx, Floats hy) { return fractionOf(sine(hx * 12.9898f + hy * 78.233f) * 43758.5453f); }

// The pixel noise in [0, 1) at the locations (x, y).
[[gnu::always_inline]] inline Floats pixelNoise(Floats x, Floats y) { return pairHash(coordinateHash(x), coordinateHash(y)); }
}  // namespace TavNoiseLanes
