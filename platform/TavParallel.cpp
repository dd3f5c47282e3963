#include "platform/TavParallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace {

constexpr int kMaxWorkers = 16;
// A worker that finished its stripe, and a caller waiting for the others, watch for the next
// step this long before they sleep: CPU work comes in runs of loops (a stroke's dabs, a filter's
// tiles), and waking a sleeping thread costs tens of microseconds, on a virtual machine more
// than many loops take.
constexpr auto kSpinTime = std::chrono::microseconds(50);

// The loop body with its type erased: runs the indices first, first + step, … below end.
using StripeFunction = void (*)(void* context, size_t first, size_t step, size_t end);

std::atomic<int> g_workerCountOverride{0};
thread_local bool t_insideLoop = false;

// The processors this process may run on (its affinity, which taskset and container limits
// narrow), not all those online: more workers than that would wait for each other's time slices.
int processorCount()
{
    static const int count = [] {
        long available = sysconf(_SC_NPROCESSORS_ONLN);
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0) available = CPU_COUNT(&set);
        return static_cast<int>(std::clamp<long>(available, 1, kMaxWorkers));
    }();
    return count;
}

// Calls done() until it is true or the spin time has passed; whether it became true.
template <class Done>
bool spinUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned i = 1;; ++i) {
        if (done()) return true;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (i % 64 != 0) continue;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Where threads outnumber the processors, the one awaited may need this one's.
        std::this_thread::yield();
    }
}

// Pool threads 1 … 15 wait for a new loop (a new generation), run their stripe when their
// index is below the loop's stripe count, and report back. The caller runs stripe 0.
class WorkerPool {
public:
    ~WorkerPool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) thread.join();
    }

    void run(size_t count, StripeFunction stripe, void* context, size_t stripes)
    {
        std::lock_guard loopLock(m_loopMutex);
        startThreads(stripes - 1);
        bool anyAsleep;
        {
            std::lock_guard lock(m_mutex);
            m_loop = {stripe, context, count, stripes};
            m_pending.store(stripes - 1, std::memory_order_relaxed);
            m_error = nullptr;
            m_published.store(((m_published.load(std::memory_order_relaxed) >> kStripeBits) + 1) << kStripeBits | stripes,
                              std::memory_order_release);
            anyAsleep = m_sleeping > 0;
        }
        if (anyAsleep) m_wake.notify_all();
        runStripe(m_loop, 0);
        const auto finished = [this] { return m_pending.load(std::memory_order_acquire) == 0; };
        if (!spinUntil(finished)) {
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, finished);
        }
        std::lock_guard lock(m_mutex);
        if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    }

private:
    struct Loop {
        StripeFunction stripe = nullptr;
        void* context = nullptr;
        size_t count = 0;
        size_t stripes = 0;
    };

    void startThreads(size_t wanted)
    {
        while (m_threads.size() < wanted) {
            const size_t index = m_threads.size() + 1;
            m_threads.emplace_back([this, index] { workerMain(index); });
        }
    }

    void runStripe(const Loop& loop, size_t index)
    {
        t_insideLoop = true;
        try {
            loop.stripe(loop.context, index, loop.stripes, loop.count);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_error) m_error = std::current_exception();
        }
        t_insideLoop = false;
    }

    void workerMain(size_t index)
    {
        uint64_t seen = 0;
        for (;;) {
            const auto started = [&] { return m_published.load(std::memory_order_acquire) >> kStripeBits != seen; };
            if (!spinUntil(started)) {
                std::unique_lock lock(m_mutex);
                ++m_sleeping;
                m_wake.wait(lock, [&] { return m_stopping || started(); });
                --m_sleeping;
                if (m_stopping) return;
            }
            // A worker without a stripe does not report back, so the caller may be writing the
            // next loop already: the stripe count comes with the generation, and only a worker the
            // loop waits for reads the loop.
            const uint64_t published = m_published.load(std::memory_order_acquire);
            seen = published >> kStripeBits;
            if (index >= (published & kStripeMask)) continue;
            runStripe(m_loop, index);
            if (m_pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                // Under the lock, so a caller that found work pending is already waiting.
                std::lock_guard lock(m_mutex);
                m_done.notify_one();
            }
        }
    }

    std::mutex m_loopMutex;  // one loop at a time
    std::mutex m_mutex;      // guards publishing a loop, the sleeping count, the error and the stop
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    Loop m_loop;
    // The loop's generation, and in the low bits its stripe count.
    static constexpr int kStripeBits = 8;
    static constexpr uint64_t kStripeMask = (1u << kStripeBits) - 1;
    std::atomic<uint64_t> m_published{0};
    std::atomic<size_t> m_pending{0};
    int m_sleeping = 0;
    std::exception_ptr m_error;
    bool m_stopping = false;
};

WorkerPool& workerPool()
{
    static WorkerPool pool;
    return pool;
}

}  // namespace

int TavParallel::workerCount()
{
    const int count = g_workerCountOverride.load(std::memory_order_relaxed);
    return count > 0 ? count : processorCount();
}

void TavParallel::setWorkerCount(int count)
{
    g_workerCountOverride.store(count > 0 ? std::min(count, kMaxWorkers) : 0, std::memory_order_relaxed);
}

void TavParallel::run(size_t count, Stripe stripe, void* context)
{
    const size_t stripes = std::min<size_t>(workerCount(), count);
    if (stripes <= 1 || t_insideLoop) {
        stripe(context, 0, 1, count);
        return;
    }
    workerPool().run(count, stripe, context, stripes);
}
