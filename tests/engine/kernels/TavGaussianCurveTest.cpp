// The gaussian curve texture: texel counts, weights, their 16-bit encoding as uploaded, the curve
// sum, and the curve too wide for a texture.

#include "KernelTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "platform/TavBreadcrumbs.h"

#include <QStringList>

namespace {

using namespace kerneltest;

// The weights the texels decode to, as a shader reads them.
std::vector<double> decodedCurve(TavStorage2& curve)
{
    const std::vector<uint8_t> texels = graphtest::readBack(curve);
    std::vector<double> weights;
    // Red is the high byte and green the low byte of a 16-bit weight, and 255 * 257 = 65535 scales
    // it to 0 … 1. Red 128 with green 0 decodes to 32768 / 65535, about 0.5.
    for (size_t i = 0; i < texels.size(); i += 4) weights.push_back(texels[i] / 255.0 / 257.0 * 256.0 + texels[i + 1] / 255.0 / 257.0);
    return weights;
}

TEST(GaussianCurveTest, TexelsHoldTheLoweredGaussianAndItsSum)
{
    // The sum leaves out the centre texel: for radius 6 it is 0.8892 + 0.6322 + 0.3575 + 0.1598 +
    // 0.0553 + 0.0131 = 2.1071, and for radius 0 it is 0.
    const struct {
        float radius;
        std::vector<double> weights;   // leading texels
        size_t texels;
        double sum;
    } cases[] = {
        {0, {1}, 1, 0},
        {6, {1, 0.8892, 0.6322, 0.3575, 0.1598, 0.0553, 0.0131, 0}, 8, 2.1071},
        {10, {1, 0.9513, 0.8287, 0.6583, 0.4767, 0.3143}, 11, 3.5962},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        StorageJar jar;
        // Starting at −1 shows that the sum is written even for radius 0, where the expected value
        // is 0.
        float sum = -1;
        const Storage curve = jar.keep(TavGaussianBlurOperation::gaussianCurveStorageWithRadius(c.radius, &sum));
        EXPECT_EQ(curve->name(), QStringLiteral("Gauss Curve"));
        EXPECT_EQ(curve->height(), 1);
        EXPECT_NEAR(sum, c.sum, 0.0001);
        curve->moveToVRAM();   // read back what the shaders see
        const std::vector<double> weights = decodedCurve(*curve);
        ASSERT_EQ(weights.size(), c.texels);
        for (size_t i = 0; i < c.weights.size(); ++i) EXPECT_NEAR(weights[i], c.weights[i], 0.0001) << "texel " << i;
    }
}

TEST(GaussianCurveTest, EveryTexelIsTheRoundedWeightSplitIntoRedAndGreen)
{
    StorageJar jar;
    float sum = 0;
    const Storage curve = jar.keep(TavGaussianBlurOperation::gaussianCurveStorageWithRadius(37.5f, &sum));
    curve->moveToVRAM();
    const std::vector<uint8_t> texels = graphtest::readBack(*curve);
    // With this divisor the bell has fallen to 1/255 at a distance of radius + 1, here 38.5.
    // Lowering it by 1/255 therefore ends it at zero there, and texel 38 is the last with any
    // weight.
    const double a = (38.5 * 38.5) / 5.541263545158426;
    ASSERT_EQ(curve->width(), 39);
    for (int i = 0; i < curve->width(); ++i) {
        // The centre is not lowered and stays exactly 1; the other weights are cut off at 0.
        const double w = i == 0 ? 1.0 : std::max(0.0, std::exp(-double(i * i) / a) - 1.0 / 255.0);
        const long v = std::lround(w * 65535);
        const uint8_t* t = &texels[size_t(i) * 4];
        // The bytes are compared as one number, since a difference of one step can change both of
        // them, as from 0x00FF to 0x0100.
        EXPECT_NEAR(t[0] * 256 + t[1], v, 1) << "texel " << i;
        EXPECT_EQ(t[2], 0);
        EXPECT_EQ(t[3], 0);
    }
}

TEST(GaussianCurveTest, ACurveWiderThanATextureIsBuiltForTheWidestThatFits)
{
    QStringList crumbs;
    // The observer writes into a local list, so it has to be removed before the test returns.
    TavBreadcrumbs::setObserver([&crumbs](const QString& line) { crumbs << line; });
    TavGPUContext::setMaxTextureSizeForTesting(64);
    StorageJar jar;
    float sum = 0;
    const Storage curve = jar.keep(TavGaussianBlurOperation::gaussianCurveStorageWithRadius(100, &sum));
    // The limit and the observer are both reset before the first check, so that a failing ASSERT,
    // which leaves the test at once, cannot pass them on to later tests.
    TavGPUContext::setMaxTextureSizeForTesting(0);
    TavBreadcrumbs::setObserver({});
    EXPECT_LE(curve->width(), 64);
    EXPECT_GE(curve->width(), 63);
    ASSERT_EQ(crumbs.size(), 1);
    // The message names the radius that was asked for, not the smaller one the curve was built
    // with.
    EXPECT_TRUE(crumbs[0].contains(QStringLiteral("radius 100"))) << crumbs[0].toStdString();
    EXPECT_GT(TavGPUContext::maxTextureSize(), 64);   // the hook let go
}

}  // namespace
