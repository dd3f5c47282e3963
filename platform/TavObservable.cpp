/*
 * Keeps observer registrations under a mutex and announces changes from a snapshot of those
 * matching the key path. Announcements before and after a change share one routine, which builds a
 * separate change map for each registration from its options. Observers are called with the lock
 * released, so they may add or remove registrations from within the call.
 */
#include "platform/TavObservable.h"

#include <algorithm>

void TavObservable::addObserverForKeyPathOptionsContext(TavKeyValueObserving* observer, const QString& keyPath, unsigned options,
                                                        void* context)
{
    // Repeated registrations are not merged: an observer added twice for a key path hears each
    // change twice.
    if (!observer) return;
    auto registration = std::make_shared<Registration>();
    registration->observer = observer;
    registration->keyPath = keyPath;
    registration->options = options;
    registration->context = context;
    {
        std::lock_guard lock(m_mutex);
        m_registrations.push_back(registration);
    }
    // The registration is already listed here, so an observer may remove itself during this first
    // call.
    if (options & TavKeyValueObservingOptionInitial) {
        QVariantMap change{{TavKeyValueChangeKindKey, 1}};
        if (options & TavKeyValueObservingOptionNew) change.insert(TavKeyValueChangeNewKey, valueForKeyPath(keyPath));
        observer->observeValueForKeyPathOfObjectChangeContext(keyPath, this, change, context);
    }
}

void TavObservable::removeObserverForKeyPath(TavKeyValueObserving* observer, const QString& keyPath)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& r) {
        // The context is not compared, so registrations that differ only in context go together.
        const bool match = r->observer == observer && r->keyPath == keyPath;
        if (match) r->active = false;
        return match;
    });
}

QVariant TavObservable::valueForKeyPath(const QString&) const
{
    return {};
}

void TavObservable::willChangeValueForKeyPath(const QString& keyPath, const QVariant& oldValue)
{
    announce(keyPath, oldValue, QVariant(), true);
}

void TavObservable::didChangeValueForKeyPath(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue)
{
    announce(keyPath, oldValue, newValue, false);
}

void TavObservable::announce(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue, bool prior)
{
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard lock(m_mutex);
        // The Prior option adds the early announcement and does not replace the later one, which
        // goes to every registration of the key path.
        for (const auto& r : m_registrations)
            if (r->keyPath == keyPath && (!prior || (r->options & TavKeyValueObservingOptionPrior))) matching.push_back(r);
    }
    for (const auto& r : matching) {
        {
            std::lock_guard lock(m_mutex);
            if (!r->active) continue;  // removed by an earlier observer of this announcement
        }
        QVariantMap change{{TavKeyValueChangeKindKey, 1}};
        if (prior) change.insert(TavKeyValueChangeNotificationIsPriorKey, true);
        // With New and Old asked for, a change from 2 to 5 gives kind 1, old 2 and new 5. An
        // invalid variant means no value was given, and its key is left out.
        if ((r->options & TavKeyValueObservingOptionOld) && oldValue.isValid()) change.insert(TavKeyValueChangeOldKey, oldValue);
        if (!prior && (r->options & TavKeyValueObservingOptionNew) && newValue.isValid())
            change.insert(TavKeyValueChangeNewKey, newValue);
        // The observer is a plain pointer, so it must be removed before it is destroyed.
        r->observer->observeValueForKeyPathOfObjectChangeContext(keyPath, this, change, r->context);
    }
}

int TavObservable::observationCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_registrations.size());
}
