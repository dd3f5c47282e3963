#pragma once
// The preset manager, as far as the property model and the preset groups need it now: the
// process-wide manager and the shared containers of patterns, gradients, images and colours, the
// units list and the tools library, created on first use and never null. The preset framework completes the class (loading, the other
// containers and option lists).

#include <memory>

class TavPresetContainer;
class TavToolsPresetContainer;

class TavPresetManager {
public:
    static TavPresetManager& sharedInstance();

    std::shared_ptr<TavPresetContainer> patternsContainer();
    std::shared_ptr<TavPresetContainer> gradientsContainer();
    std::shared_ptr<TavPresetContainer> imagesContainer();
    std::shared_ptr<TavPresetContainer> colorsContainer();
    // The option list of measurement units.
    std::shared_ptr<TavPresetContainer> unitsContainer();
    // The tools library, also the registry of the active tool.
    std::shared_ptr<TavToolsPresetContainer> toolsContainer();

private:
    TavPresetManager() = default;

    std::shared_ptr<TavPresetContainer> m_patterns;
    std::shared_ptr<TavPresetContainer> m_gradients;
    std::shared_ptr<TavPresetContainer> m_images;
    std::shared_ptr<TavPresetContainer> m_colors;
    std::shared_ptr<TavPresetContainer> m_units;
    std::shared_ptr<TavToolsPresetContainer> m_tools;
};
