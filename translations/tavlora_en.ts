<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Adjustments</name>
    <message>
        <source>BrightnessContrast</source>
        <translation>Brightness/Contrast</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>ExposureGamma</source>
        <translation>Exposure/Gamma</translation>
    </message>
    <message>
        <source>ShadowsHighlights</source>
        <translation>Shadows/Highlights</translation>
    </message>
    <message>
        <source>Vibrance</source>
        <translation>Vibrance</translation>
    </message>
    <message>
        <source>HueSaturation</source>
        <translation>Hue/Saturation</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Color Balance</translation>
    </message>
    <message>
        <source>TemperatureTint</source>
        <translation>Temperature/Tint</translation>
    </message>
    <message>
        <source>BlackAndWhite</source>
        <translation>Black &amp; White</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterize</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>GradientMap</source>
        <translation>Gradient Map</translation>
    </message>
    <message>
        <source>SelectiveColor</source>
        <translation>Selective Color</translation>
    </message>
    <message>
        <source>SelectiveHSL</source>
        <translation>Selective HSL</translation>
    </message>
    <message>
        <source>ColorToTransparency</source>
        <translation>Color to Transparency</translation>
    </message>
</context>
<context>
    <name>Documents</name>
    <message>
        <source>The large-document format is not supported.</source>
        <translation>The large-document format is not supported.</translation>
    </message>
