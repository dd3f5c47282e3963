// Dabs and their dynamics: the pen-to-value functions, the per-dab dynamics and their random
// draws, the dab colour, and the process-wide state a stroke keeps.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCanvasOrientation.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavRandom.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Curve = TavBrushPresetItem::Curve;

// Shared ground for the dab tests. A test writes brush properties through set, then calls
// beginStroke, which hands the brush and colour to strokeState, then asks dabAt for dabs tied to
// that state. The tests call beginStroke again after changing a setting or the canvas orientation,
// so that the stroke state is updated from the brush before the next dab is examined.
class TavPaintStrokeTest : public ::testing::Test {
protected:
    // The declaration order matters: members are initialised top to bottom, and set is a reference
    // into the properties of this brush. The shared pointer also keeps those properties alive
    // while set is used.
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    TavProperties& set = *brush->properties();
    // One state serves all dabs of a test. Because dabs hold it by shared pointer, a dab made
    // before a later beginStroke sees the updated state.
    std::shared_ptr<TavPaintStrokeState> strokeState = std::make_shared<TavPaintStrokeState>();

    // Each test starts without a size tilt curve, so a size dynamic is not shaped by one unless
    // the test sets it.
    void SetUp() override { brush->setCurve(Curve::StylusSizeTiltCurve, nullptr); }
    // The orientation provider is static and outlives the test object, so an angle or mirroring
    // set by orient would otherwise leak into the next test.
    void TearDown() override { TavCanvasOrientation::setProvider(nullptr); }

    // Angle and mirror are captured by value because the provider is called after this function
    // has returned.
    void orient(double angle, bool mirror)
    {
        TavCanvasOrientation::setProvider([angle, mirror] { return TavCanvasOrientation{angle, mirror}; });
    }
    // Takes brush and colour into the state before the stroke is started. The default colour has
    // three different channels, so a swap of red and blue would show in the checks on pixelDouble.
    void beginStroke(const std::shared_ptr<TavColorPresetItem>& color = TavColorPresetItem::createWithRedGreenBlue(0.2, 0.4, 0.6))
    {
        strokeState->updateWithBrush(*brush);
        strokeState->updateWithColor(color);
        strokeState->startNewStroke();
    }
    // Gives a dab with a fixed azimuth of a quarter turn and no stylus flag, so a test that
    // depends on the pen must call setStylus itself. The length is the distance along the stroke
    // and is what fades work on; 10 is just a default away from the start.
    TavPaintStroke dabAt(float pressure, float length = 10) const
    {
        TavPaintStroke dab;
        dab.setStrokeState(strokeState);
        dab.setPressure(pressure);
        dab.setCurrentLength(length);
        dab.setAzimuth(M_PI / 2);
        return dab;
    }
    void enableDynamics() { set.setBoolForKey(true, "dynamicsEnabled"); }
};

// Every setting a stroke copies names a brush property: a misspelt key would read 0 for ever.
TEST_F(TavPaintStrokeTest, EveryCopiedSettingIsABrushProperty)
{
    for (const char* key : TavPaintStrokeBrushCache::keys()) EXPECT_TRUE(set.propertyForKey(QLatin1String(key))) << key;
}

TEST_F(TavPaintStrokeTest, FlowFollowsPressureAboveItsMinimumAndFadesWithLength)
{
    // Without this switch the controls set below would have no effect, as the test of neutral
    // values further down shows.
    enableDynamics();
    set.setFloatForKey(0.2f, "dynamicsMinFlow");
    set.setIntegerForKey(1, "dynamicsFlowControl");
    beginStroke();
    EXPECT_FLOAT_EQ(dabAt(1).dynamicFlowWithBrushFlowMode(*brush, true), 1);
    // Flow runs from the minimum to 1 with pressure: 0.2 + (1 - 0.2) * 0.5 = 0.6.
    EXPECT_FLOAT_EQ(dabAt(0.5f).dynamicFlowWithBrushFlowMode(*brush, true), 0.6f);

    // With the control at 0 the pen no longer drives the flow and the fade length takes over.
    // Pressure stays 1 in the loop, so only the length can change the result.
    set.setIntegerForKey(0, "dynamicsFlowControl");
    set.setFloatForKey(100, "dynamicsFlowFade");
    beginStroke();
    // The fade goes linearly from 1 down to the minimum over 100 units: at 50 it is 1 - 0.8 * 0.5
    // = 0.6, at 100 it is 0.2. Length 400 checks that it then rests on the minimum and does not go
    // on falling or start over.
    const struct { float length, flow; } fades[] = {{0, 1}, {50, 0.6f}, {100, 0.2f}, {400, 0.2f}};
    for (const auto& fade : fades) EXPECT_NEAR(dabAt(1, fade.length).dynamicFlowWithBrushFlowMode(*brush, true), fade.flow, 1e-6) << fade.length;
}

