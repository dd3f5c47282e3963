#include "platform/TavParallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kMaxWorkers = 16;

// The loop body with its type erased: runs the indices first, first + step, … below end.
using StripeFunction = void (*)(void* context, size_t first, size_t step, size_t end);

std::atomic<int> g_workerCountOverride{0};
thread_local bool t_insideLoop = false;

int processorCount()
{
    static const int count = static_cast<int>(std::clamp<long>(sysconf(_SC_NPROCESSORS_ONLN), 1, kMaxWorkers));
    return count;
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
        {
            std::lock_guard lock(m_mutex);
            m_loop = {stripe, context, count, stripes};
            m_pending = stripes - 1;
            m_error = nullptr;
            ++m_generation;
        }
        m_wake.notify_all();
        runStripe(0);
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_pending == 0; });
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

    void runStripe(size_t index)
    {
        Loop loop;
        {
            std::lock_guard lock(m_mutex);
            loop = m_loop;
        }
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
            size_t stripes;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
                if (m_stopping) return;
                seen = m_generation;
                stripes = m_loop.stripes;
            }
            if (index >= stripes) continue;
            runStripe(index);
            std::lock_guard lock(m_mutex);
            if (--m_pending == 0) m_done.notify_one();
        }
    }

    std::mutex m_loopMutex;  // one loop at a time
    std::mutex m_mutex;      // guards everything below
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    Loop m_loop;
    uint64_t m_generation = 0;
    size_t m_pending = 0;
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
