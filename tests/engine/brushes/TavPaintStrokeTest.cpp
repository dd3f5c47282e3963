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

#include <cmath>
#include <vector>

namespace {

using Curve = TavBrushPresetItem::Curve;

class TavPaintStrokeTest : public ::testing::Test {
protected:
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    TavProperties& set = *brush->properties();

    void SetUp() override
    {
        TavPaintStroke::restoreSnapshot(TavPaintStrokeState{});
        brush->setCurve(Curve::StylusSizeTiltCurve, nullptr);
    }
    void TearDown() override
    {
        TavCanvasOrientation::setProvider(nullptr);
        TavPaintStroke::restoreSnapshot(TavPaintStrokeState{});
    }

    void orient(double angle, bool mirror)
    {
        TavCanvasOrientation::setProvider([angle, mirror] { return TavCanvasOrientation{angle, mirror}; });
    }
    void beginStroke(const std::shared_ptr<TavColorPresetItem>& color = TavColorPresetItem::createWithRedGreenBlue(0.2, 0.4, 0.6))
    {
        TavPaintStroke::updateCacheWithBrush(*brush);
        TavPaintStroke::updateCacheWithColor(color);
        TavPaintStroke::startNewStroke();
    }
    static TavPaintStroke dabAt(float pressure, float length = 10)
    {
        TavPaintStroke dab;
        dab.setPressure(pressure);
        dab.setCurrentLength(length);
        dab.setAzimuth(M_PI / 2);
        return dab;
    }
    void enableDynamics() { set.setBoolForKey(true, "dynamicsEnabled"); }
};

TEST_F(TavPaintStrokeTest, FlowFollowsPressureAboveItsMinimumAndFadesWithLength)
{
    enableDynamics();
    set.setFloatForKey(0.2f, "dynamicsMinFlow");
    set.setIntegerForKey(1, "dynamicsFlowControl");
    beginStroke();
    EXPECT_FLOAT_EQ(dabAt(1).dynamicFlowWithBrushFlowMode(*brush, true), 1);
    EXPECT_FLOAT_EQ(dabAt(0.5f).dynamicFlowWithBrushFlowMode(*brush, true), 0.6f);

    set.setIntegerForKey(0, "dynamicsFlowControl");
    set.setFloatForKey(100, "dynamicsFlowFade");
    beginStroke();
    const struct { float length, flow; } fades[] = {{0, 1}, {50, 0.6f}, {100, 0.2f}, {400, 0.2f}};
    for (const auto& fade : fades) EXPECT_NEAR(dabAt(1, fade.length).dynamicFlowWithBrushFlowMode(*brush, true), fade.flow, 1e-6) << fade.length;
}

TEST_F(TavPaintStrokeTest, PressureCurveMinimumRaisesTheLowerBoundAndBottomTiltCurveOnlyLowersIt)
{
    enableDynamics();
    set.setFloatForKey(0.2f, "dynamicsMinFlow");
    set.setIntegerForKey(1, "dynamicsFlowControl");
    brush->setCurve(Curve::StylusFlowCurve, TavCurvePresetItem::createWithPoint1AndPoint2({0, 0.25}, {1, 1}));
    beginStroke();
    EXPECT_NEAR(dabAt(0).dynamicFlowWithBrushFlowMode(*brush, true), 0.4, 0.01);
    EXPECT_NEAR(dabAt(1).dynamicFlowWithBrushFlowMode(*brush, true), 1, 0.01);

    brush->setCurve(Curve::StylusFlowCurve, nullptr);
    brush->setCurve(Curve::StylusFlowTiltCurve, TavCurvePresetItem::createWithPoint1AndPoint2({0, 0}, {1, 0.4}));
    ASSERT_TRUE(brush->curve(Curve::StylusFlowTiltCurve)->isBottomPartOnly());
    set.setIntegerForKey(3, "dynamicsFlowControl");
    beginStroke();
    for (double azimuth : {0.1, 0.8, M_PI / 2}) {
        TavPaintStroke dab = dabAt(1);
        dab.setAzimuth(azimuth);
        EXPECT_NEAR(dab.dynamicFlowWithBrushFlowMode(*brush, true), 1, 1e-6) << azimuth;
        dab.setPressure(0);
        EXPECT_LT(dab.dynamicFlowWithBrushFlowMode(*brush, true), 0.2 + 1e-6) << azimuth;
    }
}

TEST_F(TavPaintStrokeTest, DynamicsOffGiveNeutralValuesAndCounterTheCanvasAngle)
{
    for (const char* key : {"dynamicsSizeControl", "dynamicsFlowControl", "dynamicsOpacityControl", "dynamicsScatterControl", "dynamicsColorControl",
                            "dynamicsSqueezeControl", "dynamicsHueControl", "dynamicsAngleControl"})
        set.setIntegerForKey(7, key);
    orient(0.5, false);
    beginStroke();
    TavPaintStroke dab = dabAt(0.3f);
    EXPECT_EQ(dab.dynamicScaleWithBrush(*brush), 1);
    EXPECT_EQ(dab.dynamicFlowWithBrushFlowMode(*brush, true), 1);
    EXPECT_EQ(dab.dynamicFlowWithBrushFlowMode(*brush, false), 1);
    EXPECT_EQ(dab.dynamicScatterWithBrush(*brush), 1);
    EXPECT_EQ(dab.dynamicSqueezeWithBrush(*brush), 1);
    EXPECT_EQ(dab.dynamicAuxColorWithBrush(*brush), 0);
    EXPECT_EQ(dab.dynamicColorWithBrushControlPressureCurveTiltCurve(*brush, 7, Curve::StylusHueCurve, Curve::StylusHueTiltCurve), 0.5f);
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), -0.5f);
    EXPECT_TRUE(dab.rotationPossible());
}

