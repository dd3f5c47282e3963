// The sharpen, unsharp mask and high pass kernels: the sharpen's weights by strength, unclamped
// on half floats, with transparent neighbours; the unsharp mask against the shared gaussian blur,
// its threshold and alpha; the high pass of a flat area; the curves per level radius.

#include "KernelTestSupport.h"

#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/filters/sharpen/TavUnsharpMaskOperation.h"

namespace {

using namespace kerneltest;

Pixel varied(int x, int y)
{
    return {uint8_t(x * 29 + y), uint8_t(y * 31), uint8_t(x * y), uint8_t(1 + (x * 13 + y * 7) % 255)};
}

Kernel sharpen(double strength)
{
    const Kernel kernel = kernelNamed("TavSharpenOperation");
    kernel->setParameterForName(strength, QStringLiteral("strength"));
    return kernel;
}

// The sharpen run once into an RGBA16F output, its pixels read back as floats.
std::array<float, 4> halfFloatSharpenAt(StorageJar& jar, const Storage& source, double strength, int x, int y)
{
    const Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(source->size(), TavColor::clear(), 6));
    output->setRectInDocumentSpace(source->rectInDocumentSpace());
    output->setUntrimmedRectInDocumentSpace(source->untrimmedRectInDocumentSpace());
    const Kernel kernel = sharpen(strength);
    kernel->setInputStorage1(source);
    kernel->setOutputStorage(output);
    kernel->setInputRect(TavRect(0, 0, source->width(), source->height()));
    kernel->setOutputRect(TavRect(0, 0, source->width(), source->height()));
    kernel->process();
    EXPECT_TRUE(output->lockInRAMToRead());
    const auto pixel = output->pixelAtLocation(TavPoint(x, y));
    output->unlock();
    return pixel.value_or(std::array<float, 4>{});
}

TEST(SharpenOperationTest, TheCentreWeighsOneOverOneMinusStrengthUnclampedOnHalfFloats)
{
    // A centre of 128 among neighbours of 120: out = c + (pos − 1) × (c − n) with pos = 1 / (1 − s).
    StorageJar jar;
    const Storage source = paintedStorage(jar, 5, 5, [](int x, int y) { return x == 2 && y == 2 ? opaque(128, 128, 128) : opaque(120, 120, 120); });
    const struct {
        int strength;   // the filters' scale S, s = (S − 1) / 100
        double pos;
    } cases[] = {{1, 1}, {5, 1.041667}, {30, 1.408451}, {50, 1.960784}, {100, 100}};
    for (const auto& c : cases) {
        const auto out = halfFloatSharpenAt(jar, source, (c.strength - 1) / 100.0, 2, 2);
        const double expected = (128 + (c.pos - 1) * 8) / 255;
        EXPECT_NEAR(out[0], expected, expected * 2e-3 + 1e-3) << "S " << c.strength;
        EXPECT_FLOAT_EQ(out[3], 1) << "S " << c.strength;
        // neg = (1 − pos) / 8 for each neighbour: the neighbour beside the centre darkens by it.
        const auto beside = halfFloatSharpenAt(jar, source, (c.strength - 1) / 100.0, 1, 2);
        EXPECT_NEAR(beside[0], (120 + (1 - c.pos) / 8 * 8) / 255, 0.02 * c.pos) << "S " << c.strength;
    }
}

TEST(SharpenOperationTest, StrengthZeroFlatAreasAndAlphaPassUnchanged)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, 12, 9, varied);
    const Bytes identity(*runDirectly(jar, *sharpen(0), source));
    const Bytes strong(*runDirectly(jar, *sharpen(0.99), source));
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 11; ++x) {
            graphtest::expectNear(identity.at(x, y), varied(x, y), "strength 0", 1);
            EXPECT_EQ(strong.alpha(x, y), varied(x, y)[3]) << x << "," << y;
        }
    for (const double strength : {0.04, 0.49, 0.99}) {
        const Bytes flat(*runDirectly(jar, *sharpen(strength), paintedStorage(jar, 6, 6, [](int, int) { return Pixel{90, 160, 30, 200}; })));
        for (int y = 1; y < 5; ++y)
            for (int x = 1; x < 5; ++x) graphtest::expectNear(flat.at(x, y), {90, 160, 30, 200}, "flat", 1);
    }
}

