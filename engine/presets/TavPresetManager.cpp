#include "engine/presets/TavPresetManager.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"

namespace {
std::shared_ptr<TavPresetContainer> containerNamed(std::shared_ptr<TavPresetContainer>& slot, const char* name)
{
    if (!slot) slot = TavPresetContainer::createWithName(QString::fromLatin1(name));
    return slot;
}

// Which shared container supplies the objects of a property set's slot.
std::shared_ptr<TavPresetContainer> containerForObjectName(const QString& name)
{
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    if (name == QLatin1String("pattern") || name == QLatin1String("patternItem")) return manager.patternsContainer();
    if (name == QLatin1String("gradient") || name == QLatin1String("gradientItem")) return manager.gradientsContainer();
    if (name == QLatin1String("imageItem")) return manager.imagesContainer();
    if (name.contains(QLatin1String("color"), Qt::CaseInsensitive)) return manager.colorsContainer();
    return nullptr;
}

const bool lookupInstalled = (TavProperties::setPresetContainerLookup(&containerForObjectName), true);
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

std::shared_ptr<TavPresetContainer> TavPresetManager::unitsContainer()
{
    return containerNamed(m_units, "Units");
}

std::shared_ptr<TavToolsPresetContainer> TavPresetManager::toolsContainer()
{
    if (!m_tools) m_tools = TavToolsPresetContainer::create();
    return m_tools;
}
