// The functions that map the pen's state at a dab to single dynamics values.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCanvasOrientation.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/values/TavCurvePresetItem.h"
#include "util/TavGeomUtilities.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns pen pressure, tilt, velocity, rotation and stroke direction into single factors and angles
// for a dab. These bits combine in the control settings and choose which inputs count. Most of the
// functions fill a ControlMix and leave the blending between a low and a high value to controlMix;
// size, colour and angle have rules of their own. Settings come from the stroke state, which must
// be set first, and curves from the brush. Previews take simpler paths, mostly driven by pressure
// alone.
enum ControlBit { Pressure = 1, Tilt = 2, Velocity = 4, PenRotation = 8, StrokeDirection = 16, InitialDirection = 32 };

// A non-owning pointer; null means the slot has no curve, and callers then use the plain input or
// skip the curve's adjustments.
TavCurvePresetItem* curveOf(const TavBrushPresetItem& brush, TavBrushCurveSlots::Slot slot) { return brush.curve(slot).get(); }

// Into [−π, π).
double wrapAngle(double angle)
{
    // fmod keeps the sign of its first operand, hence the correction below. For 3π/2 the sum 5π/2
    // leaves π/2, and the result is −π/2.
    double wrapped = std::fmod(angle + M_PI, kTwoPi);
    if (wrapped < 0) wrapped += kTwoPi;
    return wrapped - M_PI;
}

// High value of flow or opacity: falls from 1 to the minimum over the fade length.
float fadedHigh(float fade, float minimum, float length)
{
    // No fade length means no fading, and it keeps the division below from meeting 0.
    if (fade <= 0) return 1;
    // With fade 200, minimum 0.2 and length 50, the result is 1 − 0.8 · 0.25 = 0.8; from length
    // 200 on it stays at 0.2.
    return float(1 + (double(minimum) - 1) * std::min(1.0, double(length) / fade));
}

float identity(float x) { return x; }
float inverted(float x) { return 1 - x; }

} // namespace

// Input to controlMix. Callers fill it by position, so the order of the fields matters. The result
// runs from low to high; neutral is returned when the dynamics are off, and factor reshapes each
// input before they are multiplied.
struct TavPaintStroke::ControlMix {
    int control = 0;
    Slot pressureCurve;
    Slot tiltCurve;
    float low = 0;
    float high = 1;
    float neutral = 1;
    float (*factor)(float) = identity;
};

float TavPaintStroke::curvedPressureWithCurve(float pressure, const TavBrushPresetItem& brush, Slot curve)
{
    TavCurvePresetItem* item = curveOf(brush, curve);
    return item ? item->valueAtLocation(pressure) : pressure;
}

float TavPaintStroke::tiltWithAzimuthPressureCurveTiltCurve(double azimuth, float pressure, const TavBrushPresetItem& brush, const Slot* curve,
                                                            const Slot* tiltCurve)
{
    // The angle is scaled so that a quarter turn gives 1: π/4 becomes 0.5.
    const float n = std::clamp(float(azimuth / float(M_PI / 2)), 0.0f, 1.0f);
    TavCurvePresetItem* tilt = tiltCurve ? curveOf(brush, *tiltCurve) : nullptr;
    const float t = tilt ? tilt->valueAtLocation(n) : n;
    // A negative pressure asks for the tilt value alone; the pressure curve may then be null.
    if (pressure < 0) return t;
    TavCurvePresetItem* pressureItem = curve ? curveOf(brush, *curve) : nullptr;
    return t * (pressureItem ? pressureItem->valueAtLocation(pressure) : pressure);
}

double TavPaintStroke::canvasAngle() { return TavCanvasOrientation::current().canvasAngle; }
double TavPaintStroke::mirrorFixedAzimuthRotation2(double x) const { return settings().mirror ? -x : x; }
// The sum is not wrapped and may pass π; dynamicAngleWithBrush wraps it only on the pen rotation
// path.
double TavPaintStroke::mirrorFixedAzimuthRotation3(double x) const { return settings().mirror ? x + M_PI : x; }

