#pragma once
// Everything a dab reads or writes outside itself, in one value: the brush settings copied when a
// stroke begins, the paint colour, the colour-changed flag, the dab counters and the values drawn
// once per stroke. Keeping it in one value lets the counters and per-stroke values be saved and
// restored by plain copies, and lets a brush preview save and restore the whole of it so that a
// preview painted between two input events of a stroke leaves the stroke's dynamics untouched.

#include "platform/TavGeometry.h"

#include <memory>

class TavColorPresetItem;

struct TavRgb {
    double r = 0;
    double g = 0;
    double b = 0;
    friend constexpr bool operator==(const TavRgb&, const TavRgb&) = default;
};

struct TavPaintStrokeBrushCache {
    bool jitterEnabled = false, dynamicsEnabled = false;
    float auxFlow = 1, auxJitterAngle = 0, jitterStrokeAngle = 0, auxScatterX = 0, auxScatterY = 0, auxRotation = 0, auxMovement = 0;
    bool auxStampEnabled = false;
    int auxMode = 1, auxJitterCount = 1;
    bool auxKeepSizeRatio = false, auxKeepAngleRatio = false;
    float jitterAngle = 0, scatterX = 0, scatterY = 0, jitterSize = 0, jitterSqueeze = 0, jitterFlow = 0, jitterOpacity = 0;
    bool jitterFlipX = false, jitterFlipY = false;
    float jitterWithColor = 0, jitterHue = 0;
    bool jitterHuePreserveLuminosity = false;
    float jitterSaturation = 0, jitterLightness = 0, jitterLabL = 0, jitterLabA = 0, jitterLabB = 0;
    float jitterStrokeWithColor = 0, jitterStrokeHue = 0;
    bool jitterStrokeHuePreserveLuminosity = false;
    float jitterStrokeSaturation = 0, jitterStrokeLightness = 0, jitterStrokeLabL = 0, jitterStrokeLabA = 0, jitterStrokeLabB = 0;
    bool showColoredPreview = false;
    int dynamicsSizeControl = 0;
    float dynamicsSizeFade = 0, dynamicsMinScale = 0, dynamicsStylusTiltEffect = 0, dynamicsStylusTiltGradation = 0;
    int dynamicsFlowControl = 0;
    float dynamicsFlowFade = 0, dynamicsMinFlow = 0;
    int dynamicsOpacityControl = 0;
    float dynamicsOpacityFade = 0, dynamicsMinOpacity = 0;
    int dynamicsScatterControl = 0;
    float dynamicsMinScatter = 0;
    int patternBlending = 0;
    float patternOpacity = 1, dynamicsMinPatternOpacity = 0;
    int dynamicsPatternOpacityControl = 0;
    float jitterPatternOpacity = 0;
    int dynamicsAngleControl = 0, dynamicsColorControl = 0, dynamicsPaintAmountControl = 0, dynamicsWetnessControl = 0;
    float contrast = 0, brightness = 0;
    int dynamicsLeakControl = 0, dynamicsStampContrastControl = 0, dynamicsSqueezeControl = 0;
    bool dynamicsPreserveLuminosity = false;
    int dynamicsHueControl = 0, dynamicsSaturationControl = 0, dynamicsBrightnessControl = 0;
    int dynamicsLabLControl = 0, dynamicsLabAControl = 0, dynamicsLabBControl = 0;
    bool mirror = false;
    TavRgb dynamicColor;
};

struct TavPaintStrokeCounters {
    long long secondBrush = 0;
    long long mainBrush = 0;
};

struct TavPaintStrokeValues {
    TavRgb strokeColor;
    double strokeJitterAngle = 0;
    TavPoint strokePatternOffset;
};

struct TavPaintStrokeState {
    TavPaintStrokeBrushCache brush;
    std::shared_ptr<TavColorPresetItem> colorItem;
    TavRgb color{1, 1, 1};
    bool colorChanged = false;
    TavPaintStrokeCounters counters, savedCounters;
    TavPaintStrokeValues strokeValues, savedStrokeValues;
};
