/*
 * Subscribes to the default notification center on construction and unsubscribes on destruction,
 * so a recorder's scope decides which changes a test sees. Each notification becomes a list entry,
 * which tests read through changes or countFor and drop with clear between steps. The JSON helper
 * shares no state with the recorder.
 */
#pragma once
// Records every "TavPresetItemDidChange" posted while it lives, and a brush written to JSON text
// and parsed back, as a group file would hand it over.

#include "engine/presets/TavPresetItem.h"
#include "platform/TavNotificationCenter.h"

#include <QJsonDocument>
#include <QList>
#include <QVariantMap>

#include <memory>

namespace brushtest {

class ChangeRecorder {
public:
    struct Change {
        int change;
        QString key;
        // Owning the item keeps its address from being reused, so the pointer comparison in
        // countFor can't match a later item.
        std::shared_ptr<TavPresetItem> item;
    };
    ChangeRecorder()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token),
            [this](const TavNotification& notification) {
                const QVariantMap object = notification.objectDictionary();
                m_changes.append({object.value("change").toInt(), object.value("key").toString(),
                                  object.value("presetItem").value<std::shared_ptr<TavPresetItem>>()});
            },
            TavPresetItemDidChange);
    }
    ~ChangeRecorder() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }
    // The handler captures this, and a copy would share the token, so destroying either one would
    // end the subscription.
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    const QList<Change>& changes() const { return m_changes; }
    int countFor(const TavPresetItem* item, const QString& key) const
    {
        int count = 0;
        for (const Change& change : m_changes) count += change.item.get() == item && change.key == key;
        return count;
    }
    void clear() { m_changes.clear(); }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    QList<Change> m_changes;
};

// Value types can change on the way: an int does not come back as an int.
inline QVariantMap throughJson(const QVariantMap& dictionary)
{
    return QJsonDocument::fromJson(QJsonDocument::fromVariant(dictionary).toJson()).toVariant().toMap();
}

}  // namespace brushtest