TEST_F(TavPaintStrokeTest, PressureCurveMinimumRaisesTheLowerBoundAndBottomTiltCurveOnlyLowersIt)
{
    enableDynamics();
    set.setFloatForKey(0.2f, "dynamicsMinFlow");
    set.setIntegerForKey(1, "dynamicsFlowControl");
    // The curve gives 0.25 at zero pressure, and that output is scaled into the range above the
    // minimum flow: 0.2 + 0.8 * 0.25 = 0.4. The curve therefore lifts the lowest flow above the
    // 0.2 set as minimum, while full pressure still gives 1.
    brush->setCurve(Curve::StylusFlowCurve, TavCurvePresetItem::createWithPoint1AndPoint2({0, 0.25}, {1, 1}));
    beginStroke();
    EXPECT_NEAR(dabAt(0).dynamicFlowWithBrushFlowMode(*brush, true), 0.4, 0.01);
    EXPECT_NEAR(dabAt(1).dynamicFlowWithBrushFlowMode(*brush, true), 1, 0.01);

    // The pressure curve is taken off first, since its 0.25 at zero pressure would keep the flow
    // at 0.4 and spoil the check against 0.2 below.
    brush->setCurve(Curve::StylusFlowCurve, nullptr);
    brush->setCurve(Curve::StylusFlowTiltCurve, TavCurvePresetItem::createWithPoint1AndPoint2({0, 0}, {1, 0.4}));
    // The checks that follow hold for a curve that stays in the lower part, here ending at 0.4.
    // The assertion stops the test if the curve is not classed that way, so that a failure points
    // at the curve and not at the flow.
    ASSERT_TRUE(brush->curve(Curve::StylusFlowTiltCurve)->isBottomPartOnly());
    // The control is a set of bits: 3 keeps the pressure bit 1 used above and adds bit 2, which
    // brings the tilt curve into play.
    set.setIntegerForKey(3, "dynamicsFlowControl");
    beginStroke();
    // At full pressure the tilt curve must not pull the flow below 1 at any of these azimuths, and
    // at zero pressure it must not lift it above the minimum of 0.2.
    for (double azimuth : {0.1, 0.8, M_PI / 2}) {
        TavPaintStroke dab = dabAt(1);
        dab.setAzimuth(azimuth);
        EXPECT_NEAR(dab.dynamicFlowWithBrushFlowMode(*brush, true), 1, 1e-6) << azimuth;
        // The same dab is asked again after its pressure changes, so the flow has to be worked out
        // from the current pressure on each call.
        dab.setPressure(0);
        // The small margin lets the flow equal the minimum of 0.2 despite float rounding.
        EXPECT_LT(dab.dynamicFlowWithBrushFlowMode(*brush, true), 0.2 + 1e-6) << azimuth;
    }
}

