/*
 * Computes how a single dab looks from its inputs, the brush values cached in the stroke state,
 * and random draws. One entry point resets the dab to neutral values and then runs either the main
 * or the second brush's dynamics; the main one may add a second tip's movement, angle and scatter.
 * Counters, pattern offset and stroke jitter angle live in the state shared by the stroke's dabs,
 * so the result depends on the order in which dabs are processed. The number and order of random
 * draws matter too, as every draw shifts those after it.
 */
#include "engine/brushes/TavPaintStroke.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStrokePool.h"
#include "engine/brushes/TavStamp.h"
#include "engine/storage/TavRandom.h"
#include "engine/storage/TavStorage2.h"
#include "util/TavGeomUtilities.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace {

// A static inside the function is initialised on first use, and the atomic increment gives dabs
// made on different threads distinct numbers, from 1000 up.
std::atomic<long long>& nextIdentifier()
{
    static std::atomic<long long> identifier{1000};
    return identifier;
}

// Spreads up to the full scale to either side on each axis: a scale of 10, a draw of 0.3 and a
// sign of -1 give -3. Four numbers are drawn even when a scale is 0.
TavPoint randomScatter(TavRandom& randomizer, double scaleX, double scaleY)
{
    const float r1 = randomizer.nextFloat01();
    const float r2 = randomizer.nextFloat01();
    const float sign1 = randomizer.nextSign();
    const float sign2 = randomizer.nextSign();
    return {sign1 * r1 * scaleX, sign2 * r2 * scaleY};
}

// A value within ±range of a factor, capped at 1 above.
float jittered(TavRandom& randomizer, float value, float range)
{
    // A value of 0.8 with a range of 0.5 draws between 0.4 and 1.0, the upper end of 1.2 being
    // capped.
    return randomizer.nextFloatMinMax((1 - range) * value, std::min(1.0f, (1 + range) * value));
}

} // namespace

TavPaintStroke::TavPaintStroke() : m_identifier(nextIdentifier()++) {}

// Carries over only the fields listed. Location, pressure, dynamic scale, dynamic angle and
// identifier are not among them, and a field added to the class reaches copies only once it is
// added here.
std::shared_ptr<TavPaintStroke> TavPaintStroke::copy() const
{
    auto dab = TavPaintStrokePool::makeDab();
    dab->m_inputStamp = m_inputStamp;
    dab->m_rotationPossible = m_rotationPossible;
    dab->m_flow = m_flow;
    dab->m_maxFlow = m_maxFlow;
    dab->m_patternEachStrokeOpacity = m_patternEachStrokeOpacity;
    dab->m_patternOffset = m_patternOffset;
    dab->m_rotatingAngle = m_rotatingAngle;
    dab->m_movementVector = m_movementVector;
    dab->m_initialRotatingAngle = m_initialRotatingAngle;
    dab->m_initialMovement = m_initialMovement;
    dab->m_auxDynamicScatter = m_auxDynamicScatter;
    dab->m_dynamicWetness = m_dynamicWetness;
    dab->m_brightness = m_brightness;
    dab->m_contrast = m_contrast;
    dab->m_gradation = m_gradation;
    dab->m_gradationAngle = m_gradationAngle;
    dab->m_drawCircleRandomSeed = m_drawCircleRandomSeed;
    dab->m_strokeNumber = m_strokeNumber;
    dab->m_processWetness = m_processWetness;
    dab->m_wetnessPos = m_wetnessPos;
    dab->m_pixelDouble = m_pixelDouble;
    dab->m_highQualityResize = m_highQualityResize;
    dab->m_paintLoadAmount = m_paintLoadAmount;
    dab->m_paintAmountMultiplier = m_paintAmountMultiplier;
    dab->m_useSymmetry = m_useSymmetry;
    dab->m_rect = m_rect;
    dab->m_rectSize = m_rectSize;
    dab->m_bound = m_bound;
    dab->m_aRectPoints = m_aRectPoints;
    dab->m_aRectPointsUsed = m_aRectPointsUsed;
    dab->m_rectAngle = m_rectAngle;
    dab->m_outputStorage = m_outputStorage;
    dab->m_rotatingStorage = m_rotatingStorage;
    dab->m_auxScale = m_auxScale;
    dab->m_gradationCenter = m_gradationCenter;
    dab->m_gradationLength = m_gradationLength;
    dab->m_drawCircleCenter = m_drawCircleCenter;
    dab->m_drawCircleDiameter = m_drawCircleDiameter;
    dab->m_drawCircleSqueeze = m_drawCircleSqueeze;
    dab->m_drawCircleAngle = m_drawCircleAngle;
    dab->m_drawCircleHardness = m_drawCircleHardness;
    dab->m_drawCircleEdgeSoftness = m_drawCircleEdgeSoftness;
    dab->m_drawCircleTiltScale = m_drawCircleTiltScale;
    dab->m_drawCircleTiltAngle = m_drawCircleTiltAngle;
    // The copy points at the same stroke state, so it shares the counters with the original.
    dab->m_strokeState = m_strokeState;
    return dab;
}

