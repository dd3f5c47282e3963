/*
 * Stretches the colour channels by lookup tables: one pass over the layer finds the channel
 * ranges, a table is built for each channel, and a second pass maps the pixels.
 */
#include "engine/kernels/TavAutoChannelStretch.h"

#include "engine/kernels/TavAutoAdjustmentPass.h"

#include <algorithm>
#include <cmath>

namespace {

using ChannelTable = std::array<uint8_t, 256>;

// Half away from zero, in single precision.
int rounded(float v) { return int(std::lround(v)); }

ChannelTable stretchTable(int lo, int hi, int low, int high)
{
    ChannelTable table;
    for (int v = 0; v < 256; ++v) {
        // Values outside the counted range belong to unselected pixels, which the mask keeps.
        const int mapped = lo == hi ? v : low + rounded(float(high - low) * float(v - lo) / float(hi - lo));
        table[size_t(v)] = uint8_t(std::clamp(mapped, 0, 255));
    }
    return table;
}

}  // namespace

void TavAutoChannelStretch::processKernel(const TavOperation2& kernel, Targets targets)
{
    TavAutoAdjustmentPass pass(kernel);
    if (!pass.hasPixels()) return;
    // With nothing selected the ranges come back inverted, 255 to 0; the tables then mean nothing,
    // but a mask of 0 keeps every pixel.
    const std::array<int, 8> range = pass.channelRanges();
    const int globalLo = std::min({range[0], range[1], range[2]});
    const int globalHi = std::max({range[4], range[5], range[6]});

    std::array<ChannelTable, 3> tables;
    for (size_t c = 0; c < 3; ++c) {
        const int lo = range[c], hi = range[c + 4];
        int low = 0, high = 255;
        if (globalLo == globalHi) {
            low = lo, high = hi;   // the identity
        } else if (targets == Targets::Together) {
            const float span = float(globalHi - globalLo);
            // With an overall range of 50 to 200, a channel spanning 80 to 170 gets the targets 51
            // and 204.
            low = rounded(std::clamp(float(lo - globalLo) * 255.0f / span, 0.0f, 255.0f));
            high = rounded(std::clamp(255.0f - float(globalHi - hi) * 255.0f / span, 0.0f, 255.0f));
        }
        tables[c] = stretchTable(lo, hi, low, high);
    }
    pass.writeMapped([&tables](uint8_t r, uint8_t g, uint8_t b) -> TavAutoAdjustmentPass::Colour {
        return {tables[0][r], tables[1][g], tables[2][b]};
    });
}
