// Dabs carved from shared slabs: each stays whole while held, wherever and whenever it is dropped.

#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavPaintStrokePool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(TavPaintStrokePoolTest, DabsOutliveTheirSlabsTurnAndAreFreedOnAnyThread)
{
    std::vector<std::shared_ptr<TavPaintStroke>> kept, dropped;
    // Enough dabs to fill several slabs.
    for (int i = 0; i < 400; ++i) {
        auto dab = TavPaintStrokePool::makeDab();
        dab->setLocation({double(i), -double(i)});
        (i % 2 ? kept : dropped).push_back(dab);
    }
    dropped.clear();
    std::thread([moved = std::move(kept)]() mutable {
        for (size_t k = 0; k < moved.size(); ++k) EXPECT_EQ(moved[k]->location(), TavPoint(double(2 * k + 1), -double(2 * k + 1)));
        moved.clear();
    }).join();
    auto later = TavPaintStrokePool::makeDab();
    EXPECT_EQ(later->location(), TavPoint());
}
