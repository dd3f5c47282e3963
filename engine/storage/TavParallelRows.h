#pragma once
// Rows fanned out over the parallel loop in contiguous bands, a few per worker: each worker walks
// memory in order, which the prefetchers follow, and rows of uneven cost still even out.

#include "platform/TavParallel.h"

#include <algorithm>
#include <cstddef>

struct TavParallelRows {
    static constexpr size_t kBandsPerWorker = 4;

    // Calls fn(row) for every row in 0 … rows − 1, rows of one band in order on one worker.
    template <class Fn>
    static void apply(size_t rows, Fn&& fn)
    {
        const size_t bands = std::min(rows, size_t(TavParallel::workerCount()) * kBandsPerWorker);
        TavParallel::apply(bands, [&](size_t band) {
            for (size_t row = rows * band / bands; row < rows * (band + 1) / bands; ++row) fn(row);
        });
    }
};
