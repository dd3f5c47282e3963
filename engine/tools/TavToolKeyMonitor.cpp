#include "engine/tools/TavToolKeyMonitor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

namespace {
// The tool's keys are the canvas's: they stay with a modal dialog while one is up, with an open
// pop-up menu (Escape closes the menu, not the tool's session), and with a field that takes text
// wherever it has the focus ("." and "[" are typed, not brush keys there).
bool keysBelongToTheCanvas()
{
    if (QGuiApplication::modalWindow() || QApplication::activePopupWidget()) return false;
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) return true;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return !query.value(Qt::ImEnabled).toBool();
}
}  // namespace

TavToolKeyMonitor::TavToolKeyMonitor(Handler handler) : m_handler(std::move(handler))
{
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

TavToolKeyMonitor::~TavToolKeyMonitor()
{
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool TavToolKeyMonitor::isPropagationOfLastPress(QObject* watched, const QEvent* event) const
{
    if (event != m_lastPress || !m_lastReceiver) return false;
    for (const QObject* ancestor = m_lastReceiver->parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor == watched) return true;
    }
    return false;
}

bool TavToolKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    if (isPropagationOfLastPress(watched, event)) {
        m_lastReceiver = watched;
        return m_lastAnswer;
    }
    m_lastPress = event;
    m_lastReceiver = watched;
    if (!keysBelongToTheCanvas()) return m_lastAnswer = false;
    // A key can end the tool (Escape cancels a transform), and the tool's end destroys this
    // monitor while the handler runs: the handler runs from a copy, and nothing of the monitor is
    // touched once it is gone.
    const QPointer<TavToolKeyMonitor> alive(this);
    const Handler handler = m_handler;
    const bool answer = handler(static_cast<QKeyEvent*>(event)->key());
    if (alive) m_lastAnswer = answer;
    return answer;
}
