// The tolerance-fill kernels on large maps: the distance map of an RGBA picture, the contiguous
// fill over an open area, through a maze of cells and along a winding comb (many sweeps), the
// fill by colour, and the two edge treatments of a fill covering half the picture. A plain
// scanline fill with a stack of seed spans runs beside the contiguous fill as its peer.

#include "engine/kernels/TavBucketFillOperation.h"
#include "engine/kernels/TavPrepareToBucketFillOperation.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavColor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Storage = std::shared_ptr<TavStorage2>;

// Cleans up the storage when the scope ends, on whichever path it is left. The pointer must not be
// null, and other holders of the same storage see it cleaned up too.
struct StorageGuard {
    Storage storage;
    ~StorageGuard() { storage->cleanup(); }
};

// The callback receives the start of each row and must write every pixel it wants to differ from
// the clear colour. Rows are located through bytesPerRow, not the width, so padding between rows
// does no harm.
Storage storageOf(int width, int height, int format, const std::function<void(uint8_t* row, int y)>& paintRow)
{
    Storage s = TavStorage2::createWithSizeColorFormat(TavSize(width, height), TavColor::clear(), format);
    s->allocRAM();
    for (int y = 0; y < height; ++y) paintRow(s->data8() + size_t(y) * size_t(s->bytesPerRow()), y);
    // Comes after the painting: the storage was created from one clear colour, which its bytes may
    // no longer match.
    s->markNotPlain();
    return s;
}

Storage mapOf(int width, int height, const std::function<uint8_t(int, int)>& value)
{
    return storageOf(width, height, 1, [&](uint8_t* row, int y) {
        for (int x = 0; x < width; ++x) row[x] = value(x, y);
    });
}

// Callers fill this with positional braces, so reordering the fields would silently change what
// every fill benchmark runs.
struct FillSetup {
    int tolerance = 0;
    int seedX = 0;
    int seedY = 0;
    bool contiguous = true;
    int edge = 1;
};

// Runs the fill over the map once per iteration; items are the filled pixels.
void runFill(benchmark::State& state, const Storage& map, const FillSetup& setup)
{
    // The fill takes over the map its caller passes in and cleans it up at the end.
    const StorageGuard input{map};
    const StorageGuard output{mapOf(map->width(), map->height(), [](int, int) { return uint8_t(0); })};
    int64_t filled = 0;
    for (auto _ : state) {
        // A new operation is made in each iteration, so its creation and parameter setup are part
        // of the measured time.
        const auto operation = TavOperation2::createOperation<TavBucketFillOperation>();
        operation->setParameterForName(setup.tolerance, QStringLiteral("tolerance"));
        operation->setParameterForName(setup.seedX, QStringLiteral("seedX"));
        operation->setParameterForName(setup.seedY, QStringLiteral("seedY"));
        operation->setParameterForName(setup.contiguous, QStringLiteral("contiguous"));
        operation->setParameterForName(setup.edge, QStringLiteral("edge"));
        operation->setInputStorage1(map);
        operation->setOutputStorage(output.storage);
        operation->process();
        benchmark::DoNotOptimize(operation->filledRect());
    }
    const uint8_t* bytes = output.storage->data8();
    for (int y = 0; y < map->height(); ++y)
        for (int x = 0; x < map->width(); ++x) filled += bytes[size_t(y) * size_t(output.storage->bytesPerRow()) + size_t(x)] == 255;
    state.SetItemsProcessed(int64_t(state.iterations()) * filled);
    state.counters["filled_px"] = double(filled);
}

constexpr int kSide = 4096;

