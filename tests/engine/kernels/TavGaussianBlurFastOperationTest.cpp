// The gaussian blur filter's kernel: the preview's sparse grid with spread taps and its
// interpolation, the final quality equal to the shared gaussian, phases and growth.

#include "KernelTestSupport.h"

#include "engine/filters/blur/TavGaussianBlurFastOperation.h"

namespace {

using namespace kerneltest;

// The reference clamps its reads to this side, so the source storage must have the same size.
constexpr int kSide = 96;

// One axis of the blur the preview computes on grid pixels: taps spacing pixels apart weighted
// by the decoded curve, reads clamped to the storage, each phase's result stored in 8 bits.
class SpreadBlur {
public:
    SpreadBlur(TavStorage2& curve, int spacing) : m_spacing(spacing)
    {
        const std::vector<uint8_t> texels = graphtest::readBack(curve);
        // A weight is split over two bytes, high then low: the sum equals (256 × first + second) /
        // 65535.
        for (size_t i = 0; i < texels.size(); i += 4) m_weights.push_back(texels[i] / 255.0 / 257.0 * 256.0 + texels[i + 1] / 255.0 / 257.0);
    }
    // Opaque colour channel c at p, blurred along x and then y.
    int at(const std::function<Pixel(int, int)>& image, int x, int y, int c) const
    {
        const auto along = [&](const std::function<double(int)>& value) {
            double sum = 0, weights = 0;
            for (size_t i = 0; i < m_weights.size(); ++i) {
                const int k = int(i) * m_spacing;
                // The curve holds the centre and one side only, so each weight after the first
                // serves two taps, one on either side.
                sum += m_weights[i] * (i == 0 ? value(0) : value(-k) + value(k));
                weights += m_weights[i] * (i == 0 ? 1 : 2);
            }
            // Dividing by the total makes the weights sum to 1. The rounding belongs to each axis,
            // since the first result is stored in 8 bits before the second reads it; rounding only
            // at the end could differ.
            return std::round(sum / weights);
        };
        const auto clampSide = [](int v) { return std::clamp(v, 0, kSide - 1); };
        // The outer call walks along y, and each value it asks for is a finished blur along x.
        return int(along([&](int dy) {
            return along([&](int dx) { return double(image(clampSide(x + dx), clampSide(y + dy))[size_t(c)]); });
        }));
    }

private:
    int m_spacing;
    std::vector<double> m_weights;
};

TEST(GaussianBlurFastOperationTest, PreviewBlursAGridWithSpreadTapsAndInterpolatesBetween)
{
    StorageJar jar;
    const Storage source = paintedStorage(jar, kSide, kSide, photoPixel);
    const Kernel blur = kernelNamed("TavGaussianBlurFastOperation");
    auto& fast = static_cast<TavGaussianBlurFastOperation&>(*blur);
    blur->setParameterForName(45.0, QStringLiteral("radius"));
    blur->setParameterForName(false, QStringLiteral("highestQuality"));
    // The preview takes one phase more than the highest quality, which has two.
    EXPECT_EQ(blur->processingPhases(), 3);
    const Bytes out(*runDirectly(jar, *blur, source));
    const Storage curve = fast.gaussCurveStorage();
    // A radius of 45 over a spacing of 3 leaves 15 steps, and with the centre that makes 16
    // weights.
    EXPECT_EQ(curve->width(), 16);   // the curve of radius 15
    const SpreadBlur reference(*curve, 3);

    // The steps of 9 and 6 are multiples of the spacing, so only pixels on the grid are compared
    // with the reference.
    for (int y = 0; y < kSide; y += 9)
        for (int x = 0; x < kSide; x += 6)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(out.at(x, y)[size_t(c)], reference.at(photoPixel, x, y, c), 1) << x << "," << y << " channel " << c;

    // None of these points lies on a grid line in either axis, so each one has to be interpolated.
    expectMixedFromGrid(out, 3, {{4, 5}, {10, 31}, {50, 49}, {91, 92}});
}

TEST(GaussianBlurFastOperationTest, HighestQualityEqualsTheSharedGaussianInTwoPhases)
{
    StorageJar jar;
    const auto pixel = [](int x, int y) -> Pixel {
        Pixel p = photoPixel(x, y);
        // The first 20 columns are fully transparent and the rest vary from 60 to 255, so both
        // kernels must treat colour near clear pixels alike.
        p[3] = uint8_t(x < 20 ? 0 : 60 + (x * 3 + y) % 196);
        return p;
    };
    const Storage source = paintedStorage(jar, 64, 48, pixel);
    const Kernel fast = kernelNamed("TavGaussianBlurFastOperation");
    const Kernel shared = kernelNamed("TavGaussianBlurOperation");
    for (const Kernel& k : {fast, shared}) k->setParameterForName(7.5, QStringLiteral("radius"));
    fast->setParameterForName(true, QStringLiteral("highestQuality"));
    EXPECT_EQ(fast->processingPhases(), 2);
    const Bytes a(*runDirectly(jar, *fast, source));
    const Bytes b(*runDirectly(jar, *shared, source));
    int worst = 0;
    // Takes the largest difference over every byte, alpha included.
    for (size_t i = 0; i < a.all().size(); ++i) worst = std::max(worst, std::abs(int(a.all()[i]) - int(b.all()[i])));
    EXPECT_LE(worst, 1);
}

TEST(GaussianBlurFastOperationTest, GrowthIsAWholeNumberOfLevelPixels)
{
    const Kernel blur = kernelNamed("TavGaussianBlurFastOperation");
    blur->setParameterForName(10.0, QStringLiteral("radius"));
    const TavRect tile(0, 0, 2048, 2048);
    // The radius of 10 is widened to 12 on each side at level 3; a negative inset grows the rect.
    EXPECT_EQ(blur->sourceRectFromRectInLevel(tile, 3), tile.insetBy(-12, -12));
    EXPECT_EQ(blur->processingRectFromRectInLevel(tile, 3), tile.insetBy(-12, -12));
    blur->setParameterForName(45.0, QStringLiteral("radius"));
    // Each side grows by 47, two more than the radius, so 512 becomes 512 + 94 = 606.
    EXPECT_EQ(blur->sourceRectFromRectInLevel(TavRect(0, 0, 512, 512), 1), TavRect(-47, -47, 606, 606));
    EXPECT_EQ(blur->destRectFromRect(TavRect(0, 0, 10, 10)), TavRect(-47, -47, 104, 104));
}

}  // namespace
