/*
 * Tests timers on a virtual clock, which stands still until advance is called, and then on the
 * real event loop. On the virtual clock a test names exact firing times without waiting. A timer
 * lives as long as its handle: invalidating or destroying the handle stops it. The virtual service
 * can also be installed as the source of the application clock.
 */
#include "platform/TavClock.h"
#include "platform/TavVirtualTimerService.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

TEST(VirtualTimerServiceTest, TimersFireAtTheirOwnTimesInOrder)
{
    const auto service = TavVirtualTimerService::create(10);
    QStringList fired;
    // Each entry notes the clock as seen inside the callback, which must be the timer's due time
    // and not the end of the advance.
    const auto record = [&](const char* name) { return [&fired, &service, name] { fired << QStringLiteral("%1@%2").arg(name).arg(service->now()); }; };
    const auto once = service->scheduleTimer(0.4, false, record("once"));
    const auto every = service->scheduleTimer(0.25, true, record("every"));
    const auto sameTime = service->scheduleTimer(0.5, false, record("same"));
    const auto dropped = service->scheduleTimer(0.1, false, record("dropped"));
    dropped->invalidate();
    EXPECT_FALSE(dropped->isValid());

    // Moves from 10 to 10.39, past the repeating timer's 10.25 but short of 10.4.
    service->advance(0.39);
    EXPECT_EQ(fired, QStringList({"every@10.25"}));
    service->advance(0.02);
    EXPECT_EQ(fired, QStringList({"every@10.25", "once@10.4"}));
    EXPECT_FALSE(once->isValid());
    service->advance(0.59);
    // Due together: the one armed first fires first; the repeating one was armed again at 10.25.
    EXPECT_EQ(fired, QStringList({"every@10.25", "once@10.4", "same@10.5", "every@10.5", "every@10.75", "every@11"}));
    EXPECT_DOUBLE_EQ(service->now(), 11);
    // The one-shot timers are spent or dropped; the repeating one is still armed.
    EXPECT_EQ(service->pendingTimerCount(), 1);
}

TEST(VirtualTimerServiceTest, DroppingTheHandleStopsTheTimerEvenFromItsOwnCallback)
{
    const auto service = TavVirtualTimerService::create();
    int count = 0;
    std::unique_ptr<TavTimer> timer;
    // Assigned after its declaration because the callback refers to the variable to destroy its
    // own timer.
    timer = service->scheduleTimer(1, true, [&] {
        if (++count == 3) timer.reset();
    });
    service->advance(300);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(service->pendingTimerCount(), 0);

    auto scoped = service->scheduleTimer(1, false, [&] { ++count; });
    scoped.reset();
    service->advance(2);
    EXPECT_EQ(count, 3);
}

TEST(VirtualTimerServiceTest, InstalledServiceIsTheApplicationClock)
{
    const auto service = TavVirtualTimerService::create(42);
    TavTimerService::install(service);
    EXPECT_DOUBLE_EQ(TavClock::now(), 42);
    service->advance(0.5);
    EXPECT_DOUBLE_EQ(TavClock::now(), 42.5);
    // Takes the virtual clock out again; left installed, it would keep giving later tests its
    // frozen time.
    TavTimerService::install(nullptr);
    const double before = TavClock::now();
    EXPECT_GE(TavClock::now(), before);
}

TEST(EventLoopTimerServiceTest, TimersRunOnTheEventLoop)
{
    int count = 0;
    const auto timer = TavTimerService::shared().scheduleTimer(0.001, true, [&] { ++count; });
    QElapsedTimer waited;
    waited.start();
    while (count < 2 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The loop above gives up after 5 s, so timers that do not fire end in a failure here instead
    // of a hang.
    EXPECT_GE(count, 2);
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
