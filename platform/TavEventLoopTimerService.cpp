/*
 * Wraps a QTimer in each handle that scheduleTimer gives out, so callbacks run from the Qt event
 * loop of the thread that made the timer.
 */
#include "platform/TavEventLoopTimerService.h"

#include <QTimer>

#include <chrono>

namespace {
class EventLoopTimer : public TavTimer {
public:
    EventLoopTimer(double interval, bool repeats, std::function<void()> fn)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(!repeats);
        // Whole milliseconds: 0.0166 s becomes 17 ms, and anything under half a millisecond
        // becomes 0, which fires on every pass of the event loop.
        m_timer.setInterval(std::chrono::milliseconds(qRound64(interval * 1000.0)));
        QObject::connect(&m_timer, &QTimer::timeout, [fn = std::move(fn)] { fn(); });
        m_timer.start();
    }
    void invalidate() override { m_timer.stop(); }
    // A single-shot timer also turns invalid by itself once it has fired.
    bool isValid() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
}  // namespace

double TavEventLoopTimerService::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<TavTimer> TavEventLoopTimerService::scheduleTimer(double interval, bool repeats, std::function<void()> fn)
{
    return std::make_unique<EventLoopTimer>(interval, repeats, std::move(fn));
}
