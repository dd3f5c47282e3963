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
    <message>
        <source>hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>lightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>colorizeHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>colorizeSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>colorizeLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>tint</source>
        <translation>Tint</translation>
    </message>
    <message>
        <source>relative</source>
        <translation>Relative</translation>
    </message>
    <message>
        <source>preserveLuminosity</source>
        <translation>Preserve Luminosity</translation>
    </message>
    <message>
        <source>masterRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>masterGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>masterBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>masterWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>masterHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>masterSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>masterLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>masterHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>masterHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>masterHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>masterHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>redsRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>redsGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>redsBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>redsWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>redsHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>redsSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>redsLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>redsHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>redsHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>redsHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>redsHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>yellowsRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>yellowsGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>yellowsBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>yellowsWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>yellowsHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>yellowsSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>yellowsLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>yellowsHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>yellowsHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>yellowsHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>yellowsHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>greensRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>greensGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>greensBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>greensWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>greensHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>greensSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>greensLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>greensHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>greensHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>greensHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>greensHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>cyansRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>cyansGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>cyansBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>cyansWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>cyansHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>cyansSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>cyansLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>cyansHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>cyansHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>cyansHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>cyansHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>bluesRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>bluesGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>bluesBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>bluesWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>bluesHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>bluesSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>bluesLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>bluesHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>bluesHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>bluesHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>bluesHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>magentasRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>magentasGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>magentasBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>magentasWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>magentasHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>magentasSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>magentasLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>magentasHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>magentasHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>magentasHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>magentasHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>whitesRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>whitesGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>whitesBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>whitesWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>whitesHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>whitesSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>whitesLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>whitesHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>whitesHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>whitesHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>whitesHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>neutralsRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>neutralsGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>neutralsBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>neutralsWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>neutralsHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>neutralsSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>neutralsLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>neutralsHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>neutralsHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>neutralsHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>neutralsHueOuterRangeMax</source>
        <translation>Range End</translation>
    </message>
    <message>
        <source>blacksRedCyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>blacksGreenMagenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>blacksBlueYellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>blacksWhiteBlack</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>blacksHue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>blacksSaturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>blacksLightness</source>
        <translation>Lightness</translation>
    </message>
    <message>
        <source>blacksHueOuterRangeMin</source>
        <translation>Range Start</translation>
    </message>
    <message>
        <source>blacksHueInnerRangeMin</source>
        <translation>Full Effect Start</translation>
    </message>
    <message>
        <source>blacksHueInnerRangeMax</source>
        <translation>Full Effect End</translation>
    </message>
    <message>
        <source>blacksHueOuterRangeMax</source>
        <translation>Range End</translation>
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
    <message>
        <source>ambientColor</source>
        <translation>Ambient Color</translation>
    </message>
    <message>
        <source>lightColor</source>
        <translation>Light Color</translation>
    </message>
    <message>
        <source>enabled1</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>type1</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>center1X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>center1Y</source>
        <translation>Center Y</translation>
    </message>
    <message>
        <source>intensity1</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>size1_1X</source>
        <translation>Size X</translation>
    </message>
    <message>
        <source>size1_1Y</source>
        <translation>Size Y</translation>
    </message>
    <message>
        <source>hotspot1</source>
        <translation>Hotspot</translation>
    </message>
    <message>
        <source>angle1</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>size2_1X</source>
        <translation>Spread X</translation>
    </message>
    <message>
        <source>size2_1Y</source>
        <translation>Spread Y</translation>
    </message>
    <message>
        <source>enabled2</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>type2</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>center2X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>center2Y</source>
        <translation>Center Y</translation>
    </message>
    <message>
        <source>intensity2</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>color2</source>
        <translation>Color 2</translation>
    </message>
    <message>
        <source>size1_2X</source>
        <translation>Size X</translation>
    </message>
    <message>
        <source>size1_2Y</source>
        <translation>Size Y</translation>
    </message>
    <message>
        <source>hotspot2</source>
        <translation>Hotspot</translation>
    </message>
    <message>
        <source>angle2</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>size2_2X</source>
        <translation>Spread X</translation>
    </message>
    <message>
        <source>size2_2Y</source>
        <translation>Spread Y</translation>
    </message>
    <message>
        <source>enabled3</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>type3</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>center3X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>center3Y</source>
        <translation>Center Y</translation>
    </message>
    <message>
        <source>intensity3</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>size1_3X</source>
        <translation>Size X</translation>
    </message>
    <message>
        <source>size1_3Y</source>
        <translation>Size Y</translation>
    </message>
    <message>
        <source>hotspot3</source>
        <translation>Hotspot</translation>
    </message>
    <message>
        <source>angle3</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>size2_3X</source>
        <translation>Spread X</translation>
    </message>
    <message>
        <source>size2_3Y</source>
        <translation>Spread Y</translation>
    </message>
    <message>
        <source>enabled4</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>type4</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>center4X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>center4Y</source>
        <translation>Center Y</translation>
    </message>
    <message>
        <source>intensity4</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>size1_4X</source>
        <translation>Size X</translation>
    </message>
    <message>
        <source>size1_4Y</source>
        <translation>Size Y</translation>
    </message>
    <message>
        <source>hotspot4</source>
        <translation>Hotspot</translation>
    </message>
    <message>
        <source>angle4</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>size2_4X</source>
        <translation>Spread X</translation>
    </message>
    <message>
        <source>size2_4Y</source>
        <translation>Spread Y</translation>
    </message>
    <message>
        <source>enabled5</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>type5</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>center5X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>center5Y</source>
        <translation>Center Y</translation>
    </message>
    <message>
        <source>intensity5</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>size1_5X</source>
        <translation>Size X</translation>
    </message>
    <message>
        <source>size1_5Y</source>
        <translation>Size Y</translation>
    </message>
    <message>
        <source>hotspot5</source>
        <translation>Hotspot</translation>
    </message>
    <message>
        <source>angle5</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>size2_5X</source>
        <translation>Spread X</translation>
    </message>
    <message>
        <source>size2_5Y</source>
        <translation>Spread Y</translation>
    </message>
    <message>
        <source>tiltCenterX</source>
        <translation>Tilt Center X</translation>
    </message>
    <message>
        <source>tiltCenterY</source>
        <translation>Tilt Center Y</translation>
    </message>
    <message>
        <source>tiltMidTopX</source>
        <translation>Tilt Sharp Top X</translation>
    </message>
    <message>
        <source>tiltMidTopY</source>
        <translation>Tilt Sharp Top Y</translation>
    </message>
    <message>
        <source>tiltTopX</source>
        <translation>Tilt Blur Top X</translation>
    </message>
    <message>
        <source>tiltTopY</source>
        <translation>Tilt Blur Top Y</translation>
    </message>
    <message>
        <source>tiltMidBottomX</source>
        <translation>Tilt Sharp Bottom X</translation>
    </message>
    <message>
        <source>tiltMidBottomY</source>
        <translation>Tilt Sharp Bottom Y</translation>
    </message>
    <message>
        <source>tiltBottomX</source>
        <translation>Tilt Blur Bottom X</translation>
    </message>
    <message>
        <source>tiltBottomY</source>
        <translation>Tilt Blur Bottom Y</translation>
    </message>
    <message>
        <source>ellipseCenterX</source>
        <translation>Ellipse Center X</translation>
    </message>
    <message>
        <source>ellipseCenterY</source>
        <translation>Ellipse Center Y</translation>
    </message>
    <message>
        <source>ellipseMidTopX</source>
        <translation>Ellipse Sharp Top X</translation>
    </message>
    <message>
        <source>ellipseMidTopY</source>
        <translation>Ellipse Sharp Top Y</translation>
    </message>
    <message>
        <source>ellipseTopX</source>
        <translation>Ellipse Blur Top X</translation>
    </message>
    <message>
        <source>ellipseTopY</source>
        <translation>Ellipse Blur Top Y</translation>
    </message>
    <message>
        <source>ellipseLeftX</source>
        <translation>Ellipse Blur Left X</translation>
    </message>
    <message>
        <source>ellipseLeftY</source>
        <translation>Ellipse Blur Left Y</translation>
    </message>
    <message>
        <source>octaves</source>
        <translation>Octaves</translation>
    </message>
    <message>
        <source>brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>seamless</source>
        <translation>Seamless</translation>
    </message>
    <message>
        <source>turbulence</source>
        <translation>Turbulence</translation>
    </message>
    <message>
        <source>colors</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>randomize</source>
        <translation>Randomize</translation>
    </message>
    <message>
        <source>black</source>
        <translation>Black Background</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>dark</source>
        <translation>Dark Streaks</translation>
    </message>
    <message>
        <source>proportional</source>
        <translation>Proportional</translation>
    </message>
    <message>
        <source>scatter</source>
        <translation>Scatter</translation>
    </message>
    <message>
        <source>iterations</source>
        <translation>Iterations</translation>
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
<context>
    <name>BrushEditor</name>
    <message>
        <source>showColoredPreview</source>
        <translation>Colored Preview</translation>
    </message>
    <message>
        <source>edgeSoftness</source>
        <translation>Edge Softness</translation>
    </message>
    <message>
        <source>jitterHuePreserveLuminosity</source>
        <translation>Preserve Luminosity</translation>
    </message>
    <message>
        <source>jitterStrokeHuePreserveLuminosity</source>
        <translation>Preserve Luminosity</translation>
    </message>
    <message>
        <source>Dynamics PaintAmount Control</source>
        <translation>Dynamics Paint Amount Control</translation>
    </message>
    <message>
        <source>Dynamics LabL Control</source>
        <translation>Dynamics Lab L Control</translation>
    </message>
    <message>
        <source>Dynamics LabA Control</source>
        <translation>Dynamics Lab A Control</translation>
    </message>
    <message>
        <source>Dynamics LabB Control</source>
        <translation>Dynamics Lab B Control</translation>
    </message>
    <message>
        <source>dynamicColor</source>
        <translation>Dynamic Color</translation>
    </message>
</context>
</TS>
