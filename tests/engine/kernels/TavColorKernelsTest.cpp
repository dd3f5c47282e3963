// The tonal and colour point kernels: one table of input pixels and the outputs their formulas
// give, worked out by hand; the CPU rows of those that have them against their GL passes;
// vibrance at and around 0; outputs beyond 8 bits; and every kernel writing finite pixels over
// the ends of its parameters' stored ranges.

#include "ColorKernelTestSupport.h"

#include "engine/kernels/TavColorOperation.h"

#include <cmath>

namespace {

using namespace colorkerneltest;

// Small sets of RGBA pixels are run through kernels and the results compared with hand-worked
// values, with the same kernel's other processing path, or with the input itself. Parameters and
// any auxiliary storage are set on a kernel before it runs, and setForceCPUProcessing switches one
// kernel between its CPU rows and its GL pass. Two tests read floats instead of bytes, to see
// values that bytes cannot hold. This map is the neutral base for levels cases; it leaves out
// red's group, so a case that does not add it runs on the kernel's own red values.
const QVariantMap kLevelsIdentity = {
    {"blackLevel", 0.0},  {"whiteLevel", 1.0},      {"gamma", 1.0},     {"outputBlackLevel", 0.0},
    {"outputWhiteLevel", 1.0}, {"minGLevel", 0.0},  {"maxGLevel", 1.0}, {"gammaG", 1.0},
    {"outputMinGLevel", 0.0}, {"outputMaxGLevel", 1.0}, {"minBLevel", 0.0}, {"maxBLevel", 1.0},
    {"gammaB", 1.0},      {"outputMinBLevel", 0.0}, {"outputMaxBLevel", 1.0}};

// One row of the table below. Input and expected run in parallel, pixel for pixel, and parameters
// that are not listed keep the values the kernel was made with.
struct PointCase {
    const char* what;
    const char* kernel;
    QVariantMap parameters;
    std::vector<Pixel> input;
    std::vector<Pixel> expected;
};

TEST(ColorKernelsTest, PointKernelsGiveTheirFormulasOutputs)
{
    // Serves as both input and expected output wherever a setting must change nothing. It covers
    // both ends, a grey between them and colours, one of them half transparent.
    const std::vector<Pixel> greysAndColours = {{0, 0, 0, 255}, {255, 255, 255, 255}, {90, 90, 90, 255},
                                                {200, 100, 50, 128}, {10, 200, 30, 255}};
    // Worked examples, in bytes. Posterize to 2 levels: 127 is 0.498 and falls to 0, 128 is 0.502
    // and rises to 255. Linear contrast 1: 127.5 + 2 · (160 − 127.5) = 192.5, while 10 would give
    // −107.5 and is cut to 0. Levels stretch: 102 is 0.4, (0.4 − 0.2) / 0.8 = 0.25, then the
    // master output range gives 0.2 + 0.25 · 0.4 = 0.3, about 77. White to transparency: 128 lies
    // 127 from white, so alpha becomes 127 and the colour black.
    const PointCase cases[] = {
        {"invert", "TavInvertOperation", {}, {{10, 200, 30, 255}, {1, 2, 3, 0}}, {{245, 55, 225, 255}, {254, 253, 252, 0}}},
        {"posterize 2 levels: 0.5 rounds up", "TavPosterizeOperation", {{"levels", 2}},
         {{127, 128, 255, 200}, {0, 64, 191, 0}}, {{0, 255, 255, 200}, {0, 0, 255, 0}}},
        {"posterize levels 0 acts as 2", "TavPosterizeOperation", {{"levels", 0}}, {{127, 128, 255, 200}}, {{0, 255, 255, 200}}},
        {"posterize levels 1 acts as 2", "TavPosterizeOperation", {{"levels", 1}}, {{127, 128, 255, 200}}, {{0, 255, 255, 200}}},
        {"posterize alpha levels 1 act as 2", "TavPosterizeOperation", {{"levels", 256}, {"alphaLevels", 1}},
         {{10, 20, 30, 200}, {10, 20, 30, 100}}, {{10, 20, 30, 255}, {10, 20, 30, 0}}},
        {"threshold 128", "TavThresholdOperation", {{"level", 128}},
         {{129, 129, 129, 255}, {127, 127, 127, 255}, {128, 128, 128, 77}, {255, 0, 0, 255}},
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 77}, {0, 0, 0, 255}}},
        {"threshold of alpha only", "TavThresholdOperation", {{"alphaLevel", 100}},
         {{10, 20, 30, 100}, {10, 20, 30, 99}}, {{10, 20, 30, 255}, {10, 20, 30, 0}}},
        {"brightness/contrast 0/0, curved", "TavBriConOperation", {{"brightness", 0.0}, {"contrast", 0.0}}, greysAndColours,
         greysAndColours},
        {"brightness/contrast 0/0, linear", "TavBriConOperation", {{"brightness", 0.0}, {"contrast", 0.0}, {"linear", true}},
         greysAndColours, greysAndColours},
        {"linear contrast 1 doubles the distance from mid grey", "TavBriConOperation", {{"contrast", 1.0}, {"linear", true}},
         {{100, 160, 10, 255}}, {{72, 192, 0, 255}}},
        {"exposure 1 doubles", "TavExposureGammaOperation",
         {{"exposure", 1.0}, {"gamma", 1.0}, {"multiply", 1.0}, {"divide", 1.0}}, {{50, 100, 127, 200}}, {{100, 200, 254, 200}}},
        {"gamma 2 is the square root", "TavExposureGammaOperation", {{"gamma", 2.0}}, {{64, 0, 255, 255}}, {{128, 0, 255, 255}}},
        {"levels: min = max sets the level value", "TavLevelsOperation",
         with(kLevelsIdentity, {{"minRLevel", 0.4}, {"maxRLevel", 0.4}, {"gammaR", 1.0}, {"outputMinRLevel", 0.1},
                                {"outputMaxRLevel", 0.9}}),
         {{0, 77, 255, 255}, {255, 128, 0, 9}}, {{102, 77, 255, 255}, {102, 128, 0, 9}}},
        {"levels: stretch and master output range", "TavLevelsOperation",
         with(kLevelsIdentity, {{"minRLevel", 0.2}, {"maxRLevel", 1.0}, {"gammaR", 1.0}, {"outputMinRLevel", 0.0},
                                {"outputMaxRLevel", 1.0}, {"outputBlackLevel", 0.2}, {"outputWhiteLevel", 0.6}}),
         {{102, 255, 0, 255}}, {{77, 153, 51, 255}}},
        {"temperature/tint 0/0", "TavTemperatureTintOperation", {}, greysAndColours, greysAndColours},
        {"preserved luminosity keeps black black", "TavTemperatureTintOperation",
         {{"temperature", 1.0}, {"tint", -1.0}, {"preserveLuminosity", true}}, {{0, 0, 0, 255}}, {{0, 0, 0, 255}}},
        {"temperature 1 warms", "TavTemperatureTintOperation", {{"temperature", 1.0}}, {{100, 100, 100, 255}},
         {{130, 100, 70, 255}}},
        {"black and white by luminance", "TavBlackAndWhiteOperation", {{"method", 1}}, {{200, 100, 50, 255}, {90, 90, 90, 40}},
         {{124, 124, 124, 255}, {90, 90, 90, 40}}},
        {"a grey ignores the weights", "TavBlackAndWhiteOperation",
         {{"method", 3}, {"red", 1.0}, {"yellow", -1.0}, {"green", 1.0}, {"cyan", 1.0}, {"blue", -1.0}, {"magenta", 1.0}},
         {{90, 90, 90, 255}}, {{90, 90, 90, 255}}},
        {"black and white: the darkest and lightest channel", "TavBlackAndWhiteOperation", {{"method", 5}},
         {{200, 100, 50, 255}}, {{200, 200, 200, 255}}},
        {"colour to transparency", "TavColTranspOperation", {{"inputColor", colour(1, 1, 1)}},
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 0}},
         {{255, 255, 255, 0}, {0, 0, 0, 255}, {0, 0, 0, 127}, {255, 255, 255, 0}}},
        {"colour to transparency: red's opposite corner stays opaque", "TavColTranspOperation",
         {{"inputColor", colour(1, 0, 0)}}, {{0, 255, 255, 255}, {255, 0, 0, 255}}, {{0, 255, 255, 255}, {255, 0, 0, 0}}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh kernel for each case, so no parameter carries over from the case before.
        const Kernel kernel = kernelWith(c.kernel, c.parameters);
        // Compared by nearness because several formulas end between two bytes, such as 76.5 in the
        // levels stretch.
        expectPixelsNear(runOverPixels(*kernel, c.input), c.expected);
    }
}

