#pragma once
// Everything a dab reads or writes outside itself, in one value that a stroke's owner keeps (each
// freehand tool its own): the brush settings copied when a stroke begins, the paint colour, the
// colour-changed flag, the dab counters and the values drawn once per stroke. The dabs of a stroke
// share it; keeping it in one value lets the counters be saved and restored by plain copies
// around a provisional tail, and lets a brush preview paint from a copy of it.

#include "platform/TavGeometry.h"

#include <memory>
#include <span>

class TavBrushPresetItem;
class TavColorPresetItem;

struct TavRgb {
    double r = 0;
    double g = 0;
    double b = 0;
    friend constexpr bool operator==(const TavRgb&, const TavRgb&) = default;
};

// The brush settings a dab reads, each copied from the brush property of the same key (a row of
// TavBrushPropertyTable): its type, key and value before any brush was read.
#define TAV_PAINT_STROKE_BRUSH_SETTINGS(X) \
    X(bool, jitterEnabled, false) \
    X(bool, dynamicsEnabled, false) \
    X(float, auxFlow, 1) \
    X(float, auxJitterAngle, 0) \
    X(float, jitterStrokeAngle, 0) \
    X(float, auxScatterX, 0) \
    X(float, auxScatterY, 0) \
    X(float, auxRotation, 0) \
    X(float, auxMovement, 0) \
    X(bool, auxStampEnabled, false) \
    X(int, auxMode, 1) \
    X(int, auxJitterCount, 1) \
    X(bool, auxKeepSizeRatio, false) \
    X(bool, auxKeepAngleRatio, false) \
    X(float, jitterAngle, 0) \
    X(float, scatterX, 0) \
    X(float, scatterY, 0) \
    X(float, jitterSize, 0) \
    X(float, jitterSqueeze, 0) \
    X(float, jitterFlow, 0) \
    X(float, jitterOpacity, 0) \
    X(bool, jitterFlipX, false) \
    X(bool, jitterFlipY, false) \
    X(float, jitterWithColor, 0) \
    X(float, jitterHue, 0) \
    X(bool, jitterHuePreserveLuminosity, false) \
    X(float, jitterSaturation, 0) \
    X(float, jitterLightness, 0) \
    X(float, jitterLabL, 0) \
    X(float, jitterLabA, 0) \
    X(float, jitterLabB, 0) \
    X(float, jitterStrokeWithColor, 0) \
    X(float, jitterStrokeHue, 0) \
    X(bool, jitterStrokeHuePreserveLuminosity, false) \
    X(float, jitterStrokeSaturation, 0) \
    X(float, jitterStrokeLightness, 0) \
    X(float, jitterStrokeLabL, 0) \
    X(float, jitterStrokeLabA, 0) \
    X(float, jitterStrokeLabB, 0) \
    X(bool, showColoredPreview, false) \
    X(int, dynamicsSizeControl, 0) \
    X(float, dynamicsSizeFade, 0) \
    X(float, dynamicsMinScale, 0) \
    X(float, dynamicsStylusTiltEffect, 0) \
    X(float, dynamicsStylusTiltGradation, 0) \
    X(int, dynamicsFlowControl, 0) \
    X(float, dynamicsFlowFade, 0) \
    X(float, dynamicsMinFlow, 0) \
    X(int, dynamicsOpacityControl, 0) \
    X(float, dynamicsOpacityFade, 0) \
    X(float, dynamicsMinOpacity, 0) \
    X(int, dynamicsScatterControl, 0) \
    X(float, dynamicsMinScatter, 0) \
    X(int, patternBlending, 0) \
    X(float, patternOpacity, 1) \
    X(float, dynamicsMinPatternOpacity, 0) \
    X(int, dynamicsPatternOpacityControl, 0) \
    X(float, jitterPatternOpacity, 0) \
    X(int, dynamicsAngleControl, 0) \
    X(int, dynamicsColorControl, 0) \
    X(int, dynamicsPaintAmountControl, 0) \
    X(int, dynamicsWetnessControl, 0) \
    X(float, contrast, 0) \
    X(float, brightness, 0) \
    X(int, dynamicsLeakControl, 0) \
    X(int, dynamicsStampContrastControl, 0) \
    X(int, dynamicsSqueezeControl, 0) \
    X(bool, dynamicsPreserveLuminosity, false) \
    X(int, dynamicsHueControl, 0) \
    X(int, dynamicsSaturationControl, 0) \
    X(int, dynamicsBrightnessControl, 0) \
    X(int, dynamicsLabLControl, 0) \
    X(int, dynamicsLabAControl, 0) \
    X(int, dynamicsLabBControl, 0)

struct TavPaintStrokeBrushCache {
#define TAV_PAINT_STROKE_BRUSH_FIELD(Type, key, initial) Type key = initial;
    TAV_PAINT_STROKE_BRUSH_SETTINGS(TAV_PAINT_STROKE_BRUSH_FIELD)
#undef TAV_PAINT_STROKE_BRUSH_FIELD
    // The canvas's mirror when the stroke began, and the brush's second colour.
    bool mirror = false;
    TavRgb dynamicColor;

    // Copies every setting of the brush, its second colour and the canvas's mirror.
    void readBrush(const TavBrushPresetItem& brush);
    // The keys of the settings, in order.
    static std::span<const char* const> keys();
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
    TavPaintStrokeValues strokeValues;

    // When a stroke begins (main thread): the brush's settings, then the paint colour (no colour
    // paints white; another colour than before marks the colour changed), then a new stroke
    // clears that mark.
    void updateWithBrush(const TavBrushPresetItem& brush) { this->brush.readBrush(brush); }
    void updateWithColor(const std::shared_ptr<TavColorPresetItem>& color);
    void startNewStroke() { colorChanged = false; }
    // Around a provisional tail of the stroke.
    void pushCounters() { savedCounters = counters; }
    void popCounters() { counters = savedCounters; }
};
