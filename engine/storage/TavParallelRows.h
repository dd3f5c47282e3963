#pragma once
// Rows fanned out over the parallel loop in contiguous bands, a few per worker: each worker walks
// memory in order, which the prefetchers follow. Workers claim the next band when they finish
// one, so rows of uneven cost, and a worker the system holds back, still even out: no worker
// waits for another's fixed share.

#include "platform/TavParallel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

struct TavParallelRows {
    static constexpr size_t kBandsPerWorker = 8;

    // Calls fn(row) for every row in 0 … rows − 1, rows of one band in order on one worker.
    template <class Fn>
    static void apply(size_t rows, Fn&& fn)
    {
        const size_t workers = size_t(TavParallel::workerCount());
        const size_t bands = std::min(rows, workers * kBandsPerWorker);
        std::atomic<size_t> nextBand{0};
        TavParallel::apply(std::min(workers, bands), [&](size_t) {
            for (size_t band; (band = nextBand.fetch_add(1, std::memory_order_relaxed)) < bands;)
                for (size_t row = rows * band / bands; row < rows * (band + 1) / bands; ++row) fn(row);
        });
    }
};
