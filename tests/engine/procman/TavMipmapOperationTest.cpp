// Mipmap building and retiling: the 2 x 2 reduction, quadrant placement, the all-clear
// shortcut, partial redraws, plain tiles, mode choice and retiling with missing inputs.

#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavScaleHalfOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "tests/engine/operations/OperationTestSupport.h"

#include <QVariant>

using optest::Storage;
using Pixel = std::array<uint8_t, 4>;

namespace {

// Fills the tile texel by texel, whereas the tests make their plain tiles by passing a TavColor to
// createWithSizeColorFormat. A test that needs ordinary pixel content has to use this helper.
Storage solid(StorageJar& jar, int side, Pixel colour)
{
    return jar.keep(optest::makeRGBA8(side, side, [colour](int, int) { return colour; }));
}

// The one pixel of reducing a 2 x 2 block, with the content ending where the parameters say.
Pixel scaleHalfOfBlock(StorageJar& jar, const std::array<Pixel, 4>& block)
{
    // The block is row-major: entries 0 and 1 are row y = 0, entries 2 and 3 are row y = 1.
    Storage input = jar.keep(optest::makeRGBA8(2, 2, [&block](int x, int y) { return block[size_t(y * 2 + x)]; }));
    Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(1, 1), std::nullopt, 5));
    auto pass = TavOperation2::createOperation<TavScaleHalfOperation>();
    pass->setParameterForName(2, QStringLiteral("textureSize"));
    // The destination size counts output pixels, so 1.0 by 1.0 takes in the whole 2 x 2 input and
    // no texel is cut off by the content edge.
    pass->setParameterForName(1.0, QStringLiteral("destWidth"));
    pass->setParameterForName(1.0, QStringLiteral("destHeight"));
    pass->setInputStorage1(input);
    pass->setOutputStorage(output);
    pass->setInputRect(TavRect(0, 0, 1, 1));
    pass->setOutputRect(TavRect(0, 0, 1, 1));
    pass->process();
    return optest::pixelAt(optest::readRGBA8(*output), 1, 0, 0);
}

}  // namespace