QString TavPaintStroke::description() const
{
    return QStringLiteral("<TavPaintStroke %1 rect (%2, %3, %4, %5)>").arg(m_identifier).arg(m_rect.origin.x).arg(m_rect.origin.y).arg(m_rect.size.width).arg(m_rect.size.height);
}

void TavPaintStroke::requireStrokeState() const
{
    if (!m_strokeState) throw std::logic_error("a dab's dynamics and output need the state of its stroke");
}

// Expects the location, pressure, lengths, initial values and stroke state to be set already. The
// path reads the dynamic scale and movement vector back afterwards to place the next dab.
void TavPaintStroke::addDynamicsWithBrushRandomizerSecondBrush(const TavBrushPresetItem& brush, TavRandom& randomizer, bool secondBrush)
{
    requireStrokeState();
    m_inputStamp = secondBrush ? brush.secondStamp() : brush.stamp();
    m_rotatingStamp = brush.secondStamp();
    m_size = m_inputStamp && m_inputStamp->storage() ? m_inputStamp->storage()->size() : TavSize();
    m_flow = 1;
    m_maxFlow = 1;
    m_tiltScale = {1, 1};
    m_tiltOffsetScale = 1;
    // Set before the branch below, because the second brush's dynamics add to this angle.
    m_dynamicAngle = dynamicAngleWithBrush(brush);
    m_gradation = 0;
    m_gradationAngle = 0;
    // Length 0 is the first position of a stroke. Jitter copies placed there have the same length
    // and reset the counters as well.
    if (m_currentLength == 0) stroke().counters = {};
    if (secondBrush)
        addSecondBrushDynamics(brush, randomizer);
    else
        addMainBrushDynamics(brush, randomizer);
}

void TavPaintStroke::addSecondBrushDynamics(const TavBrushPresetItem& brush, TavRandom& randomizer)
{
    TavPaintStrokeState& state = stroke();
    const TavPaintStrokeBrushCache& c = state.brush;
    m_dynamicFlow = c.auxFlow;
    m_dynamicScale = {1, 1};
    // Rotation builds up with the dabs already counted: a setting of 50 adds 2 * 50 * 0.0001 =
    // 0.01 on the third. The initial rotating angle joins in only when rotation is on.
    if (c.auxRotation != 0) m_dynamicAngle += m_initialRotatingAngle + (double(state.counters.secondBrush) * c.auxRotation) * 0.0001;
    state.counters.secondBrush += 1;
    // Drawn even when the jitter angle is 0, unlike the main brush's jitters, which draw only when
    // their setting is on.
    m_dynamicAngle += randomizer.nextFloatMin1Plu1() * c.auxJitterAngle;
    if (c.auxKeepSizeRatio) {
        const float s = dynamicScaleWithBrush(brush);
        m_dynamicScale = {s, s};
    }
    m_dynamicScatter = randomScatter(randomizer, 0.5 * c.auxScatterX, 0.5 * c.auxScatterY);
    m_pixelDouble = {state.color.r, state.color.g, state.color.b, 1};
}