TEST(SharpenOperationTest, TransparentNeighboursCountAsTheCentre)
{
    // A lone pixel, and a square whose edge borders on transparency, of two colours.
    StorageJar jar;
    const auto pixel = [](int x, int y) -> Pixel {
        if (x == 2 && y == 2) return opaque(200, 40, 90);
        if (x >= 6 && x < 10 && y >= 1 && y < 5) return opaque(180, 180, 180);
        return {0, 0, 0, 0};
    };
    const Bytes out(*runDirectly(jar, *sharpen(0.99), paintedStorage(jar, 12, 6, pixel)));
    graphtest::expectNear(out.at(2, 2), opaque(200, 40, 90), "lone pixel", 1);
    for (const auto& [x, y] : {std::pair{6, 1}, {9, 1}, {6, 4}, {7, 1}, {9, 3}})
        graphtest::expectNear(out.at(x, y), opaque(180, 180, 180), "edge of the square", 1);
}

Kernel unsharp(double radius, double amount, int threshold)
{
    const Kernel kernel = kernelNamed("TavUnsharpMaskOperation");
    kernel->setParameterForName(radius, QStringLiteral("radius"));
    kernel->setParameterForName(amount, QStringLiteral("amount"));
    kernel->setParameterForName(threshold, QStringLiteral("threshold"));
    kernel->setParameterForName(2, QStringLiteral("edgeMode"));
    return kernel;
}

// The kernel's output over a 64 × 64 layer painted from pixel, through the graph processor.
Bytes throughGraph(const Kernel& kernel, const std::function<Pixel(int, int)>& pixel)
{
    KernelGraph graph(TavRect(0, 0, 64, 64), pixel, kernel);
    const Storage tile = graph.tile(TavPoint(0, 0));
    EXPECT_TRUE(tile);
    return tile ? Bytes(*tile) : Bytes(*TavStorage2::createWithSizeColorFormat(TavSize(64, 64), TavColor::clear(), 5));
}

Pixel stepEdge(int x, int /*y*/)
{
    return x < 32 ? opaque(60, 100, 140) : opaque(190, 150, 110);
}

TEST(UnsharpMaskOperationTest, AmountOneAddsTheWholeDifferenceFromTheBlurOnBothSides)
{
    const Bytes sharpened = throughGraph(unsharp(3, 1, 0), stepEdge);
    const Kernel blur = kernelNamed("TavGaussianBlurOperation");
    blur->setParameterForName(3.0, QStringLiteral("radius"));
    blur->setParameterForName(2, QStringLiteral("edgeMode"));
    const Bytes blurred = throughGraph(blur, stepEdge);
    for (const int x : {28, 30, 31, 32, 33, 35}) {
        const Pixel source = stepEdge(x, 10);
        Pixel expected{};
        for (size_t c = 0; c < 4; ++c) expected[c] = uint8_t(std::clamp(2 * source[c] - blurred.at(x, 10)[c], 0, 255));
        graphtest::expectNear(sharpened.at(x, 10), expected, "x " + std::to_string(x), 2);
    }
    // The overshoot: darker than the dark side before the edge, lighter than the light side after.
    EXPECT_LT(sharpened.at(31, 10)[0], 50);
    EXPECT_GT(sharpened.at(32, 10)[0], 200);
    graphtest::expectNear(sharpened.at(5, 10), stepEdge(5, 10), "far from the edge", 1);
}

