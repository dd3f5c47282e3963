#pragma once
// A notification: a name, an object and a user-info map, delivered by TavNotificationCenter.
// The object is either an engine object held by std::shared_ptr (a property, a layer), a dictionary
// (alert, progress and info-bar requests carry their map as the object), or nothing.

#include "platform/TavObjectRef.h"

#include <QString>
#include <QVariantMap>

#include <any>
#include <memory>

class TavNotification {
public:
    TavNotification() = default;
    explicit TavNotification(QString name) : m_name(std::move(name)) {}
    TavNotification(QString name, std::nullptr_t, QVariantMap userInfo = {}) : m_name(std::move(name)), m_userInfo(std::move(userInfo)) {}
    template<class T>
    TavNotification(QString name, const std::shared_ptr<T>& object, QVariantMap userInfo = {})
        : m_name(std::move(name)), m_userInfo(std::move(userInfo))
    {
        if (object) {
            m_object = object;
            m_sender = TavObjectRef(object);
        }
    }
    // A notification whose object is a dictionary (the request notifications).
    TavNotification(QString name, QVariantMap objectDictionary, QVariantMap userInfo = {})
        : m_name(std::move(name)), m_object(std::move(objectDictionary)), m_userInfo(std::move(userInfo))
    {
    }

    // A notification whose object is a plain value (a progress fraction, say).
    TavNotification(QString name, const QVariant& value) : m_name(std::move(name)), m_object(value) {}

    const QString& name() const { return m_name; }
    const QVariantMap& userInfo() const { return m_userInfo; }

    bool hasObject() const { return m_object.has_value(); }
    // The object, when it was posted as a std::shared_ptr<T> of exactly this T; else null.
    template<class T>
    std::shared_ptr<T> object() const
    {
        if (const auto* p = std::any_cast<std::shared_ptr<T>>(&m_object)) return *p;
        return nullptr;
    }
    // The object is a dictionary (request notifications).
    bool objectIsDictionary() const { return std::any_cast<QVariantMap>(&m_object) != nullptr; }
    // The object when it is a dictionary; else an empty map.
    QVariantMap objectDictionary() const
    {
        if (const auto* p = std::any_cast<QVariantMap>(&m_object)) return *p;
        return {};
    }
    // The object when it is a plain value; else an invalid variant.
    QVariant objectValue() const
    {
        if (const auto* p = std::any_cast<QVariant>(&m_object)) return *p;
        return {};
    }
    // A weak reference to the object (none when the object is a dictionary or absent); what the
    // sender filter of a registration is compared with.
    const TavObjectRef& sender() const { return m_sender; }

private:
    QString m_name;
    std::any m_object;
    TavObjectRef m_sender;
    QVariantMap m_userInfo;
};
