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
</TS>
