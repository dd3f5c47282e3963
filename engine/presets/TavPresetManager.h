#pragma once
// The preset manager, as far as the property model needs it now:
// the process-wide manager and the shared containers of patterns, gradients, images and colours,
// created on first use and never null. The preset framework completes the class (loading, the other
// containers and option lists).

#include <memory>

class TavPresetContainer;

class TavPresetManager {
public:
    static TavPresetManager& sharedInstance();

    std::shared_ptr<TavPresetContainer> patternsContainer();
    std::shared_ptr<TavPresetContainer> gradientsContainer();
    std::shared_ptr<TavPresetContainer> imagesContainer();
    std::shared_ptr<TavPresetContainer> colorsContainer();

private:
    TavPresetManager() = default;

    std::shared_ptr<TavPresetContainer> m_patterns;
    std::shared_ptr<TavPresetContainer> m_gradients;
    std::shared_ptr<TavPresetContainer> m_images;
    std::shared_ptr<TavPresetContainer> m_colors;
};
