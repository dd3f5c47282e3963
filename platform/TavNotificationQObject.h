#pragma once
// Notifications whose object is a Qt object (a control announcing its own gesture). The object
// travels in the value form of TavNotification as a weak pointer, so a notification kept after
// its object was destroyed answers null. Such a notification has no sender: observers register
// for the name with any sender and compare the object.

#include "platform/TavNotification.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace notification {

inline TavNotification withQObject(const QString& name, QObject* object)
{
    return TavNotification(name, QVariant::fromValue(QPointer<QObject>(object)));
}

// The Qt object of a notification made by withQObject while it exists; else null.
inline QObject* qObject(const TavNotification& notification)
{
    const QVariant value = notification.objectValue();
    return value.canConvert<QPointer<QObject>>() ? value.value<QPointer<QObject>>().data() : nullptr;
}

}  // namespace notification