float TavPaintStroke::controlMix(const TavBrushPresetItem& brush, const ControlMix& mix) const
{
    if (!settings().dynamicsEnabled) return mix.neutral;
    const int control = mix.control;
    // Without a control the high value still applies, so a fade along the stroke works on its own.
    if (control == 0) return mix.high;
    const double m0 = mix.low, high = mix.high;
    if (m_preview) {
        // A preview uses one input: for a tilt control the pressure goes through the tilt curve,
        // and velocity is left out.
        float v = m_pressure;
        if (control & Pressure)
            v = curvedPressureWithCurve(m_pressure, brush, mix.pressureCurve);
        else if (control & Tilt)
            v = curvedPressureWithCurve(m_pressure, brush, mix.tiltCurve);
        return float(m0 + (high - m0) * mix.factor(v));
    }
    double low = m0;
    float v = 1;
    if (control & Pressure) {
        v = curvedPressureWithCurve(m_pressure, brush, mix.pressureCurve);
        if (TavCurvePresetItem* curve = curveOf(brush, mix.pressureCurve)) {
            const float m = float(curve->minSampleValue());
            // Moves the curve's minimum m out of v into low, so that tilt or velocity factors on v
            // cannot undercut it. With m0 = 0.2 and m = 0.25, low is 0.4 and curve values 0.25..1
            // become 0..1. With high 1 and no further input the result is the same as without this
            // step. A flat curve at 1 skips the division by 0.
            low = m0 + (1 - m0) * m;
            if (m < 1) v = (v - m) / (1 - m);
        }
        v = mix.factor(v);
    }
    if (control & Tilt) {
        const float t = mix.factor(tiltWithAzimuthPressureCurveTiltCurve(m_azimuth, -1, brush, nullptr, &mix.tiltCurve));
        TavCurvePresetItem* tiltCurve = curveOf(brush, mix.tiltCurve);
        // Such a tilt curve scales the low end and leaves v alone, so full pressure still reaches
        // high: low 0.4, t = 0.3 and maximum 0.6 give 0.2. Any other curve scales v and drops the
        // raised low end.
        if (tiltCurve && tiltCurve->isBottomPartOnly()) {
            const double maximum = tiltCurve->maxSampleValue();
            low = maximum == 0 ? 0 : low * t / maximum;
        } else {
            v *= t;
            low = m0;
        }
    }
    // A faster pen lowers the value: velocity 0.25 multiplies v by 0.75, or by 0.25 with the
    // inverted factor.
    if (control & Velocity) v *= mix.factor(1 - m_velocity);
    return float(low + (high - low) * v);
}

float TavPaintStroke::dynamicFlowWithBrushFlowMode(const TavBrushPresetItem& brush, bool flowMode) const
{
    const TavPaintStrokeBrushCache& c = settings();
    if (flowMode)
        return controlMix(brush, {c.dynamicsFlowControl, Slot::StylusFlowCurve, Slot::StylusFlowTiltCurve, c.dynamicsMinFlow,
                                  fadedHigh(c.dynamicsFlowFade, c.dynamicsMinFlow, m_currentLength)});
    return controlMix(brush, {c.dynamicsOpacityControl, Slot::StylusOpacityCurve, Slot::StylusOpacityTiltCurve, c.dynamicsMinOpacity,
                              fadedHigh(c.dynamicsOpacityFade, c.dynamicsMinOpacity, m_currentLength)});
}

float TavPaintStroke::dynamicScatterWithBrush(const TavBrushPresetItem& brush) const
{
    const TavPaintStrokeBrushCache& c = settings();
    const ControlMix mix{c.dynamicsScatterControl, Slot::StylusScatterCurve, Slot::StylusScatterTiltCurve, c.dynamicsMinScatter};
    // Only previews with an active control differ from controlMix.
    if (!m_preview || !c.dynamicsEnabled || mix.control == 0) return controlMix(brush, mix);
    const double m0 = mix.low;
    if (mix.control & Pressure) return float(m0 + (1 - m0) * curvedPressureWithCurve(m_pressure, brush, mix.pressureCurve));
    // The preview assumes a fixed tilt of π/4, half the range, and multiplies its curve value by
    // the curved pressure.
    if (mix.control & Tilt)
        return float(m0 + (1 - m0) * tiltWithAzimuthPressureCurveTiltCurve(M_PI / 4, m_pressure, brush, &mix.pressureCurve, &mix.tiltCurve));
    return 1;
}

