#include "engine/presets/TavPresetContainer.h"

std::shared_ptr<TavPresetContainer> TavPresetContainer::createWithName(const QString& name)
{
    return std::shared_ptr<TavPresetContainer>(new TavPresetContainer(name));
}
