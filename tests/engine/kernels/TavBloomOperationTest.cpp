// The bloom kernel: the sparse grid and curve of the preview against the full blur of the apply,
// the source growth per level, the threshold, burn and opacity of the glow, and the kept alpha.

#include "KernelTestSupport.h"

#include "engine/filters/stylize/TavBloomOperation.h"

namespace {

using namespace kerneltest;

Kernel bloom(double radius, double threshold, double burn, double opacity, bool highestQuality)
{
    const Kernel k = kernelNamed("TavBloomOperation");
    k->setParameterForName(radius, "radius");
    k->setParameterForName(threshold, "threshold");
    k->setParameterForName(burn, "burn");
    k->setParameterForName(opacity, "opacity");
    k->setParameterForName(highestQuality, "highestQuality");
    k->setParameterForName(3, "blending");
    k->setParameterForName(2, "colorMode");
    return k;
}

// All phases over the whole storage, the last one compositing over the source as input 2.
Bytes bloomed(StorageJar& jar, TavOperation2& kernel, const Storage& source)
{
    kernel.setInputStorage2(source);
    const Storage out = runDirectly(jar, kernel, source);
    kernel.setInputStorage2(nullptr);
    return Bytes(*out);
}

TEST(BloomOperationTest, PreviewGridAndCurveAgainstTheFullBlurOfTheApply)
{
    struct Case {
        double radius;
        bool highestQuality;
        int spacing;
        float curveRadius;
        int phases;
    };
    for (const Case c : {Case{20, false, 2, 10, 3}, Case{20, true, 1, 20, 2}, Case{5, false, 1, 5, 3}}) {
        const Kernel k = bloom(c.radius, 0.8, 0, 1, c.highestQuality);
        const auto& b = static_cast<const TavBloomOperation&>(*k);
        EXPECT_EQ(b.spacing(), c.spacing) << c.radius;
        EXPECT_FLOAT_EQ(b.curveRadius(), c.curveRadius) << c.radius;
        EXPECT_EQ(k->processingPhases(), c.phases) << c.radius;
        EXPECT_TRUE(k->needsOriginalStorageInAllPhases());
        EXPECT_EQ(k->edgeMode(), 2);
    }
    const Kernel k = bloom(20, 0.8, 0, 1, false);
    EXPECT_EQ(k->sourceRectFromRectInLevel(TavRect(0, 0, 64, 64), 1), TavRect(-21, -21, 106, 106));
    EXPECT_EQ(k->sourceRectFromRectInLevel(TavRect(0, 0, 64, 64), 3), TavRect(-24, -24, 112, 112));
    EXPECT_EQ(k->destRectFromRect(TavRect(0, 0, 64, 64)), TavRect(-21, -21, 106, 106));
}

TEST(BloomOperationTest, DarkAreasAndZeroOpacityKeepTheSource)
{
    StorageJar jar;
    // A dark photo with a bright window; alpha varies everywhere.
    const auto pixel = [](int x, int y) -> Pixel {
        const bool window = x >= 40 && x < 56 && y >= 40 && y < 56;
        return window ? Pixel{250, 245, 235, 255} : Pixel{uint8_t(20 + x % 30), uint8_t(10 + y % 25), 30, uint8_t(120 + (x + y) % 136)};
    };
    const Storage source = paintedStorage(jar, 96, 96, pixel);
    const Bytes before(*source);

    // Nothing above the threshold, no opacity, and a threshold of 1 leave the layer as it is.
    for (const auto& [threshold, opacity] : {std::pair{0.99, 1.0}, std::pair{0.5, 0.0}, std::pair{1.0, 1.0}})
        EXPECT_EQ(bloomed(jar, *bloom(20, threshold, 0, opacity, true), source).all(), before.all()) << threshold << " " << opacity;

    const Bytes preview = bloomed(jar, *bloom(20, 0.8, 0, 1, false), source);
    const Bytes applied = bloomed(jar, *bloom(20, 0.8, 0, 1, true), source);
    int brighter = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            ASSERT_EQ(applied.alpha(x, y), pixel(x, y)[3]) << x << "," << y;
            ASSERT_EQ(preview.alpha(x, y), pixel(x, y)[3]) << x << "," << y;
            const int far = std::max({40 - x, x - 55, 40 - y, y - 55});
            if (far > 22) {
                ASSERT_EQ(applied.at(x, y), pixel(x, y)) << "beyond the glow " << x << "," << y;
            }
            if (far > 0 && far < 8) brighter += applied.at(x, y)[0] > pixel(x, y)[0] + 10;
            // The grid's taps see the window's edges a pixel off, which shows where the glow is steep.
            const int tolerance = far >= 14 || far < 0 ? 2 : 8;
            for (size_t c = 0; c < 3; ++c) ASSERT_NEAR(preview.at(x, y)[c], applied.at(x, y)[c], tolerance) << x << "," << y << " " << c;
        }
    EXPECT_GT(brighter, 300);   // the glow around the window
}

// The applied glow drawn by the rows and by the GL phases over a photograph with translucent
// parts: each threshold rule, blending and burn, and a lower level.
TEST(BloomOperationTest, RowsOfTheApplyGiveThePixelsOfTheGLPhasesWithinOneLevel)
{
    struct Case {
        double radius, threshold, burn, opacity;
        int blending, colorMode, level;
    };
    for (const Case c : {Case{20, 0.6, 0, 1, 3, 2, 1}, Case{12, 0.3, 0.6, 0.7, 1, 1, 1}, Case{9, 0.5, -0.4, 1, 2, 0, 1}, Case{40, 0.4, 0.2, 0.8, 3, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " blending " << c.blending << " colour mode " << c.colorMode << " level " << c.level);
        expectRowsDrawTheGLPixels(
            [&] {
                const Kernel k = bloom(c.radius, c.threshold, c.burn, c.opacity, true);
                k->setParameterForName(c.blending, "blending");
                k->setParameterForName(c.colorMode, "colorMode");
                return k;
            },
            c.level);
    }
}

TEST(BloomOperationTest, BurnShapesTheGlow)
{
    // A uniform grey: the blurred glow is the thresholded grey itself, G = c × (c − t) / (1 − t).
    StorageJar jar;
    const Storage source = paintedStorage(jar, 48, 48, [](int, int) { return opaque(128, 128, 128); });
    const double c = 128 / 255.0, t = 0.25, g = c * (c - t) / (1 - t);
    struct Case {
        double burn;
        double glow;
    };
    for (const Case k : {Case{0, g}, Case{1, 1 - std::pow(1 - g, 5)}, Case{-1, std::pow(g, 5)}, Case{0.5, 1 - std::pow(1 - g, 3)}}) {
        const Bytes out = bloomed(jar, *bloom(6, t, k.burn, 0.5, true), source);
        EXPECT_NEAR(out.at(24, 24)[0], 255 * (c + 0.5 * k.glow), 1.5) << k.burn;
        EXPECT_EQ(out.at(24, 24)[3], 255);
    }
}

}  // namespace
