// The lighting kernel through the layer graph: the ambient light alone, the point light's fall-off
// and the directional light's gain without relief, the relief's symmetry in the emboss sign and
// its rims at an alpha edge, the spot's hotspot and boundary on both sides of each axis, and light
// sums above one kept by a half-float output.

#include "KernelTestSupport.h"

#include "engine/filters/render/TavLightingOperation.h"

#include <cmath>
#include <string>

// A namespace of its own: the folder compiles in unity batches beside other kernel tests.
namespace lightingkerneltest {

using namespace kerneltest;

using Parameters = std::vector<std::pair<QString, QVariant>>;
using Light = TavLightingOperation;

const TavColor kWhite(1, 1, 1, 1);

// Lighting with no light on and no ambient unless the parameters say otherwise; lights of white.
Kernel lighting(const Parameters& parameters)
{
    const Kernel k = kernelNamed("TavLightingOperation");
    k->setParameterForName(QVariant::fromValue(kWhite), QStringLiteral("ambientColor"));
    for (int i = 1; i <= Light::kLights; ++i) k->setParameterForName(QVariant::fromValue(kWhite), Light::colorKeyForLightIndex(i));
    for (const char* key : {"imageWidth", "imageHeight"}) k->setParameterForName(300, QLatin1String(key));
    k->setParameterForName(2, QStringLiteral("edgeMode"));
    k->setParameterForName(1, QStringLiteral("embossSource"));
    for (const auto& [key, value] : parameters) k->setParameterForName(value, key);
    return k;
}

// Light 1 of the type at the centre, its first (and second) size point, intensity and angle.
Parameters light1(int type, TavPoint center, TavPoint size1, double intensity, TavPoint size2 = TavPoint(), double angle = 0)
{
    return {{Light::enabledKeyForLightIndex(1), true},
            {Light::typeKeyForLightIndex(1), type},
            {Light::intensityKeyForLightIndex(1), intensity},
            {Light::hotspotKeyForLightIndex(1), 4.0},
            {Light::centerKeyForLightIndex(1), QVariant::fromValue(center)},
            {Light::size1KeyForLightIndex(1), QVariant::fromValue(size1)},
            {Light::size2KeyForLightIndex(1), QVariant::fromValue(size2)},
            {Light::angleKeyForLightIndex(1), angle}};
}

Parameters with(Parameters p, const Parameters& more)
{
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

Bytes tileOf(const TavRect& layer, const std::function<Pixel(int, int)>& pixel, const Kernel& kernel)
{
    KernelGraph graph(layer, pixel, kernel);
    const Storage out = graph.tile(TavPoint(0, 0));
    EXPECT_TRUE(out);
    return Bytes(*out);
}

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

Pixel textured(int x, int y) { return {uint8_t(x * 3 + y), uint8_t(200 - y * 2), uint8_t((x * y) % 256), uint8_t(40 + (x * 7 + y * 5) % 200)}; }
Pixel grey200(int, int) { return opaque(200, 200, 200); }

TEST(LightingOperationTest, TheAmbientLightAloneScalesTheColourAndKeepsAlpha)
{
    const TavRect layer(0, 0, 48, 48);
    for (const double ambient : {0.0, 1.0}) {
        SCOPED_TRACE(ambient);
        const Bytes out = tileOf(layer, textured, lighting({{"ambient", ambient}}));
        for (int y = 0; y < 48; y += 3)
            for (int x = 0; x < 48; x += 3) {
                const Pixel p = textured(x, y), expected = ambient == 0 ? Pixel{0, 0, 0, p[3]} : p;
                for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(out.at(x, y)[c], expected[c], 1) << at(x, y) << " channel " << c;
            }
    }
}

// Without relief a point light of radius r falls off as I / (1 + (d / r)²), half at d = r; a
// directional light, of any type but 1 and 2, is the gain I everywhere.
TEST(LightingOperationTest, WithoutReliefPointLightsFallOffAndDirectionalLightsGainEvenly)
{
    const TavRect layer(0, 0, 96, 96);
    const Bytes point = tileOf(layer, grey200, lighting(light1(1, TavPoint(48, 48), TavPoint(28, 48), 1)));
    for (const auto& [x, y] : {std::pair{48, 48}, std::pair{28, 48}, std::pair{60, 70}, std::pair{5, 90}, std::pair{90, 10}}) {
        const double d = std::hypot(x + 0.5 - 48, y + 0.5 - 48) / 20;
        EXPECT_NEAR(point.at(x, y)[0], 200 / (1 + d * d), 1) << at(x, y);
    }
    for (const int type : {0, 3, 7}) {
        SCOPED_TRACE(type);
        const Bytes out = tileOf(layer, grey200, lighting(light1(type, TavPoint(10, 10), TavPoint(70, 40), 0.6)));
        for (int y = 0; y < 96; y += 7)
            for (int x = 0; x < 96; x += 7) ASSERT_NEAR(out.at(x, y)[0], 120, 1) << at(x, y);
    }
}

TEST(LightingOperationTest, ReliefDependsOnTheSquareOfEmboss)
{
    const TavRect layer(0, 0, 64, 64);
    const Parameters point = light1(1, TavPoint(20, 30), TavPoint(0, 30), 1.5);
    const Bytes up = tileOf(layer, textured, lighting(with(point, {{"emboss", 0.5}})));
    const Bytes down = tileOf(layer, textured, lighting(with(point, {{"emboss", -0.5}})));
    const Bytes flat = tileOf(layer, textured, lighting(point));
    int relieved = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(up.at(x, y), down.at(x, y)) << at(x, y);
            relieved += up.at(x, y) != flat.at(x, y);
        }
    EXPECT_GT(relieved, 1000);
}

// A band of opaque grey on a transparent layer, lit from the left: with the relief of the alpha
// the edge facing the light gains up to 5 I, the edge facing away loses as much.
TEST(LightingOperationTest, AlphaReliefGivesABrightRimTowardsTheLightAndADarkOneAway)
{
    const auto band = [](int x, int) { return x >= 16 && x < 48 ? opaque(100, 100, 100) : Pixel{0, 0, 0, 0}; };
    const Parameters fromTheLeft = with(light1(3, TavPoint(0, 32), TavPoint(64, 32), 0.5), {{"emboss", 1.0}, {"embossSource", 2}});
    const Bytes out = tileOf(TavRect(0, 0, 64, 64), band, lighting(fromTheLeft));
    for (int y = 4; y < 60; y += 11) {
        EXPECT_NEAR(out.at(16, y)[0], 100 * 0.5 * (1 + 5 * 0.5), 1) << y;   // facing the light
        EXPECT_NEAR(out.at(30, y)[0], 50, 1) << y;                          // flat
        EXPECT_EQ(out.at(47, y)[0], 0) << y;                                // facing away: below zero
        EXPECT_EQ(out.at(30, y)[3], 255) << y;
        EXPECT_EQ(out.at(5, y)[3], 0) << y;
    }
}

// A spot of semi-axes 100 and 50 along the x axis about (150, 100), lit from its left end: the
// hotspot lies 75 pixels left of the centre; the spot ends at the ellipse on every side.
TEST(LightingOperationTest, TheSpotsHotspotAndBoundary)
{
    const TavPoint center(150, 100);
    const Parameters spot = light1(2, center, TavPoint(50, 100), 1, TavPoint(150, 50));
    const Bytes out = tileOf(TavRect(0, 0, 300, 200), grey200, lighting(spot));
    // At the hotspot ρ = 0 and δ = |q − L| / (a + 2f) (the pixel's centre lies half a pixel off).
    EXPECT_NEAR(out.at(75, 99)[0], 200 * 2 * std::pow(1 - 75.5 / 250, 2), 2);
    // 14.5 pixels left of it, towards the end of the axis 25 pixels away.
    EXPECT_NEAR(out.at(60, 99)[0], 200 * 2 * (1 - std::pow(14.5 / 25, 3.1)) * std::pow(1 - 60.5 / 250, 2), 2);
    for (const auto& [x, y] : {std::pair{53, 99}, std::pair{150, 53}, std::pair{150, 146}, std::pair{75, 70}, std::pair{75, 129}})
        EXPECT_GT(out.at(x, y)[0], 3) << at(x, y);
    for (const auto& [x, y] : {std::pair{46, 99}, std::pair{150, 46}, std::pair{150, 153}, std::pair{254, 99}, std::pair{75, 60}})
        EXPECT_EQ(out.at(x, y)[0], 0) << at(x, y);
}

TEST(LightingOperationTest, LightSumsAboveOneSurviveInAHalfFloatOutput)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 8, 8, [](int, int) { return Pixel{128, 64, 32, 200}; });
    const Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(source->size(), TavColor::clear(), 6));
    output->setRectInDocumentSpace(source->rectInDocumentSpace());
    output->setUntrimmedRectInDocumentSpace(source->untrimmedRectInDocumentSpace());
    const Kernel kernel = lighting(with(light1(3, TavPoint(0, 0), TavPoint(8, 0), 2.5), {{"ambient", 0.5}}));
    const TavRect whole(0, 0, 8, 8);
    kernel->setInputStorage1(source);
    kernel->setOutputStorage(output);
    kernel->setInputRect(whole);
    kernel->setOutputRect(whole);
    kernel->setInputTileRect(whole);
    kernel->setOutputTileRect(whole);
    kernel->setOutputSize(whole.size);
    kernel->process();
    ASSERT_TRUE(output->lockInRAMToRead());
    const auto pixel = output->pixelAtLocation(TavPoint(3, 4)).value_or(std::array<float, 4>{});
    output->unlock();
    EXPECT_NEAR(pixel[0], 128 / 255.0 * 3, 0.01);
    EXPECT_NEAR(pixel[1], 64 / 255.0 * 3, 0.01);
    EXPECT_NEAR(pixel[3], 200 / 255.0, 0.002);
}

}  // namespace lightingkerneltest
