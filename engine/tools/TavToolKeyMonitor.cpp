#include "engine/tools/TavToolKeyMonitor.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>

namespace {
// The tool's keys are the canvas's: they stay with a modal dialog while one is up, and with a
// field that takes text wherever it has the focus ("." and "[" are typed, not brush keys there).
bool keysBelongToTheCanvas()
{
    if (QGuiApplication::modalWindow()) return false;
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
    m_lastAnswer = keysBelongToTheCanvas() && m_handler(static_cast<QKeyEvent*>(event)->key());
    return m_lastAnswer;
}
