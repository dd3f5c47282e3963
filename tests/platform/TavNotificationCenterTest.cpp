// The notification centre and the weak object references it keys registrations by.

#include "platform/TavNotificationCenter.h"
#include "platform/TavNotificationQObject.h"
#include "platform/TavObjectRef.h"

#include <QObject>

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// Records the name of every notification it receives, so a test can count deliveries. It is held
// by shared_ptr, since registrations refer to their target weakly.
struct Target {
    std::vector<QString> heard;
    void hear(const TavNotification& n) { heard.push_back(n.name()); }
};

// Stands for the object a notification is about; tag lets a test confirm that it got the same
// object back.
struct Sender {
    virtual ~Sender() = default;
    int tag = 0;
};

}  // namespace

// Null and dead are different states. A default reference is null, while one whose object has gone
// is not null but no longer alive. In both cases lock() answers nullptr, so callers that need the
// object can test that alone.
TEST(TavObjectRef, NoneAliveAndIdentity)
{
    TavObjectRef none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(none.isAlive());
    EXPECT_EQ(none.lock(), nullptr);

    auto object = std::make_shared<Sender>();
    TavObjectRef ref(object);
    EXPECT_FALSE(ref.isNull());
    EXPECT_TRUE(ref.isAlive());
    EXPECT_EQ(ref.identity(), object.get());
    EXPECT_EQ(ref, TavObjectRef(object));
    object.reset();
    EXPECT_FALSE(ref.isAlive());
    EXPECT_FALSE(ref.isNull());
    EXPECT_EQ(ref.lock(), nullptr);
}

TEST(TavObjectRef, ReferenceToADestroyedObjectNeverEqualsANewObjectAtTheSameAddress)
{
    // The buffer makes the address reuse certain instead of leaving it to the allocator. The
    // deleters only run the destructor, since the storage belongs to this function, and first must
    // be reset before the second object is built in the same place.
    alignas(Sender) unsigned char storage[sizeof(Sender)];
    auto first = std::shared_ptr<Sender>(new (storage) Sender, [](Sender* s) { s->~Sender(); });
    const TavObjectRef oldRef(first);
    first.reset();
    auto second = std::shared_ptr<Sender>(new (storage) Sender, [](Sender* s) { s->~Sender(); });
    const TavObjectRef newRef(second);
    // The identities are the same address, yet the references differ. Equality therefore can't
    // rest on identity() alone, or a new object could inherit the registrations of a dead one.
    EXPECT_EQ(oldRef.identity(), newRef.identity());
    EXPECT_FALSE(oldRef == newRef);
}

TEST(TavObjectRef, QObjectTarget)
{
    // A QObject is owned by a raw pointer here, without any shared_ptr, and the reference still
    // notices the delete.
    auto* object = new QObject;
    TavObjectRef ref(object);
    EXPECT_TRUE(ref.isAlive());
    EXPECT_NE(ref.lock(), nullptr);
    delete object;
    EXPECT_FALSE(ref.isAlive());
    EXPECT_EQ(ref.lock(), nullptr);
}

TEST(TavNotificationCenter, DeliversSynchronouslyInRegistrationOrder)
{
    auto center = TavNotificationCenter::create();
    auto a = std::make_shared<Target>();
    auto b = std::make_shared<Target>();
    // Filled by both handlers during the post and read straight after it, which works only because
    // delivery is finished when postNotificationName returns.
    std::vector<int> order;
    center->addObserverSelectorNameObject(TavObjectRef(a), [&](const TavNotification&) { order.push_back(1); }, "N");
    center->addObserverSelectorNameObject(TavObjectRef(b), [&](const TavNotification&) { order.push_back(2); }, "N");
    center->postNotificationName("N");
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    center->postNotificationName("Other");
    EXPECT_EQ(order.size(), 2u);
}

TEST(TavNotificationCenter, SenderFilter)
{
    auto center = TavNotificationCenter::create();
    auto any = std::make_shared<Target>();
    auto filtered = std::make_shared<Target>();
    auto s1 = std::make_shared<Sender>();
    auto s2 = std::make_shared<Sender>();
    // Registered without a sender, so it hears all three posts below; the other is tied to s1 and
    // hears one.
    center->addObserverSelectorNameObject(any, &Target::hear, "N");
    center->addObserverSelectorNameObject(filtered, &Target::hear, "N", TavObjectRef(s1));
    center->postNotificationNameObject("N", s1);
    center->postNotificationNameObject("N", s2);
    // A post without a sender doesn't match a registration that names one.
    center->postNotificationNameObject("N", nullptr);
    EXPECT_EQ(any->heard.size(), 3u);
    EXPECT_EQ(filtered->heard.size(), 1u);
}

TEST(TavNotificationCenter, AQtObjectTravelsWeaklyAsTheObject)
{
    auto object = std::make_unique<QObject>();
    const TavNotification posted = notification::withQObject("N", object.get());
    EXPECT_EQ(notification::qObject(posted), object.get());
    // An object that is not a QObject, here the number 3, answers nullptr instead of being
    // misread.
    EXPECT_EQ(notification::qObject(TavNotification("N", QVariant(3))), nullptr);
    // The notification doesn't keep the object alive: once it is destroyed, the copy still at hand
    // answers nullptr.
    object.reset();
    EXPECT_EQ(notification::qObject(posted), nullptr);
}

