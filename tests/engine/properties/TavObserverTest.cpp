// Observers in notification mode and in key-value mode.

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/properties/TavObserver.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavObservable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts deliveries. Tests hold it by shared_ptr, so they decide exactly when the target dies.
struct NotificationTarget {
    int heard = 0;
    void hear(const TavNotification&) { ++heard; }
};

// Serves only as an identity to post from; the sender filter compares which object it is, not its
// contents.
struct Sender {
    int tag = 0;
};

// activeCenter() reads the field on every call, so assigning another centre acts like switching to
// another document.
struct ObservedDocuments : TavDocumentControllerInterface {
    std::shared_ptr<TavNotificationCenter> center;
    std::shared_ptr<TavImage3> activeImage() const override { return nullptr; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

struct Model : TavObservable {
    int level = 0;
    // Stores the new value before announcing it, so an observer that reads level during the
    // callback sees the new one. It announces every call, even when the value is unchanged.
    void setLevel(int v)
    {
        const int old = level;
        level = v;
        didChangeValueForKeyPath("level", old, v);
    }
};

// Shared by all notification tests, some of which post to the default centre. An observer left
// alive by one test would hear the posts of another, so each has to end with its test.
const QString kName = QStringLiteral("TavObserverTestNotification");

}  // namespace

TEST(TavObserver, ReleasingTheObserverStopsDeliveryAtOnce)
{
    auto center = TavNotificationCenter::defaultCenter();
    auto target = std::make_shared<NotificationTarget>();
    auto observer = TavObserver::observeNotificationTargetSelector(kName, target, &NotificationTarget::hear);
    center->postNotificationName(kName);
    EXPECT_EQ(target->heard, 1);
    // Drops the only reference. The registration must be gone when this returns, so the next post
    // leaves the count at 1.
    observer.reset();
    center->postNotificationName(kName);
    EXPECT_EQ(target->heard, 1);
}

TEST(TavObserver, CleanupRunsOnce)
{
    auto center = TavNotificationCenter::defaultCenter();
    auto target = std::make_shared<NotificationTarget>();
    auto observer = TavObserver::observeNotificationTargetSelector(kName, target, &NotificationTarget::hear);
    EXPECT_EQ(observer->notifName(), kName);
    EXPECT_EQ(observer->notificationCenter(), center);
    EXPECT_FALSE(observer->isKeyValueMode());
    EXPECT_FALSE(observer->targetClass().isEmpty());
    observer->cleanup();
    EXPECT_TRUE(observer->cleanedUp());
    // Cleanup lets go of the target although the test still holds it. The second cleanup below
    // must be harmless, and so must the one when the observer is destroyed.
    EXPECT_TRUE(observer->target().isNull());
    observer->cleanup();
    center->postNotificationName(kName);
    EXPECT_EQ(target->heard, 0);
}

// Registrations are told apart by target, name and sender, so the second observer adds no second
// delivery. The price is shared fate: cleaning up the first also silences the second, which still
// exists, and the count stays at 1.
TEST(TavObserver, TwoObserversOfOneTargetNameAndSenderDeliverOnceAndEndTogether)
{
    auto center = TavNotificationCenter::create();
    auto target = std::make_shared<NotificationTarget>();
    auto selector = [&](const TavNotification&) { ++target->heard; };
    auto first = TavObserver::observeNotificationTargetSelectorObjectCenter(kName, TavObjectRef(target), selector, {}, center);
    auto second = TavObserver::observeNotificationTargetSelectorObjectCenter(kName, TavObjectRef(target), selector, {}, center);
    center->postNotificationName(kName);
    EXPECT_EQ(target->heard, 1);
    first->cleanup();
    center->postNotificationName(kName);
    EXPECT_EQ(target->heard, 1);
}

TEST(TavObserver, SenderFilter)
{
    auto center = TavNotificationCenter::defaultCenter();
    auto any = std::make_shared<NotificationTarget>();
    auto only = std::make_shared<NotificationTarget>();
    auto s1 = std::make_shared<Sender>();
    auto s2 = std::make_shared<Sender>();
    auto o1 = TavObserver::observeNotificationTargetSelector(kName, any, &NotificationTarget::hear);
    auto o2 = TavObserver::observeNotificationTargetObjectSelector(kName, TavObjectRef(only), TavObjectRef(s1),
                                                                   [&](const TavNotification&) { ++only->heard; });
    center->postNotificationNameObject(kName, s1);
    center->postNotificationNameObject(kName, s2);
    center->postNotificationName(kName);
    // The unfiltered target hears both senders and the post without a sender. The filtered one
    // hears only s1, because a post without a sender does not match a filter.
    EXPECT_EQ(any->heard, 3);
    EXPECT_EQ(only->heard, 1);
    EXPECT_EQ(o2->observedObject(), TavObjectRef(s1));
}

TEST(TavObserver, ActiveDocumentObserverWithoutADocumentNeverFires)
{
    // Relies on every test that installs a shared controller taking it out again.
    ASSERT_EQ(TavDocumentControllerInterface::sharedDocumentController(), nullptr);
    auto target = std::make_shared<NotificationTarget>();
    // The centre is chosen when the observer is created. With no document active there is none,
    // and the observer does not attach itself later: neither the new document's centre nor the
    // default one reaches it.
    auto observer = TavObserver::observeNotificationForActiveDocTargetSelector(kName, target, &NotificationTarget::hear);
    EXPECT_EQ(observer->notificationCenter(), nullptr);

    auto documents = std::make_shared<ObservedDocuments>();
    documents->center = TavNotificationCenter::create();
    TavDocumentControllerInterface::setSharedDocumentController(documents);
    documents->center->postNotificationName(kName);
    TavNotificationCenter::defaultCenter()->postNotificationName(kName);
    EXPECT_EQ(target->heard, 0);

    // Made while a document is active, it hears that document's centre only, even after another
    // document becomes active.
    auto bound = TavObserver::observeNotificationForActiveDocTargetSelector(kName, target, &NotificationTarget::hear);
    EXPECT_EQ(bound->notificationCenter(), documents->center);
    // Keeps the first centre alive and reachable, since the next line replaces it in the
    // controller.
    auto firstCenter = documents->center;
    documents->center = TavNotificationCenter::create();
    firstCenter->postNotificationName(kName);
    documents->center->postNotificationName(kName);
    // Only the post to the first centre counts. The earlier observer shares this target and must
    // still be silent, or the total would be higher.
    EXPECT_EQ(target->heard, 1);
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}

TEST(TavObserver, TargetDestroyedWhileObservedIsNeverCalledAndTheObservationEnds)
{
    auto center = TavNotificationCenter::create();
    int calls = 0;
    auto target = std::make_shared<NotificationTarget>();
    auto observer = TavObserver::observeNotificationTargetSelectorObjectCenter(
        kName, TavObjectRef(target), [&](const TavNotification&) { ++calls; }, {}, center);
    target.reset();
    center->postNotificationName(kName);
    EXPECT_EQ(calls, 0);
    // The observer itself is still held here, so the registration ended because its target was
    // gone, not because the observer was released.
    EXPECT_EQ(center->observerCount(), 0);
    observer.reset();  // cleaning up afterwards is harmless

    // Key-value mode.
    auto model = std::make_shared<Model>();
    auto kvTarget = std::make_shared<NotificationTarget>();
    auto kv = TavObserver::observeObjectKeyPathTargetSelector(model, "level", TavObjectRef(kvTarget),
                                                              [&](const QVariantMap&, const std::shared_ptr<TavObservable>&) { ++calls; });
    kvTarget.reset();
    model->setLevel(3);
    EXPECT_EQ(calls, 0);
    // No one called cleanup(): the change arriving for a dead target ended the observation and
    // removed it from the model.
    EXPECT_TRUE(kv->cleanedUp());
    EXPECT_EQ(model->observationCount(), 0);
}

TEST(TavObserver, ObserverOutlivingItsTargetDoesNotRemoveANewTargetsRegistration)
{
    auto center = TavNotificationCenter::create();
    auto oldTarget = std::make_shared<NotificationTarget>();
    auto stale = TavObserver::observeNotificationTargetSelectorObjectCenter(kName, TavObjectRef(oldTarget),
                                                                            [](const TavNotification&) {}, {}, center);
    oldTarget.reset();
    auto newTarget = std::make_shared<NotificationTarget>();
    auto fresh = TavObserver::observeNotificationTargetSelectorObjectCenter(
        kName, TavObjectRef(newTarget), [&](const TavNotification&) { ++newTarget->heard; }, {}, center);
    // Released only after the new target has registered. Both registrations share name, sender and
    // centre, so removal has to be tied to the old target; otherwise this line would take the new
    // one away and the post below would go unheard.
    stale.reset();
    center->postNotificationName(kName);
    EXPECT_EQ(newTarget->heard, 1);
}

TEST(TavObserver, KeyValueCallbackReceivesTheChangeThenTheObject)
{
    auto model = std::make_shared<Model>();
    auto target = std::make_shared<NotificationTarget>();
    std::vector<QVariantMap> changes;
    std::shared_ptr<TavObservable> seenObject;
    // The options ask for both entries, so the change map carries "new" and "old": 4 and 0 after
    // the first setLevel.
    auto observer = TavObserver::observeObjectKeyPathTargetSelectorOptions(
        model, "level", TavObjectRef(target),
        [&](const QVariantMap& change, const std::shared_ptr<TavObservable>& object) {
            changes.push_back(change);
            seenObject = object;
        },
        TavKeyValueObservingOptionNew | TavKeyValueObservingOptionOld);
    ASSERT_NE(observer, nullptr);
    EXPECT_TRUE(observer->isKeyValueMode());
    EXPECT_EQ(observer->keyPath(), "level");
    model->setLevel(4);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value("new").toInt(), 4);
    EXPECT_EQ(changes[0].value("old").toInt(), 0);
    EXPECT_EQ(seenObject, model);