TEST(ColorKernelsTest, InvertTwiceAndColourToTransparencyOverItsColourGiveTheInputBack)
{
    const std::vector<Pixel> pixels = {{10, 200, 30, 255}, {0, 0, 0, 0}, {255, 128, 7, 99}};
    const Kernel invert = kernelNamed("TavInvertOperation");
    // Equality can be exact here: 255 − (255 − v) is v for each byte, and alpha passes through.
    // The pixel with alpha 0 must come back as well, so its colour has to be inverted like the
    // others.
    EXPECT_EQ(runOverPixels(*invert, runOverPixels(*invert, pixels)), pixels);

    // The result composited over the colour (white, whose results stay in range) is the input.
    const std::vector<Pixel> opaque = {{0, 0, 0, 255}, {128, 200, 30, 255}, {250, 251, 252, 255}, {17, 140, 99, 255}};
    // Alpha is the largest distance from white among the channels. For {128, 200, 30} that is 225,
    // from blue; red becomes (128 − 30) / 225, about 111, green about 193 and blue 0.
    const auto result = runOverPixels(*kernelWith("TavColTranspOperation", {{"inputColor", colour(1, 1, 1)}}), opaque);
    for (size_t i = 0; i < opaque.size(); ++i)
        for (size_t c = 0; c < 3; ++c) {
            // Alpha is brought to 0 … 1 for ordinary compositing over white. Red 111 under alpha
            // 225 gives 111 · 225 / 255 + 30, about 128, which is the input. The tolerance of 1.5
            // leaves room for results that were rounded to bytes.
            const double alpha = result[i][3] / 255.0;
            EXPECT_NEAR(result[i][c] * alpha + 255 * (1 - alpha), opaque[i][c], 1.5) << i << " " << c;
        }
}

