/*
 * Each timer is an entry shared by the service's list and the handle its caller holds. Cancelling
 * only clears the entry's flag, so the list may keep dead entries until advance() has run a
 * callback. Callbacks run inside advance(), on its caller's thread.
 */
#include "platform/TavVirtualTimerService.h"

#include <algorithm>

// Dropping the handle cancels the timer, so the caller keeps it for as long as the timer should
// fire.
class TavVirtualTimerService::Timer : public TavTimer {
public:
    explicit Timer(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~Timer() override { invalidate(); }
    void invalidate() override { m_entry->valid = false; }
    bool isValid() const override { return m_entry->valid; }

private:
    std::shared_ptr<Entry> m_entry;
};

std::shared_ptr<TavVirtualTimerService> TavVirtualTimerService::create(double start)
{
    return std::shared_ptr<TavVirtualTimerService>(new TavVirtualTimerService(start));
}

std::unique_ptr<TavTimer> TavVirtualTimerService::scheduleTimer(double interval, bool repeats, std::function<void()> fn)
{
    auto entry = std::make_shared<Entry>();
    entry->due = m_now + interval;
    entry->interval = interval;
    entry->repeats = repeats;
    entry->order = m_nextOrder++;
    entry->fn = std::move(fn);
    m_entries.push_back(entry);
    return std::make_unique<Timer>(std::move(entry));
}

std::shared_ptr<TavVirtualTimerService::Entry> TavVirtualTimerService::nextDueBy(double limit) const
{
    std::shared_ptr<Entry> next;
    for (const auto& entry : m_entries) {
        if (!entry->valid || entry->due > limit) continue;
        if (!next || entry->due < next->due || (entry->due == next->due && entry->order < next->order)) next = entry;
    }
    return next;
}

void TavVirtualTimerService::advance(double seconds)
{
    const double end = m_now + seconds;
    // The search starts afresh after each callback, so a timer armed by one still fires in this
    // call if due by the end. A 0.25 s repeating timer fires four times in advance(1.0).
    while (const auto entry = nextDueBy(end)) {
        // After a stall the clock may already be past the due time, and it must not run backwards.
        m_now = std::max(m_now, entry->due);
        // A repeating timer with no positive interval fires once: its due time would never pass
        // the end and the loop would not finish.
        if (entry->repeats && entry->interval > 0) {
            entry->due += entry->interval;
            entry->order = m_nextOrder++;
        } else {
            entry->valid = false;
        }
        // A copy: the callback may drop its own timer, and with it the entry's function.
        const auto fn = entry->fn;
        fn();
        std::erase_if(m_entries, [](const auto& e) { return !e->valid; });
    }
    m_now = end;
}

int TavVirtualTimerService::pendingTimerCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->valid; }));
}
