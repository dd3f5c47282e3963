// The pixel work of the selection commands: whole-mask passes, the combine of a source by mode
// and by alpha or luminance, the antialiased shapes and the temporary border of feathered shapes.

#include "tests/engine/layers/SelectionMaskFixture.h"

#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorageLock.h"

#include <cmath>

namespace {

using SelectionShapeTest = SelectionMaskTest;

TEST_F(SelectionShapeTest, WholeMaskPasses)
{
    useImageOfSize(16, 16);
    Bytes ramp(256);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i);
    setMaskBytes(ramp);
    mask->invert();
    EXPECT_EQ(at(maskBytes(), 0, 0), 255);
    mask->invert();
    EXPECT_EQ(maskBytes(), ramp);

    mask->sharpen();
    const Bytes hard = maskBytes();
    EXPECT_EQ(hard[127], 0);
    EXPECT_EQ(hard[128], 255);
    EXPECT_EQ(std::count(hard.begin(), hard.end(), 255), 128);

    // Moved by (3, -3): pixel (x, y) comes from (x - 3, y + 3).
    setMaskBytes(ramp);
    mask->moveWithDelta(TavPoint(2.5, -2.5));
    const Bytes moved = maskBytes();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int expected = x >= 3 && y + 3 < 16 ? at(ramp, x - 3, y + 3) : 0;
            ASSERT_EQ(at(moved, x, y), expected) << x << "," << y;
        }

    fillMask(0);
    mask->setCombineMode(TavSelectable::kCombineSubtract);
    mask->selectAll();
    EXPECT_EQ(maskBytes(), Bytes(256, 255));
}

// m 100 combined with s 200 in every mode; luminance over white; hard edges after the source.
TEST_F(SelectionShapeTest, SourcesCombineByMode)
{
    // Rows wider than the combine's blocks, with a remainder after them.
    useImageOfSize(40, 4);
    const auto source = rgbaStorage(TavSize(40, 4), {9, 9, 9, 200});
    const std::pair<int, int> cases[] = {{TavSelectable::kCombineAdd, 255},
                                         {TavSelectable::kCombineSubtract, 0},
                                         {TavSelectable::kCombineIntersect, 100},
                                         {TavSelectable::kCombineNew, 200}};
    for (const auto& [mode, expected] : cases) {
        fillMask(100);
        mask->setCombineMode(mode);
        mask->selectFromRAMStorageMask(*source, false);
        EXPECT_EQ(maskBytes(), Bytes(160, uint8_t(expected))) << "mode " << mode;
    }
    source->cleanup();

    // Luminance: three pixels of a smaller source; beyond it a pixel reads transparent.
    const auto pixels = TavStorage2::createWithSizeColorFormat(TavSize(3, 1), TavColor::clear(), 5);
    pixels->allocRAM();
    const uint8_t values[] = {128, 128, 128, 255, 0, 0, 0, 0, 0, 0, 0, 128};
    std::memcpy(pixels->data8(), values, sizeof values);
    pixels->markNotPlain();
    mask->setCombineMode(TavSelectable::kCombineNew);
    mask->selectFromRAMStorageMask(*pixels, true);
    const Bytes lit = maskBytes();
    EXPECT_EQ(at(lit, 0, 0), 128);
    EXPECT_EQ(at(lit, 1, 0), 255);
    EXPECT_EQ(at(lit, 2, 0), 127);
    EXPECT_EQ(at(lit, 5, 2), 255);
    pixels->cleanup();
}

TEST_F(SelectionShapeTest, ShapesAreAntialiasedAndFilledByWinding)
{
    useImageOfSize(40, 30);
    mask->selectRectangleBlurCorners(TavRect(10.5, 10, 5, 5), 0, 0);
    Bytes bytes = maskBytes();
    for (int y = 10; y < 15; ++y) {
        EXPECT_NEAR(at(bytes, 10, y), 128, 2) << y;
        EXPECT_NEAR(at(bytes, 15, y), 128, 2) << y;
        for (int x = 11; x < 15; ++x) EXPECT_EQ(at(bytes, x, y), 255) << x << "," << y;
    }
    EXPECT_EQ(at(bytes, 12, 9), 0);
    EXPECT_EQ(std::count_if(bytes.begin(), bytes.end(), [](uint8_t v) { return v != 0; }), 30);

    mask->selectRectangleBlurCorners(TavRect(2, 3, 6, 4), 0, 0);
    bytes = maskBytes();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 255), 24);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 40 * 30 - 24);

    // Hard edges come last, after the feathering.
    for (float feather : {0.0f, 2.0f}) {
        mask->selectEllipseHardEdgesBlur(TavRect(3.3, 2.7, 30, 20), true, feather);
        bytes = maskBytes();
        EXPECT_EQ(std::count_if(bytes.begin(), bytes.end(), [](uint8_t v) { return v != 0 && v != 255; }), 0) << feather;
        EXPECT_GT(std::count(bytes.begin(), bytes.end(), 255), 300) << feather;
    }

    // A pentagram: its centre is inside by the non-zero rule (and would be a hole by even-odd).
    QList<TavPoint> star;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        star.append(TavPoint(20 + 14 * std::cos(angle), 15 + 14 * std::sin(angle)));
    }
    mask->selectPolyLassoHardEdgesBlur(star, false, 0);
    bytes = maskBytes();
    EXPECT_EQ(at(bytes, 20, 15), 255);
    EXPECT_EQ(at(bytes, 20, 6), 255);
    EXPECT_EQ(at(bytes, 1, 1), 0);
}