float TavPaintStroke::dynamicPaintAmountWithBrush(const TavBrushPresetItem& brush) const
{
    // The omitted fields keep low 0, high 1 and neutral 1, so the inputs span the full range and
    // the result is 1 without a control or with the dynamics off.
    return controlMix(brush, {settings().dynamicsPaintAmountControl, Slot::StylusConstantPaintCurve, Slot::StylusConstantPaintTiltCurve});
}

float TavPaintStroke::dynamicWetnessWithBrush(const TavBrushPresetItem& brush) const
{
    return controlMix(brush, {settings().dynamicsWetnessControl, Slot::StylusWetnessCurve, Slot::StylusWetnessTiltCurve});
}

float TavPaintStroke::dynamicBrightnessWithBrush(const TavBrushPresetItem& brush) const
{
    // Driven by the leak control and curves, so changes to those settings show up here.
    return controlMix(brush, {settings().dynamicsLeakControl, Slot::StylusLeakCurve, Slot::StylusLeakTiltCurve});
}

float TavPaintStroke::dynamicStampContrastWithBrush(const TavBrushPresetItem& brush) const
{
    return controlMix(brush, {settings().dynamicsStampContrastControl, Slot::StylusStampContrastCurve, Slot::StylusStampContrastTiltCurve});
}

float TavPaintStroke::dynamicSqueezeWithBrush(const TavBrushPresetItem& brush) const
{
    return controlMix(brush, {settings().dynamicsSqueezeControl, Slot::StylusSqueezeCurve, Slot::StylusSqueezeTiltCurve});
}

float TavPaintStroke::dynamicAuxColorWithBrush(const TavBrushPresetItem& brush) const
{
    const int control = settings().dynamicsColorControl;
    if (!settings().dynamicsEnabled || control == 0) return 0;
    // Reversed, so the value falls as the pen presses harder: without a curve, pressure 0.3 gives
    // 0.7 and full pressure 0.
    return 1 - controlMix(brush, {control, Slot::StylusAuxColorCurve, Slot::StylusAuxColorTiltCurve});
}

float TavPaintStroke::dynamicPatternOpacityWithBrush(const TavBrushPresetItem& brush) const
{
    const TavPaintStrokeBrushCache& c = settings();
    // The pattern's opacity falls with the pressure, except under the blendings 29 and 30.
    const bool rising = c.patternBlending == 29 || c.patternBlending == 30;
    // Under inverted, pressure 0.25 with minimum 0.2 and no curve gives 0.2 + 0.8 · 0.75 = 0.8.
    return controlMix(brush, {c.dynamicsPatternOpacityControl, Slot::StylusPatternOpacityCurve, Slot::StylusPatternOpacityTiltCurve,
                              c.dynamicsMinPatternOpacity, 1, 1, rising ? identity : inverted});
}

float TavPaintStroke::dynamicColorWithBrushControlPressureCurveTiltCurve(const TavBrushPresetItem& brush, int control, Slot pressureCurve,
                                                                        Slot tiltCurve) const
{
    // 0.5 is the middle of the range, which addColorDynamics takes as no shift; 0 and 1 are the
    // full shifts either way. That is why this does not go through controlMix, whose neutral end
    // is 1.
    if (!settings().dynamicsEnabled || control == 0) return 0.5f;
    if (m_preview) {
        if (control & Pressure) return curvedPressureWithCurve(m_pressure, brush, pressureCurve);
        if (control & Tilt) return curvedPressureWithCurve(m_pressure, brush, tiltCurve);
        return m_pressure;
    }
    float v = control & Pressure ? curvedPressureWithCurve(m_pressure, brush, pressureCurve) : 1.0f;
    if (control & Tilt) v *= tiltWithAzimuthPressureCurveTiltCurve(m_azimuth, -1, brush, nullptr, &tiltCurve);
    if (control & Velocity) v *= 1 - m_velocity;
    return v;
}