void BM_BucketFill_DistanceMap_4096(benchmark::State& state)
{
    const StorageGuard source{storageOf(kSide, kSide, 5, [](uint8_t* row, int y) {
        for (int x = 0; x < kSide; ++x) {
            row[4 * x] = uint8_t(x * 3 + y);
            row[4 * x + 1] = uint8_t(x ^ y);
            row[4 * x + 2] = uint8_t(y * 5);
            // Alpha falls from 255 to 128 and starts over every 128 columns, so the picture has no
            // fully transparent pixels.
            row[4 * x + 3] = uint8_t(255 - (x & 127));
        }
    })};
    const StorageGuard map{mapOf(kSide, kSide, [](int, int) { return uint8_t(0); })};
    for (auto _ : state) {
        const auto operation = TavOperation2::createOperation<TavPrepareToBucketFillOperation>();
        operation->setParameterForName(QVariant::fromValue(TavColor(0.8, 0.3, 0.1, 1.0)), QStringLiteral("seedColor"));
        operation->setInputStorage1(source.storage);
        operation->setOutputStorage(map.storage);
        operation->process();
    }
    // Counts just the four-byte source pixels, 67,108,864 bytes per iteration, and not the
    // one-byte map written from them.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSide) * kSide * 4);
}
BENCHMARK(BM_BucketFill_DistanceMap_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BucketFill_Contiguous_Open4096(benchmark::State& state)
{
    runFill(state, mapOf(kSide, kSide, [](int, int) { return uint8_t(0); }), {0, kSide / 2, kSide / 2, true, 1});
}
BENCHMARK(BM_BucketFill_Contiguous_Open4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// Cells of 32 pixels walled by 1-pixel lines with a 4-pixel door in each wall.
uint8_t cellWall(int x, int y)
{
    const bool wallX = x % 32 == 31, wallY = y % 32 == 31;
    // Doors cover offsets 14 to 17 of a wall. Pixel (31, 15) is therefore open and (31, 5) is
    // wall, while a crossing such as (31, 31) lies outside both door ranges and stays closed.
    const bool doorX = wallX && y % 32 >= 14 && y % 32 < 18, doorY = wallY && x % 32 >= 14 && x % 32 < 18;
    return (wallX && !doorX) || (wallY && !doorY) ? 255 : 0;
}

void BM_BucketFill_Contiguous_Cells4096(benchmark::State& state)
{
    // Tolerance 10 lies between the open value 0 and the wall value 255, and the seed (5, 5) is
    // inside the first cell, so the fill must spread through the doors.
    runFill(state, mapOf(kSide, kSide, cellWall), {10, 5, 5, true, 1});
}
BENCHMARK(BM_BucketFill_Contiguous_Cells4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1-pixel corridors joined alternately at the top and the bottom: one sweep per corridor.
void BM_BucketFill_Comb_1024x256(benchmark::State& state)
{
    runFill(state, mapOf(1024, 256, [](int x, int y) {
                if (x % 2 == 0) return uint8_t(0);
                // Column 1 opens at the top, column 3 at the bottom, column 5 at the top again.
                // From the seed (0, 255) the path climbs column 0, crosses, descends column 2,
                // crosses, and so on through 512 corridors.
                const bool joinTop = (x / 2) % 2 == 0;
                return (joinTop && y == 0) || (!joinTop && y == 255) ? uint8_t(0) : uint8_t(200);
            }),
            {10, 0, 255, true, 1});
}
BENCHMARK(BM_BucketFill_Comb_1024x256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BucketFill_ByColor_4096(benchmark::State& state)
{
    // The values wrap at 256 and scatter around the tolerance of 128: at y = 1, x = 16 gives 127
    // and x = 17 gives 134. With contiguous off, selection does not depend on a connected path
    // from the seed.
    runFill(state, mapOf(kSide, kSide, [](int x, int y) { return uint8_t((x * 7 + y * 13) ^ (x >> 3)); }), {128, 0, 0, false, 1});
}
BENCHMARK(BM_BucketFill_ByColor_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The left half at distance 0, a soft border rising over 16 pixels, the rest far.
uint8_t halfWithSoftBorder(int x, int y)
{
    // The border sways by up to 40 pixels around the middle column, one wave taking about 628
    // rows, so the edge is not a straight vertical line.
    const int border = kSide / 2 + int(40 * std::sin(y * 0.01));
    // Each pixel past the border adds 16, so the first has distance 16 and the second 32, with the
    // tolerance of 20 between them. The clamp keeps the left side at 0 and stops the cast from
    // wrapping at 256.
    return uint8_t(std::clamp((x - border) * 16, 0, 255));
}

void BM_BucketFill_EdgeAntialias_4096(benchmark::State& state)
{
    runFill(state, mapOf(kSide, kSide, halfWithSoftBorder), {20, 0, 0, false, 2});
}
BENCHMARK(BM_BucketFill_EdgeAntialias_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BucketFill_EdgeSmart_4096(benchmark::State& state)
{
    // Map, seed and tolerance equal those of the antialias run, so the two times differ by the
    // edge setting alone.
    runFill(state, mapOf(kSide, kSide, halfWithSoftBorder), {20, 0, 0, false, 3});
}
BENCHMARK(BM_BucketFill_EdgeSmart_4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: a plain 4-connected scanline fill with a stack of seed spans over the same open map.
void BM_BucketFill_ScanlinePeer_Open4096(benchmark::State& state)
{
    std::vector<uint8_t> distances(size_t(kSide) * kSide, 0), coverage(distances.size());
    struct Span {
        int x, y;
    };
    std::vector<Span> stack;
    for (auto _ : state) {
        // Coverage doubles as the visited mark, so without this reset every iteration after the
        // first would find its seed closed and do nothing.
        std::fill(coverage.begin(), coverage.end(), uint8_t(0));
        const auto open = [&](int x, int y) {
            const size_t i = size_t(y) * kSide + size_t(x);
            return coverage[i] == 0 && distances[i] == 0;
        };
        stack.push_back({kSide / 2, kSide / 2});
        while (!stack.empty()) {
            const Span seed = stack.back();
            stack.pop_back();
            // A pixel can be pushed while open and then be covered by another span before its
            // turn, hence the second test.
            if (!open(seed.x, seed.y)) continue;
            int left = seed.x, right = seed.x;
            while (left > 0 && open(left - 1, seed.y)) --left;
            while (right + 1 < kSide && open(right + 1, seed.y)) ++right;
            std::fill_n(coverage.begin() + ptrdiff_t(size_t(seed.y) * kSide + size_t(left)), right - left + 1, uint8_t(255));
            for (const int y : {seed.y - 1, seed.y + 1}) {
                if (y < 0 || y >= kSide) continue;
                // Pushes one seed per open run, at its first pixel within the span. If 14 is the
                // only closed pixel between left 10 and right 20, seeds go in at 10 and 15;
                // widening on pop recovers the rest of each run, even beyond the span.
                for (int x = left; x <= right; ++x)
                    if (open(x, y) && (x == left || !open(x - 1, y))) stack.push_back({x, y});
            }
        }
        benchmark::DoNotOptimize(coverage.data());
    }
    // The open map is filled completely, so the item count is the full square and needs no
    // counting pass.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_BucketFill_ScanlinePeer_Open4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
