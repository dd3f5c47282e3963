#pragma once
// The preset manager, as far as the property model and the preset groups need it now: the
// process-wide manager and the shared containers of patterns, gradients, images and colours, the
// document, layer, view and print option lists and the tools library, each created on first use,
// never null, and the same object on every call.

#include <QString>

#include <map>
#include <memory>

class TavPresetContainer;
class TavImageSizesPresetContainer;
class TavToolsPresetContainer;

class TavPresetManager {
public:
    static TavPresetManager& sharedInstance();

    std::shared_ptr<TavPresetContainer> patternsContainer();
    std::shared_ptr<TavPresetContainer> gradientsContainer();
    std::shared_ptr<TavPresetContainer> imagesContainer();
    std::shared_ptr<TavPresetContainer> colorsContainer();
    // The document, layer, view and print option lists.
    std::shared_ptr<TavPresetContainer> unitsContainer();
    std::shared_ptr<TavPresetContainer> interpolationsContainer();
    std::shared_ptr<TavPresetContainer> canvasAnchorsPresetContainer();
    std::shared_ptr<TavPresetContainer> backgroundTypesContainer();
    std::shared_ptr<TavPresetContainer> orientationTypesContainer();
    std::shared_ptr<TavPresetContainer> printPaperTypesContainer();
    std::shared_ptr<TavPresetContainer> layerMaskingsPresetContainer();
    std::shared_ptr<TavPresetContainer> referenceViewModePresetContainer();
    std::shared_ptr<TavPresetContainer> numbersContainer();
    // The colour profiles a document can be given.
    std::shared_ptr<TavPresetContainer> colorProfilesContainer();
    // The sizes the New Image dialog offers.
    std::shared_ptr<TavImageSizesPresetContainer> imageSizesContainer();
    // The tools library, also the registry of the active tool.
    std::shared_ptr<TavToolsPresetContainer> toolsContainer();

    // The container a getter of this manager answers, by the getter's name. Names come from stored
    // interface configuration, so only the getters are reachable this way: any other name answers
    // null.
    std::shared_ptr<TavPresetContainer> containerWithName(const QString& getterName);

private:
    TavPresetManager() = default;

    std::shared_ptr<TavPresetContainer> m_patterns;
    std::shared_ptr<TavPresetContainer> m_gradients;
    std::shared_ptr<TavPresetContainer> m_images;
    std::shared_ptr<TavPresetContainer> m_colors;
    // The option lists, by list name.
    std::shared_ptr<TavPresetContainer> optionList(const char* listName);

    std::map<QString, std::shared_ptr<TavPresetContainer>> m_optionLists;
    std::shared_ptr<TavPresetContainer> m_colorProfiles;
    std::shared_ptr<TavImageSizesPresetContainer> m_imageSizes;
    std::shared_ptr<TavToolsPresetContainer> m_tools;
};
