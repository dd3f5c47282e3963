// The perspective distortion: which transforms keep the axes (and so crisp content edges), the
// sampler path against the fast path, the rects it asks for and gives, and its GL pass held to
// the CPU passes; and the nearest-pixel rotation.

#include "KernelTestSupport.h"

#include "engine/storage/TavCubicSharpSampler.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/tools/TavDistortOperation.h"
#include "engine/tools/TavFreeTransformOperation.h"
#include "util/TavPerspectiveTransform.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace {

using namespace kerneltest;

using Distortion = std::shared_ptr<TavDistortOperation>;

TavPerspectiveTransform matrix(double a, double b, double c, double d, double e, double f, double g = 0, double h = 0, double i = 1)
{
    return {a, b, c, d, e, f, g, h, i};
}

// A turn by the angle about (cx, cy).
TavPerspectiveTransform turn(double radians, double cx, double cy)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return matrix(c, -s, cx - c * cx + s * cy, s, c, cy - s * cx - c * cy);
}

Distortion distortion(const TavPerspectiveTransform& t, const TavRect& content, int64_t interpolation, bool highestQuality)
{
    auto op = TavOperation2::createOperation<TavDistortOperation>();
    op->setParameterForName(QVariant::fromValue(t), "perspectiveTransform");
    op->setParameterForName(QVariant::fromValue(content), "contentBounds");
    op->setParameterForName(qlonglong(interpolation), "interpolation");
    op->setParameterForName(highestQuality, "highestQuality");
    return op;
}

// Runs the operation directly from the input into a new storage over the document rect, on the
// CPU when asked even without "highestQuality".
Storage distortInto(StorageJar& jar, TavDistortOperation& op, const Storage& input, const TavRect& rect, bool forceCPU = false)
{
    Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), 5));
    output->setLevel(1);
    output->setRectInDocumentSpace(rect);
    output->setUntrimmedRectInDocumentSpace(rect);
    op.setForceCPUProcessing(forceCPU);
    op.setInputStorage1(input);
    op.setOutputStorage(output);
    op.setInputRect(TavRect(TavPoint(), input->size()));
    op.setOutputRect(TavRect(TavPoint(), rect.size));
    op.process();
    op.setInputStorage1(nullptr);
    op.setOutputStorage(nullptr);
    return output;
}

const Pixel kRed{255, 0, 0, 255};

Storage redSquare(StorageJar& jar) { return paintedStorage(jar, 8, 8, [](int, int) { return kRed; }); }

// Pixels of the output whose alpha is neither 0 nor 255.
int blendedPixels(const Bytes& out, int width, int height)
{
    int blended = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) blended += out.alpha(x, y) > 0 && out.alpha(x, y) < 255;
    return blended;
}

// The input position of output pixel (j, i) of an output at the document origin, by the pass's
// rule: (j + 0.5, i + 0.5) through the inverse of the level's transform, a weight of 0 read as 1.
TavPoint distortSourcePosition(const TavDistortOperation& op, int j, int i)
{
    const TavPerspectiveTransform t = TavPerspectiveTransformInvert(op.updateValuesFromParametersForLevel(1).perspectiveTransformForCurrentLevel);
    const double x = j + 0.5, y = i + 0.5;
    double w = t.m20 * x + t.m21 * y + t.m22;
    if (w == 0) w = 1;
    return {(t.m00 * x + t.m01 * y + t.m02) / w, (t.m10 * x + t.m11 * y + t.m12) / w};
}

// A 64 x 32 picture placed at (5, 3) of the document.
Storage distortPlacedPicture(StorageJar& jar)
{
    const Storage picture = paintedStorage(jar, 64, 32, translucentPhotoPixel);
    picture->setRectInDocumentSpace(TavRect(5, 3, 64, 32));
    picture->setUntrimmedRectInDocumentSpace(TavRect(5, 3, 64, 32));
    return picture;
}

}  // namespace

