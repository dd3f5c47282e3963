#pragma once
// Runs the event loop until a condition holds, for tests of work reported later on the main
// thread. The limit only keeps a broken build from hanging: it is no measure of speed.

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testsupport {

template <class Condition>
bool eventsUntil(Condition condition)
{
    const QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace testsupport
