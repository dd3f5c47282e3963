#pragma once
// The one object through which the application reaches its preset containers: every option list,
// the colour-profile list, the image sizes and the seven libraries, each created on its getter's
// first call and the same object on every later call. It also keeps the fixed list of the 25
// containers that take part in start-up, file import and saving, routes a preset file to the
// container that imports it, and saves the current groups of those containers.
//
// Containers live as long as the process. Main thread only.

#include "engine/presets/TavPresetContainer.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

class TavImageSizesPresetContainer;
class TavToolsPresetContainer;

// The getters answering a plain container: getter name, container name, how it is made.
#define TAV_PRESET_MANAGER_CONTAINERS(X) \
    X(interpolationsContainer, "Interpolations", OptionList) \
    X(backgroundTypesContainer, "Background Types", OptionList) \
    X(orientationTypesContainer, "Orientation Types", OptionList) \
    X(printPaperTypesContainer, "Print Paper Types", OptionList) \
    X(printSizesContainer, "Print Sizes", OptionList) \
    X(unitsContainer, "Units", OptionList) \
    X(layerBlendingsContainer, "Layer Blendings", OptionList) \
    X(auxStampBlendingsPresetContainer, "AuxStamp Blendings", OptionList) \
    X(patternBlendingsPresetContainer, "Pattern Blendings", OptionList) \
    X(groupBlendingsContainer, "Group Blendings", OptionList) \
    X(stampTypesContainer, "Stamp Types", OptionList) \
    X(toolTypesContainer, "Tool Types", OptionList) \
    X(sampleSourcesContainer, "Sample Sources", OptionList) \
    X(colorsContainer, "Colors", Library) \
    X(brushesContainer, "Brushes", Library) \
    X(imagesContainer, "Images", Library) \
    X(patternsContainer, "Patterns", Library) \
    X(dynamicsSizeStylusContainer, "Dynamics Size Stylus", OptionList) \
    X(dynamicsAngleStylusContainer, "Dynamics Angle Stylus", OptionList) \
    X(dynamicsSizeContainer, "Dynamics Size", OptionList) \
    X(dynamicsAngleContainer, "Dynamics Angle", OptionList) \
    X(dynamicControlsContainer, "Dynamic Controls", OptionList) \
    X(strokePositionsContainer, "Stroke Positions", OptionList) \
    X(glowPositionsContainer, "Glow Positions", OptionList) \
    X(bevelPositionsContainer, "Bevel Positions", OptionList) \
    X(effectAlgorithmsPresetContainer, "Effect Algorithms", OptionList) \
    X(layerMaskingsPresetContainer, "Layer Maskings", OptionList) \
    X(combinesPresetContainer, "Combines", OptionList) \
    X(transformModesPresetContainer, "Transform Modes", OptionList) \
    X(transformPointsPresetContainer, "Transform Points", OptionList) \
    X(drawingModesPresetContainer, "Drawing Modes", OptionList) \
    X(canvasAnchorsPresetContainer, "Canvas Anchors", OptionList) \
    X(aspectRatiosPresetContainer, "Aspect Ratios", OptionList) \
    X(layerEffectsPresetContainer, "Layer Effects", Library) \
    X(gradientsContainer, "Gradients", Library) \
    X(gradientRepeatsContainer, "Gradient Repeats", OptionList) \
    X(gradientShapesContainer, "Gradient Shapes", OptionList) \
    X(wetPaintConfigurationsContainer, "Wet Paint Configurations", OptionList) \
    X(toneRangesContainer, "Tone Ranges", OptionList) \
    X(colorRangesContainer, "Color Ranges", OptionList) \
    X(spongeModesContainer, "Sponge Modes", OptionList) \
    X(moveModesContainer, "Move Modes", OptionList) \
    X(edgeModesContainer, "Edge Modes", OptionList) \
    X(brushBlendingsContainer, "Brush Blendings", OptionList) \
    X(brushAutosetBlendingsContainer, "Brush Auto Blendings", OptionList) \
    X(textAlignmentsPresetContainer, "Text Alignments", OptionList) \
    X(fillEdgesPresetContainer, "Fill Edges", OptionList) \
    X(grayscaleMethodsPresetContainer, "Grayscale Methods", OptionList) \
    X(rgbaChannelsPresetContainer, "RGBA Channels", OptionList) \
    X(coordinateChangesPresetContainer, "Coordinate Changes", OptionList) \
    X(elastifyModesPresetContainer, "Elastify Modes", OptionList) \
    X(directionsContainer, "Directions", OptionList) \
    X(cloudBlendingsContainer, "Cloud Blendings", OptionList) \
    X(numbersContainer, "Numbers", OptionList) \
    X(lightTypesContainer, "Light Types", OptionList) \
    X(embossSourcesContainer, "Emboss Sources", OptionList) \
    X(depthOfFieldModesContainer, "Depth Of Field Modes", OptionList) \
    X(stylizeDirectionContainer, "Stylize Directions", OptionList) \
    X(cursorShapeContainer, "Cursor Shapes", OptionList) \
    X(patternOffsetsContainer, "Pattern Offsets", OptionList) \
    X(blendTransparencyContainer, "Blend Transparency", OptionList) \
    X(auxModesContainer, "Aux Modes", OptionList) \
    X(fillModesContainer, "Fill Modes", OptionList) \
    X(patternFilteringsContainer, "Pattern Filterings", OptionList) \
    X(preferredToolsContainer, "Preferred Tools", OptionList) \
    X(smoothingModesContainer, "Smoothing Modes", OptionList) \
    X(smoothingEnablingModesContainer, "Smoothing Enabling Modes", OptionList) \
    X(edgeDetectColorModesContainer, "Edge Detect Color Modes", OptionList) \
    X(simpleGradientTypeContainer, "Simple Gradient Types", OptionList) \
    X(gradientSidebarModesContainer, "Gradient Sidebar Mode", OptionList) \
    X(referenceViewModePresetContainer, "Reference View Modes", OptionList) \
    X(paletteCountsContainer, "Palette Counts", OptionList) \
    X(paletteStylesContainer, "Palette Styles", OptionList) \
    X(sidebarOpacitySliderModesContainer, "Sidebar Slider Modes", OptionList) \
    X(RGBandRYBContainer, "RGB RYB", OptionList) \
    X(circleAndSquareContainer, "Circle Square", OptionList) \
    X(RGBHSBContainer, "RGBHSB", OptionList) \
    X(guideLayoutContainer, "Guide Layout", OptionList) \
    X(sampleSizesContainer, "Sample Sizes", OptionList) \
    X(bucketFillModesContainer, "Bucket Fill Modes", OptionList) \
    X(colorMixingModesContainer, "Color Mixing Modes", OptionList)

