#pragma once
// The one clock of the application and the one way to make a timer. Input samples, the
// processing manager's idle test and every timer read the same steady seconds. The application
// runs timers on the Qt event loop; tests install a virtual scheduler and move its time forward
// by hand, so that minutes of timer behaviour run at once.
//
// A timer lives as long as its handle: dropping the handle (or calling invalidate) stops it.

#include <functional>
#include <memory>

class TavTimer {
public:
    virtual ~TavTimer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

class TavTimerService {
public:
    virtual ~TavTimerService() = default;

    // Seconds on a steady clock; only differences mean anything.
    virtual double now() const = 0;
    // Calls fn after the interval, and again every interval when it repeats, until invalidated.
    virtual std::unique_ptr<TavTimer> scheduleTimer(double interval, bool repeats, std::function<void()> fn) = 0;

    // The installed service: the event-loop one unless a test installed another.
    static TavTimerService& shared();
    // Installs a service (null: back to the event-loop one).
    static void install(std::shared_ptr<TavTimerService> service);
};

namespace TavClock {
// The current time of the installed service, in seconds.
inline double now() { return TavTimerService::shared().now(); }
}  // namespace TavClock
