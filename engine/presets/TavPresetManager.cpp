#include "engine/presets/TavPresetManager.h"

#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavImageSizesPresetContainer.h"
#include "engine/presets/TavPredefinedColorProfilesPresetContainer.h"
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

std::shared_ptr<TavPresetContainer> TavPresetManager::optionList(const char* listName)
{
    auto& slot = m_optionLists[QString::fromLatin1(listName)];
    if (!slot) slot = TavOptionListPresetContainer::createWithListName(QString::fromLatin1(listName));
    return slot;
}

std::shared_ptr<TavPresetContainer> TavPresetManager::unitsContainer() { return optionList("Units"); }
std::shared_ptr<TavPresetContainer> TavPresetManager::interpolationsContainer() { return optionList("Interpolations"); }
std::shared_ptr<TavPresetContainer> TavPresetManager::canvasAnchorsPresetContainer() { return optionList("Canvas Anchors"); }
std::shared_ptr<TavPresetContainer> TavPresetManager::backgroundTypesContainer() { return optionList("Background Types"); }
std::shared_ptr<TavPresetContainer> TavPresetManager::orientationTypesContainer() { return optionList("Orientation Types"); }
std::shared_ptr<TavPresetContainer> TavPresetManager::printPaperTypesContainer() { return optionList("Print Paper Types"); }
std::shared_ptr<TavPresetContainer> TavPresetManager::layerMaskingsPresetContainer() { return optionList("Layer Maskings"); }
std::shared_ptr<TavPresetContainer> TavPresetManager::referenceViewModePresetContainer()
{
    return optionList("Reference View Modes");
}
std::shared_ptr<TavPresetContainer> TavPresetManager::numbersContainer() { return optionList("Numbers"); }

std::shared_ptr<TavPresetContainer> TavPresetManager::colorProfilesContainer()
{
    if (!m_colorProfiles) m_colorProfiles = TavPredefinedColorProfilesPresetContainer::create();
    return m_colorProfiles;
}

std::shared_ptr<TavImageSizesPresetContainer> TavPresetManager::imageSizesContainer()
{
    if (!m_imageSizes) m_imageSizes = TavImageSizesPresetContainer::create();
    return m_imageSizes;
}

std::shared_ptr<TavToolsPresetContainer> TavPresetManager::toolsContainer()
{
    if (!m_tools) m_tools = TavToolsPresetContainer::create();
    return m_tools;
}

std::shared_ptr<TavPresetContainer> TavPresetManager::containerWithName(const QString& getterName)
{
    using Getter = std::shared_ptr<TavPresetContainer> (TavPresetManager::*)();
    static const std::map<QString, Getter> getters = {
        {"patternsContainer", &TavPresetManager::patternsContainer},
        {"gradientsContainer", &TavPresetManager::gradientsContainer},
        {"imagesContainer", &TavPresetManager::imagesContainer},
        {"colorsContainer", &TavPresetManager::colorsContainer},
        {"unitsContainer", &TavPresetManager::unitsContainer},
        {"interpolationsContainer", &TavPresetManager::interpolationsContainer},
        {"canvasAnchorsPresetContainer", &TavPresetManager::canvasAnchorsPresetContainer},
        {"backgroundTypesContainer", &TavPresetManager::backgroundTypesContainer},
        {"orientationTypesContainer", &TavPresetManager::orientationTypesContainer},
        {"printPaperTypesContainer", &TavPresetManager::printPaperTypesContainer},
        {"layerMaskingsPresetContainer", &TavPresetManager::layerMaskingsPresetContainer},
        {"referenceViewModePresetContainer", &TavPresetManager::referenceViewModePresetContainer},
        {"numbersContainer", &TavPresetManager::numbersContainer},
        {"colorProfilesContainer", &TavPresetManager::colorProfilesContainer},
    };
    if (getterName == QLatin1String("toolsContainer")) return toolsContainer();
    if (getterName == QLatin1String("imageSizesContainer")) return imageSizesContainer();
    const auto found = getters.find(getterName);
    return found == getters.end() ? nullptr : (this->*found->second)();
}
