#pragma once
// A window manager on the test's own display while this lives, so that windows get a frame (a
// title bar and borders) as on a desktop: where a window opens then depends on telling its frame
// from its client area, which a bare X server never shows. Openbox, which the setup script
// installs; it is stopped again when this goes, and the windows go back to the bare server.

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

class WindowManagerOnDisplay {
public:
    WindowManagerOnDisplay()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty()) return;
        m_manager.start(program, {QStringLiteral("--sm-disable")});
        if (!m_manager.waitForStarted(5000)) return;
        // Running once it frames a new window (one shown before it ran keeps the frame it had).
        m_running = QTest::qWaitFor(
            [] {
                QWidget probe;
                probe.resize(60, 40);
                probe.show();
                return QTest::qWaitForWindowExposed(&probe, 1000) && QTest::qWaitFor([&probe] { return isFramed(probe); }, 300);
            },
            10000);
    }
    ~WindowManagerOnDisplay()
    {
        if (m_manager.state() == QProcess::NotRunning) return;
        m_manager.terminate();
        m_manager.waitForFinished(5000);
    }
    WindowManagerOnDisplay(const WindowManagerOnDisplay&) = delete;
    WindowManagerOnDisplay& operator=(const WindowManagerOnDisplay&) = delete;

    bool isRunning() const { return m_running; }
    // Whether the window has its frame: one around its client area. Just after mapping a window
    // Qt may report a frame of one pixel at the screen's origin, before any window manager framed it.
    static bool isFramed(const QWidget& window)
    {
        const QRect frame = window.frameGeometry();
        return frame != window.geometry() && frame.contains(window.geometry());
    }

private:
    QProcess m_manager;
    bool m_running = false;
};