TEST_F(TavPaintStrokeTest, DynamicsOffGiveNeutralValuesAndCounterTheCanvasAngle)
{
    // Every control is switched on, so the neutral values below can only come from dynamicsEnabled
    // being off and not from controls that happen to be 0.
    for (const char* key : {"dynamicsSizeControl", "dynamicsFlowControl", "dynamicsOpacityControl", "dynamicsScatterControl", "dynamicsColorControl",
                            "dynamicsSqueezeControl", "dynamicsHueControl", "dynamicsAngleControl"})
        set.setIntegerForKey(7, key);
    // The orientation is set before the stroke starts, as in the other tests that turn or mirror
    // the canvas.
    orient(0.5, false);
    beginStroke();
    TavPaintStroke dab = dabAt(0.3f);
    // Neutral depends on what a value is used for: 1 for the scale, flow, scatter and squeeze,
    // which act as factors, and 0 for the second colour. These are constants, so they are compared
    // exactly.
    EXPECT_EQ(dab.dynamicScaleWithBrush(*brush), 1);
    EXPECT_EQ(dab.dynamicFlowWithBrushFlowMode(*brush, true), 1);
    EXPECT_EQ(dab.dynamicFlowWithBrushFlowMode(*brush, false), 1);
    EXPECT_EQ(dab.dynamicScatterWithBrush(*brush), 1);
    EXPECT_EQ(dab.dynamicSqueezeWithBrush(*brush), 1);
    EXPECT_EQ(dab.dynamicAuxColorWithBrush(*brush), 0);
    // Here the neutral value is 0.5, the middle between 0 and 1, so that a colour control can push
    // either way from it.
    EXPECT_EQ(dab.dynamicColorWithBrushControlPressureCurveTiltCurve(*brush, 7, Curve::StylusHueCurve, Curve::StylusHueTiltCurve), 0.5f);
    // The canvas is turned by 0.5, and the dab is turned back by the same amount. This happens
    // even with dynamics off.
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), -0.5f);
    EXPECT_TRUE(dab.rotationPossible());
}

TEST_F(TavPaintStrokeTest, AngleControlFollowsPenInputAndMirroring)
{
    enableDynamics();
    // 40 is 32 + 8, two control bits at once: pen rotation and initial direction. Their angles add
    // up, so a stylus dab gets 1.0 + 0.5 = 1.5.
    set.setIntegerForKey(40, "dynamicsAngleControl");
    beginStroke();
    TavPaintStroke dab = dabAt(1);
    dab.setAzimuthRotation(1.0);
    dab.setInitialDirection(0.5f);
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), 0.5f) << "a mouse has no pen rotation";
    // Only the stylus flag changes here. The azimuth rotation of 1.0 was already set, but it
    // counts for nothing until the dab is known to come from a pen.
    dab.setStylus(true);
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), 1.5f);

    orient(0, true);
    // The dab is kept from before; it reads the mirrored orientation through the stroke state it
    // shares. Mirroring negates the rotation and adds pi to the direction, giving -1.0 + 0.5 + pi.
    beginStroke();
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), float(-1.0 + 0.5 + M_PI)) << "negated rotation, direction turned by pi";
    // 16 is the bit for the current direction. The rotation of 1.0 and the initial direction of
    // 0.5 are still set on the dab but no longer take part, so only 0.25 + pi remains.
    set.setIntegerForKey(16, "dynamicsAngleControl");
    beginStroke();
    dab.setDirection(0.25f);
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), float(0.25 + M_PI));
}

TEST_F(TavPaintStrokeTest, MainDabWithoutDynamicsOrJitterKeepsItsTipAsIs)
{
    beginStroke();
    // Pressure is well below 1 on purpose: if any pressure dynamic were active, the scale or flow
    // would move away from the values expected below.
    TavPaintStroke dab = dabAt(0.3f);
    dab.setToolFlow(0.7f);
    TavRandom random(1);
    dab.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
    EXPECT_EQ(dab.dynamicScale(), TavPoint(1, 1));
    EXPECT_EQ(dab.maxFlow(), 1);
    // The flow chosen in the tool goes straight through to the dab, while maxFlow stays at 1 and
    // is not multiplied by it.
    EXPECT_FLOAT_EQ(dab.dynamicFlow(), 0.7f);
    EXPECT_EQ(dab.dynamicScatter(), TavPoint());
    EXPECT_FALSE(dab.dynamicFlipX());
    // The dab must refer to the brush's own tip object; the comparison is of identity, so an equal
    // copy would fail.
    EXPECT_EQ(dab.inputStamp(), brush->stamp());
    // The colour passes through floats, where 0.2 becomes 0.200000003, so the channels are
    // compared with a margin. Alpha is exactly 1.
    EXPECT_NEAR(dab.pixelDouble().r, 0.2, 1e-6);
    EXPECT_NEAR(dab.pixelDouble().b, 0.6, 1e-6);
    EXPECT_EQ(dab.pixelDouble().a, 1);
}

