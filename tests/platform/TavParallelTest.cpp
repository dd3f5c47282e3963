/*
 * Exercises TavParallel::apply, which runs a function once per index across a limited set of
 * workers. The calling thread is one of them, and apply returns only when the whole loop is done,
 * so results can be read right after it. The tests cover how indices are shared out, nested loops,
 * exceptions, workers that are awake or asleep, and loops started by several threads at once. The
 * worker count is a setting shared by the whole process, which the fixture puts back after each
 * test.
 */
#include "platform/TavParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace {

// Setting 0 returns to the automatic count, so a test that changes the number, or fails half way,
// doesn't affect the next one.
class TavParallelTest : public testing::Test {
protected:
    void TearDown() override { TavParallel::setWorkerCount(0); }
};

// The processors the process may run on: under taskset or a container's limit, fewer than online.
long processorsOfThisProcess()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Falls back to the number of processors online if the affinity can't be read, for instance
    // because the machine has more than a cpu_set_t can hold.
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : sysconf(_SC_NPROCESSORS_ONLN);
}

TEST_F(TavParallelTest, WorkerCountIsTheProcessorCountAtMostSixteen)
{
    const long processors = processorsOfThisProcess();
    EXPECT_EQ(TavParallel::workerCount(), std::clamp<long>(processors, 1, 16));
    // Requests are held to the upper limit as well: 40 gives 16, while 3 is taken as it is.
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
            // Atomic, so that an index wrongly run by two workers is still counted correctly. The
            // slots of threads can be plain, since each is written for its own index only.
            std::vector<std::atomic<int>> visits(count);
            std::vector<std::thread::id> threads(count);
            TavParallel::apply(count, [&](size_t i) {
                ++visits[i];
                threads[i] = std::this_thread::get_id();
            });
            // Workers beyond the number of indices get nothing: 8 workers and 7 indices make 7
            // stripes. With 3 workers and 7 indices, stripe 0 holds 0, 3 and 6.
            const size_t stripes = std::min<size_t>(workers, count);
            std::map<size_t, std::thread::id> threadOfStripe;
            std::set<std::thread::id> distinct;
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(visits[i].load(), 1) << i;
                // emplace keeps the entry already there, so the first index of a stripe sets its
                // thread and the later ones are compared with it.
                auto [it, inserted] = threadOfStripe.emplace(i % stripes, threads[i]);
                ASSERT_EQ(it->second, threads[i]) << "index " << i << " left its stripe's worker";
                distinct.insert(threads[i]);
            }
            // Together with the check above, this shows that no two stripes shared a thread.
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
            // The inner loop doesn't spread out again; it stays on the worker that reached it. The
            // 8 outer and 10 inner rounds still all run, giving 80.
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
    // Index 41 belongs to stripe 1, as 41 % 4 is 1. The other three stripes hold 25 indices each,
    // 75 in all, so the bound holds however far stripe 1 got.
    EXPECT_GE(done.load(), 74);  // the other stripes ran to their end
    std::atomic<int> after{0};
    // The workers must be usable again after a failed loop, with no exception or unfinished index
    // left over.
    TavParallel::apply(100, [&](size_t) { ++after; });
    EXPECT_EQ(after.load(), 100);
}

TEST_F(TavParallelTest, LoopsStartWhetherTheWorkersWaitAwakeOrAsleep)
{
    // Workers watch for the next loop a while before they sleep: a loop right after another
    // meets them awake, one after a pause has to wake them, and each may use fewer of them.
    TavParallel::setWorkerCount(4);
    for (const auto pause : {std::chrono::microseconds(0), std::chrono::microseconds(2000)})
        for (size_t count : {4, 2, 4, 1, 3}) {
            std::this_thread::sleep_for(pause);
            std::vector<std::atomic<int>> visits(count);
            TavParallel::apply(count, [&](size_t i) { ++visits[i]; });
            // Every index must have run by the time apply returns, also when a smaller loop
            // follows a larger one and some workers stay out of it.
            for (size_t i = 0; i < count; ++i) ASSERT_EQ(visits[i].load(), 1) << i << " of " << count;
        }
}

TEST_F(TavParallelTest, LoopsFromSeveralThreadsAllComplete)
{
    TavParallel::setWorkerCount(4);
    std::atomic<int> total{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            // Four threads start loops at the same time and compete for the same workers. No index
            // may be lost or run twice, so the total is exactly 4 * 50 * 33 = 6600.
            for (int round = 0; round < 50; ++round) TavParallel::apply(33, [&](size_t) { ++total; });
        });
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(total.load(), 4 * 50 * 33);
}

}  // namespace