float TavPaintStroke::dynamicScaleWithBrush(const TavBrushPresetItem& brush) const
{
    const TavPaintStrokeBrushCache& c = settings();
    if (!c.dynamicsEnabled) return 1;
    const double high = fadedHigh(c.dynamicsSizeFade, c.dynamicsMinScale, m_currentLength);
    const double low = c.dynamicsMinScale;
    const int control = c.dynamicsSizeControl;
    if (control == 0) return float(high);
    float v;
    if (m_preview) {
        v = m_pressure;
        if (control & Pressure)
            v = curvedPressureWithCurve(m_pressure, brush, Slot::StylusSizeCurve);
        else if (control & Tilt)
            v = curvedPressureWithCurve(m_pressure, brush, Slot::StylusSizeTiltCurve);
        return float(low + (high - low) * v);
    }
    v = 1;
    if (control & Pressure) v = curvedPressureWithCurve(m_pressure, brush, Slot::StylusSizeCurve);
    if (control & Tilt) {
        const Slot tiltCurve = Slot::StylusSizeTiltCurve;
        const float t = tiltWithAzimuthPressureCurveTiltCurve(m_azimuth, -1, brush, nullptr, &tiltCurve);
        // Tilt closes part of the gap to 1 and never shrinks the dab: v = 0.4 and t = 0.5 give
        // 0.7. With tilt but no pressure control v is already 1, and the growth comes from
        // dynamicTiltScaleWithBrush.
        v = v + (1 - v) * t;
    }
    if (control & Velocity) v *= 1 - m_velocity;
    return float(low + (high - low) * v);
}

float TavPaintStroke::dynamicTiltScaleWithBrush(const TavBrushPresetItem& brush) const
{
    const TavPaintStrokeBrushCache& c = settings();
    if (!c.dynamicsEnabled || !(c.dynamicsSizeControl & Tilt)) return 1;
    const Slot tiltCurve = Slot::StylusSizeTiltCurve;
    // A curve value of 0.5 with effect 2 doubles the scale; an upright pen without a curve gives
    // 1.
    return 1 + tiltWithAzimuthPressureCurveTiltCurve(m_azimuth, -1, brush, nullptr, &tiltCurve) * c.dynamicsStylusTiltEffect;
}

float TavPaintStroke::dynamicAngleWithBrush(const TavBrushPresetItem& brush)
{
    const TavPaintStrokeBrushCache& c = settings();
    double ca = canvasAngle();
    // The mirror reverses the sense of rotation, so the canvas angle changes sign before any use
    // below.
    if (c.mirror) ca = -ca;
    if (!c.dynamicsEnabled) {
        if (m_preview) return 0;
        m_rotationPossible = ca != 0;
        // Cancels the canvas's turn, so the tip keeps its angle to the viewer.
        return float(-ca);
    }
    int control = c.dynamicsAngleControl;
    if (control == 0) {
        m_rotationPossible = m_useSymmetry || ca != 0;
    } else {
        m_rotationPossible = true;
        // Pen rotation has no meaning without a stylus.
        if (control == (PenRotation | InitialDirection) && !m_stylus) control = InitialDirection;
    }
    // Comes after rotationPossible is set, so previews with dynamics update it too. The angles
    // here leave out canvas angle and mirror.
    if (m_preview) {
        if (control & Pressure) return float(-kTwoPi * curvedPressureWithCurve(m_pressure, brush, Slot::StylusAngleCurve));
        if (control & InitialDirection) return m_initialDirection;
        if (control == 0) return 0;
        return m_direction;
    }
    // Pen rotation is tested first and wins over pressure and stroke direction; only the initial
    // direction is added to it.
    if (control & PenRotation) {
        double a = mirrorFixedAzimuthRotation2(m_azimuthRotation);
        if (control & InitialDirection) a += mirrorFixedAzimuthRotation3(m_initialDirection + ca);
        // The sum can leave the range: mirrored, with canvas angle 0, rotation 0.5 and initial
        // direction 3 give −0.5 + 3 + π = 5.64, wrapped to −0.64.
        return float(wrapAngle(a));
    }
    if (control & Pressure) {
        // Full pressure is one whole turn. Unlike wrapAngle this ends in 0..2π: pressure 0.25
        // without curve, mirror or canvas angle gives −π/2, returned as 3π/2.
        double a = std::fmod(mirrorFixedAzimuthRotation2(-kTwoPi * curvedPressureWithCurve(m_pressure, brush, Slot::StylusAngleCurve)) - ca, kTwoPi);
        if (a < 0) a += kTwoPi;
        return float(a);
    }
    if (control & StrokeDirection) return float(mirrorFixedAzimuthRotation3(m_direction));
    if (control & InitialDirection) return float(mirrorFixedAzimuthRotation3(m_initialDirection));
    // Reached with no control, or with tilt or velocity bits alone, which set no angle.
    return float(-ca);
}