TEST_F(TavPaintStrokeTest, SecondBrushDabTakesItsOwnFlowAndSecondTipCopiesFollowTheJitterCount)
{
    set.setFloatForKey(0.35f, "auxFlow");
    beginStroke();
    TavPaintStroke second = dabAt(1);
    // The tool flow is set to 0.5 so that it can be told from auxFlow: the dab must report 0.35,
    // not 0.5 and not the product 0.175.
    second.setToolFlow(0.5f);
    TavRandom random(2);
    second.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, true);
    EXPECT_FLOAT_EQ(second.dynamicFlow(), 0.35f);
    EXPECT_EQ(second.inputStamp(), brush->secondStamp());

    set.setBoolForKey(true, "auxStampEnabled");
    set.setIntegerForKey(2, "auxMode");
    // The copies come in addition to the first second tip: a count of 4 gives 4 - 1 = 3 of them. A
    // count of 2 gives none, so count minus one does not hold for every value.
    for (const auto& [count, copies] : {std::pair{2, 0u}, std::pair{4, 3u}}) {
        set.setIntegerForKey(count, "auxJitterCount");
        beginStroke();
        TavPaintStroke dab = dabAt(1);
        dab.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
        EXPECT_EQ(dab.auxMoreData().size(), copies) << count;
    }
}

TEST_F(TavPaintStrokeTest, MirroredCanvasInvertsTheHorizontalFlip)
{
    set.setBoolForKey(true, "jitterEnabled");
    set.setBoolForKey(true, "jitterFlipX");
    // Paints 16 dabs and records their horizontal flips. The generator is created inside with the
    // same seed, so both runs make the same draws and mirroring is the only difference between
    // them.
    auto flips = [&](bool mirror) {
        orient(0, mirror);
        beginStroke();
        TavRandom random(9);
        std::vector<bool> result;
        for (int i = 0; i < 16; ++i) {
            TavPaintStroke dab = dabAt(1, float(i));
            dab.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
            result.push_back(dab.dynamicFlipX());
        }
        return result;
    };
    const std::vector<bool> plain = flips(false), mirrored = flips(true);
    // Comparing dab by dab works only while mirroring leaves the number of draws alone. An extra
    // draw in one run would put the two sequences out of step.
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_NE(plain[i], mirrored[i]) << i;
}

TEST_F(TavPaintStrokeTest, ColourShiftsKeepGreysGreyAndLuminosityWhenAsked)
{
    TavRandom random(3);
    const TavPixelDouble grey{0.5, 0.5, 0.5, 1};
    for (int i = 0; i < 8; ++i) {
        // A grey has no saturation, so a hue or saturation shift must not tint it; only its
        // lightness may change. Several rounds use one generator so that different draws are
        // covered.
        const TavPixelDouble c = TavPaintStroke::randomizedHSVRandomizerDynHDynSDynVPreserveLum(grey, random, 1, 1, 0.3f, false);
        EXPECT_DOUBLE_EQ(c.r, c.g);
        EXPECT_DOUBLE_EQ(c.g, c.b);
    }
    const TavPixelDouble orange{1, 0.5, 0, 1};
    // Orange has saturation 1 and value 1. A saturation shift of -1 brings the saturation to 0 and
    // keeps the value, which gives white.
    const TavPixelDouble desaturated = TavPaintStroke::dynamicHSVRandomizerDynHDynSDynVPreserveLum(orange, random, 0, -1, 0, false);
    // The expected alpha is 0 although the input has 1, so opacity cannot be taken from this
    // result.
    EXPECT_EQ(desaturated, (TavPixelDouble{1, 1, 1, 0}));
    // The value is the largest channel, 0.2 here. Adding 1 would give 1.2, and the brightest
    // channel has to come out at 1, the top of the range.
    const TavPixelDouble bright = TavPaintStroke::dynamicHSVRandomizerDynHDynSDynVPreserveLum({0.2, 0.1, 0, 1}, random, 0, 0, 1, false);
    EXPECT_DOUBLE_EQ(std::max({bright.r, bright.g, bright.b}), 1);

    // Blue is one third of the hue circle past green: dH = -2/3 turns it into green.
    const TavPixelDouble green = TavPaintStroke::dynamicHSVRandomizerDynHDynSDynVPreserveLum({0, 0, 1, 1}, random, -2.0f / 3, 0, 0, true);
    EXPECT_NEAR(green.r, 0, 1e-6);
    // Luminosity is kept by scaling: blue weighs 0.114 and green 0.587, so pure green must drop to
    // 0.114 / 0.587 = 0.194 to look as bright as full blue.
    EXPECT_NEAR(green.g, 0.194, 1e-3);
    EXPECT_NEAR(green.b, 0, 1e-6);
    // A shift of 1 stands for half the hue circle, so 2/3 moves by one third: green at 1/3 lands
    // on blue at 2/3.
    const TavPixelDouble blue = TavPaintStroke::dynamicHSVRandomizerDynHDynSDynVPreserveLum({0, 1, 0, 1}, random, 2.0f / 3, 0, 0, true);
    EXPECT_NEAR(blue.r, 0, 1e-6);
    EXPECT_NEAR(blue.g, 0, 1e-6);
    // Blue would need 0.587 / 0.114, about 5.1, to match the luminosity of green. That is out of
    // range, so it stops at 1 and the luminosity is only approached.
    EXPECT_NEAR(blue.b, 1, 1e-6);
}

