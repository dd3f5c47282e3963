#pragma once
// The row loop of a CPU kernel: rows split over the storage manager's cpuCores workers, worker k
// taking the rows with row mod workers = k. Workers write disjoint rows and share nothing else;
// a kernel that sums over rows keeps one partial sum per worker, and the partials are added in
// worker order after the loop, so that the total is the same whatever thread ran which row.

#include "engine/gpu/TavCPURows.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavParallel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class TavKernelRows {
public:
    // The pixels of 8-bit RGBA layers, which the per-pixel kernels' CPU rows read and write.
    static constexpr int64_t kRGBA8Format = 5;
    static bool bothRGBA8(int64_t inputFormat, int64_t outputFormat)
    {
        return inputFormat == kRGBA8Format && outputFormat == kRGBA8Format;
    }

    // Row y of a pass of a per-pixel kernel: calls pixels(in, out, count) with the target pixels
    // of the pass's area on that row and the source pixels that lie under them (the two placed
    // by their origins), as far as the source reaches.
    template <class Pixels>
    static void forAreaOfRow(const TavCPURowPass& pass, int y, Pixels&& pixels)
    {
        const int dx = pass.target.originX - pass.source.originX, sy = y + pass.target.originY - pass.source.originY;
        const int first = std::max(pass.area.x, -dx), end = std::min(pass.area.right(), pass.source.width - dx);
        if (sy < 0 || sy >= pass.source.height || end <= first) return;
        const size_t bytesPerPixel = size_t(pass.target.bytesPerPixel);
        pixels(pass.source.row(sy) + size_t(first + dx) * bytesPerPixel, pass.target.row(y) + size_t(first) * bytesPerPixel,
               end - first);
    }

    // Calls row(y) for every y in 0 … rows − 1 and returns when every call has returned.
    template <class RowFn>
    static void forEachRow(int rows, RowFn&& row)
    {
        sumOverRows<Nothing>(rows, [&row](int y, Nothing&) { row(y); });
    }

    // Calls row(y, partial) for every y, partial being the calling worker's own Sum (value-
    // initialised), and answers the partials added together.
    template <class Sum, class RowFn>
    static Sum sumOverRows(int rows, RowFn&& row)
    {
        const int workers = std::clamp(TavStorageManager::sharedInstance().cpuCores(), 1, std::max(rows, 1));
        // One cache line per worker: neighbouring partials written by different cores would
        // otherwise keep invalidating each other.
        struct alignas(64) Partial {
            Sum value{};
        };
        std::vector<Partial> partials(static_cast<size_t>(workers));
        TavParallel::apply(size_t(workers), [&](size_t worker) {
            Sum& partial = partials[worker].value;
            for (int y = int(worker); y < rows; y += workers) row(y, partial);
        });
        Sum total{};
        for (const Partial& partial : partials) total += partial.value;
        return total;
    }

    // Calls body(first, count) over 0 … n − 1 in blocks of Block items and one last shorter
    // block. At -O2 the compiler vectorises a loop only when it knows the trip count, which the
    // inlined body does for the full blocks, passed as a compile-time count.
    template <size_t Block = 64, class Body>
    static void inVectorBlocks(size_t n, Body&& body)
    {
        size_t first = 0;
        for (; first + Block <= n; first += Block) body(first, std::integral_constant<size_t, Block>{});
        if (first < n) body(first, n - first);
    }

private:
    struct Nothing {
        Nothing& operator+=(const Nothing&) { return *this; }
    };
};
