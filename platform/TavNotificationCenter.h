#pragma once
// The notification centre: one default centre for the application plus one private centre per
// document. Delivery is synchronous, on the posting thread, in registration order.
//
// A registration is keyed by (target, name, sender). The target and the sender are held weakly:
// a registration whose target has been destroyed is dropped and never delivered to; one whose
// sender has been destroyed matches nothing. An empty name matches every name and a null sender
// every sender. Registering the same (target, name, sender) again replaces the earlier
// registration (one delivery, at the new position). Removing registrations is safe while a
// delivery is in progress, also from inside a callback: a removed registration receives nothing
// further, even from the post in progress.

#include "platform/TavNotification.h"
#include "platform/TavObjectRef.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TavNotificationCenter {
public:
    using Selector = std::function<void(const TavNotification&)>;

    // The application-wide centre, created once.
    static std::shared_ptr<TavNotificationCenter> defaultCenter();
    // A new private centre (one per document).
    static std::shared_ptr<TavNotificationCenter> create();

    // The selector is called with every matching notification while the target is alive (a
    // shared target is kept alive for the duration of the call).
    void addObserverSelectorNameObject(const TavObjectRef& target, Selector selector, const QString& name,
                                       const TavObjectRef& sender = {});
    // The same with a member function of a shared target; the call goes through the live target.
    template<class T>
    void addObserverSelectorNameObject(const std::shared_ptr<T>& target, void (T::*method)(const TavNotification&),
                                       const QString& name, const TavObjectRef& sender = {})
    {
        T* raw = target.get();
        addObserverSelectorNameObject(TavObjectRef(target), [raw, method](const TavNotification& n) { (raw->*method)(n); },
                                      name, sender);
    }

    // Drops every registration of the target.
    void removeObserver(const TavObjectRef& target);
    // Drops the target's registrations for the name (empty: any name) and the sender (null: any
    // sender).
    void removeObserverNameObject(const TavObjectRef& target, const QString& name, const TavObjectRef& sender);

    void postNotification(const TavNotification& notification);
    void postNotificationName(const QString& name) { postNotification(TavNotification(name)); }
    template<class O>
    void postNotificationNameObject(const QString& name, const O& object)
    {
        postNotification(TavNotification(name, object));
    }
    template<class O>
    void postNotificationNameObjectUserInfo(const QString& name, const O& object, const QVariantMap& userInfo)
    {
        postNotification(TavNotification(name, object, userInfo));
    }

    // The number of live registrations (tests and diagnosis).
    int observerCount() const;

private:
    TavNotificationCenter() = default;

    struct Registration {
        TavObjectRef target;
        Selector selector;
        QString name;
        TavObjectRef sender;
        bool active = true;  // guarded by m_mutex
    };

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Registration>> m_registrations;
};
