/*
 * Runs a callable in place on the application object's thread, and otherwise queues it to that
 * object as an event.
 */
#include "platform/TavMainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool TavMainThread::isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event queue, so every thread counts as main.
    return !app || QThread::currentThread() == app->thread();
}

void TavMainThread::runSync(const std::function<void()>& fn)
{
    if (isMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void TavMainThread::post(std::function<void()> fn)
{
    if (isMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}
