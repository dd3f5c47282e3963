#pragma once
// One dab of a stroke. The paint path places it with the pen's state at its position, then
// addDynamicsWithBrushRandomizerSecondBrush turns the brush's dynamics settings into the dab's
// size factors, flow, opacity, angle, scatter, flips, colour, wet-paint factors, pattern values and
// second-tip data. The brush settings are copied into the stroke's state (TavPaintStrokeState, which
// the stroke's owner keeps and its dabs share) once per stroke so a dab reads plain values; only the
// curves are fetched from the brush per dab.

#include "engine/brushes/TavBrushCurveSlots.h"
#include "engine/brushes/TavPaintStrokeState.h"
#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QString>

#include <memory>
#include <vector>

class TavBrushPresetItem;
class TavColorPresetItem;
class TavRandom;
class TavStamp;
class TavStorage2;

#define TAV_DAB_PROPERTY(Type, name, setter, initial)          \
public:                                                         \
    const Type& name() const { return m_##name; }               \
    void setter(const Type& value) { m_##name = value; }        \
                                                                \
private:                                                        \
    Type m_##name = initial;

struct TavPixelDouble {
    double r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(const TavPixelDouble&, const TavPixelDouble&) = default;
};

// A further copy of the second tip inside a main dab.
struct TavAuxTipCopy {
    TavPoint scatter;
    float angle = 0;
    friend constexpr bool operator==(const TavAuxTipCopy&, const TavAuxTipCopy&) = default;
};

class TavPaintStroke {
public:
    using Slot = TavBrushCurveSlots::Slot;

    TavPaintStroke();
    // A new dab (with a new identifier) carrying the copied values.
    std::shared_ptr<TavPaintStroke> copy() const;
    QString description() const;
    long long identifier() const { return m_identifier; }

    // The state of the stroke the dab belongs to: the dynamics read and advance it, the output
    // reads it. A dab needs one before either.
    const std::shared_ptr<TavPaintStrokeState>& strokeState() const { return m_strokeState; }
    void setStrokeState(std::shared_ptr<TavPaintStrokeState> state) { m_strokeState = std::move(state); }

    // Makes the tips' storages (and mipmaps) exist before dabs are prepared on several threads.
    void prepareStorages();
    // Works out the output geometry below, once; reads only the dab, its tips and the stroke's state.
    void prepareOutput();
    // prepareOutput for a batch: on the worker pool for large batches, on the calling thread for
    // small ones, where handing out the shares costs more than it saves. The results are the same.
    static void prepareOutputs(const std::vector<std::shared_ptr<TavPaintStroke>>& dabs);
    // Break-even of BM_Brush_PrepareOutput, measured on 8 cores under a load average of about 22:
    // the pool lost at every batch size tried (4096 dabs: 0.59 ms alone against 2.1 ms on 8 workers;
    // 16384: 3.6 against 4.6 ms; memcpy of 64 MiB 4.8 ms in the same run). Typical batches are tens
    // of dabs; batches up to this size stay on the calling thread.
    static constexpr size_t kSerialPreparationLimit = 4096;
    static TavPoint roundedLocationFromLocationRoundToPixelCenterXRoundToPixelCenterY(TavPoint location, bool centerX, bool centerY);

    void addDynamicsWithBrushRandomizerSecondBrush(const TavBrushPresetItem& brush, TavRandom& randomizer, bool secondBrush);

    // Dynamics functions: pen state → one value each; they draw nothing and change nothing but
    // rotationPossible (the angle function).
    float dynamicScaleWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicTiltScaleWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicFlowWithBrushFlowMode(const TavBrushPresetItem& brush, bool flowMode) const;
    float dynamicPaintAmountWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicWetnessWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicBrightnessWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicStampContrastWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicSqueezeWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicScatterWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicAuxColorWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicPatternOpacityWithBrush(const TavBrushPresetItem& brush) const;
    float dynamicColorWithBrushControlPressureCurveTiltCurve(const TavBrushPresetItem& brush, int control, Slot pressureCurve, Slot tiltCurve) const;
    float dynamicAngleWithBrush(const TavBrushPresetItem& brush);

    static float curvedPressureWithCurve(float pressure, const TavBrushPresetItem& brush, Slot curve);
    static float tiltWithAzimuthPressureCurveTiltCurve(double azimuth, float pressure, const TavBrushPresetItem& brush, const Slot* curve, const Slot* tiltCurve);
    static double canvasAngle();
    // An angle as the canvas's mirror shows it: negated, or turned by a half turn.
    double mirrorFixedAzimuthRotation2(double x) const;
    double mirrorFixedAzimuthRotation3(double x) const;

    // Colour shifts and jitter; the results have alpha 0.
    static TavPixelDouble dynamicHSVRandomizerDynHDynSDynVPreserveLum(TavPixelDouble color, TavRandom& randomizer, float dynH, float dynS, float dynV, bool preserveLum);
    static TavPixelDouble dynamicLABRandomizerDynLDynADynB(TavPixelDouble color, TavRandom& randomizer, float dynL, float dynA, float dynB);
    static TavPixelDouble randomizedHSVRandomizerDynHDynSDynVPreserveLum(TavPixelDouble color, TavRandom& randomizer, float dynH, float dynS, float dynV, bool preserveLum);
    static TavPixelDouble randomizedLABRandomizerDynLDynADynB(TavPixelDouble color, TavRandom& randomizer, float dynL, float dynA, float dynB);

    // Set by the paint path.
    TAV_DAB_PROPERTY(TavPoint, location, setLocation, {})
    TAV_DAB_PROPERTY(TavPoint, locationDelta, setLocationDelta, {})
    TAV_DAB_PROPERTY(float, pressure, setPressure, 1)
    TAV_DAB_PROPERTY(float, velocity, setVelocity, 0.001f)
    TAV_DAB_PROPERTY(double, azimuth, setAzimuth, 0)
    TAV_DAB_PROPERTY(double, azimuthRotation, setAzimuthRotation, 0)
    TAV_DAB_PROPERTY(float, direction, setDirection, 0)
    TAV_DAB_PROPERTY(float, initialDirection, setInitialDirection, 0)
    TAV_DAB_PROPERTY(float, initialRotatingAngle, setInitialRotatingAngle, 0)
    TAV_DAB_PROPERTY(float, initialVelocity, setInitialVelocity, 0)
    TAV_DAB_PROPERTY(TavPoint, initialMovement, setInitialMovement, {})
    TAV_DAB_PROPERTY(TavPoint, movementVector, setMovementVector, {})
    TAV_DAB_PROPERTY(float, currentLength, setCurrentLength, 0)
    TAV_DAB_PROPERTY(float, fullLength, setFullLength, 0)
    TAV_DAB_PROPERTY(float, lengthWhenEndingStarted, setLengthWhenEndingStarted, 0)
    TAV_DAB_PROPERTY(float, toolFlow, setToolFlow, 1)
    TAV_DAB_PROPERTY(bool, stylus, setStylus, false)
    TAV_DAB_PROPERTY(bool, touch3d, setTouch3d, false)
    TAV_DAB_PROPERTY(bool, preview, setPreview, false)
    TAV_DAB_PROPERTY(bool, useSymmetry, setUseSymmetry, false)
    TAV_DAB_PROPERTY(TavPoint, scatterSize, setScatterSize, {})
    TAV_DAB_PROPERTY(float, step, setStep, 0)
    TAV_DAB_PROPERTY(bool, forceProcessWetness, setForceProcessWetness, false)

    // Set by the dynamics.
    TAV_DAB_PROPERTY(std::shared_ptr<TavStamp>, inputStamp, setInputStamp, nullptr)
    TAV_DAB_PROPERTY(std::shared_ptr<TavStamp>, rotatingStamp, setRotatingStamp, nullptr)
    TAV_DAB_PROPERTY(TavSize, size, setSize, {})
    TAV_DAB_PROPERTY(TavPoint, dynamicScale, setDynamicScale, TavPoint(1, 1))
    TAV_DAB_PROPERTY(TavPoint, tiltScale, setTiltScale, TavPoint(1, 1))
    TAV_DAB_PROPERTY(float, tiltOffsetScale, setTiltOffsetScale, 1)
    TAV_DAB_PROPERTY(float, dynamicAngle, setDynamicAngle, 0)
    TAV_DAB_PROPERTY(float, jitterAngle, setJitterAngle, 0)
    TAV_DAB_PROPERTY(float, dynamicFlow, setDynamicFlow, 1)
    TAV_DAB_PROPERTY(float, flow, setFlow, 1)
    TAV_DAB_PROPERTY(float, maxFlow, setMaxFlow, 1)
    TAV_DAB_PROPERTY(TavPoint, dynamicScatter, setDynamicScatter, {})
    TAV_DAB_PROPERTY(bool, dynamicFlipX, setDynamicFlipX, false)
    TAV_DAB_PROPERTY(bool, dynamicFlipY, setDynamicFlipY, false)
    TAV_DAB_PROPERTY(float, paintAmountMultiplier, setPaintAmountMultiplier, 1)
    TAV_DAB_PROPERTY(float, dynamicWetness, setDynamicWetness, 1)
    TAV_DAB_PROPERTY(float, brightness, setBrightness, 0)
    TAV_DAB_PROPERTY(float, contrast, setContrast, 0)
    TAV_DAB_PROPERTY(TavPoint, patternOffset, setPatternOffset, {})
    TAV_DAB_PROPERTY(float, patternEachStrokeOpacity, setPatternEachStrokeOpacity, 1)
    TAV_DAB_PROPERTY(TavPixelDouble, pixelDouble, setPixelDouble, {})
    TAV_DAB_PROPERTY(float, rotatingAngle, setRotatingAngle, 0)
    TAV_DAB_PROPERTY(TavPoint, auxDynamicScatter, setAuxDynamicScatter, {})
    TAV_DAB_PROPERTY(std::vector<TavAuxTipCopy>, auxMoreData, setAuxMoreData, {})
    TAV_DAB_PROPERTY(float, gradation, setGradation, 0)
    TAV_DAB_PROPERTY(float, gradationAngle, setGradationAngle, 0)
    TAV_DAB_PROPERTY(bool, rotationPossible, setRotationPossible, false)

    // Set by prepareOutput.
    TAV_DAB_PROPERTY(std::shared_ptr<TavStorage2>, outputStorage, setOutputStorage, nullptr)
    TAV_DAB_PROPERTY(std::shared_ptr<TavStorage2>, rotatingStorage, setRotatingStorage, nullptr)
    TAV_DAB_PROPERTY(TavRect, rect, setRect, {})
    TAV_DAB_PROPERTY(TavSize, rectSize, setRectSize, {})
    TAV_DAB_PROPERTY(float, rectAngle, setRectAngle, 0)
    TAV_DAB_PROPERTY(TavQuad, aRectPoints, setARectPoints, {})
    TAV_DAB_PROPERTY(bool, aRectPointsUsed, setARectPointsUsed, false)
    TAV_DAB_PROPERTY(TavRect, bound, setBound, {})
    TAV_DAB_PROPERTY(TavPoint, tiltOffset, setTiltOffset, {})
    TAV_DAB_PROPERTY(TavPoint, gradationCenter, setGradationCenter, {})
    TAV_DAB_PROPERTY(float, gradationLength, setGradationLength, 0)
    TAV_DAB_PROPERTY(TavPoint, drawCircleCenter, setDrawCircleCenter, {})
    TAV_DAB_PROPERTY(float, drawCircleDiameter, setDrawCircleDiameter, -1)
    TAV_DAB_PROPERTY(float, drawCircleSqueeze, setDrawCircleSqueeze, 1)
    TAV_DAB_PROPERTY(float, drawCircleAngle, setDrawCircleAngle, 0)
    TAV_DAB_PROPERTY(float, drawCircleHardness, setDrawCircleHardness, 0)
    TAV_DAB_PROPERTY(float, drawCircleEdgeSoftness, setDrawCircleEdgeSoftness, 0)
    TAV_DAB_PROPERTY(float, drawCircleTiltScale, setDrawCircleTiltScale, 1)
    TAV_DAB_PROPERTY(float, drawCircleTiltAngle, setDrawCircleTiltAngle, 0)
    TAV_DAB_PROPERTY(TavPoint, auxOffset, setAuxOffset, {})
    TAV_DAB_PROPERTY(float, auxScale, setAuxScale, 1)

    // Set by the drawables.
    TAV_DAB_PROPERTY(bool, highQualityResize, setHighQualityResize, true)
    TAV_DAB_PROPERTY(bool, hardEdges, setHardEdges, false)
    TAV_DAB_PROPERTY(bool, processWetness, setProcessWetness, false)
    TAV_DAB_PROPERTY(float, wetnessPos, setWetnessPos, 0)
    TAV_DAB_PROPERTY(int, strokeNumber, setStrokeNumber, 0)
    TAV_DAB_PROPERTY(float, drawCircleRandomSeed, setDrawCircleRandomSeed, 0)
    TAV_DAB_PROPERTY(float, paintLoadAmount, setPaintLoadAmount, 0)
    TAV_DAB_PROPERTY(bool, symmetrical, setSymmetrical, false)
    TAV_DAB_PROPERTY(bool, preparedForDrawing, setPreparedForDrawing, false)

private:
    // The stroke's state; the dynamics and the output refuse a dab without one.
    TavPaintStrokeState& stroke() const { return *m_strokeState; }
    const TavPaintStrokeBrushCache& settings() const { return m_strokeState->brush; }
    void requireStrokeState() const;
    struct ControlMix;
    float controlMix(const TavBrushPresetItem& brush, const ControlMix& mix) const;
    void addSecondBrushDynamics(const TavBrushPresetItem& brush, TavRandom& randomizer);
    void addMainBrushDynamics(const TavBrushPresetItem& brush, TavRandom& randomizer);
    void addSecondTipDynamics(TavRandom& randomizer);
    void addColorDynamics(const TavBrushPresetItem& brush, TavRandom& randomizer, float mixAmount, const float components[6]);

    long long m_identifier = 0;
    bool m_outputPrepared = false;
    std::shared_ptr<TavPaintStrokeState> m_strokeState;
};

#undef TAV_DAB_PROPERTY