void TavPaintStroke::addMainBrushDynamics(const TavBrushPresetItem& brush, TavRandom& randomizer)
{
    TavPaintStrokeState& state = stroke();
    const TavPaintStrokeBrushCache& c = state.brush;
    float size = dynamicScaleWithBrush(brush);
    const float tilt = dynamicTiltScaleWithBrush(brush);
    float flow = dynamicFlowWithBrushFlowMode(brush, true);
    const float opacity = dynamicFlowWithBrushFlowMode(brush, false);
    float patternOpacity = dynamicPatternOpacityWithBrush(brush);
    const float mixAmount = dynamicAuxColorWithBrush(brush);
    // Hue, saturation, brightness, then Lab L, a and b; the colour dynamics receive them as a bare
    // array, so the order is part of the contract.
    const float components[6] = {
        dynamicColorWithBrushControlPressureCurveTiltCurve(brush, c.dynamicsHueControl, Slot::StylusHueCurve, Slot::StylusHueTiltCurve),
        dynamicColorWithBrushControlPressureCurveTiltCurve(brush, c.dynamicsSaturationControl, Slot::StylusSaturationCurve, Slot::StylusSaturationTiltCurve),
        dynamicColorWithBrushControlPressureCurveTiltCurve(brush, c.dynamicsBrightnessControl, Slot::StylusBrightnessCurve, Slot::StylusBrightnessTiltCurve),
        dynamicColorWithBrushControlPressureCurveTiltCurve(brush, c.dynamicsLabLControl, Slot::StylusLabLCurve, Slot::StylusLabLTiltCurve),
        dynamicColorWithBrushControlPressureCurveTiltCurve(brush, c.dynamicsLabAControl, Slot::StylusLabACurve, Slot::StylusLabATiltCurve),
        dynamicColorWithBrushControlPressureCurveTiltCurve(brush, c.dynamicsLabBControl, Slot::StylusLabBCurve, Slot::StylusLabBTiltCurve),
    };
    m_paintAmountMultiplier = dynamicPaintAmountWithBrush(brush);
    m_dynamicWetness = dynamicWetnessWithBrush(brush);
    // A dynamic factor of 1 leaves the brush's own setting: 1 + 0.2 - 1 = 0.2.
    m_brightness = dynamicBrightnessWithBrush(brush) + c.brightness - 1;
    // Contrast is scaled around -1, so a setting of 0.5 with a factor of 0.8 becomes 1.5 * 0.8 - 1
    // = 0.2, and a factor of 1 changes nothing.
    m_contrast = (c.contrast + 1) * dynamicStampContrastWithBrush(brush) - 1;

    const bool jitter = c.jitterEnabled;
    m_jitterAngle = 0;
    if (jitter && c.jitterAngle != 0) m_jitterAngle = randomizer.nextFloatMin1Plu1() * c.jitterAngle;
    if (jitter && c.jitterPatternOpacity != 0) patternOpacity *= 1 - randomizer.nextFloat01() * c.jitterPatternOpacity;
    const float scatterX = 0.5f * c.scatterX, scatterY = 0.5f * c.scatterY;
    m_dynamicScatter = {};
    if (jitter && (scatterX != 0 || scatterY != 0)) {
        const TavPoint scatter = randomScatter(randomizer, scatterX, scatterY);
        const double amount = dynamicScatterWithBrush(brush);
        m_dynamicScatter = {scatter.x * amount, scatter.y * amount};
    }
    // Jitter only shrinks: with a setting of 0.4 and a draw of 0.5, the size is multiplied by 0.8.
    if (jitter && c.jitterSize != 0) size *= 1 - randomizer.nextFloat01() * c.jitterSize;
    const float squeezeJitter = jitter && c.jitterSqueeze != 0 ? 1 - randomizer.nextFloat01() * c.jitterSqueeze : 1.0f;
    // Squeeze acts on y alone. The path multiplies its spacing by x, so size changes the step and
    // squeeze does not.
    m_dynamicScale = {size, double(size) * dynamicSqueezeWithBrush(brush) * squeezeJitter};

    if (tilt != 1) {
        m_tiltOffsetScale = tilt;
        // With this bit set, tilt stretches y through a scale of its own and leaves the spacing
        // alone. Otherwise it scales both axes of the dynamic scale, and the step between dabs
        // follows.
        if (c.dynamicsAngleControl & 8)
            m_tiltScale = {1, tilt};
        else
            m_dynamicScale = {m_dynamicScale.x * tilt, m_dynamicScale.y * tilt};
    }
    m_maxFlow = jitter && c.jitterOpacity != 0 ? jittered(randomizer, opacity, c.jitterOpacity) : opacity;
    // The tool's flow enters before the jitter, so the cap of 1 applies to the product. The
    // maximum flow is not touched by it.
    flow *= m_toolFlow;
    m_patternOffset = state.strokeValues.strokePatternOffset;
    m_patternEachStrokeOpacity = patternOpacity * c.patternOpacity;
    m_dynamicFlow = jitter && c.jitterFlow != 0 ? jittered(randomizer, flow, c.jitterFlow) : flow;
    m_dynamicFlipX = jitter && c.jitterFlipX ? randomizer.nextBool() : false;
    // Mirroring inverts whatever the jitter chose, so it has to follow the draw.
    if (c.mirror) m_dynamicFlipX = !m_dynamicFlipX;
    m_dynamicFlipY = jitter && c.jitterFlipY ? randomizer.nextBool() : false;

    const bool firstPosition = m_currentLength == 0;
    if (firstPosition) {
        const float offsetX = randomizer.nextFloat01();
        const float offsetY = randomizer.nextFloat01();
        state.strokeValues.strokePatternOffset = {offsetX, offsetY};
    }
    // Drawn once at the first position and then kept for the whole stroke; with both jitter and
    // dynamics off it is held at 0.
    if (!jitter && !c.dynamicsEnabled)
        state.strokeValues.strokeJitterAngle = 0;
    else if (firstPosition)
        state.strokeValues.strokeJitterAngle = jitter && c.jitterStrokeAngle != 0 ? randomizer.nextFloatMin1Plu1() * c.jitterStrokeAngle : 0.0;

    addColorDynamics(brush, randomizer, mixAmount, components);
    if (c.auxStampEnabled && c.auxMode >= 2) addSecondTipDynamics(randomizer);
    // Counted last, since the second tip's rotation above uses the number of dabs before this one.
    state.counters.mainBrush += 1;
}

