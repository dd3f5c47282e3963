#pragma once
// The active tool's key-down monitor: an application event filter that sees every key press
// before the focus widget does and hands its Qt key to a handler, which answers whether to
// swallow it. A key press that a widget ignores travels on to its parents; the monitor handles it
// once. Keys typed into a modal dialog, an open pop-up menu or a text field are theirs and never
// reach the handler.
// Removed when destroyed, which the handler may do itself.

#include <QObject>
#include <QPointer>

#include <functional>

class TavToolKeyMonitor : public QObject {
public:
    using Handler = std::function<bool(int qtKey)>;

    explicit TavToolKeyMonitor(Handler handler);
    ~TavToolKeyMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The same key press on its way up from the widget that saw it last.
    bool isPropagationOfLastPress(QObject* watched, const QEvent* event) const;

    Handler m_handler;
    const QEvent* m_lastPress = nullptr;
    QPointer<QObject> m_lastReceiver;
    bool m_lastAnswer = false;
};