// The GL result is the reference, so this test shows that the two paths agree, not that either is
// right; the hand-worked table above covers that for some settings.
TEST(ColorKernelsTest, CPURowsWriteWhatTheGLPassWrites)
{
    // Every value in each channel, beside others and under alphas of every size; greys and
    // colours whose largest channels tie.
    std::vector<Pixel> pixels;
    // 7 and 13 are odd, so multiplying by them modulo 256 only reorders the bytes: blue and alpha
    // also take each value from 0 to 255 once. At v = 37, for instance, blue is 259 − 256 = 3 and
    // alpha 481 − 256 = 225.
    for (int v = 0; v < 256; ++v)
        pixels.push_back({uint8_t(v), uint8_t(255 - v), uint8_t(v * 7 % 256), uint8_t(v * 13 % 256)});
    // Steps of 15 end exactly on 255, so both extremes are among the greys. In the last row of
    // pixels the tie is between the largest channels while v is below 90 and between the smallest
    // once it is above.
    for (int v = 0; v < 256; v += 15) {
        pixels.push_back({uint8_t(v), uint8_t(v), uint8_t(v), 255});
        pixels.push_back({200, 200, uint8_t(v), 255});
        pixels.push_back({uint8_t(v), 90, 90, 128});
    }
    // The curve formulas below are worked out in int and brought into a byte at the end: k · k
    // reaches 65025 before the division, k · 2 is cut at 255, and k / 2 + 100 goes no higher than
    // 227.
    StorageJar jar;
    // Curves that differ by channel, each colour curve followed by the composite one.
    const Storage curves = curveStorage(jar, {[](int k) { return uint8_t(255 - k); }, [](int k) { return uint8_t(k * k / 255); },
                                              [](int k) { return uint8_t(std::min(255, k * 2)); }, identityCurve,
                                              [](int k) { return uint8_t(k / 2 + 100); }});
    // Moves the master, red, green, blue and alpha groups away from neutral, so a group that one
    // path skips or applies in another order shows up. A later case sets whiteLevel to 20 / 255,
    // equal to blackLevel, and maxGLevel to 0, equal to minGLevel, which puts the empty input
    // range through both paths.
    const QVariantMap levelsEveryGroup = with(kLevelsIdentity, {{"blackLevel", 20 / 255.0}, {"whiteLevel", 235 / 255.0}, {"gamma", 0.7},
                                                                {"outputBlackLevel", 0.1}, {"minRLevel", 0.1}, {"maxRLevel", 0.8},
                                                                {"gammaR", 2.5}, {"outputMinRLevel", 0.2}, {"outputMaxRLevel", 0.9},
                                                                {"gammaG", 0.3}, {"outputMaxBLevel", 0.5}, {"processAlpha", true},
                                                                {"minALevel", 0.2}, {"maxALevel", 0.6}, {"gammaA", 1.8},
                                                                {"outputMinALevel", 0.0}, {"outputMaxALevel", 1.0}});
    // Two hue ranges with ramps between their bounds, and every tone.
    const QVariantMap hueRangesAndTones = {{"redsHue", 0.3}, {"redsSaturation", 0.5}, {"redsHueOuterRangeMin", -0.1},
                                           {"redsHueOuterRangeMax", 0.1}, {"redsHueInnerRangeMin", -0.05}, {"redsHueInnerRangeMax", 0.05},
                                           {"bluesLightness", 0.3}, {"bluesHueOuterRangeMin", -0.15}, {"bluesHueOuterRangeMax", 0.05},
                                           {"bluesHueInnerRangeMin", -0.02}, {"bluesHueInnerRangeMax", 0.02}, {"blacksLightness", 0.4},
                                           {"whitesSaturation", -0.5}, {"neutralsHue", 0.2}};
    // Hue ranges are pushed up, down and to the end at −1 together with the three tones, so pixels
    // that fall in a range and a tone at once are compared too.
    const QVariantMap selectiveRangesAndTones = {{"yellowsLightness", -0.5}, {"greensHue", -0.7}, {"cyansSaturation", -1.0},
                                                 {"magentasLightness", 0.6}, {"whitesHue", 0.3}, {"neutralsSaturation", 0.4},
                                                 {"blacksLightness", -0.3}, {"preserveLuminosity", true}};
    // The third field is the auxiliary storage, which only the curves rows fill. A kernel appears
    // several times where its flags, methods or signs of a parameter lead to different arithmetic.
    const struct {
        const char* kernel;
        QVariantMap parameters;
        Storage aux;
    } cases[] = {{"TavInvertOperation", {}, nullptr},
                 {"TavPosterizeOperation", {{"levels", 4}}, nullptr},
                 {"TavPosterizeOperation", {{"levels", 1}, {"alphaLevels", 3}}, nullptr},
                 {"TavPosterizeOperation", {{"levels", 255}, {"alphaLevels", 2}}, nullptr},
                 {"TavLevelsOperation", with(kLevelsIdentity, {{"blackLevel", 20 / 255.0}, {"whiteLevel", 235 / 255.0}}), nullptr},
                 {"TavLevelsOperation", levelsEveryGroup, nullptr},
                 {"TavLevelsOperation", with(levelsEveryGroup, {{"whiteLevel", 20 / 255.0}, {"maxGLevel", 0.0}}), nullptr},
                 {"TavCurvesOperation", {}, curves},
                 {"TavCurvesOperation", {{"processAlpha", true}}, curves},
                 {"TavBriConOperation", {{"brightness", 0.2}, {"contrast", 0.2}}, nullptr},
                 {"TavBriConOperation", {{"brightness", -0.7}, {"contrast", -0.5}}, nullptr},
                 {"TavBriConOperation", {{"brightness", 0.3}, {"contrast", 0.8}, {"linear", true}}, nullptr},
                 {"TavExposureGammaOperation", {{"exposure", 0.5}}, nullptr},
                 {"TavExposureGammaOperation", {{"exposure", -1.5}, {"gamma", 2.2}, {"multiply", 3.0}, {"divide", 2.0}}, nullptr},
                 {"TavShadowsHighlightsOperation", {{"shadows", 0.2}, {"highlights", -0.2}}, nullptr},
                 {"TavShadowsHighlightsOperation", {{"shadows", -1.0}, {"highlights", 1.0}}, nullptr},
                 {"TavTemperatureTintOperation", {{"temperature", 0.2}, {"tint", 0.1}}, nullptr},
                 {"TavTemperatureTintOperation", {{"temperature", -0.6}, {"tint", -0.8}, {"preserveLuminosity", true}}, nullptr},
                 {"TavTemperatureTintOperation", {{"temperature", 1.0}, {"tint", 1.0}, {"preserveLuminosity", true}}, nullptr},
                 {"TavColorBalanceOperation", {{"midCyanRed", 0.2}, {"shaYellowBlue", -0.5}, {"higMagentaGreen", 0.7}}, nullptr},
                 {"TavColorBalanceOperation",
                  {{"shaCyanRed", 1.0}, {"midMagentaGreen", -1.0}, {"higYellowBlue", -1.0}, {"preserveLuminosity", true}}, nullptr},
                 {"TavThresholdOperation", {{"level", 128}}, nullptr},
                 {"TavThresholdOperation", {{"level", 60}, {"alphaLevel", 100}}, nullptr},
                 {"TavThresholdOperation", {{"alphaLevel", 200}}, nullptr},
                 {"TavColTranspOperation", {{"inputColor", colour(1, 1, 1)}}, nullptr},
                 {"TavColTranspOperation", {{"inputColor", colour(0.2, 0.5, 0.9)}}, nullptr},
                 {"TavBlackAndWhiteOperation", {{"method", 1}, {"red", 0.4}, {"yellow", -0.6}, {"blue", 1.0}}, nullptr},
                 {"TavBlackAndWhiteOperation", {{"method", 2}, {"green", 0.5}, {"cyan", -0.3}, {"magenta", 0.8}}, nullptr},
                 {"TavBlackAndWhiteOperation", {{"method", 3}}, nullptr},
                 {"TavBlackAndWhiteOperation", {{"method", 4}, {"red", -1.0}}, nullptr},
                 {"TavBlackAndWhiteOperation", {{"method", 5}, {"tint", true}, {"inputColor", colour(0.9, 0.6, 0.2)}}, nullptr},
                 {"TavVibranceOperation", {{"vibrance", 0.3}}, nullptr},
                 {"TavVibranceOperation", {{"vibrance", 1.0}}, nullptr},
                 {"TavVibranceOperation", {{"vibrance", -0.7}}, nullptr},
                 {"TavVibranceOperation", {{"vibrance", -1.0}}, nullptr},
                 {"TavSelectiveHSLOperation", {{"redsHue", 20 / 180.0}, {"bluesSaturation", 0.2}}, nullptr},
                 {"TavSelectiveHSLOperation", selectiveRangesAndTones, nullptr},
                 {"TavSelectiveColorOperation", {{"redsRedCyan", 0.2}, {"masterWhiteBlack", 0.1}}, nullptr},
                 {"TavSelectiveColorOperation",
                  {{"yellowsGreenMagenta", -0.6}, {"bluesWhiteBlack", -0.4}, {"whitesBlueYellow", 0.5}, {"neutralsRedCyan", -0.3},
                   {"blacksWhiteBlack", 0.7}, {"relative", true}, {"preserveLuminosity", true}},
                  nullptr},
                 {"TavHueSaturationOperation", {{"hue", 30 / 180.0}, {"saturation", 0.2}}, nullptr},
                 {"TavHueSaturationOperation", {{"lightness", -0.4}, {"saturation", -0.6}, {"preserveLuminosity", true}}, nullptr},
                 {"TavHueSaturationOperation", {{"lightness", 0.5}, {"hue", -0.9}}, nullptr},
                 {"TavHueSaturationOperation", hueRangesAndTones, nullptr},
                 {"TavHueSaturationOperation",
                  {{"colorize", true}, {"colorizeHue", 0.4}, {"colorizeSaturation", 0.3}, {"colorizeLightness", -0.2}}, nullptr},
                 {"TavHueSaturationOperation", {{"colorize", true}, {"colorizeHue", -1.0}, {"colorizeLightness", 0.6}}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kernel);
        const Kernel kernel = kernelWith(c.kernel, c.parameters);
        kernel->setAuxStorage(c.aux);
        // Fatal, because for a kernel without rows for these formats the comparison below would
        // say nothing about CPU rows.
        ASSERT_TRUE(kernel->hasCPURowsForFormats(5, 5));
        // Taken before CPU processing is forced, so these pixels can stand as the expected ones.
        const auto byGL = runOverPixels(*kernel, pixels);
        // The same kernel object runs again with its parameters and storage untouched, so the
        // processing path is the only difference.
        kernel->setForceCPUProcessing(true);
        expectPixelsNear(runOverPixels(*kernel, pixels), byGL);
    }
}

