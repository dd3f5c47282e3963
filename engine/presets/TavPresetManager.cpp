#include "engine/presets/TavPresetManager.h"

#include "engine/presets/TavPresetContainer.h"

namespace {
std::shared_ptr<TavPresetContainer> containerNamed(std::shared_ptr<TavPresetContainer>& slot, const char* name)
{
    if (!slot) slot = TavPresetContainer::createWithName(QString::fromLatin1(name));
    return slot;
}
}  // namespace

TavPresetManager& TavPresetManager::sharedInstance()
{
    static TavPresetManager manager;
    return manager;
}

std::shared_ptr<TavPresetContainer> TavPresetManager::patternsContainer()
{
    return containerNamed(m_patterns, "Patterns");
}

std::shared_ptr<TavPresetContainer> TavPresetManager::gradientsContainer()
{
    return containerNamed(m_gradients, "Gradients");
}

std::shared_ptr<TavPresetContainer> TavPresetManager::imagesContainer()
{
    return containerNamed(m_images, "Images");
}

std::shared_ptr<TavPresetContainer> TavPresetManager::colorsContainer()
{
    return containerNamed(m_colors, "Colors");
}
