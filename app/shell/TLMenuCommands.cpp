#include "app/shell/TLMenuCommands.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"

namespace {
constexpr int keys(QKeyCombination combination) { return combination.toCombined(); }

constexpr TLImageMenuCommand kEditCommands[] = {
    {"cut", "Cut", [](const TavImage3& i) { return i.editCanCut(); }, [](TavImage3& i) { i.editCut(); }, keys(Qt::CTRL | Qt::Key_X), true, "cut"},
    {"copy", "Copy", [](const TavImage3& i) { return i.editCanCopy(); }, [](TavImage3& i) { i.editCopy(); }, keys(Qt::CTRL | Qt::Key_C), false, "copy"},
    {"copyMerged", "Copy Merged", [](const TavImage3& i) { return i.editCanCopyMerged(); }, [](TavImage3& i) { i.editCopyMerged(); },
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
    {"copyUntrimmed", "Copy Untrimmed", [](const TavImage3& i) { return i.editCanCopy(); }, [](TavImage3& i) { i.editCopyUntrimmed(); }},
    {"copyUntrimmedMerged", "Copy Untrimmed Merged", [](const TavImage3& i) { return i.editCanCopyMerged(); },
     [](TavImage3& i) { i.editCopyUntrimmedMerged(); }},
    {"paste", "Paste", [](const TavImage3& i) { return i.editCanPaste(); }, [](TavImage3& i) { i.editPaste(); }, keys(Qt::CTRL | Qt::Key_V), false,
     "paste"},
    {"pasteWithoutFormat", "Paste Without Formatting", [](const TavImage3& i) { return i.editCanPasteWithoutFormat(); },
     [](TavImage3& i) { i.editPasteWithoutFormat(); }, keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V), false, "pasteAsPlainText"},
    {"pasteInPlace", "Paste In Place", [](const TavImage3& i) { return i.editCanPasteInPlace(); }, [](TavImage3& i) { i.editPasteInPlace(); },
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
    {"clear", "Clear", [](const TavImage3& i) { return i.editCanClear(); }, [](TavImage3& i) { i.editClear(); }, 0, true},
    {"fill", "Fill...", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFill(); }, keys(Qt::SHIFT | Qt::Key_F5)},
    {"patternFill", "Pattern Fill...", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editPatternFill(); }},
    {"fillWithWhite", "Fill With White", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFillWithWhite(); }},
    {"fillWithBlack", "Fill With Black", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFillWithBlack(); }},
    {"fillWithGray", "Fill With 50% Gray", [](const TavImage3& i) { return i.editCanFill(); }, [](TavImage3& i) { i.editFillWithGray(); }},
    {"fillWithCurrentColor", "Fill With Current Color", [](const TavImage3& i) { return i.editCanFill(); },
     [](TavImage3& i) { i.editFillWithCurrentColor(); }, keys(Qt::ALT | Qt::Key_Backspace)},
    {"inpaint", "Inpaint", [](const TavImage3& i) { return i.editCanInpaint(); }, [](TavImage3& i) { i.editInpaint(); }, 0, true},
    {"elastify", "Liquify", [](const TavImage3& i) { return i.editCanElastify(); }, [](TavImage3& i) { i.editElastify(); }},
    {"transform", "Free Transform", [](const TavImage3& i) { return i.editCanTransform(); }, [](TavImage3& i) { i.editTransform(); },
     keys(Qt::CTRL | Qt::Key_T), true},
    {"transformRotate90Right", "Rotate 90° Clockwise", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformRotate90Right(); }},
    {"transformRotate90Left", "Rotate 90° Counterclockwise", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformRotate90Left(); }},
    {"transformRotate180", "Rotate 180°", [](const TavImage3& i) { return i.editCanTransform(); }, [](TavImage3& i) { i.editTransformRotate180(); }},
    {"transformFlipHorizontal", "Flip Horizontal", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformFlipHorizontal(); }},
    {"transformFlipVertical", "Flip Vertical", [](const TavImage3& i) { return i.editCanTransform(); },
     [](TavImage3& i) { i.editTransformFlipVertical(); }},
};

// The selection commands ask and act on the image's selection facade.
template<bool (TavImageSelect::*Ask)() const>
bool selectionCan(const TavImage3& image)
{
    return image.select() && (image.select().get()->*Ask)();
}
template<void (TavImageSelect::*Act)()>
void onSelection(TavImage3& image)
{
    if (image.select()) (image.select().get()->*Act)();
}

