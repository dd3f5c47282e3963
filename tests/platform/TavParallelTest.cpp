#include "platform/TavParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

class TavParallelTest : public testing::Test {
protected:
    void TearDown() override { TavParallel::setWorkerCount(0); }
};

TEST_F(TavParallelTest, WorkerCountIsTheProcessorCountAtMostSixteen)
{
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    EXPECT_EQ(TavParallel::workerCount(), std::clamp<long>(processors, 1, 16));
    TavParallel::setWorkerCount(40);
    EXPECT_EQ(TavParallel::workerCount(), 16);
    TavParallel::setWorkerCount(3);
    EXPECT_EQ(TavParallel::workerCount(), 3);
    TavParallel::setWorkerCount(0);
    EXPECT_EQ(TavParallel::workerCount(), std::clamp<long>(processors, 1, 16));
}

TEST_F(TavParallelTest, EveryIndexOnceAndWorkerKTakesTheIndicesCongruentToK)
{
    for (int workers : {1, 2, 3, 8, 16}) {
        TavParallel::setWorkerCount(workers);
        for (size_t count : {0, 1, 2, 7, 16, 17, 1000}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << count << " indices");
            std::vector<std::atomic<int>> visits(count);
            std::vector<std::thread::id> threads(count);
            TavParallel::apply(count, [&](size_t i) {
                ++visits[i];
                threads[i] = std::this_thread::get_id();
            });
            const size_t stripes = std::min<size_t>(workers, count);
            std::map<size_t, std::thread::id> threadOfStripe;
            std::set<std::thread::id> distinct;
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(visits[i].load(), 1) << i;
                auto [it, inserted] = threadOfStripe.emplace(i % stripes, threads[i]);
                ASSERT_EQ(it->second, threads[i]) << "index " << i << " left its stripe's worker";
                distinct.insert(threads[i]);
            }
            EXPECT_EQ(distinct.size(), stripes);
            if (count > 0) {
                EXPECT_EQ(threads[0], std::this_thread::get_id());  // the caller is worker 0
            }
        }
    }
}

TEST_F(TavParallelTest, NestedLoopsRunOnTheCallingThread)
{
    TavParallel::setWorkerCount(4);
    std::atomic<int> total{0};
    TavParallel::apply(8, [&](size_t) {
        const std::thread::id outer = std::this_thread::get_id();
        TavParallel::apply(10, [&](size_t) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            ++total;
        });
    });
    EXPECT_EQ(total.load(), 80);
}

TEST_F(TavParallelTest, AnExceptionReachesTheCallerAfterAllWorkersFinish)
{
    TavParallel::setWorkerCount(4);
    std::atomic<int> done{0};
    EXPECT_THROW(TavParallel::apply(100,
                                    [&](size_t i) {
                                        if (i == 41) throw std::runtime_error("row failed");
                                        ++done;
                                    }),
                 std::runtime_error);
    EXPECT_GE(done.load(), 74);  // the other stripes ran to their end
    std::atomic<int> after{0};
    TavParallel::apply(100, [&](size_t) { ++after; });
    EXPECT_EQ(after.load(), 100);
}

TEST_F(TavParallelTest, LoopsFromSeveralThreadsAllComplete)
{
    TavParallel::setWorkerCount(4);
    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round) TavParallel::apply(33, [&](size_t) { ++total; });
        });
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(total.load(), 4 * 50 * 33);
}

}  // namespace