// Guards against values prepared for the CPU rows in one run, such as a lookup table, being used
// again after the parameters or curves have changed. The kernel object must therefore be the same
// in both runs; a new one would have nothing old to reuse.
TEST(ColorKernelsTest, CPURowsOfALaterRunFollowTheParametersAndCurvesItIsGiven)
{
    std::vector<Pixel> pixels;
    // 52 pixels from 0 to 255 in steps of 5. Alpha runs from 255 down to 170, so none of them is
    // transparent.
    for (int v = 0; v < 256; v += 5) pixels.push_back({uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), uint8_t(255 - v / 3)});
    // Takes the kernel by reference so that what it holds lasts from one call to the next. The
    // rows run first each time, straight after the change, before a GL pass could refresh
    // anything.
    const auto rowsThenGL = [&pixels](TavOperation2& kernel) {
        kernel.setForceCPUProcessing(true);
        const auto byRows = runOverPixels(kernel, pixels);
        kernel.setForceCPUProcessing(false);
        expectPixelsNear(byRows, runOverPixels(kernel, pixels));
    };
    const Kernel levels = kernelWith("TavLevelsOperation", with(kLevelsIdentity, {{"whiteLevel", 0.5}}));
    rowsThenGL(*levels);
    // A visible change: blue 102, or 0.4, gives 0.4 / 0.5 = 0.8 with the first setting and (0.4 −
    // 0.3) / 0.2 = 0.5 with this one, so results from old levels would be far off.
    levels->setParameterForName(0.3, QStringLiteral("blackLevel"));
    rowsThenGL(*levels);

    StorageJar jar;
    const Kernel curves = kernelNamed("TavCurvesOperation");
    curves->setAuxStorage(curveStorage(jar, {identityCurve, identityCurve, identityCurve, identityCurve, identityCurve}));
    rowsThenGL(*curves);
    // Only the first curve differs from the storage before, so the rows must notice a new storage
    // object even though the kernel's parameters are unchanged.
    curves->setAuxStorage(curveStorage(jar, {[](int k) { return uint8_t(255 - k); }, identityCurve, identityCurve, identityCurve, identityCurve}));
    rowsThenGL(*curves);
}