TEST_F(TavPaintStrokeTest, PreviewDabIsGreyUnlessColouredPreviewIsOn)
{
    // Pure red weighs 0.299 in the luminosity, so the grey preview has 0.299 in each channel.
    // Alpha stays 1 in both cases.
    for (bool colored : {false, true}) {
        set.setBoolForKey(colored, "showColoredPreview");
        beginStroke(TavColorPresetItem::redColor());
        TavPaintStroke dab = dabAt(1);
        dab.setPreview(true);
        TavRandom random(4);
        dab.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
        EXPECT_EQ(dab.pixelDouble(), colored ? (TavPixelDouble{1, 0, 0, 1}) : (TavPixelDouble{0.299, 0.299, 0.299, 1})) << colored;
    }
}

TEST_F(TavPaintStrokeTest, StrokeColourDrawnAtTheFirstDabStaysForTheStroke)
{
    set.setBoolForKey(true, "jitterEnabled");
    set.setFloatForKey(0.5f, "jitterStrokeHue");
    beginStroke(TavColorPresetItem::createWithRedGreenBlue(0.8, 0.2, 0.1));
    TavRandom random(5);
    // This dab lies at length 0, the start of the stroke, and is where the hue shift is drawn and
    // the stroke colour settled.
    TavPaintStroke first = dabAt(1, 0);
    first.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
    // The colour changes in the middle of the stroke, without startNewStroke. The later dab must
    // ignore it, and must not draw a new hue either.
    strokeState->updateWithColor(TavColorPresetItem::createWithRedGreenBlue(0, 0, 1));
    TavPaintStroke later = dabAt(1, 30);
    later.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
    // Exact equality is meant: the later dab reuses the stored colour and does not compute it a
    // second time.
    EXPECT_EQ(later.pixelDouble(), first.pixelDouble());
}

// A brush with every jitter and several dynamics on, painting 20 dabs of each brush.
class TavPaintStrokeReplayTest : public TavPaintStrokeTest {
protected:
    void SetUp() override
    {
        // The base version has to run too, as it removes the size tilt curve that would otherwise
        // shape the scale of these dabs.
        TavPaintStrokeTest::SetUp();
        for (const char* flag : {"jitterEnabled", "dynamicsEnabled", "jitterFlipX", "jitterFlipY", "auxStampEnabled", "auxKeepSizeRatio"})
            set.setBoolForKey(true, flag);
        // Counts, modes and control bits, which other tests write as integers, also go through
        // setFloatForKey, so that one table can hold them all.
        const struct { const char* key; float value; } values[] = {
            {"jitterAngle", 0.7f}, {"scatterX", 1.5f}, {"scatterY", 0.5f}, {"jitterSize", 0.4f}, {"jitterSqueeze", 0.3f},
            {"jitterFlow", 0.25f}, {"jitterOpacity", 0.2f}, {"jitterPatternOpacity", 0.5f}, {"jitterStrokeAngle", 0.4f},
            {"jitterHue", 0.1f}, {"jitterSaturation", 0.2f}, {"jitterLightness", 0.3f}, {"jitterLabL", 0.1f},
            {"jitterStrokeHue", 0.2f}, {"jitterWithColor", 0.3f}, {"auxJitterAngle", 0.9f}, {"auxScatterX", 0.6f},
            {"auxScatterY", 0.4f}, {"auxJitterCount", 3}, {"auxMode", 2}, {"auxRotation", 500}, {"dynamicsSizeControl", 5},
            {"dynamicsFlowControl", 1}, {"dynamicsMinFlow", 0.3f}, {"dynamicsAngleControl", 16},
        };
        for (const auto& v : values) set.setFloatForKey(v.value, v.key);
    }