TEST(PerspectiveDistortion, TheEdgesStayCrispExactlyWhereTheTransformKeepsTheAxes)
{
    struct Case {
        const char* name;
        TavPerspectiveTransform transform;
        bool keepsAxes;
    };
    const Case cases[] = {
        {"scale", matrix(2, 0, 0, 0, 3, 0), true},
        {"translation", matrix(1, 0, 10.25, 0, 1, -3), true},
        {"mirror", matrix(-1, 0, 100, 0, 1, 0), true},
        {"quarter turn", turn(std::numbers::pi / 2, 50, 20), true},
        {"half turn", turn(std::numbers::pi, 50, 20), true},
        {"turn by 30 degrees", turn(std::numbers::pi / 6, 50, 20), false},
        {"skew", matrix(1, 0.2, 0, 0, 1, 0), false},
        {"perspective", matrix(1, 0, 0, 0, 1, 0, 0.001, 0, 1), false},
    };
    for (const Case& c : cases)
        for (const int level : {1, 3}) {
            // The flag the callers send makes no difference.
            for (const bool asked : {false, true}) {
                const auto op = distortion(c.transform, TavRect(0, 0, 100, 40), 3, true);
                op->setParameterForName(asked, "keepEdgeColorIfPossible");
                EXPECT_EQ(op->updateValuesFromParametersForLevel(level).keepEdgeColor, c.keepsAxes) << c.name << " at level " << level;
            }
        }
}

TEST(PerspectiveDistortion, TheSamplerPathKeepsAxisAlignedEdgesAndBlendsTurnedOnes)
{
    StorageJar jar;
    const Storage square = redSquare(jar);
    const TavRect content(0, 0, 8, 8);
    // Doubled, and doubled with a quarter turn onto the same place: every outermost pixel of the
    // 16 x 16 result is the square's red, for every sampler.
    for (const auto& [name, transform] : {std::pair{"doubled", matrix(2, 0, 0, 0, 2, 0)}, {"turned", matrix(0, -2, 16, 2, 0, 0)}})
        for (const int64_t interpolation : {2, 3, 4, 5}) {
            const auto op = distortion(transform, content, interpolation, true);
            const Bytes out(*distortInto(jar, *op, square, TavRect(0, 0, 16, 16)));
            for (int k = 0; k < 16; ++k)
                for (const auto& [x, y] : {std::pair{k, 0}, {k, 15}, {0, k}, {15, k}})
                    ASSERT_EQ(out.at(x, y), kRed) << name << " with interpolation " << interpolation << " at " << x << "," << y;
        }
    // Turned by 30 degrees, the outermost pixels blend with the transparency outside.
    const auto turned = distortion(turn(std::numbers::pi / 6, 8, 8), content.offsetBy(4, 4), 2, true);
    const Storage shifted = redSquare(jar);
    shifted->setRectInDocumentSpace(content.offsetBy(4, 4));
    shifted->setUntrimmedRectInDocumentSpace(content.offsetBy(4, 4));
    EXPECT_GT(blendedPixels(Bytes(*distortInto(jar, *turned, shifted, TavRect(0, 0, 16, 16))), 16, 16), 8);
}

