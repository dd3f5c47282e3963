#pragma once
// A clock that stands still until told to move, with timers that fire as it passes them: tests
// install it so that "0.39 s later" costs nothing. Timers due at the same moment fire in the
// order they were armed (a repeating timer is armed again each time it fires), as on the event
// loop.

#include "platform/TavClock.h"

#include <cstdint>
#include <memory>
#include <vector>

class TavVirtualTimerService : public TavTimerService, public std::enable_shared_from_this<TavVirtualTimerService> {
public:
    static std::shared_ptr<TavVirtualTimerService> create(double start = 1000.0);

    double now() const override { return m_now; }
    std::unique_ptr<TavTimer> scheduleTimer(double interval, bool repeats, std::function<void()> fn) override;

    // Moves the clock forward, firing every timer that comes due on the way at its own time.
    void advance(double seconds);
    // Moves the clock forward as a thread busy with other work does: the timers that come due
    // meanwhile fire late, at the next advance().
    void stall(double seconds) { m_now += seconds; }
    // The number of timers still scheduled.
    int pendingTimerCount() const;

private:
    struct Entry {
        double due = 0;
        double interval = 0;
        bool repeats = false;
        bool valid = true;
        uint64_t order = 0;
        std::function<void()> fn;
    };
    class Timer;

    explicit TavVirtualTimerService(double start) : m_now(start) {}
    // The valid entry due first (earliest, then first scheduled) at or before the limit, or null.
    std::shared_ptr<Entry> nextDueBy(double limit) const;

    double m_now;
    uint64_t m_nextOrder = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
