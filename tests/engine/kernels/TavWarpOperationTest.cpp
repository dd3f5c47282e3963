#include "tests/engine/kernels/KernelTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/kernels/TavWarpDrawOperation.h"
#include "engine/kernels/TavWarpOperation.h"
#include "util/TavBezier.h"
#include "util/TavValueAdditions.h"

namespace {

using namespace kerneltest;

// A varied picture with partly transparent pixels.
Pixel warpPixel(int x, int y)
{
    return {uint8_t(x * 4), uint8_t(y * 4), uint8_t((x * y) % 256), uint8_t(x < 4 ? 128 : 255)};
}

// The warp operation driven as the graph processor drives it: the source as one full-size input
// storage of the level (with the transparent pixel of margin the processor gives it), one output
// storage over the level's pixels from the origin.
class WarpOperationTest : public ::testing::Test {
protected:
    static constexpr int kSide = 64;

    std::shared_ptr<TavWarpOperation> makeWarp(bool framebufferReads = true)
    {
        TavWarpDrawOperation::setFramebufferReadsAllowed(framebufferReads);
        auto warp = TavOperation2::createOperation<TavWarpOperation>();
        TavWarpDrawOperation::setFramebufferReadsAllowed(true);
        return warp;
    }
    // The source of the level, the picture over (0, 0, side, side) of level pixels.
    Storage source(int level, const std::function<Pixel(int, int)>& pixel)
    {
        const int side = kSide >> (level - 1);
        Storage s = paintedStorage(jar, side + 2, side + 2, [&](int x, int y) {
            const bool inside = x >= 1 && y >= 1 && x <= side && y <= side;
            return inside ? pixel(x - 1, y - 1) : Pixel{0, 0, 0, 0};
        }, level);
        s->setRectInPixels(TavRect(-1, -1, side + 2, side + 2));
        s->setUntrimmedRectInPixels(TavRect(-1, -1, side + 2, side + 2));
        return s;
    }
    Storage run(TavWarpOperation& warp, const TavBezierSurface& surface, int level, const std::vector<Storage>& inputs, int interpolation = 1)
    {
        const int side = kSide >> (level - 1);
        warp.setParameterForName(tavbezier::valueWithTavBezierSurface(surface), QStringLiteral("bezierSurface"));
        warp.setParameterForName(QVariant::fromValue(TavRect(0, 0, kSide, kSide)), QStringLiteral("fullContentBounds"));
        warp.setParameterForName(qlonglong(interpolation), QStringLiteral("interpolation"));
        warp.setFullSizeStorages(inputs);
        warp.setFullSizeStoragesLevel(level);
        Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(side, side), TavColor::clear(), 5));
        output->setLevel(level);
        output->setRectInDocumentSpace(TavRect(0, 0, kSide, kSide));
        output->setUntrimmedRectInDocumentSpace(TavRect(0, 0, kSide, kSide));
        output->setRectInPixels(TavRect(0, 0, side, side));
        output->setUntrimmedRectInPixels(TavRect(0, 0, side, side));
        warp.setInputStorage1(inputs.empty() ? nullptr : inputs.front());
        warp.setOutputStorage(output);
        warp.process();
        warp.setInputStorage1(nullptr);
        warp.setOutputStorage(nullptr);
        warp.setFullSizeStorages({});
        return output;
    }

    const TavBezierSurface identity = TavBezierSurfaceMakeWithRect(TavRect(0, 0, kSide, kSide));
    StorageJar jar;
};

TEST_F(WarpOperationTest, TheIdentitySurfaceReproducesTheSourceEdgesIncludedAtEachLevel)
{
    for (const int level : {1, 2}) {
        const auto warp = makeWarp();
        const Bytes out(*run(*warp, identity, level, {source(level, warpPixel)}));
        const int side = kSide >> (level - 1);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) ASSERT_EQ(out.at(x, y), warpPixel(x, y)) << "level " << level << " at " << x << "," << y;
    }
}

TEST_F(WarpOperationTest, BothCompositingPathsGiveTheSameStraightAlphaPicture)
{
    // A turned and bent surface, sampled bilinearly: many quads overlap partly transparent edges.
    TavBezierSurface bent = identity;
    bent.c1.p1 = TavPoint(30, 10);
    bent.c2.p2 = TavPoint(40, 50);
    bent.c0.p3 = TavPoint(60, 8);
    const Bytes fetched(*run(*makeWarp(true), bent, 1, {source(1, warpPixel)}, 2));
    const auto bottomCanvas = makeWarp(false);
    const Bytes blended(*run(*bottomCanvas, bent, 1, {source(1, warpPixel)}, 2));
    if (!TavGPUContext::deviceSupportsFramebufferReads()) GTEST_SKIP() << "the context offers no framebuffer reads";
    // The bottom canvas holds 8-bit premultiplied colour: dividing it back by a small alpha
    // magnifies its rounding, by up to half a step over the alpha.
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Pixel a = fetched.at(x, y), b = blended.at(x, y);
            ASSERT_NEAR(a[3], b[3], 1) << x << "," << y;
            const double colourTolerance = a[3] == 0 ? 255 : 1 + 127.5 / a[3];
            for (size_t c = 0; c < 3; ++c) ASSERT_NEAR(a[c], b[c], colourTolerance) << x << "," << y << " channel " << c;
        }
    }
}

