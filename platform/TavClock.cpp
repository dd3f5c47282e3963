/*
 * Keeps the timer service in function-local statics behind one mutex, so the first call of
 * shared() or install() sets it up.
 */
#include "platform/TavClock.h"

#include "platform/TavEventLoopTimerService.h"

#include <mutex>

namespace {
std::mutex& serviceMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<TavTimerService>& installed()
{
    static std::shared_ptr<TavTimerService> service = std::make_shared<TavEventLoopTimerService>();
    return service;
}
}  // namespace

TavTimerService& TavTimerService::shared()
{
    const std::lock_guard lock(serviceMutex());
    return *installed();
}

void TavTimerService::install(std::shared_ptr<TavTimerService> service)
{
    const std::lock_guard lock(serviceMutex());
    // Null builds a fresh event-loop service, so the slot is never empty when shared()
    // dereferences it.
    installed() = service ? std::move(service) : std::make_shared<TavEventLoopTimerService>();
}
