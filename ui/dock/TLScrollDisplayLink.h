#pragma once
// What paces the autoscroll of an in-window drag, in place of a display link: a repeating 16-ms
// timer of the timer service on the main thread that calls its step once per tick. Each start
// makes a link of a new generation. Stopping marks the link's generation as the one to stop and
// lets the link go on a later event-loop turn; ticks of that link do nothing from then on. Ticks
// do nothing either while the application is not active (TLAppControllerActivity).

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class TavTimer;

class TLScrollDisplayLink {
public:
    static constexpr double kRefreshInterval = 0.016;

    explicit TLScrollDisplayLink(std::function<void()> step);
    ~TLScrollDisplayLink();
    TLScrollDisplayLink(const TLScrollDisplayLink&) = delete;
    TLScrollDisplayLink& operator=(const TLScrollDisplayLink&) = delete;

    // A new link, unless one runs.
    void start();
    void stop();
    bool isRunning() const { return m_link != nullptr; }
    // The generation of the link whose stop is pending; 0 for none.
    uint64_t displayLinkToStop() const { return m_displayLinkToStop; }
    void setDisplayLinkToStop(uint64_t generation) { m_displayLinkToStop = generation; }

private:
    void tick(uint64_t generation);

    std::function<void()> m_step;
    std::unique_ptr<TavTimer> m_link;
    uint64_t m_generation = 0;
    std::unique_ptr<TavTimer> m_stoppingLink;
    uint64_t m_displayLinkToStop = 0;
    // Queued stops go with the object.
    QObject m_queue;
};
