/*
 * Searches a group's items one by one for an option's number.
 */
#include "engine/presets/TavPresetKeyNumberGroup.h"

#include "engine/presets/TavPresetKeyNumberItem.h"

std::shared_ptr<TavPresetItem> TavPresetKeyNumberGroup::itemForIntValue(qint32 value) const
{
    for (const auto& item : items()) {
        const auto* option = dynamic_cast<const TavPresetKeyNumberItem*>(item.get());
        // intValue answers 0 for an option without a number, so without hasNumber a search for 0
        // could return one.
        if (option && option->hasNumber() && option->intValue() == value) return item;
    }
    return nullptr;
}