TEST(PerspectiveDistortion, MakeOpaqueBlackensTheOutsideOnlyOnTheSamplerPath)
{
    StorageJar jar;
    const Storage square = redSquare(jar);
    const auto transform = matrix(1, 0, 4, 0, 1, 4);
    const TavRect around(0, 0, 16, 16);

    const auto sampled = distortion(transform, TavRect(0, 0, 8, 8), 2, true);
    sampled->setParameterForName(true, "makeOpaque");
    const Bytes general(*distortInto(jar, *sampled, square, around));
    EXPECT_EQ(general.at(1, 1), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(general.at(8, 8), kRed);
    // Kept for the next pass without the parameter.
    sampled->parameters().remove("makeOpaque");
    EXPECT_EQ(Bytes(*distortInto(jar, *sampled, square, around)).at(14, 14), (Pixel{0, 0, 0, 255}));

    const auto fast = distortion(transform, TavRect(0, 0, 8, 8), 1, false);
    fast->setParameterForName(true, "makeOpaque");
    const Bytes nearest(*distortInto(jar, *fast, square, around, true));
    EXPECT_EQ(nearest.at(1, 1), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(nearest.at(8, 8), kRed);
}

// The fast path copies, for every output pixel, the input pixel at round(x − 0.5), round(y − 0.5)
// of its source position (halves away from zero), and clears the pixels whose source lies beyond
// the input: for moves (whole rows copied at once), scales and mirrors (the columns found once)
// and transforms with cross terms alike.
TEST(PerspectiveDistortion, TheFastPathCopiesTheNearestInputPixelOfEveryPosition)
{
    StorageJar jar;
    const Storage picture = distortPlacedPicture(jar);
    const TavRect content(5, 3, 64, 32);
    const struct {
        const char* name;
        TavPerspectiveTransform transform;
    } cases[] = {
        {"moved by fractions, halves in y", matrix(1, 0, 10.25, 0, 1, -3.5)},
        {"moved by halves, ties on both sides of the input's edges", matrix(1, 0, 10.5, 0, 1, 2.5)},
        {"moved left by whole pixels", matrix(1, 0, -20, 0, 1, 7)},
        {"doubled", matrix(2, 0, 0, 0, 2, 0)},
        {"mirrored", matrix(-1.5, 0, 90, 0, 1, 0)},
        {"turned by 30 degrees", turn(std::numbers::pi / 6, 40, 20)},
        {"perspective", matrix(1, 0.1, 0, 0, 1, 0, 0.004, 0.002, 1)},
    };
    for (const auto& c : cases) {
        const auto op = distortion(c.transform, content, 1, false);
        const Bytes out(*distortInto(jar, *op, picture, TavRect(0, 0, 96, 64), true));
        const Bytes in(*picture);
        int read = 0;
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 96; ++j) {
                const TavPoint p = distortSourcePosition(*op, j, i);
                const double column = std::round(p.x - 5 - 0.5), line = std::round(p.y - 3 - 0.5);
                const bool inside = column >= 0 && column < 64 && line >= 0 && line < 32;
                read += inside;
                const Pixel expected = inside ? in.at(int(column), int(line)) : Pixel{0, 0, 0, 0};
                ASSERT_EQ(out.at(j, i), expected) << c.name << " at " << j << "," << i;
            }
        EXPECT_GT(read, 500) << c.name;
    }
}

// Turned, the sampler path reads the input in blocks of a few columns: every pixel, in every
// block and where a block reaches past the input, is the cubic sampler's own sample at its
// position.
TEST(PerspectiveDistortion, ATurnOnTheSamplerPathGivesEveryPixelTheCubicSample)
{
    StorageJar jar;
    const Storage picture = distortPlacedPicture(jar);
    for (const auto& [name, transform] : {std::pair{"turned by 30 degrees", turn(std::numbers::pi / 6, 40, 20)},
                                          {"perspective", matrix(1, 0.1, 0, 0, 1, 0, 0.004, 0.002, 1)}}) {
        const auto op = distortion(transform, TavRect(5, 3, 64, 32), 4, true);
        const Bytes out(*distortInto(jar, *op, picture, TavRect(0, 0, 150, 80)));
        const TavStorageLock pixels(*picture, TavStorageLock::Kind::Read);
        ASSERT_TRUE(pixels.hasPixels());
        const TavCubicSharpSampler sampler(*picture);  // a cubic that weighs all four rows and columns
        for (int i = 0; i < 80; ++i)
            for (int j = 0; j < 150; ++j) {
                const TavPoint p = distortSourcePosition(*op, j, i);
                ASSERT_EQ(out.at(j, i), std::bit_cast<Pixel>(sampler.sampleAt(p.x - 5, p.y - 3)))
                    << name << " at " << j << "," << i;
            }
    }
}

TEST(PerspectiveDistortion, RectsFollowTheMappedCornersAndFoldedContentReadsEverything)
{
    const TavRect content(0, 0, 100, 50);
    const auto turned = distortion(turn(std::numbers::pi / 6, 0, 0), content, 2, true);
    // The corners (0, 0), (10, 0), (0, 10), (10, 10) turned: x from −5 to 8.66, y from 0 to 13.66.
    EXPECT_EQ(turned->destRectFromRect(TavRect(0, 0, 10, 10)), TavRect(-5, 0, 14, 14));
    // A tile the content does not reach reads nothing, and nor does a rect without pixels (the
    // graph's null rect of a place outside a buffer).
    EXPECT_EQ(turned->sourceRectFromRectInLevel(TavRect(1024, 1024, 512, 512), 1), TavRect::zero());
    EXPECT_EQ(turned->sourceRectFromRectInLevel(TavRect::null(), 1), TavRect::zero());
    EXPECT_TRUE(turned->realContentPointsForRect(TavRect(1024, 1024, 512, 512), 1).isEmpty());
    EXPECT_FALSE(turned->realContentPointsForRect(TavRect(0, 0, 512, 512), 1).isEmpty());

    // A perspective whose weight changes sign over the content folds it over: the clip cannot
    // be trusted, so the whole content is read.
    const auto folded = distortion(matrix(1, 0, 0, 0, 1, 0, -0.02, 0, 1), content, 2, true);
    EXPECT_EQ(folded->sourceRectFromRectInLevel(TavRect(0, 0, 16, 16), 1), content);
    EXPECT_EQ(folded->realContentPointsForRect(TavRect(0, 0, 16, 16), 1).size(), 4);
}

TEST(PerspectiveDistortion, TheGLPassAgreesWithTheCPUPasses)
{
    StorageJar jar;
    const Storage picture = paintedStorage(jar, 64, 32, translucentPhotoPixel);
    const TavRect content(0, 0, 64, 32);
    const auto shift = matrix(1, 0, 10.25, 0, 1, 0);
    const TavRect out(0, 0, 80, 32);

    // Nearest: the GL pass and the fast path copy the same pixels.
    const Bytes glNearest(*distortInto(jar, *distortion(shift, content, 1, false), picture, out));
    const Bytes fastNearest(*distortInto(jar, *distortion(shift, content, 1, false), picture, out, true));
    EXPECT_EQ(glNearest.all(), fastNearest.all());
    EXPECT_EQ(glNearest.at(10, 5), translucentPhotoPixel(0, 5));

    // Bilinear on the GL pass and the CPU's linear sampler, away from the content's edges where
    // only the sampler path keeps samples inside.
    const Bytes glLinear(*distortInto(jar, *distortion(shift, content, 2, false), picture, out));
    const Bytes cpuLinear(*distortInto(jar, *distortion(shift, content, 2, true), picture, out));
    int unlike = 0;
    for (int y = 1; y < 31; ++y)
        for (int x = 12; x < 73; ++x)
            for (size_t c = 0; c < 4; ++c) {
                const int gl = glLinear.at(x, y)[c], cpu = cpuLinear.at(x, y)[c];
                const int alpha = cpuLinear.alpha(x, y);
                // A straight colour of a nearly clear pixel is compared as it shows.
                const bool alike = std::abs(gl - cpu) <= 1 || (c < 3 && std::abs(gl * glLinear.alpha(x, y) - cpu * alpha) <= 255);
                unlike += !alike;
            }
    EXPECT_EQ(unlike, 0);
    // Cubic numbers sample bilinearly on the GL pass.
    EXPECT_EQ(Bytes(*distortInto(jar, *distortion(shift, content, 4, false), picture, out)).all(), glLinear.all());
}

TEST(RotationOperation, TurnsAboutTheCentreWithNearestPixels)
{
    StorageJar jar;
    const Storage picture = paintedStorage(jar, 16, 10, translucentPhotoPixel);
    const auto turned = [&](double angle, std::optional<int> onlyCore = std::nullopt) {
        const Kernel op = kernelNamed("TavFreeTransformOperation");
        op->setParameterForName(angle, "angle");
        op->setParameterForName(8.0, "centerX");
        op->setParameterForName(5.0, "centerY");
        if (!onlyCore) return Bytes(*runDirectly(jar, *op, picture));
        // One worker: every row is its own.
        Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(picture->size(), TavColor::clear(), 5));
        output->setLevel(1);
        output->setRectInDocumentSpace(picture->rectInDocumentSpace());
        output->setUntrimmedRectInDocumentSpace(picture->rectInDocumentSpace());
        op->setInputStorage1(picture);
        op->setOutputStorage(output);
        EXPECT_TRUE(picture->lockInRAMToRead() && output->lockInRAMToWrite());
        static_cast<TavFreeTransformOperation&>(*op).processTransformWithCoreCores(*onlyCore, 1);
        picture->unlock();
        output->unlock();
        return Bytes(*output);
    };
    const Bytes same = turned(0);
    const Bytes halfTurn = turned(std::numbers::pi);
    const Bytes oneWorker = turned(std::numbers::pi, 0);
    const Bytes quarter = turned(std::numbers::pi / 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(same.at(x, y), translucentPhotoPixel(x, y)) << x << "," << y;
            ASSERT_EQ(halfTurn.at(x, y), translucentPhotoPixel(15 - x, 9 - y)) << x << "," << y;
            ASSERT_EQ(oneWorker.at(x, y), halfTurn.at(x, y)) << x << "," << y;
        }
    // A quarter turn of the 16 x 10 picture leaves the left and right ends without a source.
    EXPECT_EQ(quarter.at(0, 5), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(quarter.at(15, 5), (Pixel{0, 0, 0, 0}));
    EXPECT_NE(quarter.at(8, 5)[3], 0);
}

TEST(RotationOperation, EveryOutputPixelTakesTheSourceUnderItsCentre)
{
    // An odd angle about an off-grid centre, into an output larger than the input and offset
    // from it, so that rows start, end or miss the input anywhere; three workers with a band
    // of rows each.
    StorageJar jar;
    const int width = 23, height = 2 * TavFreeTransformOperation::kBandRows + 9;
    const Storage picture = paintedStorage(jar, width, height, translucentPhotoPixel);
    // The parameters are read as floats: these hold exactly.
    const double angle = 0.5, cx = 11.25, cy = height / 2 + 0.125;
    const Kernel op = kernelNamed("TavFreeTransformOperation");
    op->setParameterForName(angle, "angle");
    op->setParameterForName(cx, "centerX");
    op->setParameterForName(cy, "centerY");
    const TavRect place(-6, -4, width + 12, height + 11);
    Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(place.size, TavColor(1, 1, 1, 1), 5));
    output->setLevel(1);
    output->setRectInDocumentSpace(place);
    output->setUntrimmedRectInDocumentSpace(place);
    op->setInputStorage1(picture);
    op->setOutputStorage(output);
    ASSERT_TRUE(picture->lockInRAMToRead() && output->lockInRAMToWrite());
    for (int core = 0; core < 3; ++core) static_cast<TavFreeTransformOperation&>(*op).processTransformWithCoreCores(core, 3);
    picture->unlock();
    output->unlock();
    const Bytes turned(*output);
    // The source of a point p is c + R(-angle) (p - c), in single steps of double arithmetic.
    const double cs = std::cos(angle), sn = std::sin(angle);
    int inside = 0;
    for (int y = 0; y < int(place.height()); ++y)
        for (int x = 0; x < int(place.width()); ++x) {
            const double px = x + place.minX() + 0.5 - cx, py = y + place.minY() + 0.5 - cy;
            const int sx = int(std::floor(cx + cs * px + sn * py)), sy = int(std::floor(cy - sn * px + cs * py));
            const bool hit = sx >= 0 && sx < width && sy >= 0 && sy < height;
            inside += hit;
            ASSERT_EQ(turned.at(x, y), hit ? translucentPhotoPixel(sx, sy) : (Pixel{0, 0, 0, 0})) << x << "," << y;
        }
    EXPECT_GT(inside, width * height / 2);
}