TEST_F(WarpOperationTest, TheMirroredPartOfAFoldedSurfaceLiesOnTop)
{
    // Every row runs right to the middle and back: x(u) = 192 u (1 - u).
    TavBezierSurface folded = identity;
    for (TavBezierCurve* row : {&folded.c0, &folded.c1, &folded.c2, &folded.c3}) {
        row->p1.x = row->p2.x = kSide;
        row->p3.x = 0;
    }
    const auto halves = [](int x, int) { return x < kSide / 2 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255}; };
    for (const bool fetch : {true, false}) {
        const Bytes out(*run(*makeWarp(fetch), folded, 1, {source(1, halves)}));
        EXPECT_EQ(out.at(10, 20), (Pixel{0, 0, 255, 255})) << "fetch " << fetch;
        EXPECT_EQ(out.at(60, 20), (Pixel{0, 0, 0, 0})) << "fetch " << fetch;
    }
}

TEST_F(WarpOperationTest, DensityOverlapAndDestinationFollowTheParameters)
{
    const auto warp = makeWarp();
    warp->setParameterForName(QVariant::fromValue(TavRect(0, 0, 120, 64)), QStringLiteral("fullContentBounds"));
    warp->setParameterForName(tavbezier::valueWithTavBezierSurface(TavBezierSurfaceMakeWithRect(TavRect(2.5, 3, 10, 20))),
                              QStringLiteral("bezierSurface"));
    struct Case {
        bool highestQuality;
        int density;
        int overlaps[4];
    };
    // ceil(120 / D) plus 2, 1, 0, 0 by level, D being the level-1 density.
    for (const Case& c : {Case{false, 50, {5, 4, 3, 3}}, Case{true, 100, {4, 3, 2, 2}}}) {
        warp->setParameterForName(c.highestQuality, QStringLiteral("highestQuality"));
        for (int level = 1; level <= 4; ++level) {
            EXPECT_EQ(warp->densityForLevel(level), c.density);
            EXPECT_EQ(warp->fullOverlappedInputForLevel(level), c.overlaps[level - 1]) << "level " << level << " hq " << c.highestQuality;
        }
    }
    EXPECT_EQ(warp->destRectFromRect(TavRect(-500, -500, 1, 1)), TavRect(2, 3, 11, 20));
    EXPECT_EQ(warp->destRectFromRect(TavRect()), TavRect(2, 3, 11, 20));
}

TEST_F(WarpOperationTest, TheGridIsBuiltOnlyWhenItsInputsChange)
{
    const auto warp = makeWarp();
    const Storage input = source(1, warpPixel);
    run(*warp, identity, 1, {input});
    // A kept grid still reads the storages of the pass it draws, not those it was built with.
    const Bytes repainted(*run(*warp, identity, 1, {source(1, [](int, int) { return Pixel{0, 0, 255, 255}; })}));
    EXPECT_EQ(repainted.at(20, 20), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(warp->gridBuildCount(), 1);
    EXPECT_EQ(warp->quadsCount(), 2500);
    TavBezierSurface moved = identity;
    moved.c0.p0.x += 1;
    run(*warp, moved, 1, {input});
    EXPECT_EQ(warp->gridBuildCount(), 2);
    warp->setParameterForName(true, QStringLiteral("highestQuality"));
    run(*warp, moved, 1, {input});
    EXPECT_EQ(warp->gridBuildCount(), 3);
    EXPECT_EQ(warp->quadsCount(), 10000);
}

TEST_F(WarpOperationTest, QuadsWhoseSourceLiesInNoInputStorageStayTransparent)
{
    // Only the left half of the source has a storage; the right half's quads are never drawn.
    const Storage left = source(1, warpPixel);
    left->setRectInPixels(TavRect(-1, -1, 34, 66));
    const Bytes out(*run(*makeWarp(), identity, 1, {left}));
    EXPECT_EQ(out.at(10, 10), warpPixel(10, 10));
    EXPECT_EQ(out.at(50, 10), (Pixel{0, 0, 0, 0}));
    const Bytes nothing(*run(*makeWarp(), identity, 1, {}));
    EXPECT_TRUE(std::all_of(nothing.all().begin(), nothing.all().end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