constexpr TLImageMenuCommand kSelectionCommands[] = {
    {"selectAll", "Select All", selectionCan<&TavImageSelect::canSelectAll>, onSelection<&TavImageSelect::selectAll>, keys(Qt::CTRL | Qt::Key_A), false,
     "selectAll"},
    {"deselect", "Deselect", selectionCan<&TavImageSelect::canDeselect>, onSelection<&TavImageSelect::deselect>, keys(Qt::CTRL | Qt::Key_D)},
    {"reselect", "Reselect", selectionCan<&TavImageSelect::canReselect>, onSelection<&TavImageSelect::reselect>,
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
    {"selectInvert", "Invert Selection", selectionCan<&TavImageSelect::canInvert>, onSelection<&TavImageSelect::invert>,
     keys(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
};

constexpr TLImageMenuCommand kSelectionTransparencyCommands[] = {
    {"alphaToSelectionNew", "Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionNew>},
    {"alphaToSelectionAdd", "Add Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionAdd>},
    {"alphaToSelectionSubtract", "Subtract Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionSubtract>},
    {"alphaToSelectionIntersect", "Intersect Layer Transparency", selectionCan<&TavImageSelect::canAlphaToSelection>,
     onSelection<&TavImageSelect::alphaToSelectionIntersect>},
    {"mergedAlphaToSelectionNew", "Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionNew>, 0, true},
    {"mergedAlphaToSelectionAdd", "Add Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionAdd>},
    {"mergedAlphaToSelectionSubtract", "Subtract Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionSubtract>},
    {"mergedAlphaToSelectionIntersect", "Intersect Merged Transparency", selectionCan<&TavImageSelect::canMergedAlphaToSelection>,
     onSelection<&TavImageSelect::mergedAlphaToSelectionIntersect>},
};

constexpr TLImageMenuCommand kSelectionModifyCommands[] = {
    {"expandSelection", "Expand...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::expandSelection>},
    {"contractSelection", "Contract...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::contractSelection>},
    {"smoothSelection", "Smooth...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::smoothSelection>},
    {"borderSelection", "Border...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::borderSelection>},
    {"blurSelection", "Feather...", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::blurSelection>},
    {"hardEdgesSelection", "Hard Edges", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::sharpen>, 0, true},
};

constexpr TLImageMenuCommand kSelectionTransformCommands[] = {
    {"selectTransform", "Transform Selection", selectionCan<&TavImageSelect::canChangeSelection>, onSelection<&TavImageSelect::transform>, 0,
     true},
    {"selectTransformRotate90Right", "Rotate Selection 90° Clockwise", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformRotate90Right>},
    {"selectTransformRotate90Left", "Rotate Selection 90° Counterclockwise", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformRotate90Left>},
    {"selectTransformRotate180", "Rotate Selection 180°", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformRotate180>},
    {"selectTransformFlipHorizontal", "Flip Selection Horizontal", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformFlipHorizontal>},
    {"selectTransformFlipVertical", "Flip Selection Vertical", selectionCan<&TavImageSelect::canChangeSelection>,
     onSelection<&TavImageSelect::transformFlipVertical>},
};

constexpr TLImageMenuCommand kImageCommands[] = {
    {"imageResizeImage", "Image Size...", [](const TavImage3& i) { return i.imageCanResizeImage(); }, [](TavImage3& i) { i.imageResizeImage(); },
     keys(Qt::CTRL | Qt::ALT | Qt::Key_I)},
    {"imageResizeCanvas", "Canvas Size...", [](const TavImage3& i) { return i.imageCanResizeCanvas(); }, [](TavImage3& i) { i.imageResizeCanvas(); },
     keys(Qt::CTRL | Qt::ALT | Qt::Key_C)},
    {"imageTrimTransparent", "Trim Transparent Pixels", nullptr, [](TavImage3& i) { i.imageTrimTransparent(); }, 0, true},
    {"imageTrimTopLeft", "Trim Top Left Pixel Color", nullptr, [](TavImage3& i) { i.imageTrimTopLeft(); }},
    {"imageTrimBottomRight", "Trim Bottom Right Pixel Color", nullptr, [](TavImage3& i) { i.imageTrimBottomRight(); }},
    {"imageRevealAll", "Reveal All", [](const TavImage3& i) { return i.imageCanRevealAll(); }, [](TavImage3& i) { i.imageRevealAll(); }},
    {"imageCropToSelection", "Crop To Selection", [](const TavImage3& i) { return i.imageCanCropToSelection(); },
     [](TavImage3& i) { i.imageCropToSelection(); }},
    {"imageRotate90Right", "Rotate Image 90° Clockwise", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformRotate90Right(); }, 0, true},
    {"imageRotate90Left", "Rotate Image 90° Counterclockwise", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformRotate90Left(); }},
    {"imageRotate180", "Rotate Image 180°", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformRotate180(); }},
    {"imageFlipHorizontal", "Flip Image Horizontal", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformFlipHorizontal(); }},
    {"imageFlipVertical", "Flip Image Vertical", [](const TavImage3& i) { return i.imageCanTransform(); },
     [](TavImage3& i) { i.imageTransformFlipVertical(); }},
    {"imageAssignProfile", "Assign Profile...", [](const TavImage3& i) { return i.imageCanManageColorProfile(); },
     [](TavImage3& i) { i.imageAssignColorProfile(); }, 0, true},
    {"imageMatchProfile", "Convert to Profile...", [](const TavImage3& i) { return i.imageCanManageColorProfile(); },
     [](TavImage3& i) { i.imageMatchColorProfile(); }},
};

constexpr TLAdjustmentMenuCommand kAdjustmentCommands[] = {
    {"TavBriConAdjustment", "adjustBrightnessContrast", "newBrightnessContrastAdjustmentLayer", "Brightness/Contrast..."},
    {"TavHueSaturationAdjustment", "adjustHueSaturation", "newHueSaturationAdjustmentLayer", "Hue/Saturation..."},
    {"TavVibranceAdjustment", "adjustVibrance", "newVibranceAdjustmentLayer", "Vibrance..."},
    {"TavExposureGammaAdjustment", "adjustExposureGamma", "newExposureGammaAdjustmentLayer", "Exposure/Gamma..."},
    {"TavShadowsHighlightsAdjustment", "adjustShadowsHighlights", "newShadowsHighlightsAdjustmentLayer", "Shadows/Highlights..."},
    {"TavTemperatureTintAdjustment", "adjustTemperatureTint", "newTemperatureTintAdjustmentLayer", "Temperature/Tint..."},
    {"TavLevelsAdjustment", "adjustLevels", "newLevelsAdjustmentLayer", "Levels...", true},
    {"TavCurvesAdjustment", "adjustCurves", "newCurvesAdjustmentLayer", "Curves..."},
    {"TavColorBalanceAdjustment", "adjustColorBalance", "newColorBalanceAdjustmentLayer", "Color Balance..."},
    {"TavSelectiveColorAdjustment", "adjustSelectiveColor", "newSelectiveColorAdjustmentLayer", "Selective Color..."},
    {"TavSelectiveHSLAdjustment", "adjustSelectiveHSL", "newSelectiveHSLAdjustmentLayer", "Selective HSL..."},
    {"TavBlackAndWhiteAdjustment", "adjustBlackAndWhite", "newBlackAndWhiteAdjustmentLayer", "Black & White...", true},
    {"TavGradientMapAdjustment", "adjustGradientMap", "newGradientMapAdjustmentLayer", "Gradient Map..."},
    {"TavInvertAdjustment", "adjustInvert", "newInvertAdjustmentLayer", "Invert"},
    {"TavPosterizeAdjustment", "adjustPosterize", "newPosterizeAdjustmentLayer", "Posterize..."},
    {"TavThresholdAdjustment", "adjustThreshold", "newThresholdAdjustmentLayer", "Threshold..."},
    {"TavColorToTransparencyAdjustment", "adjustColorToTransparency", nullptr, "Color to Transparency..."},
    {"TavAutoContrastAdjustment", "adjustAutoContrast", nullptr, "Auto Contrast", true},
    {"TavAutoLevelsAdjustment", "adjustAutoLevels", nullptr, "Auto Levels"},
    {"TavAutoSaturationAdjustment", "adjustAutoSaturation", nullptr, "Auto Saturation"},
    {"TavAutoLightnessAdjustment", "adjustAutoLightness", nullptr, "Auto Lightness"},
};

constexpr TLFilterMenuCommand kFilterCommands[] = {
    {"filterBlurClicked", "TavBlurSimpleFilter", "Blur", "Blur", "Blur"},
    {"filterGaussianBlurClicked", "TavGaussianBlurFilter", "GaussianBlur", "Gaussian Blur...", "Blur"},
    {"filterBoxBlurClicked", "TavBoxBlurFilter", "BoxBlur", "Box Blur...", "Blur"},
    {"filterSurfaceBlurClicked", "TavSurfaceBlurFilter", "SurfaceBlur", "Surface Blur...", "Blur"},
    {"filterZoomBlurClicked", "TavZoomBlurFilter", "ZoomBlur", "Zoom Blur...", "Blur"},
    {"filterRadialBlurClicked", "TavRadialBlurFilter", "RadialBlur", "Radial Blur...", "Blur"},
    {"filterMotionBlurClicked", "TavMotionBlurFilter", "MotionBlur", "Motion Blur...", "Blur"},
    {"filterPixelizeClicked", "TavPixelizeFilter", "Pixelize", "Pixelize...", "Blur"},
    {"filterDepthOfFieldClicked", "TavDepthOfFieldFilter", "DepthOfField", "Depth of Field...", "Blur"},
    {"filterMedianClicked", "TavMedianFilter", "Median", "Median...", "Blur"},
    {"filterSharpenClicked", "TavSharpenFilter", "SharpenAdvanced", "Sharpen...", "Sharpen"},
    {"filterSimpleSharpenClicked", "TavSharpenSimpleFilter", "SharpenSimple", "Sharpen", "Sharpen"},
    {"filterUnsharpMaskClicked", "TavUnsharpMaskFilter", "UnsharpMask", "Unsharp Mask...", "Sharpen"},
    {"filterHighPassClicked", "TavHighPassFilter", "HighPass", "High Pass...", "Sharpen"},
    {"filterEdgeDetectSimpleClicked", "TavEdgeDetectSimpleFilter", "EdgeDetectSimple", "Find Edges", "Sharpen"},
    {"filterEdgeDetectClicked", "TavEdgeDetectFilter", "EdgeDetect", "Edge Detect...", "Sharpen"},
    {"filterTwirlClicked", "TavTwirlFilter", "Twirl", "Twirl...", "Distort"},
    {"filterPinchClicked", "TavPinchFilter", "Pinch", "Pinch...", "Distort"},
    {"filterCircleWavesClicked", "TavCircleWavesFilter", "CircleWaves", "Circle Waves...", "Distort"},
    {"filterPolarCoordinatesClicked", "TavPolarCoordinatesFilter", "PolarCoordinates", "Polar Coordinates...", "Distort"},
    {"filterOffsetClicked", "TavOffsetFilter", "Offset", "Offset...", "Distort"},
    {"filterAddNoiseClicked", "TavAddNoiseFilter", "AddNoise", "Add Noise...", "Noise"},
    {"filterDenoiseClicked", "TavDenoiseFilter", "DenoiseAdvanced", "Reduce Noise...", "Noise"},
    {"filterFastDenoiseClicked", "TavFastDenoiseFilter", "Denoise", "Denoise...", "Noise"},
    {"filterDiffuseClicked", "TavDiffuseFilter", "Diffuse", "Diffuse...", "Stylize"},
    {"filterEmbossClicked", "TavEmbossFilter", "Emboss", "Emboss...", "Stylize"},
    {"filterBumpmapClicked", "TavBumpmapFilter", "Bumpmap", "Bump Map...", "Stylize"},
    {"filterWindClicked", "TavWindFilter", "Wind", "Wind...", "Stylize"},
    {"filterChromaticAberrationClicked", "TavChromaticAberrationFilter", "ChromaticAberration", "Chromatic Aberration...", "Stylize"},
    {"filterHalftoneClicked", "TavHalftoneFilter", "Halftone", "Halftone...", "Stylize"},
    {"filterBloomClicked", "TavBloomFilter", "Bloom", "Bloom...", "Stylize"},
    {"filterStripesClicked", "TavStripesFilter", "Stripes", "Stripes...", "Render"},
    {"filterCheckerboardClicked", "TavCheckerboardFilter", "Checkerboard", "Checkerboard...", "Render"},
    {"filterVignetteClicked", "TavVignetteFilter", "Vignette", "Vignette...", "Render"},
    {"filterPatternizeClicked", "TavPatternizeFilter", "Pattern", "Pattern...", "Render"},
    {"filterPerlinClicked", "TavPerlinFilter", "PerlinNoise", "Perlin Noise...", "Render"},
    {"filterCloudsClicked", "TavCloudsFilter", "Clouds", "Clouds...", "Render"},
    {"filterLightingClicked", "TavLightingFilter", "Lighting", "Lighting...", "Render"},
    {"filterSeamlessPatternClicked", "TavSeamlessPatternFilter", "SeamlessPattern", "Seamless Pattern...", "Render"},
};
}  // namespace

std::span<const TLImageMenuCommand> menu_commands::editMenuCommands() { return kEditCommands; }
std::span<const TLImageMenuCommand> menu_commands::imageMenuCommands() { return kImageCommands; }
std::span<const TLImageMenuCommand> menu_commands::selectionMenuCommands() { return kSelectionCommands; }
std::span<const TLImageMenuCommand> menu_commands::selectionTransparencyCommands() { return kSelectionTransparencyCommands; }
std::span<const TLImageMenuCommand> menu_commands::selectionModifyCommands() { return kSelectionModifyCommands; }
std::span<const TLImageMenuCommand> menu_commands::selectionTransformCommands() { return kSelectionTransformCommands; }
std::span<const TLAdjustmentMenuCommand> menu_commands::adjustmentMenuCommands() { return kAdjustmentCommands; }
std::span<const TLFilterMenuCommand> menu_commands::filterMenuCommands() { return kFilterCommands; }