TEST(TavNotificationCenter, SenderSeenThroughABaseClassIsTheSameSender)
{
    struct Base {
        virtual ~Base() = default;
        int b = 0;
    };
    struct Other {
        virtual ~Other() = default;
        int o = 0;
    };
    // Other comes first, so the Base part normally lies at an offset and asBase.get() differs from
    // derived.get(). Matching senders by the address they are passed with would miss this one.
    struct Derived : Other, Base {};
    auto center = TavNotificationCenter::create();
    auto target = std::make_shared<Target>();
    auto derived = std::make_shared<Derived>();
    std::shared_ptr<Base> asBase = derived;
    center->addObserverSelectorNameObject(target, &Target::hear, "N", TavObjectRef(derived));
    center->postNotificationNameObject("N", asBase);
    EXPECT_EQ(target->heard.size(), 1u);
}

// Registering the same target, name and sender again adds nothing, so code that may register twice
// still gets one call, and a single registration remains to be removed.
TEST(TavNotificationCenter, SameTargetNameAndSenderDeliversOnce)
{
    auto center = TavNotificationCenter::create();
    auto target = std::make_shared<Target>();
    center->addObserverSelectorNameObject(target, &Target::hear, "N");
    center->addObserverSelectorNameObject(target, &Target::hear, "N");
    center->postNotificationName("N");
    EXPECT_EQ(target->heard.size(), 1u);
    EXPECT_EQ(center->observerCount(), 1);
}

TEST(TavNotificationCenter, RemovalDuringDeliveryIsSafeAndImmediate)
{
    auto center = TavNotificationCenter::create();
    auto a = std::make_shared<Target>();
    auto b = std::make_shared<Target>();
    int bCalls = 0;
    // The first handler removes the second target and then itself while the post is still under
    // way. The second must not run although it was registered when the post began, and the first
    // ends its own registration while its handler is still executing.
    center->addObserverSelectorNameObject(TavObjectRef(a), [&](const TavNotification&) {
        center->removeObserver(TavObjectRef(b));
        center->removeObserver(TavObjectRef(a));
    }, "N");
    center->addObserverSelectorNameObject(TavObjectRef(b), [&](const TavNotification&) { ++bCalls; }, "N");
    center->postNotificationName("N");
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(center->observerCount(), 0);
}

TEST(TavNotificationCenter, DestroyedTargetIsNeverCalledAndItsRegistrationEnds)
{
    auto center = TavNotificationCenter::create();
    auto target = std::make_shared<Target>();
    int calls = 0;
    center->addObserverSelectorNameObject(TavObjectRef(target), [&](const TavNotification&) { ++calls; }, "N");
    // Nothing unregisters the target by hand. The handler captures only local variables, so a
    // wrong call would show up in the count instead of touching a dead object.
    target.reset();
    center->postNotificationName("N");
    EXPECT_EQ(calls, 0);
    // Counted after the post, so this doesn't settle whether the registration ends when the target
    // dies or when the post finds it dead.
    EXPECT_EQ(center->observerCount(), 0);
}

// Three registrations are taken down step by step: the one for N and s1 goes first, leaving 2;
// then N for every sender, leaving only M; then whatever the target still has.
TEST(TavNotificationCenter, RemoveByNameAndSender)
{
    auto center = TavNotificationCenter::create();
    auto target = std::make_shared<Target>();
    auto s1 = std::make_shared<Sender>();
    auto s2 = std::make_shared<Sender>();
    center->addObserverSelectorNameObject(target, &Target::hear, "N", TavObjectRef(s1));
    center->addObserverSelectorNameObject(target, &Target::hear, "N", TavObjectRef(s2));
    center->addObserverSelectorNameObject(target, &Target::hear, "M");
    center->removeObserverNameObject(TavObjectRef(target), "N", TavObjectRef(s1));
    EXPECT_EQ(center->observerCount(), 2);
    // A null sender removes the name's registrations for every sender.
    center->removeObserverNameObject(TavObjectRef(target), "N", TavObjectRef());
    EXPECT_EQ(center->observerCount(), 1);
    center->removeObserver(TavObjectRef(target));
    EXPECT_EQ(center->observerCount(), 0);
}

TEST(TavNotificationCenter, ObjectUserInfoAndDictionaryObjects)
{
    auto center = TavNotificationCenter::create();
    auto target = std::make_shared<Target>();
    auto sender = std::make_shared<Sender>();
    sender->tag = 7;
    TavNotification last;
    // A null name registers for every name, so this one handler hears both posts below. It copies
    // the notification into last, which is then read after the post has returned.
    center->addObserverSelectorNameObject(TavObjectRef(target), [&](const TavNotification& n) { last = n; }, QString());
    center->postNotificationNameObjectUserInfo("N", sender, QVariantMap{{"k", 1}});
    ASSERT_NE(last.object<Sender>(), nullptr);
    EXPECT_EQ(last.object<Sender>()->tag, 7);
    // Asking for a type that the object doesn't have answers nullptr rather than a wrong cast.
    EXPECT_EQ(last.object<Target>(), nullptr);
    EXPECT_EQ(last.userInfo().value("k").toInt(), 1);
    EXPECT_FALSE(last.objectIsDictionary());

    // Request notifications carry their map as the object.
    center->postNotificationNameObject("TavShowAlertRequest", QVariantMap{{"title", "T"}});
    EXPECT_EQ(last.name(), "TavShowAlertRequest");
    EXPECT_TRUE(last.objectIsDictionary());
    EXPECT_EQ(last.objectDictionary().value("title").toString(), "T");
    // A map is carried by value and is no sender, so a sender filter has nothing to match here.
    EXPECT_TRUE(last.sender().isNull());
}

TEST(TavNotificationCenter, DefaultCenterIsOneObject)
{
    EXPECT_EQ(TavNotificationCenter::defaultCenter(), TavNotificationCenter::defaultCenter());
    // A centre from create() is separate from the shared one, which lets the tests above count
    // observers without seeing registrations made elsewhere.
    EXPECT_NE(TavNotificationCenter::create(), TavNotificationCenter::defaultCenter());
}
