#pragma once
// Timers on the Qt event loop (precise timers) and the steady clock of the machine.

#include "platform/TavClock.h"

class TavEventLoopTimerService : public TavTimerService {
public:
    double now() const override;
    std::unique_ptr<TavTimer> scheduleTimer(double interval, bool repeats, std::function<void()> fn) override;
};