TEST_F(TavPaintStrokeTest, AngleControlFollowsPenInputAndMirroring)
{
    enableDynamics();
    set.setIntegerForKey(40, "dynamicsAngleControl");
    beginStroke();
    TavPaintStroke dab = dabAt(1);
    dab.setAzimuthRotation(1.0);
    dab.setInitialDirection(0.5f);
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), 0.5f) << "a mouse has no pen rotation";
    dab.setStylus(true);
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), 1.5f);

    orient(0, true);
    beginStroke();
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), float(-1.0 + 0.5 + M_PI)) << "negated rotation, direction turned by pi";
    set.setIntegerForKey(16, "dynamicsAngleControl");
    beginStroke();
    dab.setDirection(0.25f);
    EXPECT_FLOAT_EQ(dab.dynamicAngleWithBrush(*brush), float(0.25 + M_PI));
}

TEST_F(TavPaintStrokeTest, MainDabWithoutDynamicsOrJitterKeepsItsTipAsIs)
{
    beginStroke();
    TavPaintStroke dab = dabAt(0.3f);
    dab.setToolFlow(0.7f);
    TavRandom random(1);
    dab.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, false);
    EXPECT_EQ(dab.dynamicScale(), TavPoint(1, 1));
    EXPECT_EQ(dab.maxFlow(), 1);
    EXPECT_FLOAT_EQ(dab.dynamicFlow(), 0.7f);
    EXPECT_EQ(dab.dynamicScatter(), TavPoint());
    EXPECT_FALSE(dab.dynamicFlipX());
    EXPECT_EQ(dab.inputStamp(), brush->stamp());
    EXPECT_NEAR(dab.pixelDouble().r, 0.2, 1e-6);
    EXPECT_NEAR(dab.pixelDouble().b, 0.6, 1e-6);
    EXPECT_EQ(dab.pixelDouble().a, 1);
}

TEST_F(TavPaintStrokeTest, SecondBrushDabTakesItsOwnFlowAndSecondTipCopiesFollowTheJitterCount)
{
    set.setFloatForKey(0.35f, "auxFlow");
    beginStroke();
    TavPaintStroke second = dabAt(1);
    second.setToolFlow(0.5f);
    TavRandom random(2);
    second.addDynamicsWithBrushRandomizerSecondBrush(*brush, random, true);
    EXPECT_FLOAT_EQ(second.dynamicFlow(), 0.35f);
    EXPECT_EQ(second.inputStamp(), brush->secondStamp());

    set.setBoolForKey(true, "auxStampEnabled");
    set.setIntegerForKey(2, "auxMode");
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
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_NE(plain[i], mirrored[i]) << i;
}

} // namespace
