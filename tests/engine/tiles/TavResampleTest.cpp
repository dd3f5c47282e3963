#include "TilesTestSupport.h"

#include "engine/storage/TavCubicSharpSampler.h"
#include "engine/tools/TavDistortOperation.h"
#include "util/TavPerspectiveTransform.h"

#include <gtest/gtest.h>

using namespace tilestest;

namespace {

std::shared_ptr<TavDistortOperation> distortion(const TavPerspectiveTransform& t, const TavRect& content, int64_t interpolation)
{
    auto op = TavOperation2::createOperation<TavDistortOperation>();
    op->setParameterForName(QVariant::fromValue(t), "perspectiveTransform");
    op->setParameterForName(QVariant::fromValue(content), "contentBounds");
    op->setParameterForName(qlonglong(interpolation), "interpolation");
    op->setParameterForName(true, "highestQuality");
    return op;
}

uint32_t alphaOf(uint32_t p) { return p >> 24; }

}  // namespace

TEST(Distortion, SourceRectGrowsByOnePixelOfTheLevelDoubledForCubic)
{
    const auto identity = TavPerspectiveTransformMakeTranslation(0, 0);
    const TavRect content(0, 0, 2048, 2048);
    struct Case {
        int level;
        int64_t interpolation;
        double margin;
    };
    for (const Case c : {Case{0, 2, 0}, Case{1, 2, 1}, Case{2, 1, 2}, Case{0, 3, 0}, Case{1, 4, 2}, Case{2, 5, 4}}) {
        const auto op = distortion(identity, content, c.interpolation);
        // The output rect grows by 1 before it is mapped back, so the margin comes on top of that.
        EXPECT_EQ(op->sourceRectFromRectInLevel(TavRect(512, 512, 512, 512), c.level),
                  TavRect(511, 511, 514, 514).insetBy(-c.margin, -c.margin))
            << c.level << " " << c.interpolation;
    }
    const auto op = distortion(identity, content, 3);
    EXPECT_EQ(op->sourceRectFromRectInLevel(TavRect(0, 0, 512, 512), 1), TavRect(0, 0, 515, 515));
    EXPECT_EQ(op->sourceRectFromRectInLevel(TavRect(5000, 0, 512, 512), 1), TavRect::zero());
}

class Resample : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = makePyramid(TavRect(0, 0, 2000, 1000));
        paint(*source->bufferInLevel(1), [](int x, int y) { return rgba(uint32_t(x) / 8, uint32_t(y) / 4, 77, 255); });
        destination = makePyramid(TavRect(0, 0, 1000, 500));
    }
    std::shared_ptr<TavMipmapBuffer> source;
    std::shared_ptr<TavMipmapBuffer> destination;
};

TEST_F(Resample, HalfScaleFillsTheScaledRectangle)
{
    auto out = destination->bufferInLevel(1);
    source->bufferInLevel(1)->resizeWithScaleDestBufferInterpolationCheckOpaque(TavPoint(0.5, 0.5), *out, 2, false);
    // Pixel (x, y) of the result averages source pixels (2x, 2y) and (2x + 1, 2y + 1).
    EXPECT_EQ(tilePixel(*out, 300, 200), rgba(600 / 8, 400 / 4, 77, 255));
    EXPECT_EQ(tilePixel(*out, 700, 300), rgba(1400 / 8, 600 / 4, 77, 255));
    EXPECT_EQ(alphaOf(tilePixel(*out, 999, 499)), 255u);
    EXPECT_EQ(alphaOf(tilePixel(*out, 0, 0)), 255u);
    // Tile (1, 0) ends at the buffer's right edge: beyond it nothing is written.
    EXPECT_EQ(tilePixel(*out, 1000 - 512 + 511, 5) >> 24, 255u);
}

TEST_F(Resample, CheckOpaqueKeepsAnOpaqueSourceOpaqueToItsLastPixels)
{
    auto out = destination->bufferInLevel(1);
    destination->setRectInDocumentSpace(TavRect(0, 0, 667, 333));
    source->bufferInLevel(1)->resizeToRectDestBufferInterpolationCheckOpaque(TavRect(0, 0, 667, 333), *out, 3, true);
    for (const auto& [x, y] : {std::pair{666, 0}, {0, 332}, {666, 332}, {333, 166}})
        EXPECT_EQ(alphaOf(tilePixel(*out, x, y)), 255u) << x << "," << y;
    // Outside the destination's rectangle a tile is transparent.
    EXPECT_EQ(tilePixel(*out, 667, 0), 0u);

    // Without the opacity rules a transform that keeps the axes still keeps the outermost pixels
    // inside the content, so they do not blend with the transparency outside.
    source->bufferInLevel(1)->transformDestBufferInterpolation(
        TavPerspectiveTransformMakeRectToQuad(TavPoint(0.45, 0.45), TavPoint(667.45, 0.45), TavPoint(0.45, 333.45),
                                              TavPoint(667.45, 333.45), TavRect(0, 0, 2000, 1000)),
        *out, 2);
    EXPECT_EQ(alphaOf(tilePixel(*out, 0, 100)), 255u);
    EXPECT_EQ(alphaOf(tilePixel(*out, 300, 100)), 255u);
    EXPECT_EQ(alphaOf(tilePixel(*out, 300, 0)), 255u);
}