TEST(ColorKernelsTest, VibranceZeroIsTheIdentityAndItsEndsFollowTheirFactors)
{
    // Saturations 0, 0.25, 0.75 and 1: a vibrance left at 0 changes none of them.
    const std::vector<Pixel> saturations = {{100, 100, 100, 255}, {200, 175, 150, 255}, {200, 120, 50, 255}, {255, 0, 128, 77}};
    // Saturation is (largest − smallest) / largest: {200, 175, 150} gives 50 / 200 = 0.25 and
    // {200, 120, 50} gives 150 / 200 = 0.75. The input list is also the expected one.
    expectPixelsNear(runOverPixels(*kernelWith("TavVibranceOperation", {{"vibrance", 0.0}}), saturations), saturations);

    // -1: m = 0.2 − 0.09 · sin(2π · s0), 0.11 at s0 = 0.25 and 0.29 at 0.75; the largest channel stays.
    expectPixelsNear(runOverPixels(*kernelWith("TavVibranceOperation", {{"vibrance", -1.0}}),
                                   {{200, 175, 150, 255}, {200, 120, 50, 255}}),
                     {{200, 197, 194, 255}, {200, 170, 144, 255}});
    // 0.5 on a skin tone (r/g 1.25, g/b 4/3): m = 1 + 0.5 · 0.6 · 0.25 = 1.075.
    expectPixelsNear(runOverPixels(*kernelWith("TavVibranceOperation", {{"vibrance", 0.5}}), {{250, 200, 150, 255}}),
                     {{250, 197, 144, 255}});
}