</context>
<context>
    <name>Filters</name>
    <message>
        <source>Blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>GaussianBlur</source>
        <translation>Gaussian Blur</translation>
    </message>
    <message>
        <source>BoxBlur</source>
        <translation>Box Blur</translation>
    </message>
    <message>
        <source>ZoomBlur</source>
        <translation>Zoom Blur</translation>
    </message>
    <message>
        <source>RadialBlur</source>
        <translation>Radial Blur</translation>
    </message>
    <message>
        <source>MotionBlur</source>
        <translation>Motion Blur</translation>
    </message>
    <message>
        <source>Pixelize</source>
        <translation>Pixelize</translation>
    </message>
    <message>
        <source>SurfaceBlur</source>
        <translation>Surface Blur</translation>
    </message>
    <message>
        <source>DepthOfField</source>
        <translation>Depth of Field</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>SharpenAdvanced</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>UnsharpMask</source>
        <translation>Unsharp Mask</translation>
    </message>
    <message>
        <source>SharpenSimple</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>HighPass</source>
        <translation>High Pass</translation>
    </message>
    <message>
        <source>EdgeDetectSimple</source>
        <translation>Find Edges</translation>
    </message>
    <message>
        <source>EdgeDetect</source>
        <translation>Edge Detect</translation>
    </message>
    <message>
        <source>Twirl</source>
        <translation>Twirl</translation>
    </message>
    <message>
        <source>Pinch</source>
        <translation>Pinch</translation>
    </message>
    <message>
        <source>CircleWaves</source>
        <translation>Circle Waves</translation>
    </message>
    <message>
        <source>PolarCoordinates</source>
        <translation>Polar Coordinates</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>AddNoise</source>
        <translation>Add Noise</translation>
    </message>
    <message>
        <source>DenoiseAdvanced</source>
        <translation>Reduce Noise</translation>
    </message>
    <message>
        <source>Denoise</source>
        <translation>Denoise</translation>
    </message>
    <message>
        <source>Diffuse</source>
        <translation>Diffuse</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>Bumpmap</source>
        <translation>Bump Map</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>ChromaticAberration</source>
        <translation>Chromatic Aberration</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>Bloom</source>
        <translation>Bloom</translation>
    </message>
    <message>
        <source>Stripes</source>
        <translation>Stripes</translation>
    </message>
    <message>
        <source>Checkerboard</source>
        <translation>Checkerboard</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>PerlinNoise</source>
        <translation>Perlin Noise</translation>
    </message>
    <message>
        <source>Clouds</source>
        <translation>Clouds</translation>
    </message>
    <message>
        <source>Lighting</source>
        <translation>Lighting</translation>
    </message>
    <message>
        <source>SeamlessPattern</source>
        <translation>Seamless Pattern</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>ExpandSelection</source>
        <translation>Expand Selection</translation>
    </message>
    <message>
        <source>ContractSelection</source>
        <translation>Contract Selection</translation>
    </message>
    <message>
        <source>SmoothSelection</source>
        <translation>Smooth Selection</translation>
    </message>
    <message>
        <source>BorderSelection</source>
        <translation>Border Selection</translation>
    </message>
    <message>
        <source>FeatherSelection</source>
        <translation>Feather Selection</translation>
    </message>
    <message>
        <source>AddLayer</source>
        <translation>Add Layer</translation>
    </message>
    <message>
        <source>AddLayerViaCopy</source>
        <translation>New Layer via Copy</translation>
    </message>
    <message>
        <source>AddLayerViaCut</source>
        <translation>New Layer via Cut</translation>
    </message>
    <message>
        <source>AddLayerViaMerge</source>
        <translation>New Layer via Merge</translation>
    </message>
    <message>
        <source>DuplicateLayer</source>
        <translation>Duplicate Layer</translation>
    </message>
    <message>
        <source>PasteLayers</source>
        <translation>Paste Layers</translation>
    </message>
    <message>
        <source>CropToSelection</source>
        <translation>Crop to Selection</translation>
    </message>
    <message>
        <source>CropToImageBounds</source>
        <translation>Crop to Image Bounds</translation>
    </message>
    <message>
        <source>MergeDown</source>
        <translation>Merge Down</translation>
    </message>
    <message>
        <source>MergeGroup</source>
        <translation>Merge Group</translation>
    </message>
    <message>
        <source>MergeSelected</source>
        <translation>Merge Selected</translation>
    </message>
    <message>
        <source>MergeVisible</source>
        <translation>Merge Visible</translation>
    </message>
    <message>
        <source>MergeAll</source>
        <translation>Merge All</translation>
    </message>
    <message>
        <source>FlattenImage</source>
        <translation>Flatten Image</translation>
    </message>
    <message>
        <source>SelectAllFull</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>InvertSelection</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>HardEdgeSelection</source>
        <translation>Hard Edges</translation>
    </message>
    <message>
        <source>AlphaToSelection</source>
        <translation>Transparency to Selection</translation>
    </message>
    <message>
        <source>ApplyLastFilter</source>
        <translation>Apply Last Filter</translation>
    </message>
    <message>
        <source>EditAdjustmentLayer</source>
        <translation>Edit Adjustment Layer</translation>
    </message>
    <message>
        <source>ShowHelpers</source>
        <translation>Show Helpers</translation>
    </message>
    <message>
        <source>ShowGuides</source>
        <translation>Show Guides</translation>
    </message>
    <message>
        <source>ShowGrid</source>
        <translation>Show Grid</translation>
    </message>
    <message>
        <source>ShowPixelGrid</source>
        <translation>Show Pixel Grid</translation>
    </message>
    <message>
        <source>SnapToGrid</source>
        <translation>Snap to Grid</translation>
    </message>
    <message>
        <source>SnapToGuidelines</source>
        <translation>Snap to Guides</translation>
    </message>
    <message>
        <source>SnapToImageBounds</source>
        <translation>Snap to Image Bounds</translation>
    </message>
    <message>
        <source>SnapToImageCenter</source>
        <translation>Snap to Image Center</translation>
    </message>
    <message>
        <source>SnapToLayerBounds</source>
        <translation>Snap to Layer Bounds</translation>
    </message>
    <message>
        <source>SnapToLayerCenter</source>
        <translation>Snap to Layer Center</translation>
    </message>
</context>
<context>
    <name>MenuSettings</name>
    <message>
        <source>ResizeImage</source>
        <translation>Image Size</translation>
    </message>
</context>
</TS>
