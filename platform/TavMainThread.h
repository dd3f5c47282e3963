#pragma once
// The main (GUI) thread owns the engine: storages, GL and the processing graph.

#include <functional>

namespace TavMainThread {
bool isMainThread();
// Runs fn on the main thread and waits for it; runs it directly when already there.
// Never call it from a worker that the main thread is waiting for.
void runSync(const std::function<void()>& fn);
// Runs fn on the main thread: at once when already there, else later from the main thread's
// event loop, without waiting for it. Safe from workers the main thread is waiting for.
void post(std::function<void()> fn);
}  // namespace TavMainThread

#ifdef NDEBUG
#define TAV_ASSERT_MAIN_THREAD() ((void)0)
#else
#include <cassert>
#define TAV_ASSERT_MAIN_THREAD() assert(TavMainThread::isMainThread())
#endif
