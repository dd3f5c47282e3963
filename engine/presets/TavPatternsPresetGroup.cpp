/*
 * Lets a change in a group of patterns take the base class's course first, then announces it with
 * the shared patterns container as sender.
 */
#include "engine/presets/TavPatternsPresetGroup.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavNotificationCenter.h"

void TavPatternsPresetGroup::groupChanged()
{
    TavPresetGroup::groupChanged();
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification,
                                                                       TavPresetManager::sharedInstance().patternsContainer());
}