    // Another context is ignored.
    int other = 0;
    // Calls the observer directly with a context that is not its own. Accepting it would add a
    // second, empty change to the list.
    observer->observeValueForKeyPathOfObjectChangeContext("level", model.get(), {}, &other);
    EXPECT_EQ(changes.size(), 1u);

    // Releasing the observer must also remove it from the model, so the change to 5 is not
    // reported and no observation remains.
    observer.reset();
    model->setLevel(5);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(model->observationCount(), 0);
}

// Without an object there is nothing to observe, and the factory returns null instead of an idle
// observer. Callers that may pass a null object have to check the result.
TEST(TavObserver, KeyValueModeWithoutAnObjectMakesNoObserver)
{
    auto target = std::make_shared<NotificationTarget>();
    EXPECT_EQ(TavObserver::observeObjectKeyPathTargetSelector(nullptr, "level", TavObjectRef(target),
                                                              [](const QVariantMap&, const std::shared_ptr<TavObservable>&) {}),
              nullptr);
}

TEST(TavObserver, ObservedObjectGoneFirst)
{
    auto model = std::make_shared<Model>();
    auto target = std::make_shared<NotificationTarget>();
    auto observer = TavObserver::observeObjectKeyPathTargetSelector(model, "level", TavObjectRef(target),
                                                                    [](const QVariantMap&, const std::shared_ptr<TavObservable>&) {});
    // Destroys the model while the observer lives on. Cleanup must cope with the missing object
    // and still mark the observer as cleaned up.
    model.reset();
    observer->cleanup();  // nothing to remove from
    EXPECT_TRUE(observer->cleanedUp());
}
