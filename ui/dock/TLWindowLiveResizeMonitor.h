#pragma once
// X11 tells no start or end of a window's live resize. The monitor, an event filter on a window,
// tells it from the window's resize events instead: the first resize after 100 ms without one
// starts a live resize, and 100 ms without another ends it. Both are posted on the default
// notification centre without object: their listeners heed any window. One long, slow resize may be told as two; the
// listeners only save their sizes again. Main thread only.

#include <QObject>
#include <QString>

#include <memory>

class TavTimer;

class TLWindowLiveResizeMonitor : public QObject {
public:
    static inline const QString TLWindowWillStartLiveResizeNotification = QStringLiteral("TLWindowWillStartLiveResizeNotification");
    static inline const QString TLWindowDidEndLiveResizeNotification = QStringLiteral("TLWindowDidEndLiveResizeNotification");
    static constexpr double kQuietSeconds = 0.1;

    // Watches the window's resize events for as long as the window lives.
    explicit TLWindowLiveResizeMonitor(QObject* window);
    ~TLWindowLiveResizeMonitor() override;

    bool isInLiveResize() const { return m_inLiveResize; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowDidResize();

    bool m_inLiveResize = false;
    std::unique_ptr<TavTimer> m_endTimer;
};