TEST_F(Resample, NearestTransformCopiesPixelsAndLeavesUnreachedTilesClear)
{
    auto out = destination->bufferInLevel(1);
    // Move the content 700 to the right and 300 down: tile (0, 0) of the destination keeps
    // only its lower right corner.
    source->bufferInLevel(1)->transformDestBufferInterpolation(TavPerspectiveTransformMakeTranslation(700, 300), *out, 1);
    EXPECT_EQ(tilePixel(*out, 699, 300), 0u);
    EXPECT_EQ(tilePixel(*out, 700, 300), rgba(0, 0, 77, 255));
    EXPECT_EQ(tilePixel(*out, 900, 450), rgba(200 / 8, 150 / 4, 77, 255));
    EXPECT_EQ(tilePixel(*out, 100, 100), 0u);
}

// Doubled with a quarter-pixel shift, straight and mirrored: every output pixel is the cubic sample
// of the whole source at its position (exact in binary), across tile borders. The outermost
// columns and rows sample within half a pixel of the content's edge, which the scale's edge
// treatment moves inside the content; the distortion tests cover them.
TEST(CubicTransform, EveryPixelIsTheSamplersOwnSample)
{
    auto source = makePyramid(TavRect(0, 0, 600, 300));
    paint(*source->bufferInLevel(1), [](int x, int y) {
        const uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
        return rgba(h & 255, (h >> 8) & 255, (h >> 16) & 255, (x / 7 + y) % 3 ? (h >> 24) | 1 : 255);
    });
    const auto whole = source->bufferInLevel(1)->getRAMStorageWithRect(TavRect::infinite());
    ASSERT_TRUE(whole && whole->data8());
    const TavCubicSharpSampler sampler(*whole);  // a cubic that weighs all four rows and columns
    const TavRect content(0, 0, 600, 300);
    for (const bool mirrored : {false, true}) {
        const double left = mirrored ? 1200.25 : 0.25, right = mirrored ? 0.25 : 1200.25;
        auto destination = makePyramid(TavRect(0, 0, 1200, 600));
        auto out = destination->bufferInLevel(1);
        source->bufferInLevel(1)->transformDestBufferInterpolation(
            TavPerspectiveTransformMakeRectToQuad(TavPoint(left, 0.25), TavPoint(right, 0.25), TavPoint(left, 600.25),
                                                  TavPoint(right, 600.25), content),
            *out, 4);
        for (const auto& tile : out->allStorages()) {
            const TavRect u = tile->untrimmedRectInDocumentSpace();
            ASSERT_TRUE(tile->lockInRAMToRead());
            // Up to the last column and row but one; pixels past the destination stay clear.
            const int width = std::min(tile->width(), 1199 - int(u.origin.x));
            const int height = std::min(tile->height(), 599 - int(u.origin.y));
            for (int y = u.origin.y == 0 ? 1 : 0; y < height; ++y)
                for (int x = u.origin.x == 0 ? 1 + y % 5 : y % 5; x < width; x += 5) {
                    const double dx = u.origin.x + x + 0.5, dy = u.origin.y + y + 0.5;
                    const double sx = mirrored ? (1200.25 - dx) / 2 : (dx - 0.25) / 2;
                    ASSERT_EQ(pixelOf(*tile, x, y), sampler.sampleAt(sx, (dy - 0.25) / 2))
                        << (mirrored ? "mirrored " : "") << "at " << u.origin.x + x << ", " << u.origin.y + y;
                }
            tile->unlock();
        }
    }
    whole->cleanup();
}

TEST_F(Resample, OffsetMovesContentAndLeavesAStripTransparent)
{
    auto in = source->bufferInLevel(1);
    auto target = makePyramid(TavRect(0, 0, 2000, 1000));
    auto out = target->bufferInLevel(1);
    in->offsetByVectorDestBuffer(TavPoint(10, -5), *out);
    for (int y : {0, 300, 994})
        for (int x : {0, 9}) EXPECT_EQ(tilePixel(*out, x, y), 0u) << x << "," << y;
    EXPECT_EQ(tilePixel(*out, 10, 300), tilePixel(*in, 0, 305));
    EXPECT_EQ(tilePixel(*out, 1530, 600), tilePixel(*in, 1520, 605));
    EXPECT_EQ(tilePixel(*out, 700, 995), 0u);

    in->offsetByVectorDestBuffer(TavPoint(0, 0), *out);
    for (const auto& [x, y] : {std::pair{0, 0}, {511, 511}, {512, 3}, {1999, 999}, {1200, 700}})
        EXPECT_EQ(tilePixel(*out, x, y), tilePixel(*in, x, y)) << x << "," << y;
}

TEST(FastResize, DrawsTheWholeBufferScaledIntoOneStorage)
{
    auto pyramid = makePyramid(TavRect(0, 0, 1024, 512));
    auto buffer = pyramid->bufferInLevel(1);
    paint(*buffer, [](int x, int) { return x < 512 ? rgba(255, 0, 0, 255) : rgba(0, 0, 255, 255); });
    const auto resized = buffer->fastResizeToRect(TavRect(100, 100, 256, 128));
    EXPECT_EQ(resized->size(), TavSize(256, 128));
    EXPECT_EQ(resized->name(), "Fast Resize");
    ASSERT_TRUE(resized->lockInRAMToRead());
    // Tile (1, 0) lands at (128, 0, 128, 128) whatever the rect's origin.
    for (const auto& [x, y] : {std::pair{0, 0}, {127, 64}, {127, 127}})
        EXPECT_EQ(pixelOf(*resized, x, y), rgba(255, 0, 0, 255)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{128, 0}, {200, 64}, {255, 127}})
        EXPECT_EQ(pixelOf(*resized, x, y), rgba(0, 0, 255, 255)) << x << "," << y;
    resized->unlock();
    resized->cleanup();
}