    // Twelve numbers of one dab, in the column order of the stored table. The two must be changed
    // together.
    struct Row {
        double values[12];
    };
    static Row rowOf(const TavPaintStroke& dab)
    {
        // The two flips are packed into one number: 0 for none, 1 for horizontal, 2 for vertical,
        // 3 for both.
        return {{dab.dynamicScale().x, dab.dynamicScale().y, dab.dynamicFlow(), dab.maxFlow(), dab.dynamicAngle(), dab.jitterAngle(),
                 dab.dynamicScatter().x, dab.dynamicScatter().y, double(dab.dynamicFlipX() + 2 * dab.dynamicFlipY()), dab.pixelDouble().r,
                 dab.pixelDouble().g, dab.rotatingAngle()}};
    }
    // Main dabs then second-brush dabs, each from its own generator.
    std::vector<Row> paint(TavRandom& main, TavRandom& second, int count = 20)
    {
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i) {
            // Pressure climbs from 0.3 to 0.965 over 20 dabs and so stays below 1. The length
            // starts at 0 on each call, so the first main dab always lies at the start of a
            // stroke.
            TavPaintStroke dab = dabAt(0.3f + 0.035f * float(i), float(3 * i));
            dab.setVelocity(0.05f * float(i % 7));
            // The angle control of the fixture is 16, the direction bit, so these directions
            // reappear as the angle column of the stored main dabs: 0, 0.1, up to 1.9.
            dab.setDirection(0.1f * float(i));
            dab.setLocationDelta({3, 1});
            dab.setToolFlow(0.9f);
            dab.addDynamicsWithBrushRandomizerSecondBrush(*brush, main, false);
            rows.push_back(rowOf(dab));
        }
        for (int i = 0; i < count; ++i) {
            // Second-brush dabs keep one pressure and lie at lengths 1, 4, 7 and so on, never at
            // 0. With pressure constant, their scale is the same in every stored row.
            TavPaintStroke dab = dabAt(0.5f, float(3 * i + 1));
            dab.addDynamicsWithBrushRandomizerSecondBrush(*brush, second, true);
            rows.push_back(rowOf(dab));
        }
        return rows;
    }
};

