/*
 * Makes these containers hold key-number groups by answering that group's class.
 */
#include "engine/presets/TavPresetKeyNumberContainer.h"

#include "engine/presets/TavPresetKeyNumberGroup.h"

const TavPresetGroupClass& TavPresetKeyNumberContainer::groupClass() const
{
    return TavPresetGroupClass::of<TavPresetKeyNumberGroup>();
}