// Nothing rendered: New empties the mask, Add and Subtract keep it, Intersect empties it.
TEST_F(SelectionShapeTest, EmptyShapesRenderNothing)
{
    useImageOfSize(12, 10);
    const std::pair<int, uint8_t> cases[] = {{TavSelectable::kCombineNew, 0},
                                             {TavSelectable::kCombineAdd, 90},
                                             {TavSelectable::kCombineSubtract, 90},
                                             {TavSelectable::kCombineIntersect, 0}};
    for (const auto& [mode, expected] : cases) {
        mask->setCombineMode(mode);
        fillMask(90);
        mask->selectLassoHardEdgesBlurSmooth({TavPoint(1, 1), TavPoint(8, 8)}, false, 0, 0);
        EXPECT_EQ(maskBytes(), Bytes(120, expected)) << "polygon, mode " << mode;
        fillMask(90);
        mask->selectRectangleBlurCorners(TavRect(3, 3, 0, 5), 0, 0);
        EXPECT_EQ(maskBytes(), Bytes(120, expected)) << "rectangle, mode " << mode;
    }
}

TEST_F(SelectionShapeTest, TemporaryBorderReachesBeyondTheMaskOnly)
{
    useImageOfSize(60, 30);
    const QList<TavPoint> atLeftEdge = {TavPoint(0, 10), TavPoint(20, 10), TavPoint(10, 20)};
    const QList<TavPoint> inside = {TavPoint(7, 10), TavPoint(20, 10), TavPoint(10, 20)};
    const int radius = int(std::ceil(3.2f)) + int(std::ceil(1.5f));
    EXPECT_EQ(mask->borderForRadiusAndBounds(radius, TavSelectable::boundsOfPointsArray(atLeftEdge)), 6);
    EXPECT_EQ(mask->borderForRadiusAndBounds(radius, TavSelectable::boundsOfPointsArray(inside)), 0);
    EXPECT_EQ(mask->borderForRadiusAndBounds(radius, TavRect(-3, 5, 10, 10)), 6);
    EXPECT_TRUE(TavSelectable::boundsOfPointsArray({}).isNull());
    EXPECT_EQ(mask->borderForRadiusAndBounds(radius, TavSelectable::boundsOfPointsArray({})), 0);

    // A feathered rectangle at the left edge lies where the same one further right lies, shifted.
    mask->selectRectangleBlurCorners(TavRect(0, 8, 10, 12), 1.5f, 0);
    const Bytes atEdge = maskBytes();
    mask->selectRectangleBlurCorners(TavRect(20, 8, 10, 12), 1.5f, 0);
    const Bytes further = maskBytes();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(at(atEdge, x, y), at(further, x + 20, y)) << x << "," << y;
    EXPECT_EQ(mask->rectInDocumentSpace(), TavRect(0, 0, 60, 30));
}

// A square with a spike three pixels wide on its top side.
const QList<TavPoint> kSpikedSquare = {TavPoint(20, 20), TavPoint(48, 20), TavPoint(48, 5), TavPoint(51, 5),
                                       TavPoint(51, 20), TavPoint(80, 20), TavPoint(80, 80), TavPoint(20, 80)};

TEST_F(SelectionShapeTest, SmoothingRemovesThinSpikesAndRoundsConvexCorners)
{
    useImageOfSize(100, 100);
    mask->selectLassoHardEdgesBlurSmooth(kSpikedSquare, false, 0, 0);
    EXPECT_EQ(at(maskBytes(), 49, 10), 255) << "drawn without smoothing";
    EXPECT_EQ(at(maskBytes(), 20, 20), 255);

    mask->selectLassoHardEdgesBlurSmooth(kSpikedSquare, false, 0, 5);
    const Bytes smoothed = maskBytes();
    for (int y = 5; y < 19; ++y) EXPECT_EQ(at(smoothed, 49, y), 0) << "spike at row " << y;
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{79, 20}, std::pair{20, 79}, std::pair{79, 79}})
        EXPECT_EQ(at(smoothed, x, y), 0) << "corner " << x << "," << y;
    EXPECT_EQ(at(smoothed, 50, 20), 255) << "the side stays";
    EXPECT_EQ(at(smoothed, 20, 50), 255);
    EXPECT_EQ(at(smoothed, 50, 50), 255);
}

TEST_F(SelectionShapeTest, FeatheringCentresTheGradientOnTheBorderAfterSmoothing)
{
    useImageOfSize(80, 80);
    mask->selectRectangleBlurCorners(TavRect(20, 20, 40, 40), 4, 0);
    const Bytes feathered = maskBytes();
    // The border lies between columns 19 and 20: the gradient's middle is there.
    EXPECT_NEAR((at(feathered, 19, 40) + at(feathered, 20, 40)) / 2.0, 128, 8);
    EXPECT_NEAR((at(feathered, 40, 59) + at(feathered, 40, 60)) / 2.0, 128, 8);
    for (int x = 12; x < 28; ++x) EXPECT_LE(at(feathered, x, 40), at(feathered, x + 1, 40)) << x;
    EXPECT_LT(at(feathered, 12, 40), 20);
    EXPECT_GT(at(feathered, 27, 40), 235);
    EXPECT_EQ(at(feathered, 40, 40), 255);

    // Smoothed first, then feathered: the spike is gone and the sides stay soft.
    useImageOfSize(100, 100);
    mask->selectLassoHardEdgesBlurSmooth(kSpikedSquare, false, 4, 5);
    const Bytes both = maskBytes();
    EXPECT_LT(at(both, 49, 8), 8);
    EXPECT_NEAR((at(both, 35, 19) + at(both, 35, 20)) / 2.0, 128, 8);
    EXPECT_EQ(at(both, 50, 50), 255);
}

}  // namespace