class TavProcessingManager;

class TavPresetManager {
public:
    using ErrorCompletion = TavPresetContainer::ErrorCompletion;

    static TavPresetManager& sharedInstance();

#define TAV_DECLARE_GETTER(getter, containerName, kind) std::shared_ptr<TavPresetContainer> getter();
    TAV_PRESET_MANAGER_CONTAINERS(TAV_DECLARE_GETTER)
#undef TAV_DECLARE_GETTER
    // The colour profiles a document can be given.
    std::shared_ptr<TavPresetContainer> colorProfilesContainer();
    // The sizes the New Image dialog offers.
    std::shared_ptr<TavImageSizesPresetContainer> imageSizesContainer();
    // The tools library, also the registry of the active tool. Its first opening is guarded: a
    // start that stopped while the tools were being opened discards the tools' current
    // application group, so that they are set up again from the application's own group.
    std::shared_ptr<TavToolsPresetContainer> toolsContainer();

    // Has the processing manager end every tool gesture by recording the active tool's brush
    // among the recent brushes.
    void installToolGestureEndedHook(TavProcessingManager& processing);

    // The 25 containers of start-up, import and saving, in their fixed order.
    QList<std::shared_ptr<TavPresetContainer>> allContainers();
    // Creates those containers, then gives every tool the current tool's colour.
    void createNecessaryContainers();
    // The container a getter of this manager answers, by the getter's name. Names come from stored
    // interface configuration, so only the getters are reachable this way: any other name answers
    // null.
    std::shared_ptr<TavPresetContainer> containerWithName(const QString& getterName);
    // Whether a container of allContainers imports files with the name's extension (any case).
    bool isFileSupported(const QString& fileName);
    // Imports the file into the first container that accepts it, the preferred one (may be null)
    // tried first. The completion runs once, on the main thread: with null at once when no
    // container accepts the file, else with the import's result after the file was read.
    void importFromURLPrefContainerAppendCompletion(const QString& url, const std::shared_ptr<TavPresetContainer>& preferred,
                                                    bool append, ErrorCompletion completion);
    // Saves the loaded current groups of the libraries and the colour-profile list among
    // allContainers, except the tools (the application saves those itself). Option lists are
    // never saved, and a group never asked for is not loaded to be saved.
    void saveAll();

    // For tests: forgets every container, so that the next getter call makes a new one.
    void removeAllContainersForTesting();

private:
    TavPresetManager() = default;

    std::map<QString, std::shared_ptr<TavPresetContainer>> m_containers;
    std::shared_ptr<TavPresetContainer> m_colorProfiles;
    std::shared_ptr<TavImageSizesPresetContainer> m_imageSizes;
    std::shared_ptr<TavToolsPresetContainer> m_tools;
};