TEST_F(TavPaintStrokeReplayTest, SeededStrokeGivesTheStoredDabs)
{
    beginStroke();
    // The stored numbers depend on these seeds and on the order and number of draws. One draw more
    // or less in a dab shifts the rows after it that use the same generator.
    TavRandom main(1234), second(5678);
    // Scale x, y, flow, opacity, angle, jitter angle, scatter x, y, flips, red, green, second-tip angle;
    // 20 main dabs, then 20 second-brush dabs.
    static const double golden[40][12] = {
        {0.237639323, 0.190853605, 0.455625176, 0.94115144, 0, 0.276880205, 0.276047766, 0.223414734, 3, 0.271849532, 0.317178073, 5.39089584},
        {0.251881272, 0.240176232, 0.558780015, 0.812454164, 0.100000001, 0.326948375, -0.0482404847, 0.242904931, 3, 0.325603738, 0.380181296, 6.11335993},
        {0.273973942, 0.265570528, 0.489396662, 0.813970149, 0.200000003, 0.366795659, -0.600673512, 0.0527105257, 0, 0.530574997, 0.387895351, 0.468697846},
        {0.315616786, 0.287282959, 0.620075762, 0.844452441, 0.300000012, 0.587440133, 0.284755357, 0.0329978317, 3, 0.416342671, 0.274951346, 5.90618229},
        {0.272985905, 0.210212989, 0.591659069, 0.842148423, 0.400000006, -0.00146313349, 0.347478479, -0.0303703044, 1, 0.581829984, 0.409526282, 0.348233432},
        {0.419410259, 0.401514268, 0.518240452, 0.811974108, 0.5, -0.259868741, -0.199456997, 0.0893208906, 2, 0.321617733, 0.222213488, 5.95842409},
        {0.40708518, 0.392321284, 0.504113436, 0.994403958, 0.600000024, -0.223115653, 0.246939965, 0.0135626355, 3, 0.377919176, 0.323497726, 0.87339294},
        {0.501411557, 0.487322752, 0.55516547, 0.928411305, 0.699999988, 0.462605655, -0.376436278, -0.0573380738, 3, 0.241467867, 0.11984093, 0.327741116},
        {0.548299074, 0.522072565, 0.751836658, 0.888834894, 0.800000012, 0.602085292, -0.388758883, -0.0583830848, 1, 0.266022705, 0.244620754, 6.17362595},
        {0.549874067, 0.527422471, 0.729091346, 0.868174672, 0.900000036, 0.194903329, 0.235989869, -0.187591881, 2, 0.532221794, 0.383552018, 6.08713818},
        {0.544605434, 0.415021263, 0.715763569, 0.913917124, 1, -0.218733311, -0.309400588, -0.224862248, 1, 0.356453146, 0.37676139, 6.16504049},
        {0.445152432, 0.421231468, 0.815084696, 0.974193752, 1.10000002, 0.147145286, 0.357948571, -0.234749854, 3, 0.766821545, 0.677067607, 0.664462566},
        {0.478671849, 0.428278683, 0.842067122, 0.844366431, 1.20000005, 0.137974516, -0.603666052, 0.0351678506, 2, 0.263815966, 0.318174538, 1.49518776},
        {0.449758649, 0.368499028, 0.590514064, 0.897478998, 1.30000007, -0.124575399, 0.00831008283, -0.202594519, 0, 0.469257416, 0.525370467, 1.19993699},
        {0.666763902, 0.469951221, 0.591386378, 0.976205766, 1.39999998, -0.149007455, -0.541235402, -0.221534714, 3, 0.336242817, 0.363592298, 0.799269319},
        {0.737777591, 0.720017639, 0.594255269, 0.870290697, 1.5, 0.673211336, 0.0982059874, 0.036742866, 2, 0.649957488, 0.502623202, 0.481354535},
        {0.746732354, 0.701181955, 0.864320457, 0.94271946, 1.60000002, -0.652069509, 0.101663511, 0.159881592, 3, 0.220210471, 0.312609671, 0.731855273},
        {0.562044799, 0.447443843, 0.686614811, 0.900440991, 1.70000005, -0.575147092, 0.197619483, -0.0105126053, 0, 0.567193008, 0.429996644, 0.234843582},
        {0.653343081, 0.55885306, 0.875804007, 0.971973717, 1.80000007, 0.447176427, -0.477132261, -0.242277429, 1, 0.167101112, 0.210986542, 1.05592},
        {0.511536717, 0.450311284, 0.999870181, 0.829456329, 1.89999998, -0.0228008907, -0.108458586, -0.146181464, 0, 0.32881368, 0.198381746, 0.844232202},
        {0.549549997, 0.549549997, 1, 1, -0.119160973, 0, 0.174886758, -0.0618206212, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.479956925, 0, 0.0302793045, -0.0857548607, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.552746892, 0, -0.12470225, 0.0548225471, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.865100861, 0, -0.0797708036, 0.1394874, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, -0.375067055, 0, 0.0107431081, -0.0169341701, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.686131477, 0, 0.298929006, -0.168863692, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.077132374, 0, 0.235547367, -0.123827245, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.78728354, 0, 0.279341798, -0.197923985, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, -0.395999581, 0, 0.149536502, 0.0538725384, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.744693637, 0, -0.265112661, -0.0482804842, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.773955882, 0, -0.204257055, 0.0283442829, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.825936079, 0, 0.161725623, 0.0756267559, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.687856317, 0, -0.191086926, -0.0289922897, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 1.04818416, 0, 0.147793487, 0.158813586, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.490813494, 0, -0.113017134, 0.0361683612, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.114807844, 0, -0.00418804211, 0.0993029967, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.719290257, 0, -0.119782202, 0.125923266, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 1.32344866, 0, 0.0509795105, -0.129391291, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 0.300090849, 0, 0.21390514, 0.0305903052, 0, 0.200000003, 0.400000006, 0},
        {0.549549997, 0.549549997, 1, 1, 1.39412403, 0, 0.0549695514, 0.00591605911, 0, 0.200000003, 0.400000006, 0},
    };
    // In the rows from 20 on, flips and jitter angle are 0 and the colour is the plain stroke
    // colour: the main tip's jitters do not reach second-brush dabs, which scatter and turn by
    // their own settings.
    const std::vector<Row> rows = paint(main, second);
    // Stops before the loop, which would read past the end of the table if there were more than 40
    // rows.
    ASSERT_EQ(rows.size(), 40u);
    // The margin is absolute up to 1 and relative above it: 1e-6 for a scatter of 0.008, but about
    // 6e-6 for an angle of 6.17.
    for (size_t i = 0; i < rows.size(); ++i)
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(rows[i].values[k], golden[i][k], 1e-6 * std::max(1.0, std::fabs(golden[i][k]))) << i << ' ' << k;
}