// Expected colours are straight, not premultiplied: each channel is the sum of colour times alpha
// divided by the sum of alphas, while alpha itself is the plain mean of four. With no alpha at all
// that division has no value, so the colour falls back to the unweighted mean.
TEST(TavScaleHalfOperation, AveragesByAlphaAndKeepsColourOfFullyTransparentBlocks)
{
    StorageJar jar;
    struct Case {
        const char* name;
        std::array<Pixel, 4> block;
        std::array<int, 4> expected;
    };
    // In "half weights" the alphas 255 and 85 weigh 3 to 1: red is 255 * 255 / 340 = 191, blue 255
    // * 85 / 340 = 64, and alpha (255 + 85) / 4 = 85. In "all alpha 0" red is (200 + 20) / 4 = 55,
    // although nothing is visible.
    const Case cases[] = {
        // Transparent texels must not pull the colour toward black.
        {"one opaque white", {{{255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, {255, 255, 255, 64}},
        {"all alpha 0", {{{200, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 40, 0}, {20, 20, 20, 0}}}, {55, 30, 15, 0}},
        {"opaque mean", {{{200, 0, 0, 255}, {0, 100, 0, 255}, {0, 0, 40, 255}, {20, 20, 20, 255}}}, {55, 30, 15, 255}},
        {"half weights", {{{255, 0, 0, 255}, {0, 0, 255, 85}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, {191, 0, 64, 85}},
    };
    for (const Case& c : cases) optest::expectPixelNear(scaleHalfOfBlock(jar, c.block), c.expected, c.name);
}

TEST(TavScaleHalfOperation, RepeatsTheTexelInsideTheContentAtItsRightEdge)
{
    StorageJar jar;
    // Content is 3 texels wide: the last block straddles the edge and must not read texel 3.
    Storage input = jar.keep(optest::makeRGBA8(4, 2, [](int x, int) {
        // Texel 3 is blue so that reading past the content shows up in a channel the valid texels
        // leave at 0.
        return x == 3 ? Pixel{0, 0, 255, 255} : Pixel{uint8_t(x * 100), 0, 0, 255};
    }));
    Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(2, 1), std::nullopt, 5));
    auto pass = TavOperation2::createOperation<TavScaleHalfOperation>();
    pass->setParameterForName(4, QStringLiteral("textureSize"));
    // 1.5 output pixels are 3 input texels. The output rectangle stays 2 wide, so the half-covered
    // last pixel is still drawn.
    pass->setParameterForName(1.5, QStringLiteral("destWidth"));
    pass->setParameterForName(1.0, QStringLiteral("destHeight"));
    pass->setInputStorage1(input);
    pass->setOutputStorage(output);
    pass->setInputRect(TavRect(0, 0, 2, 1));
    pass->setOutputRect(TavRect(0, 0, 2, 1));
    pass->process();
    const auto pixels = optest::readRGBA8(*output);
    optest::expectPixelNear(optest::pixelAt(pixels, 2, 0, 0), {50, 0, 0, 255}, "inside");
    // Texel 2 counts twice, giving (200 + 200) / 2 = 200. Averaging it with texel 3 would give red
    // 100 and blue near 128.
    optest::expectPixelNear(optest::pixelAt(pixels, 2, 1, 0), {200, 0, 0, 255}, "edge");
}

class TavMipmapOperationTest : public ::testing::Test {
protected:
    static constexpr int kSide = 8;

    void SetUp() override
    {
        operation = TavOperation2::createOperation<TavMipmapOperation>();
        output = solid(jar, kSide, kMarker);
        // Level 2 is used for the quadrant tests; the retiling test at the end works on a level 1
        // output.
        output->setLevel(2);
        operation->setOutputStorage(output);
    }

    // Array index i feeds input i + 1, which is drawn into quadrant i + 1.
    void setInputs(const std::array<Storage, 4>& inputs)
    {
        operation->setInputStorage1(inputs[0]);
        operation->setInputStorage2(inputs[1]);
        operation->setInputStorage3(inputs[2]);
        operation->setInputStorage4(inputs[3]);
    }

    // The pixel at the centre of quadrant 1-4 of the output.
    Pixel quadrant(const std::vector<uint8_t>& pixels, int corner) const
    {
        // With a side of 8 the sample coordinates are 2 and 6: corner 1 is (2, 2), corner 2 is (6,
        // 2), corner 3 is (2, 6) and corner 4 is (6, 6).
        const int x = corner == 2 || corner == 4 ? 3 * kSide / 4 : kSide / 4;
        const int y = corner == 3 || corner == 4 ? 3 * kSide / 4 : kSide / 4;
        return optest::pixelAt(pixels, kSide, x, y);
    }

    // Initial output colour. It differs from the input colours, so finding it after a pass means
    // that pixel was not drawn.
    static constexpr Pixel kMarker{10, 20, 30, 255};
    StorageJar jar;
    std::shared_ptr<TavMipmapOperation> operation;
    Storage output;
};

TEST_F(TavMipmapOperationTest, FourClearInputsClearTheOutputAndConsumeTheirChanges)
{
    std::array<Storage, 4> inputs;
    for (Storage& input : inputs)
        input = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(kSide, kSide), TavColor::clear(), 5));
    // Set beforehand so that the check after processing proves the flag was reset rather than
    // never raised.
    output->setDirty(true);
    setInputs(inputs);
    operation->process();

    // Must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(output->plainColor());
    EXPECT_EQ(*output->plainColor(), TavColor::clear());
    EXPECT_FALSE(output->dirty());
    for (const Storage& input : inputs) EXPECT_FALSE(input->mipmapDirty());
    // Reads the actual pixels as well, since a plain colour recorded without clearing the texture
    // would pass the checks above.
    optest::expectPixelNear(quadrant(optest::readRGBA8(*output), 1), {0, 0, 0, 0}, "cleared");
}

TEST_F(TavMipmapOperationTest, RedrawsChangedQuadrantsAndFillsPlainTilesWithoutBlending)
{
    // The fourth input is plain red at alpha 0.5. Written as is it reads back as {255, 0, 0, 128};
    // blended over the opaque marker it would come out with alpha 255 and a darker red.
    const Pixel colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    struct Case {
        const char* name;
        bool firstChanged;
        std::array<int, 4> expectedFirst;
    };
    const Case cases[] = {{"all changed", true, {255, 0, 0, 255}},
                          {"first unchanged keeps its quadrant", false, {10, 20, 30, 255}}};
    for (const Case& c : cases) {
        // Both cases share one output, so the marker colour is restored each time. The plain state
        // is then dropped so that the output counts as having pixel content worth keeping.
        output->fillWithColor(TavColor(10 / 255.0, 20 / 255.0, 30 / 255.0, 1));
        output->markNotPlain();
        // Inputs are made anew for each case because processing clears their mipmapDirty flags,
        // and a reused tile would count as unchanged.
        std::array<Storage, 4> inputs = {solid(jar, kSide, colours[0]), solid(jar, kSide, colours[1]),
                                         solid(jar, kSide, colours[2]),
                                         jar.keep(TavStorage2::createWithSizeColorFormat(
                                             TavSize(kSide, kSide), TavColor(1, 0, 0, 0.5), 5))};
        inputs[0]->setMipmapDirty(c.firstChanged);
        setInputs(inputs);
        operation->process();

        const auto pixels = optest::readRGBA8(*output);
        optest::expectPixelNear(quadrant(pixels, 1), c.expectedFirst, c.name);
        optest::expectPixelNear(quadrant(pixels, 2), {0, 255, 0, 255}, c.name);
        optest::expectPixelNear(quadrant(pixels, 3), {0, 0, 255, 255}, c.name);
        optest::expectPixelNear(quadrant(pixels, 4), {255, 0, 0, 128}, c.name);
        // The flag must be down for the skipped first input too, not just for those redrawn.
        for (const Storage& input : inputs) EXPECT_FALSE(input->mipmapDirty()) << c.name;
    }
}

// A plain tile fills exactly the pixels of its quadrant its half covers, also a half of odd size,
// with its colour as the fill pass writes it; the pixels beside keep theirs.
TEST_F(TavMipmapOperationTest, PlainTileFillsExactlyThePixelsOfItsHalf)
{
    output->fillWithColor(TavColor(10 / 255.0, 20 / 255.0, 30 / 255.0, 1));
    output->markNotPlain();
    const Pixel red{255, 0, 0, 255};
    std::array<Storage, 4> inputs = {solid(jar, kSide, red), solid(jar, kSide, red), solid(jar, kSide, red),
                                     jar.keep(TavStorage2::createWithSizeColorFormat(
                                         TavSize(kSide - 1, kSide - 1), TavColor(0.2, 0.4, 0.6, 0.8), 5))};
    // An unchanged first tile keeps its quadrant, so the output's other pixels survive.
    inputs[0]->setMipmapDirty(false);
    setInputs(inputs);
    operation->process();

    const auto pixels = optest::readRGBA8(*output);
    // The half of a 7-pixel tile covers the centres of three pixels from the quadrant's corner.
    for (int y = kSide / 2; y < kSide; ++y)
        for (int x = kSide / 2; x < kSide; ++x) {
            // Half of 7 is 3.5, so the fill ends at 4 + 3.5 = 7.5. Pixel centres 4.5, 5.5 and 6.5
            // lie inside; 7.5 lies on the edge and is not covered, so row and column 7 keep the
            // marker.
            const bool inside = x < kSide - 1 && y < kSide - 1;
            // 0.2, 0.4, 0.6 and 0.8 times 255 are exactly 51, 102, 153 and 204, which allows an
            // exact comparison. The colour is not multiplied by its alpha.
            const Pixel expected = inside ? Pixel{51, 102, 153, 204} : kMarker;
            EXPECT_EQ(optest::pixelAt(pixels, kSide, x, y), expected) << x << ", " << y;
        }
}

TEST(TavMipmapOperation, ProcessingModeFollowsLevelAndChildBuffer)
{
    struct Case {
        const char* name;
        int level;
        bool childBuffer;
        TavPoint offset;
        int tileSize;
        int expected;
    };
    // Level 1 passes its input through only while the child's tiles match the grid: no offset and
    // a tile size of 512. Either difference alone forces building, and level 2 builds even when
    // aligned. In the last row the offset is never applied, because no buffer is created.
    const Case cases[] = {
        {"level 2", 2, true, {0, 0}, 512, TavOperation2::kModeMipmapFromLevelBelow},
        {"level 1 aligned", 1, true, {0, 0}, 512, TavOperation2::kModePassInput1},
        {"level 1 moved", 1, true, {3, 0}, 512, TavOperation2::kModeMipmapFromLevelBelow},
        {"level 1 other tile size", 1, true, {0, 0}, 256, TavOperation2::kModeMipmapFromLevelBelow},
        {"level 1 child without buffer", 1, false, {3, 0}, 512, TavOperation2::kModePassInput1},
    };
    for (const Case& c : cases) {
        auto node = TavNode3::createNode();
        auto child = TavNode3::createNode();
        // The mode depends on the child's buffer, so the child has to be connected and given its
        // buffer before processingMode is asked.
        child->connectToParentNode(node);
        if (c.childBuffer) {
            auto buffer = TavMipmapBuffer::createMipmapBuffer();
            buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(c.offset);
            buffer->setTileSize(c.tileSize);
            child->setMipmapBuffer(buffer);
        }
        auto operation = TavOperation2::createOperation<TavMipmapOperation>();
        node->setOperation(operation);
        operation->setProcessinglevel(c.level);
        EXPECT_EQ(operation->processingMode(), c.expected) << c.name;
        node->cleanup();
        child->cleanup();
    }
}

TEST(TavMipmapOperation, RetileClearsBeforeCopyingWhenAnInputIsMissing)
{
    StorageJar jar;
    constexpr int kTile = 512;
    auto node = TavNode3::createNode();
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    // The document rectangle is two tiles wide and high, so the output tile at the origin lies
    // wholly inside it.
    buffer->setRectInDocumentSpace(TavRect(0, 0, 2 * kTile, 2 * kTile));
    node->setMipmapBuffer(buffer);
    auto operation = TavOperation2::createOperation<TavMipmapOperation>();
    node->setOperation(operation);

    Storage output = solid(jar, kTile, {10, 20, 30, 255});
    output->setLevel(1);
    output->setLocation(TavPoint(0, 0));
    // Two child tiles of a grid moved 3 px left and half a tile up: they cover the top half only.
    Storage left = jar.keep(optest::makePattern(kTile, kTile));
    // Covers x from -3 to 509 and y from -256 to 256 in document space, so the output's lower half
    // gets nothing from it.
    left->setUntrimmedRectInDocumentSpace(TavRect(-3, -256, kTile, kTile));
    Storage right = solid(jar, kTile, {0, 0, 255, 255});
    // Starts at x = 509, leaving just the output's last three columns, 509 to 511, for this tile.
    right->setUntrimmedRectInDocumentSpace(TavRect(kTile - 3, -256, kTile, kTile));
    // Inputs 3 and 4 stay unset on purpose: they are the missing tiles whose area has to be
    // cleared.
    operation->setOutputStorage(output);
    operation->setInputStorage1(left);
    operation->setInputStorage2(right);
    operation->process();

    const auto pixels = optest::readRGBA8(*output);
    // Output (x, y) shows left-tile texel (x + 3, y + 256).
    optest::expectPixelNear(optest::pixelAt(pixels, kTile, 0, 0), {3, 0, 3, 255}, "moved content");
    // Comes from texel (103, 266). The pattern values wrap at 256, so green is 266 - 256 = 10 and
    // blue is 103 + 266 - 256 = 113.
    optest::expectPixelNear(optest::pixelAt(pixels, kTile, 100, 10), {103, 10, 113, 255}, "moved content");
    optest::expectPixelNear(optest::pixelAt(pixels, kTile, kTile - 1, 0), {0, 0, 255, 255}, "second tile");
    // Row 300 is below the tiles' end at 256. Without the clear it would still show the output's
    // starting colour {10, 20, 30, 255}.
    optest::expectPixelNear(optest::pixelAt(pixels, kTile, 10, 300), {0, 0, 0, 0}, "cleared, not old pixels");
    node->cleanup();
    buffer->cleanup();
}
