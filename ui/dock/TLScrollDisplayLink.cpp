/*
 * Moves a repeating timer from running to stopping, with a generation number by which tick() tells
 * a stopped link from its successor.
 */
#include "ui/dock/TLScrollDisplayLink.h"

#include "platform/TavClock.h"
#include "ui/dock/TLAppControllerActivity.h"

TLScrollDisplayLink::TLScrollDisplayLink(std::function<void()> step) : m_step(std::move(step)) {}

TLScrollDisplayLink::~TLScrollDisplayLink() = default;

void TLScrollDisplayLink::start()
{
    if (m_link) return;
    // Generations start at 1, leaving 0 for none. After link 1 is stopped, link 2 can tick while
    // the release of 1 is pending.
    const uint64_t generation = ++m_generation;
    m_link = TavTimerService::shared().scheduleTimer(kRefreshInterval, true, [this, generation] { tick(generation); });
}

void TLScrollDisplayLink::stop()
{
    if (!m_link) return;
    m_displayLinkToStop = m_generation;
    m_stoppingLink = std::move(m_link);
    // The step may call stop() from inside the timer's own callback, so the timer is destroyed on
    // a later turn.
    QMetaObject::invokeMethod(
        &m_queue,
        [this] {
            m_stoppingLink.reset();
            m_displayLinkToStop = 0;
        },
        Qt::QueuedConnection);
}

void TLScrollDisplayLink::tick(uint64_t generation)
{
    if (generation == m_displayLinkToStop || !TLAppControllerActivity::isActive()) return;
    m_step();
}
