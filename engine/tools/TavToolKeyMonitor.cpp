#include "engine/tools/TavToolKeyMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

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
    m_lastAnswer = m_handler(static_cast<QKeyEvent*>(event)->key());
    return m_lastAnswer;
}