TEST(ColorKernelsTest, ExposureKeepsValuesAboveOneInAFloatOutput)
{
    // Gamma, multiply and divide are set to 1 so that exposure alone acts, as a doubling.
    const Kernel exposure = kernelWith("TavExposureGammaOperation", {{"exposure", 1.0}, {"gamma", 1.0}, {"multiply", 1.0}, {"divide", 1.0}});
    // Read as floats because bytes would show 200 and 255 alike as 255 after doubling, and the
    // values above one would be lost.
    const auto out = runOverPixelsToFloats(*exposure, {{200, 255, 51, 255}});
    // 200 doubled is 400, or 1.57 of full scale. Channel 2 starts at 51, or 0.2, and shows that
    // values that stay below one are doubled in the same way.
    EXPECT_NEAR(out[0][0], 400 / 255.0, 0.01);
    EXPECT_NEAR(out[0][1], 2.0, 0.01);
    EXPECT_NEAR(out[0][2], 0.4, 0.01);
    // Exposure leaves alpha alone, so this one is compared exactly.
    EXPECT_EQ(out[0][3], 1.0f);
}

// The ends of each parameter's stored range; parameters not listed run from -1 to 1.
struct Range {
    double low;
    double high;
};
// Decides by name, and the first match wins, so the order of the tests matters. The matching is
// case-sensitive.
Range storedRange(const QString& name)
{
    // Whole names, tested before the general "Level" rule: alphaLevel and alphaLevels contain
    // "Level" and would otherwise get 0 … 1 instead of 0 … 255.
    if (name == "levels" || name == "alphaLevels" || name == "level" || name == "alphaLevel") return {0, 255};
    if (name == "exposure") return {-2, 2};
    // Covers gamma itself and the channel gammas such as gammaR. The low end stays above 0, where
    // a reciprocal exponent would be infinite.
    if (name.startsWith("gamma")) return {0.1, 9.99};
    if (name == "multiply" || name == "divide") return {1, 5};
    // Catches the levels bounds, such as blackLevel or outputMinRLevel, which are stored as
    // fractions.
    if (name.contains("Level")) return {0, 1};
    if (name == "method") return {0, 5};
    // Hue range bounds such as redsHueOuterRangeMin, which may lie on either side of 0.
    if (name.contains("Range")) return {-0.5, 0.5};
    if (name == "ditherSeed") return {0, 1};
    return {-1, 1};
}