void TavPaintStroke::addSecondTipDynamics(TavRandom& randomizer)
{
    const TavPaintStrokeState& state = stroke();
    const TavPaintStrokeBrushCache& c = state.brush;
    // A negative movement setting counts as none.
    double movement = std::max(0.0f, c.auxMovement);
    // Dividing by the scale makes up for a smaller dab: movement 0.5 at scale 0.5 becomes 1, so a
    // 10 px delta adds 10. The test on the scale avoids dividing by zero.
    if (c.auxKeepSizeRatio && m_dynamicScale.y > 0) movement /= m_dynamicScale.y;
    // Adds to the vector the path handed in; the path stores the sum for its next dab.
    m_movementVector = {m_movementVector.x + movement * m_locationDelta.x, m_movementVector.y + movement * m_locationDelta.y};

    double angle = m_rotatingStamp ? m_rotatingStamp->angle() : 0.0;
    if (c.auxRotation != 0) angle = angle + m_initialRotatingAngle + (double(state.counters.mainBrush) * c.auxRotation) * 0.0001;
    m_rotatingAngle = float(TavAngleIntoZeroTwoPi(angle + randomizer.nextFloatMin1Plu1() * c.auxJitterAngle));
    // Added after the wrap, so the final angle can lie outside 0 to 2π.
    if (c.auxKeepAngleRatio) m_rotatingAngle += m_dynamicAngle;
    // Uses the full scatter settings, where the second brush's own dabs take half.
    m_auxDynamicScatter = randomScatter(randomizer, c.auxScatterX, c.auxScatterY);
    // Entries from an earlier run on this dab would otherwise pile up.
    m_auxMoreData.clear();
    if (c.auxJitterCount < 3) return;
    // The tip set up above is the first, so a count of 3 adds two entries. Each jitters from the
    // unjittered base angle, not from the first tip's result.
    for (int k = 1; k < c.auxJitterCount; ++k) {
        const TavPoint scatter = randomScatter(randomizer, c.auxScatterX, c.auxScatterY);
        const double copyAngle = TavAngleIntoZeroTwoPi(randomizer.nextFloatMin1Plu1() * c.auxJitterAngle + angle);
        m_auxMoreData.push_back({scatter, float(copyAngle)});
    }
}
