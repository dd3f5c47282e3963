/*
 * Keeps registrations in one list under a mutex and delivers each post from a snapshot of those
 * that match. The lock is held only to read or change the list, never while a selector runs, so a
 * callback may register, remove or post again. Registrations are shared between list and
 * snapshots, and their active flag tells a running delivery that one has been dropped.
 */
#include "platform/TavNotificationCenter.h"

#include <algorithm>

std::shared_ptr<TavNotificationCenter> TavNotificationCenter::defaultCenter()
{
    // Never destroyed: objects torn down at exit, after every static, still unregister from it.
    static const auto* const center = new std::shared_ptr<TavNotificationCenter>(new TavNotificationCenter);
    return *center;
}

std::shared_ptr<TavNotificationCenter> TavNotificationCenter::create()
{
    return std::shared_ptr<TavNotificationCenter>(new TavNotificationCenter);
}

void TavNotificationCenter::addObserverSelectorNameObject(const TavObjectRef& target, Selector selector, const QString& name,
                                                          const TavObjectRef& sender)
{
    if (target.isNull() || !selector) return;
    auto registration = std::make_shared<Registration>();
    registration->target = target;
    registration->selector = std::move(selector);
    registration->name = name;
    registration->sender = sender;

    std::lock_guard lock(m_mutex);
    // The same (target, name, sender) delivers once: the earlier registration is replaced.
    std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& r) {
        // The null test keeps an any-sender registration distinct from one for a particular
        // sender.
        const bool same = r->target == target && r->name == name && r->sender == sender && r->sender.isNull() == sender.isNull();
        // A post in progress may still hold this registration in its snapshot, so erasing it from
        // the list alone would not stop it.
        if (same) r->active = false;
        return same;
    });
    m_registrations.push_back(std::move(registration));
}

void TavNotificationCenter::removeObserver(const TavObjectRef& target)
{
    // An empty name and a null sender act as wildcards, so every registration of the target goes.
    removeObserverNameObject(target, QString(), TavObjectRef());
}

void TavNotificationCenter::removeObserverNameObject(const TavObjectRef& target, const QString& name, const TavObjectRef& sender)
{
    if (target.isNull()) return;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& r) {
        // The wildcards work one way: removing a particular name leaves the target's registration
        // for all names in place.
        const bool match = r->target == target && (name.isEmpty() || r->name == name) && (sender.isNull() || r->sender == sender);
        if (match) r->active = false;
        return match;
    });
}

void TavNotificationCenter::postNotification(const TavNotification& notification)
{
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard lock(m_mutex);
        // Registrations whose target has gone end here, without being called.
        std::erase_if(m_registrations, [](const std::shared_ptr<Registration>& r) {
            const bool gone = !r->target.isAlive();
            if (gone) r->active = false;
            return gone;
        });
        for (const auto& r : m_registrations) {
            if (!r->name.isEmpty() && r->name != notification.name()) continue;
            // A registration whose sender has gone is passed over but stays listed until its
            // target goes or it is removed.
            if (!r->sender.isNull() && (!r->sender.isAlive() || !(r->sender == notification.sender()))) continue;
            matching.push_back(r);
        }
    }
    // An observer added by a callback is not in this snapshot and first hears the next post.
    for (const auto& r : matching) {
        std::shared_ptr<void> alive;
        Selector selector;
        {
            std::lock_guard lock(m_mutex);
            if (!r->active) continue;  // removed by an earlier callback of this delivery
            // Holding the handle until the selector returns stops a shared target from being
            // destroyed inside its own callback.
            alive = r->target.lock();
            if (!alive) continue;
            selector = r->selector;
        }
        selector(notification);
    }
}

int TavNotificationCenter::observerCount() const
{
    std::lock_guard lock(m_mutex);
    // Registrations with dead targets stay listed until the next post, so they are left out of the
    // count here.
    return static_cast<int>(std::count_if(m_registrations.begin(), m_registrations.end(),
                                          [](const std::shared_ptr<Registration>& r) { return r->target.isAlive(); }));
}
