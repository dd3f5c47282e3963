#pragma once
// The second step of a tolerance fill: from a distance map (input 1, format 1) it writes a
// coverage map (the output, format 1, same size, RAM): 255 where the fill applies, 0 elsewhere,
// and values between along an antialiased edge. A pixel passes when its distance is at most
// "tolerance". "contiguous" fills the 4-connected region of the seed ("seedX", "seedY"), which
// is filled whatever its own distance; otherwise every passing pixel is filled. "edge" 2
// antialiases the border of the fill, 3 grows it across soft borders ("smart"), anything else
// leaves it hard. "behind" and "sample" may be set and are ignored.
//
// The contiguous fill is a scanline fill driven by marks in the coverage map itself: 0 not yet
// visited, 80 visited and rejected, 160 queued, 255 filled. Sweeps walk the rows with queued
// pixels, alternately downward and upward, until nothing is queued; each row pass fills the runs
// that grow out of its queued pixels and queues the passing pixels above and below them. Every
// pixel is tested once.
//
// One instance serves one run; the per-row and per-column ranges of the fill stay valid after
// process() for filledRect(). Map sides are at most 16,384 pixels, so 16-bit ranges suffice.

#include "engine/gpu/TavOperation2.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TavBucketFillOperation : public TavOperation2 {
public:
    static constexpr int kLargestSide = 16384;

    // Fills nothing (and writes nothing) when a storage is missing, cannot be brought into RAM,
    // the two differ in size, a side is larger than kLargestSide, or a contiguous fill's seed
    // lies outside the maps.
    void processCPU() override;
    // The bounding box of the filled pixels in the maps' pixel coordinates; null when none.
    TavRect filledRect() const;

    // ---- The steps ----------------------------------------------------------------------------
    void processContigous();
    void processContigousFinalize();
    // The first and the last row with queued pixels (−1 when none).
    int getTopRowToProcess() const;
    int getBottomRowToProcess() const;
    // Walks the rows from `from` toward `to`, processing each row with queued pixels; stops at
    // the first row without any that lies at or past earlyFinish.
    void processRowFromToEarlyFinish(int from, int to, int earlyFinish);
    void processRow(int y);
    void processRowDirection(int y, int direction);
    void processByColor();
    void processEdgeSmart();
    // The number of pixels the worker's share of one smart pass set.
    int64_t processSmartHorizontalCoreCoresDirection(size_t core, size_t cores, int direction);
    int64_t processSmartVerticalCoreCoresDirection(size_t core, size_t cores, int direction);
    void processEdgeAntialias();
    // The span of rows the antialias step scans: one row beyond the filled rows on each side,
    // clamped to the map; −1 when nothing is filled.
    int getFirstRowToAntialias() const;
    int getLastRowToAntialias() const;
    void processEdgeAntialiasCoreCoresY0Y1(size_t core, size_t cores, int y0, int y1);

protected:
    friend class TavOperation2;
    TavBucketFillOperation() = default;

private:
    // The inclusive range of an int16 index list, empty as (32767, −32767).
    struct Ranges {
        std::vector<int16_t> min;
        std::vector<int16_t> max;
        void reset(int count);
        void widen(int index, int value)
        {
            min[size_t(index)] = int16_t(std::min<int>(min[size_t(index)], value));
            max[size_t(index)] = int16_t(std::max<int>(max[size_t(index)], value));
        }
        // Widens each of this list's ranges by the other's.
        void merge(const Ranges& other);
    };
    // A worker's share of a pass that widens ranges other workers widen too.
    struct SmartShare {
        Ranges crossRanges;
        int64_t set = 0;
    };

    uint8_t distance(int x, int y) const { return m_distance[size_t(y) * m_distanceStride + size_t(x)]; }
    uint8_t& coverage(int x, int y) const { return m_coverage[size_t(y) * m_coverageStride + size_t(x)]; }
    // Fills the pixels first … last of a row pass and queues or rejects their neighbours above
    // and below.
    void fillRowSpan(int y, int first, int last);
    // Queues the unvisited pixels first … last of the row that pass, rejects the others.
    void queueOrRejectInRow(int y, int first, int last);
    int64_t runSmartPass(bool vertical, int direction);
    int smartWorkerCount(int lines) const;

    int m_width = 0;
    int m_height = 0;
    int m_tolerance = 0;
    const uint8_t* m_distance = nullptr;
    size_t m_distanceStride = 0;
    uint8_t* m_coverage = nullptr;
    size_t m_coverageStride = 0;
    Ranges m_rows;
    Ranges m_columns;
    // The contiguous fill's queue, alive while it runs.
    int64_t m_queuedTotal = 0;
    std::vector<int16_t> m_queuedInRow;
    Ranges m_queuedSpan;
    std::vector<SmartShare> m_smartShares;
};
