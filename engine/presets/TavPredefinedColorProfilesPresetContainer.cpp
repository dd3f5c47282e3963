/*
 * Supplies the colour-profile list with its item class and with a default group file filled from
 * an application property list.
 */
#include "engine/presets/TavPredefinedColorProfilesPresetContainer.h"

#include "engine/presets/TavPredefinedColorProfileItem.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetGroupClass.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavResources.h"

std::shared_ptr<TavPredefinedColorProfilesPresetContainer> TavPredefinedColorProfilesPresetContainer::create()
{
    // The constructor is private, out of reach of std::make_shared. A shared_ptr must own the
    // object because the base posts changes with shared_from_this().
    return std::shared_ptr<TavPredefinedColorProfilesPresetContainer>(new TavPredefinedColorProfilesPresetContainer());
}

const TavPresetItemClass& TavPredefinedColorProfilesPresetContainer::itemClass() const
{
    return TavPredefinedColorProfileItem::presetItemClass();
}

void TavPredefinedColorProfilesPresetContainer::createDefaultGroupAtURL(const QString& url)
{
    const std::shared_ptr<TavPresetGroup> group = groupClass().createEmptyWithURLWithItemClass(url, itemClass());
    for (const QVariant& entry : TavResources::arrayPropertyListNamed(QStringLiteral("PredefinedColorProfiles"))) {
        const QVariantMap profile = entry.toMap();
        // An entry that is no map, or lacks a field, still adds an item, with empty texts and
        // number 0.
        group->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber(profile.value(QStringLiteral("key")).toString(),
                                                                       profile.value(QStringLiteral("name")).toString(),
                                                                       profile.value(QStringLiteral("number")).toLongLong()));
    }
    // The method returns nothing, so a failed write shows up as a breadcrumb and not as an error
    // to the caller.
    if (const std::optional<TavError> error = group->saveJSON())
        TavBreadcrumbs::leave(QStringLiteral("Colour profile list not written: %1").arg(error->failureReason));
    group->cleanup();
}
