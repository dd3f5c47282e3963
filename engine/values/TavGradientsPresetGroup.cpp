/*
 * Turns gradient file dictionaries into items, adds them in bulk with a single groupChanged at the
 * end, and passes each groupChanged on to the library's observers.
 */
#include "engine/values/TavGradientsPresetGroup.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavNotificationCenter.h"

void TavGradientsPresetGroup::groupChanged()
{
    // The base class handles the change before observers of the library hear of it.
    TavPresetGroup::groupChanged();
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification,
                                                                       TavPresetManager::sharedInstance().gradientsContainer());
}

QList<std::shared_ptr<TavPresetItem>> TavGradientsPresetGroup::gradientsFromArrayGRD(const QVariantList& gradients)
{
    QList<std::shared_ptr<TavPresetItem>> items;
    // A value that is not a map reads as an empty dictionary; one that yields no gradient is
    // skipped.
    for (const QVariant& dictionary : gradients)
        if (auto gradient = TavGradientPresetItem::createWithDictGRD(dictionary.toMap())) items.append(gradient);
    return items;
}

int TavGradientsPresetGroup::addGradients(const QList<std::shared_ptr<TavPresetItem>>& gradients)
{
    int added = 0;
    // Keep this paired with enableNotifications below; there is no early return between them.
    disableNotifications();
    for (const auto& gradient : gradients)
        if (addItemQuiet(gradient)) ++added;
    enableNotifications();
    groupChanged();
    return added;
}
