/*
 * Follows the base group's change handling with a notification whose object is the colours
 * library, so observers of the library hear of changes inside its groups.
 */
#include "engine/presets/TavColorsPresetGroup.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavNotificationCenter.h"

void TavColorsPresetGroup::groupChanged()
{
    TavPresetGroup::groupChanged();
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification,
                                                                       TavPresetManager::sharedInstance().colorsContainer());
}
