/*
 * Passes a change of the group on to the layer-effects library, after the base has dealt with it,
 * so that observers of the library container hear of it.
 */
#include "engine/presets/TavLayerEffectsPresetGroup.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavNotificationCenter.h"

void TavLayerEffectsPresetGroup::groupChanged()
{
    TavPresetGroup::groupChanged();
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification,
                                                                       TavPresetManager::sharedInstance().layerEffectsPresetContainer());
}
