#pragma once
// The one way engine and interface objects subscribe to notifications and to key-value
// changes. An object creates an observer with itself as target and one of its operations as the
// callback, keeps the observer, and stops hearing when it releases it (or calls cleanup).
//
// Notification mode registers the target directly with a notification centre for (name, sender);
// registering the same target, name and sender again delivers once, and cleaning up either of two
// such observers silences both (removal is by target, name and sender). Key-value mode registers
// the observer with a TavObservable for one key path and forwards each change as
// (change map, observed object).
//
// The target is held weakly: When it is destroyed while still observed
// the observation ends by itself, and nothing is ever delivered to a destroyed target.

#include "platform/TavNotification.h"
#include "platform/TavObjectRef.h"
#include "platform/TavObservable.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <typeinfo>

class TavNotificationCenter;

class TavObserver : public TavKeyValueObserving {
public:
    using NotificationSelector = std::function<void(const TavNotification&)>;
    using KeyValueSelector = std::function<void(const QVariantMap& change, const std::shared_ptr<TavObservable>& object)>;

    // ---- Key-value mode ----
    // Observes the object's key path for the target; null when the object is null.
    static std::shared_ptr<TavObserver> createWithObjectKeyPathTargetSelectorOptions(const std::shared_ptr<TavObservable>& object,
                                                                                     const QString& keyPath, const TavObjectRef& target,
                                                                                     KeyValueSelector selector, unsigned options);
    static std::shared_ptr<TavObserver> observeObjectKeyPathTargetSelector(const std::shared_ptr<TavObservable>& object,
                                                                           const QString& keyPath, const TavObjectRef& target,
                                                                           KeyValueSelector selector);
    static std::shared_ptr<TavObserver> observeObjectKeyPathTargetSelectorOptions(const std::shared_ptr<TavObservable>& object,
                                                                                  const QString& keyPath, const TavObjectRef& target,
                                                                                  KeyValueSelector selector, unsigned options);
    // Only changes whose context is this observer reach didChange.
    void observeValueForKeyPathOfObjectChangeContext(const QString& keyPath, TavObservable* object, const QVariantMap& change,
                                                     void* context) override;
    // Calls the target's callback with (change, observed object) while the target lives; once it
    // has gone, cleans up instead.
    void didChange(const QVariantMap& change);

    // ---- Notification mode ----
    // Observes the notification of the sender in the centre for the target; a null centre
    // registers nowhere.
    static std::shared_ptr<TavObserver> createWithNotificationTargetSelectorObjectCenter(const QString& name, const TavObjectRef& target,
                                                                                         NotificationSelector selector,
                                                                                         const TavObjectRef& sender,
                                                                                         const std::shared_ptr<TavNotificationCenter>& center);
    // Default centre, any sender.
    static std::shared_ptr<TavObserver> observeNotificationTargetSelector(const QString& name, const TavObjectRef& target,
                                                                          NotificationSelector selector);
    // Default centre, the given sender.
    static std::shared_ptr<TavObserver> observeNotificationTargetObjectSelector(const QString& name, const TavObjectRef& target,
                                                                                const TavObjectRef& sender, NotificationSelector selector);
    // The active document's centre at the time of the call (none: the observer never delivers).
    static std::shared_ptr<TavObserver> observeNotificationForActiveDocTargetSelector(const QString& name, const TavObjectRef& target,
                                                                                      NotificationSelector selector);
    static std::shared_ptr<TavObserver> observeNotificationTargetSelectorObjectCenter(const QString& name, const TavObjectRef& target,
                                                                                      NotificationSelector selector,
                                                                                      const TavObjectRef& sender,
                                                                                      const std::shared_ptr<TavNotificationCenter>& center);
    // The same with a member function of a shared target.
    template<class T>
    static std::shared_ptr<TavObserver> observeNotificationTargetSelector(const QString& name, const std::shared_ptr<T>& target,
                                                                          void (T::*method)(const TavNotification&))
    {
        auto observer = observeNotificationTargetSelector(name, TavObjectRef(target), bind(target.get(), method));
        observer->m_targetClass = QString::fromLatin1(typeid(T).name());
        return observer;
    }
    template<class T>
    static std::shared_ptr<TavObserver> observeNotificationForActiveDocTargetSelector(const QString& name, const std::shared_ptr<T>& target,
                                                                                      void (T::*method)(const TavNotification&))
    {
        auto observer = observeNotificationForActiveDocTargetSelector(name, TavObjectRef(target), bind(target.get(), method));
        observer->m_targetClass = QString::fromLatin1(typeid(T).name());
        return observer;
    }

    // ---- Both modes ----
    // Ends the registration once (a second call does nothing), then forgets the target.
    void cleanup();
    ~TavObserver() override;
    TavObserver(const TavObserver&) = delete;
    TavObserver& operator=(const TavObserver&) = delete;

    bool cleanedUp() const { return m_cleanedUp; }
    const TavObjectRef& target() const { return m_target; }
    void setTarget(const TavObjectRef& target) { m_target = target; }
    const NotificationSelector& notificationSelector() const { return m_notificationSelector; }
    void setNotificationSelector(NotificationSelector selector) { m_notificationSelector = std::move(selector); }
    const KeyValueSelector& keyValueSelector() const { return m_keyValueSelector; }
    void setKeyValueSelector(KeyValueSelector selector) { m_keyValueSelector = std::move(selector); }
    std::shared_ptr<TavNotificationCenter> notificationCenter() const { return m_notificationCenter; }
    void setNotificationCenter(const std::shared_ptr<TavNotificationCenter>& center) { m_notificationCenter = center; }
    // Notification mode: the sender filter (none = any); key-value mode: the observed object.
    const TavObjectRef& observedObject() const { return m_observedObject; }
    void setObservedObject(const TavObjectRef& object) { m_observedObject = object; }
    const QString& targetClass() const { return m_targetClass; }
    void setTargetClass(const QString& name) { m_targetClass = name; }
    // Present in key-value mode only.
    const QString& keyPath() const { return m_keyPath; }
    void setKeyPath(const QString& keyPath) { m_keyPath = keyPath; }
    const QString& notifName() const { return m_notifName; }
    void setNotifName(const QString& name) { m_notifName = name; }
    bool isKeyValueMode() const { return !m_keyPath.isNull(); }

private:
    TavObserver() = default;
    template<class T>
    static NotificationSelector bind(T* raw, void (T::*method)(const TavNotification&))
    {
        // The centre calls only while the target is alive (and keeps a shared target alive meanwhile).
        return [raw, method](const TavNotification& n) { (raw->*method)(n); };
    }

    bool m_cleanedUp = false;
    TavObjectRef m_target;
    NotificationSelector m_notificationSelector;
    KeyValueSelector m_keyValueSelector;
    std::shared_ptr<TavNotificationCenter> m_notificationCenter;
    TavObjectRef m_observedObject;
    std::weak_ptr<TavObservable> m_observable;
    QString m_targetClass;
    QString m_keyPath;
    QString m_notifName;
};
