#pragma once
// What the bars read of a "TavPresetItemDidChange" notification: whether the item that changed
// is a given one (the bar's tool, its brush), and which key changed.

#include "engine/presets/TavPresetItem.h"
#include "platform/TavNotification.h"

#include <memory>

namespace presetchange {

inline bool isOfItem(const TavNotification& notification, const std::shared_ptr<TavPresetItem>& item)
{
    return item && notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>() == item;
}

inline bool isOfItemAndKey(const TavNotification& notification, const std::shared_ptr<TavPresetItem>& item, const QString& key)
{
    return isOfItem(notification, item) && notification.objectDictionary().value(QStringLiteral("key")).toString() == key;
}

}  // namespace presetchange