TEST(ColorKernelsTest, NoKernelWritesNaNOverItsParametersStoredRanges)
{
    // Pixels at which formulas tend to divide by zero or take the power of zero: black, white, a
    // grey with alpha 0, pure colours with channels at 0, and a nearly black pixel that is almost
    // transparent.
    const std::vector<Pixel> pixels = {{0, 0, 0, 255},     {255, 255, 255, 255}, {128, 128, 128, 0}, {255, 0, 0, 255},
                                       {0, 255, 255, 128}, {250, 200, 150, 255}, {1, 2, 3, 4},       {255, 255, 0, 255}};
    StorageJar jar;
    const Storage curves = curveStorage(jar, {identityCurve, identityCurve, identityCurve, identityCurve, identityCurve});
    // Each channel follows the position differently: red rises, green falls, blue is its square
    // and alpha stays 1.
    const Storage gradient = gradientStorage(jar, [](double t) { return std::array<double, 4>{t, 1 - t, t * t, 1}; });
    for (const char* name : {"TavPosterizeOperation", "TavThresholdOperation", "TavBriConOperation", "TavExposureGammaOperation",
                             "TavLevelsOperation", "TavShadowsHighlightsOperation", "TavVibranceOperation",
                             "TavTemperatureTintOperation", "TavColorBalanceOperation", "TavBlackAndWhiteOperation",
                             "TavColTranspOperation", "TavHueSaturationOperation", "TavSelectiveHSLOperation",
                             "TavSelectiveColorOperation", "TavCurvesOperation", "TavGradientMapOperation"}) {
        const Kernel kernel = kernelNamed(name);
        // The list of uniforms is reached through TavColorOperation, so the kernel is cast to it.
        // The pointer only reads; parameters are set through the kernel itself, which stays the
        // owner.
        const auto* colourKernel = dynamic_cast<const TavColorOperation*>(kernel.get());
        ASSERT_TRUE(colourKernel) << name;
        // The string_view makes this a comparison of text; comparing the two char pointers would
        // depend on whether equal literals share an address. Kernels other than curves are given
        // the gradient.
        kernel->setAuxStorage(std::string_view(name) == "TavCurvesOperation" ? curves : gradient);
        // Every parameter at its low end, at its high end, and alternating ends, with flags off
        // and on: equal and crossed hue range bounds among them.
        for (int setting = 0; setting < 4; ++setting) {
            int index = 0;
            for (const TavColorOperation::ColorUniform& uniform : colourKernel->colorUniforms()) {
                const Range range = storedRange(uniform.name);
                // Setting 0 puts all at the low end and 1 all at the high end. Setting 2 takes the
                // high end at even indexes and 3 at odd ones, so a minimum and maximum declared
                // next to each other are crossed in one of the two.
                const bool high = setting == 1 || (setting >= 2 && (index + setting) % 2 == 0);
                // A colour has no low or high number, so the choice swaps its red and blue: (1,
                // 0.5, 0) for high, (0, 0.5, 1) for low.
                if (uniform.kind == TavColorOperation::UniformKind::Color)
                    kernel->setParameterForName(colour(high, 0.5, !high), uniform.name);
                else
                    kernel->setParameterForName(high ? range.high : range.low, uniform.name);
                // Counts colour uniforms as well, so the alternation follows the declared order
                // without gaps. Each uniform is set again in each setting, so none keeps its value
                // from the setting before.
                ++index;
            }
            // Read as floats because a byte cannot hold NaN or infinity, so a bad value would be
            // turned into an ordinary one.
            const auto out = runOverPixelsToFloats(*kernel, pixels);
            // isfinite() rejects infinity as well as NaN. The check does not stop the test, and
            // its message names kernel, setting and pixel, so one run lists all the failures.
            for (size_t i = 0; i < out.size(); ++i)
                for (float v : out[i]) EXPECT_TRUE(std::isfinite(v)) << name << " setting " << setting << " pixel " << i;
        }
    }
}

}  // namespace
