/*
 * Ties a callback to either a key-value change or a notification and undoes that registration when
 * the observer is cleaned up or destroyed. The convenience functions all end in one of two
 * creating functions, one for each mode. Key-value changes pass through this object and didChange,
 * whereas notifications go from the centre straight to the registered selector. Whether the key
 * path is null decides which kind of registration cleanup removes.
 */
#include "engine/properties/TavObserver.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TavNotificationCenter.h"

// ---- Key-value mode ----------------------------------------------------------------------------

std::shared_ptr<TavObserver> TavObserver::createWithObjectKeyPathTargetSelectorOptions(const std::shared_ptr<TavObservable>& object,
                                                                                       const QString& keyPath, const TavObjectRef& target,
                                                                                       KeyValueSelector selector, unsigned options)
{
    if (!object) return nullptr;
    std::shared_ptr<TavObserver> observer(new TavObserver);
    observer->m_target = target;
    observer->m_keyValueSelector = std::move(selector);
    observer->m_observedObject = TavObjectRef(object);
    observer->m_observable = object;
    // A null key path is replaced by a non-null one because isKeyValueMode tests isNull; otherwise
    // cleanup would take the notification branch and leave this registration in place.
    observer->m_keyPath = keyPath.isNull() ? QString(QLatin1String("")) : keyPath;
    observer->m_notificationCenter = TavDocumentControllerInterface::currentActiveCenter();  // stored, not used in this mode
    // Registration comes last, so a change delivered from within this call would already find the
    // target and selector set. The object receives a raw pointer, which also serves as the
    // context, so the registration must not outlive the observer; the destructor sees to that
    // through cleanup.
    object->addObserverForKeyPathOptionsContext(observer.get(), observer->m_keyPath, options, observer.get());
    return observer;
}

std::shared_ptr<TavObserver> TavObserver::observeObjectKeyPathTargetSelector(const std::shared_ptr<TavObservable>& object,
                                                                             const QString& keyPath, const TavObjectRef& target,
                                                                             KeyValueSelector selector)
{
    return createWithObjectKeyPathTargetSelectorOptions(object, keyPath, target, std::move(selector), 0);
}

std::shared_ptr<TavObserver> TavObserver::observeObjectKeyPathTargetSelectorOptions(const std::shared_ptr<TavObservable>& object,
                                                                                    const QString& keyPath, const TavObjectRef& target,
                                                                                    KeyValueSelector selector, unsigned options)
{
    return createWithObjectKeyPathTargetSelectorOptions(object, keyPath, target, std::move(selector), options);
}

void TavObserver::observeValueForKeyPathOfObjectChangeContext(const QString&, TavObservable*, const QVariantMap& change, void* context)
{
    // The context is the pointer given at registration, so a change registered under another
    // context is ignored even if it has the same key path.
    if (context != this) return;
    didChange(change);
}

void TavObserver::didChange(const QVariantMap& change)
{
    // A change that still arrives after cleanup is dropped here, before the emptied target is
    // looked at.
    if (m_cleanedUp) return;
    // The strong reference is held until the function returns, so the target cannot be destroyed
    // while its callback runs.
    const std::shared_ptr<void> alive = m_target.lock();
    if (!alive) {
        // The target has gone: the observation ends here, and nothing is delivered.
        cleanup();
        return;
    }
    // The observed object is held weakly too, so the selector must be ready for a null object.
    const std::shared_ptr<TavObservable> object = m_observable.lock();
    if (m_keyValueSelector) m_keyValueSelector(change, object);
}

// ---- Notification mode -------------------------------------------------------------------------

std::shared_ptr<TavObserver> TavObserver::createWithNotificationTargetSelectorObjectCenter(
    const QString& name, const TavObjectRef& target, NotificationSelector selector, const TavObjectRef& sender,
    const std::shared_ptr<TavNotificationCenter>& center)
{
    std::shared_ptr<TavObserver> observer(new TavObserver);
    observer->m_notifName = name;
    observer->m_target = target;
    // Copied rather than moved, because the same selector is moved into the centre below. The
    // centre gets its own copy, so a later setNotificationSelector does not change what is
    // delivered.
    observer->m_notificationSelector = selector;
    observer->m_observedObject = sender;
    observer->m_notificationCenter = center;
    if (center) {
        // Removing the same target, name and sender first keeps a repeated registration from
        // delivering twice. An earlier observer for that triple then shares the new registration.
        center->removeObserverNameObject(target, name, sender);
        center->addObserverSelectorNameObject(target, std::move(selector), name, sender);
    }
    return observer;
}

std::shared_ptr<TavObserver> TavObserver::observeNotificationTargetSelector(const QString& name, const TavObjectRef& target,
                                                                            NotificationSelector selector)
{
    return createWithNotificationTargetSelectorObjectCenter(name, target, std::move(selector), TavObjectRef(),
                                                            TavNotificationCenter::defaultCenter());
}

std::shared_ptr<TavObserver> TavObserver::observeNotificationTargetObjectSelector(const QString& name, const TavObjectRef& target,
                                                                                  const TavObjectRef& sender, NotificationSelector selector)
{
    return createWithNotificationTargetSelectorObjectCenter(name, target, std::move(selector), sender,
                                                            TavNotificationCenter::defaultCenter());
}

std::shared_ptr<TavObserver> TavObserver::observeNotificationForActiveDocTargetSelector(const QString& name, const TavObjectRef& target,
                                                                                        NotificationSelector selector)
{
    // The centre is looked up once and stored, so the observer stays with that document's centre
    // when another document becomes active.
    return createWithNotificationTargetSelectorObjectCenter(name, target, std::move(selector), TavObjectRef(),
                                                            TavDocumentControllerInterface::currentActiveCenter());
}

std::shared_ptr<TavObserver> TavObserver::observeNotificationTargetSelectorObjectCenter(const QString& name, const TavObjectRef& target,
                                                                                        NotificationSelector selector,
                                                                                        const TavObjectRef& sender,
                                                                                        const std::shared_ptr<TavNotificationCenter>& center)
{
    return createWithNotificationTargetSelectorObjectCenter(name, target, std::move(selector), sender, center);
}

// ---- Both modes --------------------------------------------------------------------------------

void TavObserver::cleanup()
{
    if (m_cleanedUp) return;
    // Set before the removal, so that a nested call to cleanup during it returns at once.
    m_cleanedUp = true;
    if (isKeyValueMode()) {
        // If the observed object has already gone, there is nothing left to deregister from.
        if (const auto object = m_observable.lock()) object->removeObserverForKeyPath(this, m_keyPath);
    } else if (m_notificationCenter) {
        // Removal uses the present target, name and sender, so these must still equal the
        // registered ones; changing them through the setters beforehand would make this look for a
        // different registration.
        m_notificationCenter->removeObserverNameObject(m_target, m_notifName, m_observedObject);
    }
    // Cleared only now, since the removal above needs the target to identify the registration.
    m_target = TavObjectRef();
}

TavObserver::~TavObserver()
{
    // Releasing the last reference is therefore enough to end the observation; after an explicit
    // cleanup this call does nothing.
    cleanup();
}
