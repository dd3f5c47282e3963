#pragma once
// Tells a popover window that it lost the user's attention: a press outside the window and the
// menus its content opened, the window or its parent window losing the activation it had (unless
// the window itself took it), or the application going inactive while one of them had it. A
// change of activation that reaches a popover still waiting for its own is none. Activation
// alone is not trusted because there may be no window manager to send it, so presses are watched
// through an application event filter. The detector watches from the first watch() until it is destroyed;
// watching again changes nothing. Main thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class TLPopoverFocusLossDetector : public QObject {
public:
    // The window is the popover's top-level widget; the callback runs while it is shown.
    TLPopoverFocusLossDetector(QWidget* window, std::function<void()> focusLost);
    ~TLPopoverFocusLossDetector() override;

    void watch();
    bool isWatching() const { return m_watching; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isParentWindow(const QObject* object) const;
    // The popover's window or its parent window, whose loss of the activation is the popover's.
    bool holdsActivation(const QObject* object) const;
    // A widget of a menu whose parent chain leads to the popover's window.
    bool isOwnedMenu(const QObject* object) const;

    QPointer<QWidget> m_window;
    std::function<void()> m_focusLost;
    // Which of the two had the activation last while the popover was shown; null when neither.
    QPointer<QObject> m_activationHolder;
    bool m_watching = false;
};
