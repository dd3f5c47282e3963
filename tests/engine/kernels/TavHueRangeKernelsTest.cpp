// The hue-range and lookup kernels: hue/saturation with its range bounds, hue units and
// colourize; the fixed ranges of selective HSL and selective colour; curves and gradient map over
// their lookup storages; and the two kernels at work in a graph over a grey ramp.

#include "ColorKernelTestSupport.h"

#include "engine/kernels/TavHueSaturationOperation.h"

namespace {

using namespace colorkerneltest;

double luminanceOf(const Pixel& p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

TEST(HueRangeKernelsTest, HueSaturationWithEveryValueZeroChangesNothing)
{
    const std::vector<Pixel> pixels = {{255, 0, 0, 255}, {12, 200, 99, 128}, {128, 128, 128, 255}, {0, 0, 0, 0}, {250, 250, 240, 255}};
    const Kernel kernel = kernelNamed("TavHueSaturationOperation");
    // Ranges as the adjustment sends them, which no step reads while every value is 0.
    for (const QString& bound : TavHueSaturationOperation::hueRangePropertyNames())
        kernel->setParameterForName(bound.contains("Min") ? -0.1 : 0.1, bound);
    kernel->setParameterForName(true, QStringLiteral("preserveLuminosity"));
    expectPixelsNear(runOverPixels(*kernel, pixels), pixels);
}

TEST(HueRangeKernelsTest, ARangeWeighsOneInsideItsInnerBoundsAndNothingOutsideItsOuterOnes)
{
    const Kernel kernel = kernelWith("TavHueSaturationOperation",
                                     {{"redsSaturation", -1.0},
                                      {"redsHueOuterRangeMin", -0.1},
                                      {"redsHueOuterRangeMax", 0.1},
                                      {"redsHueInnerRangeMin", -0.05},
                                      {"redsHueInnerRangeMax", 0.05}});
    // Hue 0.02 and 0.99 (−0.01 turn from the reds' centre) lie inside, 0.15 outside; 0.075 lies on
    // the ramp, at weight (1 − cos(π · 0.497)) / 2.
    expectPixelsNear(runOverPixels(*kernel, {{255, 31, 0, 255}, {255, 0, 15, 255}, {255, 230, 0, 255}, {255, 115, 0, 255}}),
                     {{128, 128, 128, 255}, {128, 128, 128, 255}, {255, 230, 0, 255}, {192, 121, 63, 255}});
}

TEST(HueRangeKernelsTest, HueValuesAreDegreesOver180)
{
    // 0.5 is 90°: pure red becomes chartreuse (hue 0.25).
    expectPixelsNear(runOverPixels(*kernelWith("TavHueSaturationOperation", {{"hue", 0.5}}), {{255, 0, 0, 200}}),
                     {{128, 255, 0, 200}});
    // The colourize hue: −180°, 0° and 180° give red, cyan and red, at the grey's luminance.
    const struct {
        double colorizeHue;
        Pixel expected;
    } colourized[] = {{-1.0, {217, 90, 90, 255}}, {0.0, {39, 166, 166, 255}}, {1.0, {217, 90, 90, 255}}};
    for (const auto& c : colourized) {
        const Kernel kernel = kernelWith("TavHueSaturationOperation", {{"colorize", true}, {"colorizeHue", c.colorizeHue}});
        expectPixelsNear(runOverPixels(*kernel, {{128, 128, 128, 255}}), {c.expected});
    }
    // The same selective HSL hue shift of the reds: a pure red turns by a quarter turn too.
    expectPixelsNear(runOverPixels(*kernelWith("TavSelectiveHSLOperation", {{"redsHue", 0.5}}), {{255, 0, 0, 255}}),
                     {{128, 255, 0, 255}});
}

TEST(HueRangeKernelsTest, ColourizeTurnsEveryPixelToItsHueAtItsOwnLuminance)
{
    const std::vector<Pixel> pixels = {{200, 50, 100, 255}, {20, 120, 240, 255}, {90, 90, 90, 255}, {240, 230, 10, 255}};
    // −120°: −1/3 + 1/2 turn, hue 1/6, yellow (red = green above blue).
    const auto out = runOverPixels(*kernelWith("TavHueSaturationOperation", {{"colorize", true}, {"colorizeHue", -2.0 / 3.0}}), pixels);
    for (size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(luminanceOf(out[i]), luminanceOf(pixels[i]), 1.5);
        EXPECT_NEAR(out[i][0], out[i][1], 1);
        EXPECT_GT(out[i][0], out[i][2]);
    }
}

TEST(HueRangeKernelsTest, SelectiveKernelsReachGreysOnlyThroughTonesAndMaster)
{
    const std::vector<Pixel> greys = {{128, 128, 128, 255}, {30, 30, 30, 255}, {230, 230, 230, 100}};
    QVariantMap hslRanges, colourRanges;
    for (const char* range : {"reds", "yellows", "greens", "cyans", "blues", "magentas"}) {
        hslRanges.insert(QLatin1String(range) + "Hue", 0.5);
        hslRanges.insert(QLatin1String(range) + "Saturation", 1.0);
        hslRanges.insert(QLatin1String(range) + "Lightness", 0.5);
        for (const char* shift : {"RedCyan", "GreenMagenta", "BlueYellow", "WhiteBlack"})
            colourRanges.insert(QLatin1String(range) + shift, 0.5);
    }
    for (const auto& [name, ranges] : {std::pair{"TavSelectiveHSLOperation", hslRanges}, std::pair{"TavSelectiveColorOperation", colourRanges}}) {
        SCOPED_TRACE(name);
        const Kernel kernel = kernelWith(name, ranges);
        expectPixelsNear(runOverPixels(*kernel, greys), greys);
        // A colour does change.
        EXPECT_NE(runOverPixels(*kernel, {{220, 40, 40, 255}})[0], (Pixel{220, 40, 40, 255}));
    }
    // The tones reach a grey: neutrals lightened.
    const auto lightened = runOverPixels(*kernelWith("TavSelectiveHSLOperation", {{"neutralsLightness", 0.5}}), {{128, 128, 128, 255}});
    EXPECT_NEAR(lightened[0][0], 191, 1);
    // The master of selective colour too: cyan 0.5 takes half of the red away.
    expectPixelsNear(runOverPixels(*kernelWith("TavSelectiveColorOperation", {{"masterRedCyan", 0.5}}), {{128, 128, 128, 255}}),
                     {{1, 128, 128, 255}});
}

TEST(HueRangeKernelsTest, RelativeSelectiveColourWeakensTheChangeOnBrightChannels)
{
    const std::vector<Pixel> pixel = {{230, 100, 50, 255}};
    const QVariantMap cyan = {{"masterRedCyan", 0.5}};
    expectPixelsNear(runOverPixels(*kernelWith("TavSelectiveColorOperation", cyan), pixel), {{103, 100, 50, 255}});
    expectPixelsNear(runOverPixels(*kernelWith("TavSelectiveColorOperation", with(cyan, {{"relative", true}})), pixel),
                     {{218, 100, 50, 255}});
}

TEST(HueRangeKernelsTest, CurvesReadColumnKForTheValueKAndSpareTransparentAlpha)
{
    StorageJar jar;
    std::vector<Pixel> ramp;
    for (int k = 0; k < 256; ++k) ramp.push_back({uint8_t(k), uint8_t(255 - k), uint8_t(k / 2), uint8_t(k)});

    const Kernel curves = kernelNamed("TavCurvesOperation");
    curves->setAuxStorage(curveStorage(jar, {identityCurve, identityCurve, identityCurve, identityCurve, identityCurve}));
    curves->setParameterForName(true, QStringLiteral("processAlpha"));
    EXPECT_EQ(runOverPixels(*curves, ramp), ramp);

    // Red inverted, then every channel through a composite that adds 3; alpha all the way up.
    const auto inverted = [](int k) { return uint8_t(255 - k); };
    const auto plusThree = [](int k) { return uint8_t(std::min(k + 3, 255)); };
    const auto full = [](int) { return uint8_t(255); };
    curves->setAuxStorage(curveStorage(jar, {plusThree, inverted, identityCurve, identityCurve, full}));
    const auto out = runOverPixels(*curves, ramp);
    for (int k = 0; k < 256; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(out[size_t(k)], (Pixel{plusThree(255 - k), plusThree(255 - k), plusThree(k / 2), uint8_t(k == 0 ? 0 : 255)}));
    }
}

TEST(HueRangeKernelsTest, GradientMapRunsFromStartToEndWithTheInputsAlpha)
{
    StorageJar jar;
    const Kernel map = kernelNamed("TavGradientMapOperation");
    // Red to blue, the gradient's own alpha 0.5, read with linear filtering as the adjustment sets it.
    map->setAuxStorage(gradientStorage(jar, [](double t) { return std::array<double, 4>{1 - t, 0, t, 0.5}; }));
    map->setAuxFiltering(GL_LINEAR);
    const std::vector<Pixel> blackAndWhite = {{0, 0, 0, 255}, {255, 255, 255, 77}, {128, 128, 128, 255}};
    expectPixelsNear(runOverPixels(*map, blackAndWhite), {{255, 0, 0, 255}, {0, 0, 255, 77}, {127, 0, 128, 255}});
    map->setParameterForName(true, QStringLiteral("invert"));
    expectPixelsNear(runOverPixels(*map, blackAndWhite), {{0, 0, 255, 255}, {255, 0, 0, 77}, {128, 0, 127, 255}});
}

TEST(HueRangeKernelsTest, DitherWithSeedZeroRoundsEveryFractionUp)
{
    StorageJar jar;
    // Every channel 100.2 steps of 255: plain output rounds it to 100, the dither at seed 0 to 101.
    const Kernel map = kernelNamed("TavGradientMapOperation");
    map->setAuxStorage(gradientStorage(jar, [](double) { return std::array<double, 4>{100.2 / 255, 100.2 / 255, 100.2 / 255, 1}; }));
    const std::vector<Pixel> pixels = {{0, 0, 0, 255}, {90, 10, 200, 255}, {255, 255, 255, 255}};
    expectPixelsNear(runOverPixels(*map, pixels), {{100, 100, 100, 255}, {100, 100, 100, 255}, {100, 100, 100, 255}}, 0);
    map->setParameterForName(true, QStringLiteral("dither"));
    map->setParameterForName(0.0, QStringLiteral("ditherSeed"));
    expectPixelsNear(runOverPixels(*map, pixels), {{101, 101, 101, 255}, {101, 101, 101, 255}, {101, 101, 101, 255}}, 0);

    // Each kernel draws a seed of its own, which a caller's value replaces.
    EXPECT_TRUE(kernelNamed("TavGradientMapOperation")->parameters().contains(QStringLiteral("ditherSeed")));
}

// A 512-pixel grey ramp through a graph node running the kernel, as an adjustment layer draws it.
std::vector<int> greyRampThroughGraph(const Kernel& kernel)
{
    const auto ramp = [](int x, int) { return opaque(uint8_t(x / 2), uint8_t(x / 2), uint8_t(x / 2)); };
    KernelGraph graph(TavRect(0, 0, 512, 4), ramp, kernel);
    const Bytes tile(*graph.tile(TavPoint(0, 0)));
    std::vector<int> greys;
    for (int x = 0; x < 512; x += 2) {
        const Pixel p = tile.at(x, 2);
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        greys.push_back(p[0]);
    }
    return greys;
}

TEST(HueRangeKernelsTest, InAGraphCurvesRaiseContrastAndThresholdSplitsAtGrey128)
{
    StorageJar jar;
    const Kernel curves = kernelNamed("TavCurvesOperation");
    // A steep S curve on the composite.
    const auto sCurve = [](int k) {
        const double x = k / 255.0;
        return uint8_t(std::lround(255.0 / (1.0 + std::exp(-12.0 * (x - 0.5)))));
    };
    curves->setAuxStorage(curveStorage(jar, {sCurve, identityCurve, identityCurve, identityCurve, identityCurve}));
    const std::vector<int> contrasted = greyRampThroughGraph(curves);
    ASSERT_EQ(contrasted.size(), 256u);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(contrasted[size_t(k)], sCurve(k)) << k;
    EXPECT_LT(contrasted[64], 64);
    EXPECT_GT(contrasted[192], 192);

    const std::vector<int> split = greyRampThroughGraph(kernelWith("TavThresholdOperation", {{"level", 128}}));
    for (int k = 0; k < 256; ++k) EXPECT_EQ(split[size_t(k)], k >= 128 ? 255 : 0) << k;
}

}  // namespace
