/*
 * Passes a change of a group on to the images library, so that observers registered for the
 * library container hear of it too.
 */
#include "engine/presets/TavImagesPresetGroup.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavNotificationCenter.h"

void TavImagesPresetGroup::groupChanged()
{
    // The base deals with the change first, before observers of the library are told.
    TavPresetGroup::groupChanged();
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification,
                                                                       TavPresetManager::sharedInstance().imagesContainer());
}