TEST_F(TavPaintStrokeReplayTest, DryRunBetweenStoreAndRestoreLeavesTheFollowingDabsUnchanged)
{
    beginStroke();
    TavRandom main(1234), second(5678);
    // Moves the counters and both generators away from their starting point, so that restoring the
    // saved state can be told from a plain reset.
    paint(main, second, 5);
    // Three things have to be saved together: the stroke's counters and the position of each
    // generator. If one were left out, the second run would start from where the first one ended.
    strokeState->pushCounters();
    main.pushSeed();
    second.pushSeed();
    const std::vector<Row> expected = paint(main, second, 7);
    strokeState->popCounters();
    main.popSeed();
    second.popSeed();
    const std::vector<Row> replayed = paint(main, second, 7);
    // No margin here: the same arithmetic from the same state has to give the same bits.
    for (size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 12; ++k) EXPECT_EQ(replayed[i].values[k], expected[i].values[k]) << i << ' ' << k;
}

TEST_F(TavPaintStrokeReplayTest, BrushPreviewBetweenTwoDabsLeavesTheStrokeUnchanged)
{
    // A brush of its own, so that its settings differ from those of the stroke, which has every
    // jitter on.
    auto previewed = TavBrushPresetItem::defaultBrush();
    // Paints a stroke of 3 and then 6 dabs, with or without a preview in between. Each run starts
    // a new stroke with freshly seeded generators, so the runs differ only in the preview.
    auto strokeWithPreview = [&](bool preview) {
        beginStroke();
        TavRandom main(1234), second(5678);
        paint(main, second, 3);
        if (preview) {
            // The preview paints from a copy of the stroke's state, as the brush preview does.
            const std::shared_ptr<TavPaintStrokeState> stroke = strokeState;
            // dabAt takes the member strokeState, so pointing it at the copy sends the preview's
            // dabs there. The updates of brush and colour then touch the copy and not the stroke.
            strokeState = std::make_shared<TavPaintStrokeState>(*stroke);
            strokeState->updateWithBrush(*previewed);
            strokeState->updateWithColor(TavColorPresetItem::blackColor());
            // The preview draws from generators of its own. Using main and second would advance
            // them and change the dabs that follow.
            TavRandom previewMain(1234), previewSecond(5678);
            paint(previewMain, previewSecond, 4);
            // The original state comes back untouched, and the next 6 dabs continue from its
            // counters.
            strokeState = stroke;
        }
        return paint(main, second, 6);
    };
    const std::vector<Row> plain = strokeWithPreview(false), interrupted = strokeWithPreview(true);
    for (size_t i = 0; i < plain.size(); ++i)
        for (int k = 0; k < 12; ++k) EXPECT_EQ(interrupted[i].values[k], plain[i].values[k]) << i << ' ' << k;
}

} // namespace
