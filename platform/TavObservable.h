#pragma once
// Key-value observation: an observed object announces the changes of its key
// paths explicitly, with a change map, and the observers registered for that key path hear of
// them synchronously, on the announcing thread, in registration order.
//
// Change maps use these keys: "kind" (1, a setting), "new", "old" (present when the
// observer asked for them and the announcer gave them) and "notificationIsPrior" (true on the
// announcement made before a change, for observers that asked for it). Key paths are compared as
// whole texts.

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <vector>

class TavObservable;

// Observation options: bits that a registration combines.
enum TavKeyValueObservingOptions : unsigned {
    TavKeyValueObservingOptionNew = 0x01,
    TavKeyValueObservingOptionOld = 0x02,
    TavKeyValueObservingOptionInitial = 0x04,
    TavKeyValueObservingOptionPrior = 0x08,
};

inline const QString TavKeyValueChangeKindKey = QStringLiteral("kind");
inline const QString TavKeyValueChangeNewKey = QStringLiteral("new");
inline const QString TavKeyValueChangeOldKey = QStringLiteral("old");
inline const QString TavKeyValueChangeNotificationIsPriorKey = QStringLiteral("notificationIsPrior");

// What an observer implements to hear changes.
class TavKeyValueObserving {
public:
    virtual ~TavKeyValueObserving() = default;
    virtual void observeValueForKeyPathOfObjectChangeContext(const QString& keyPath, TavObservable* object,
                                                             const QVariantMap& change, void* context) = 0;
};

class TavObservable {
public:
    TavObservable() = default;
    TavObservable(const TavObservable&) = delete;
    TavObservable& operator=(const TavObservable&) = delete;
    virtual ~TavObservable() = default;

    // The observer is not owned: it must remove itself
    // (TavObserver does so in its clean-up). With the Initial option it hears the current value
    // (valueForKeyPath) at once.
    void addObserverForKeyPathOptionsContext(TavKeyValueObserving* observer, const QString& keyPath, unsigned options,
                                             void* context);
    // Drops every registration of the observer for the key path.
    void removeObserverForKeyPath(TavKeyValueObserving* observer, const QString& keyPath);

    // The current value of a key path, used for the Initial option; none by default.
    virtual QVariant valueForKeyPath(const QString& keyPath) const;

    // Announcements by the observed object: before a change (heard only with the Prior option) and
    // after it.
    void willChangeValueForKeyPath(const QString& keyPath, const QVariant& oldValue);
    void didChangeValueForKeyPath(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue);

    int observationCount() const;

private:
    struct Registration {
        TavKeyValueObserving* observer = nullptr;
        QString keyPath;
        unsigned options = 0;
        void* context = nullptr;
        bool active = true;
    };
    void announce(const QString& keyPath, const QVariant& oldValue, const QVariant& newValue, bool prior);

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Registration>> m_registrations;
};
