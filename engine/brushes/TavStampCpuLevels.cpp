/*
 * Borders, softens and halves small one-byte-per-pixel tip renderings with plain arithmetic on
 * locked rows. The blur and the halving each work vertically into a row of floats, then
 * horizontally, and round once at the end. Both return false before writing anything if either
 * storage yields no pixels, so the caller has to check the result.
 */
#include "engine/brushes/TavStampCpuLevels.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

uint8_t rounded(float value)
{
    // Rounds half up, so 127.5 becomes 128. The value must lie between 0 and 255, which holds for
    // the weighted means passed in here.
    return uint8_t(value + 0.5f);
}

// One axis of the halving draw: the destination pixels whose centres the drawn rectangle covers
// and, for each, the two source texels the linear filter mixes. The source is drawn at exactly
// half its size, so every pixel's sampling position falls at the same fraction of a texel.
struct HalvingAxis {
    int first = 0;
    int end = 0;
    float farWeight = 0;
    std::vector<int> nearTexels;
    std::vector<int> farTexels;

    HalvingAxis(int sourceSide, int levelSide)
    {
        // A source side of 10 in a level of 7 draws 5 pixels from origin 1, covering level pixels
        // 1 to 5. Pixel 1 samples at 0.5, so it mixes texels 0 and 1 equally. A source side of 9
        // has origin 1.25 and samples at 0, 2, 4, 6 and 8 with a far weight of 0.
        const double drawn = 0.5 * sourceSide;
        const double origin = (levelSide - drawn) * 0.5;
        first = std::max(0, int(std::ceil(origin - 0.5)));
        end = std::min(levelSide, int(std::ceil(origin + drawn - 0.5)));
        for (int i = first; i < end; ++i) {
            const double t = (i + 0.5 - origin) * 2 - 0.5;
            const double t0 = std::floor(t);
            farWeight = float(t - t0);
            // Sampling can reach half a texel outside the source, giving index -1 or sourceSide;
            // clamping repeats the edge texel.
            nearTexels.push_back(std::clamp(int(t0), 0, sourceSide - 1));
            farTexels.push_back(std::clamp(int(t0) + 1, 0, sourceSide - 1));
        }
    }
};

// The binomial weights 1 2 1 of the pixels at i - 1, i and i + 1 that lie inside [0, side).
float insideBinomialWeight(int i, int side)
{
    // An inner pixel weighs 4, one at an edge 3, and the only pixel of a side of 1 weighs 2.
    return 2.0f + (i > 0 ? 1.0f : 0.0f) + (i < side - 1 ? 1.0f : 0.0f);
}

const uint8_t* rowOf(const TavStorage2& storage, int y)
{
    return storage.data8() + size_t(y) * size_t(storage.bytesPerRow());
}

uint8_t* writableRowOf(TavStorage2& storage, int y)
{
    return storage.data8() + size_t(y) * size_t(storage.bytesPerRow());
}

}  // namespace

bool TavStampCpuLevels::applies(const TavStorage2& storage)
{
    return storage.format() == 1 && storage.width() <= kMaxSide && storage.height() <= kMaxSide;
}

void TavStampCpuLevels::addBorder(TavStorage2& storage, int border)
{
    if (border <= 0) return;
    // The GPU-capable path is also the fallback when addBorderCpu reports failure.
    if (!applies(storage) || !storage.addBorderCpu(border)) storage.addBorder(border);
}

bool TavStampCpuLevels::blurInto(TavStorage2& source, TavStorage2& blurred)
{
    const int w = source.width(), h = source.height();
    const TavStorageLock in(source, TavStorageLock::Kind::Read);
    const TavStorageLock out(blurred, TavStorageLock::Kind::Overwrite);
    if (!in.hasPixels() || !out.hasPixels()) return false;
    // The vertical pass of a row, with a transparent column either side for the horizontal one.
    std::vector<float> columnSums(size_t(w) + 2);
    // Shifted by one so that sums[-1] and sums[w] are valid; both stay 0 and spare the horizontal
    // pass its edge tests.
    float* const sums = columnSums.data() + 1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* centre = rowOf(source, y);
        const uint8_t* above = y > 0 ? rowOf(source, y - 1) : nullptr;
        const uint8_t* below = y < h - 1 ? rowOf(source, y + 1) : nullptr;
        for (int x = 0; x < w; ++x) sums[x] = 2.0f * float(centre[x]);
        if (above)
            for (int x = 0; x < w; ++x) sums[x] += float(above[x]);
        if (below)
            for (int x = 0; x < w; ++x) sums[x] += float(below[x]);
        const float rowWeight = insideBinomialWeight(y, h);
        uint8_t* target = writableRowOf(blurred, y);
        for (int x = 0; x < w; ++x) {
            const float total = sums[x - 1] + 2.0f * sums[x] + sums[x + 1];
            // Dividing by the weights actually inside keeps flat areas flat: a corner in a solid
            // 255 area totals 2295, and 2295 / (3 × 3) is 255 again.
            target[x] = rounded(total / (rowWeight * insideBinomialWeight(x, w)));
        }
    }
    return true;
}

bool TavStampCpuLevels::halveInto(TavStorage2& source, TavStorage2& level)
{
    const HalvingAxis columns(source.width(), level.width());
    const HalvingAxis rows(source.height(), level.height());
    const TavStorageLock in(source, TavStorageLock::Kind::Read);
    const TavStorageLock out(level, TavStorageLock::Kind::Overwrite);
    if (!in.hasPixels() || !out.hasPixels()) return false;
    const int sourceWidth = source.width(), levelWidth = level.width();
    std::vector<float> mixedRow(static_cast<size_t>(sourceWidth));
    for (int y = 0; y < level.height(); ++y) {
        uint8_t* target = writableRowOf(level, y);
        // The loop below writes only the drawn rectangle, so the margins, and whole rows above and
        // below it, get their zeros here.
        std::memset(target, 0, size_t(levelWidth));
        if (y < rows.first || y >= rows.end) continue;
        const uint8_t* nearRow = rowOf(source, rows.nearTexels[size_t(y - rows.first)]);
        const uint8_t* farRow = rowOf(source, rows.farTexels[size_t(y - rows.first)]);
        // The two source rows are mixed across the full width first, so the horizontal step only
        // has to pick and mix two entries of mixedRow.
        for (int x = 0; x < sourceWidth; ++x)
            mixedRow[size_t(x)] = float(nearRow[x]) + (float(farRow[x]) - float(nearRow[x])) * rows.farWeight;
        for (int x = columns.first; x < columns.end; ++x) {
            const float nearValue = mixedRow[size_t(columns.nearTexels[size_t(x - columns.first)])];
            const float farValue = mixedRow[size_t(columns.farTexels[size_t(x - columns.first)])];
            target[x] = rounded(nearValue + (farValue - nearValue) * columns.farWeight);
        }
    }
    return true;
}