TEST(UnsharpMaskOperationTest, ThresholdAndAlpha)
{
    // Threshold 255 ignores every difference.
    const Bytes unchanged = throughGraph(unsharp(4, 5, 255), varied);
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 5) graphtest::expectNear(unchanged.at(x, y), varied(x, y), "threshold 255", 1);

    // A hard alpha edge is sharpened in alpha as in colour.
    const auto alphaEdge = [](int x, int) -> Pixel { return {100, 100, 100, uint8_t(x < 32 ? 200 : 100)}; };
    const Bytes edged = throughGraph(unsharp(3, 1, 0), alphaEdge);
    EXPECT_GT(edged.alpha(31, 10), 210);
    EXPECT_LT(edged.alpha(32, 10), 90);
    EXPECT_EQ(edged.alpha(5, 10), 200);

    // A difference within the threshold is ignored; one beyond it starts from 0.
    const Bytes small = throughGraph(unsharp(3, 1, 40), stepEdge);
    EXPECT_NEAR(small.at(28, 10)[0], 60, 1);
    EXPECT_LT(small.at(31, 10)[0], 60);
}

TEST(UnsharpMaskOperationTest, TheSmallestRadiusStillBlurs)
{
    const auto dot = [](int x, int y) { return x == 20 && y == 20 ? opaque(200, 200, 200) : opaque(100, 100, 100); };
    const Bytes out = throughGraph(unsharp(0.1, 5, 0), dot);
    EXPECT_GT(out.at(20, 20)[0], 203);
    float curveSum = 0;
    EXPECT_EQ(TavGaussianBlurOperation::gaussianCurveStorageWithRadius(0.1f, &curveSum)->width(), 2);
    EXPECT_GT(curveSum, 0);
}

TEST(UnsharpMaskOperationTest, TheCurveAndTheRectsFollowTheLevelRadius)
{
    StorageJar jar;
    for (const char* name : {"TavUnsharpMaskOperation", "TavHighPassOperation"}) {
        SCOPED_TRACE(name);
        const Kernel kernel = kernelNamed(name);
        kernel->setParameterForName(8.0, QStringLiteral("radius"));
        kernel->setInputStorage1(paintedStorage(jar, 8, 8, varied, 3));
        const auto curve = static_cast<TavUnsharpMaskOperation&>(*kernel).gaussCurveStorage();
        EXPECT_EQ(curve->width(), TavGaussianBlurOperation::gaussianCurveStorageWithRadius(2, nullptr)->width());
        kernel->setInputStorage1(nullptr);
        const TavRect change(10, 20, 30, 40);
        EXPECT_EQ(kernel->sourceRectFromRectInLevel(change, 3), TavRect(2, 12, 46, 56));
        kernel->setParameterForName(2.5, QStringLiteral("radius"));
        EXPECT_EQ(kernel->processingRectFromRectInLevel(change, 1), TavRect(7, 17, 36, 46));
        EXPECT_EQ(kernel->destRectFromRect(change), TavRect(7, 17, 36, 46));
        EXPECT_EQ(kernel->processingPhases(), 2);
        EXPECT_TRUE(kernel->needsOriginalStorageInAllPhases());
    }
}

TEST(HighPassOperationTest, AFlatAreaTurnsMidGreyKeepingItsAlpha)
{
    const Kernel kernel = kernelNamed("TavHighPassOperation");
    kernel->setParameterForName(20.0, QStringLiteral("radius"));
    kernel->setParameterForName(1.0, QStringLiteral("amount"));
    EXPECT_EQ(kernel->edgeMode(), 2);
    const Bytes grey = throughGraph(kernel, [](int, int) { return Pixel{30, 200, 90, 180}; });
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 40}, {63, 63}}) graphtest::expectNear(grey.at(x, y), {128, 128, 128, 180}, "flat", 1);

    // Across a step the light side comes out above mid-grey and the dark side below.
    const Bytes step = throughGraph(kernel, stepEdge);
    EXPECT_LT(step.at(31, 10)[0], 120);
    EXPECT_GT(step.at(32, 10)[0], 136);
}

}  // namespace
