// The modify commands of the selection mask: expand, contract, smooth, border and feather over the
// mask's tiles, each one undo step that leaves the stored selection for Reselect.

#include "tests/engine/layers/SelectionMaskFixture.h"

#include "engine/image/TavUndoManagerDetails.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"

#include <cmath>
#include <functional>

namespace {

class SelectionModifyTest : public SelectionMaskTest {
protected:
    // Builds the mask row by row, with pixel (x, y) at y * width + x, and replaces the whole mask.
    // The document size must be set first, because the buffer is made from width and height.
    void paintMask(const std::function<bool(int x, int y)>& selected)
    {
        Bytes bytes(size_t(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bytes[size_t(y * width + x)] = selected(x, y) ? 255 : 0;
        setMaskBytes(bytes);
    }
    // The hard 10 x 10 square at (27, 27) of a 64 x 64 document.
    void squareOfTen()
    {
        useImageOfSize(64, 64);
        paintMask([](int x, int y) { return x >= 27 && x < 37 && y >= 27 && y < 37; });
    }
    // Euclidean distance from a pixel to the nearest pixel of the square [first, last]².
    static double distanceToSquare(int x, int y, int first = 27, int last = 36)
    {
        // Zero while x lies within the square's columns, otherwise the number of columns to the
        // nearer side. Pixel (22, 22) is 5 away on both axes, which gives a distance of 7.07.
        const int dx = std::max({first - x, 0, x - last});
        const int dy = std::max({first - y, 0, y - last});
        return std::hypot(dx, dy);
    }
};

TEST_F(SelectionModifyTest, ExpandWithoutKeepingSmoothnessRoundsTheCornersWithAOnePixelEdge)
{
    // The square of ten, and a lone pixel, which has no selected neighbour to measure from.
    for (const auto& [first, last] : {std::pair{27, 36}, std::pair{30, 30}}) {
        useImageOfSize(64, 64);
        // The bounds are copied into captures of their own, since structured bindings cannot be
        // captured by name before C++20.
        paintMask([first = first, last = last](int x, int y) { return x >= first && x <= last && y >= first && y <= last; });
        mask->expandWithRadiusKeepSmoothness(5, false);
        const Bytes out = maskBytes();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double d = distanceToSquare(x, y, first, last);
                // Full up to the radius, then one pixel of falling coverage. At 5 across and 2
                // down the distance is 5.39, so the coverage is 0.61 and the expected byte 157.
                const double coverage = d <= 5 ? 1 : std::clamp(6 - d, 0.0, 1.0);
                ASSERT_NEAR(at(out, x, y), std::lround(coverage * 255), 1) << x << "," << y << " from " << first;
            }
    }
    squareOfTen();
    mask->expandWithRadiusKeepSmoothness(5, false);
    const Bytes out = maskBytes();
    // 20 x 20 along its middle.
    EXPECT_EQ(at(out, 32, 21), 0);
    // Row 22 is 27 - 5 and row 41 is 36 + 5, both at distance 5 and so full. Rows 21 and 42 are at
    // distance 6, where the coverage reaches zero.
    EXPECT_EQ(at(out, 32, 22), 255);
    EXPECT_EQ(at(out, 32, 41), 255);
    EXPECT_EQ(at(out, 32, 42), 0);
}

TEST_F(SelectionModifyTest, ExpandKeepingSmoothnessCutsOctagonalCornersAndStaysHard)
{
    squareOfTen();
    mask->expandWithRadiusKeepSmoothness(5, true);
    const Bytes out = maskBytes();
    // Start values outside the image: if column 32 had no selected pixel, the height below would
    // come out as -64 and fail.
    int top = 64, bottom = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_TRUE(at(out, x, y) == 0 || at(out, x, y) == 255) << x << "," << y;
            // Measures the shape along column 32 only, through the middle, where the cut corners
            // do not shorten it.
            if (at(out, x, y) && x == 32) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_EQ(bottom - top + 1, 20);
    EXPECT_EQ(at(out, 22, 22), 0) << "the corner is cut";
    EXPECT_EQ(at(out, 22, 27), 255);
    // Two pixels out on both axes is still inside the cut, while (22, 22), five out on both, is
    // not.
    EXPECT_EQ(at(out, 25, 25), 255);
}

TEST_F(SelectionModifyTest, ContractByMoreThanHalfTheWidthRemovesTheShape)
{
    for (const bool keep : {false, true}) {
        squareOfTen();
        // Taking 6 pixels from each side needs a width of more than 12, and the square has 10, so
        // nothing may remain in either mode.
        mask->contractWithRadiusKeepSmoothness(6, keep);
        EXPECT_EQ(maskBytes(), Bytes(64 * 64, 0)) << "keep " << keep;
    }
    // Less than half leaves the middle.
    squareOfTen();
    mask->contractWithRadiusKeepSmoothness(2, true);
    const Bytes out = maskBytes();
    // 10 - 2 * 2 = 6 on each side, so 36 full pixels from 29 to 34. Counting only 255 also rules
    // out a softened rim.
    EXPECT_EQ(std::count(out.begin(), out.end(), 255), 36);
    EXPECT_EQ(at(out, 29, 29), 255);
    EXPECT_EQ(at(out, 28, 32), 0);
}

TEST_F(SelectionModifyTest, SmoothRemovesAThinLineAndKeepsStraightSides)
{
    // A one-pixel line at row 8 and a rectangle from (20, 20) to (100, 80).
    const auto inRectangle = [](int x, int y) { return x >= 20 && x < 100 && y >= 20 && y < 80; };
    for (const bool keep : {false, true}) {
        useImageOfSize(120, 100);
        paintMask([&](int x, int y) { return (y == 8 && x >= 10 && x < 110) || inRectangle(x, y); });
        mask->smoothWithRadiusKeepSmoothness(3, keep);
        const Bytes out = maskBytes();
        // The whole row is checked, beyond both ends of the line too. The rectangle starts 12 rows
        // further down, well outside the radius of 3, so it cannot refill the row.
        for (int x = 0; x < 120; ++x) EXPECT_EQ(at(out, x, 8), 0) << "line at " << x << ", keep " << keep;
        // Along the sides, away from the corners, the rectangle is unchanged.
        for (int i = 30; i < 70; ++i) {
            // i serves as a column for the top and bottom sides and as a row for the left and
            // right ones. These are the outermost pixels inside the rectangle; the next loop takes
            // their neighbours just outside.
            for (const auto& [x, y] : {std::pair{i, 20}, std::pair{i, 79}, std::pair{20, i}, std::pair{99, i}})
                EXPECT_NEAR(at(out, x, y), 255, 1) << x << "," << y << ", keep " << keep;
            for (const auto& [x, y] : {std::pair{i, 19}, std::pair{i, 80}, std::pair{19, i}, std::pair{100, i}})
                EXPECT_NEAR(at(out, x, y), 0, 1) << x << "," << y << ", keep " << keep;
        }
        EXPECT_EQ(at(out, 60, 50), 255);
    }
}

TEST_F(SelectionModifyTest, BorderOfADiscIsARingAcrossItsEdge)
{
    useImageOfSize(96, 96);
    // Measured from pixel centres, hence the added 0.5; the disc's centre (48, 48) lies on the
    // corner between four pixels, so the disc is symmetric.
    const auto distance = [](int x, int y) { return std::hypot(x + 0.5 - 48, y + 0.5 - 48); };
    paintMask([&](int x, int y) { return distance(x, y) <= 24; });
    mask->borderWithRadius(10);
    const Bytes out = maskBytes();
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // The ring straddles the edge, with about half of the 10 pixels on each side. Up to 4
            // it must be full and from 7 on empty; what lies between is left open for the soft
            // rim.
            const double fromEdge = std::abs(distance(x, y) - 24);
            if (fromEdge <= 4) {
                EXPECT_EQ(at(out, x, y), 255) << x << "," << y;
            }
            if (fromEdge >= 7) {
                EXPECT_EQ(at(out, x, y), 0) << x << "," << y;
            }
        }
}

TEST_F(SelectionModifyTest, FeatherSoftensAHardEdgeOnBothSidesAndKeepsTheMiddle)
{
    useImageOfSize(128, 128);
    paintMask([](int x, int y) { return x >= 24 && x < 104 && y >= 24 && y < 104; });
    mask->blurWithRadius(20);
    const Bytes out = maskBytes();
    EXPECT_EQ(at(out, 64, 64), 255);
    // Across the left edge (between columns 23 and 24) along the middle row.
    EXPECT_NEAR(at(out, 23, 64) + at(out, 24, 64), 255, 4) << "the edge sits at half";
    EXPECT_LE(at(out, 2, 64), 2);
    EXPECT_GT(at(out, 12, 64), 2) << "softened some 12 pixels outside";
    // Column x mirrors column 47 - x across the edge, so 35 is the counterpart of column 12
    // checked above.
    EXPECT_LT(at(out, 35, 64), 253) << "and some 12 pixels inside";
    EXPECT_GE(at(out, 46, 64), 253);
    // From the border to the middle the values may only rise or stay level, which rules out
    // ripples and seams between tiles.
    for (int x = 1; x < 64; ++x) EXPECT_GE(at(out, x, 64), at(out, x - 1, 64)) << x;
}

TEST_F(SelectionModifyTest, EachCommandIsOneStepAndKeepsTheStoredSelection)
{
    // Each command is paired with the key of its menu title, which the undo step must carry in
    // translated form.
    const std::pair<const char*, std::function<void(TavSelectable&)>> commands[] = {
        {"ExpandSelection", [](TavSelectable& m) { m.expandWithRadiusKeepSmoothness(2, false); }},
        {"ContractSelection", [](TavSelectable& m) { m.contractWithRadiusKeepSmoothness(2, true); }},
        {"SmoothSelection", [](TavSelectable& m) { m.smoothWithRadiusKeepSmoothness(2, false); }},
        {"BorderSelection", [](TavSelectable& m) { m.borderWithRadius(2); }},
        {"FeatherSelection", [](TavSelectable& m) { m.blurWithRadius(2); }},
    };
    for (const auto& [title, command] : commands) {
        // Sets up the document again for each command, so no step is on the undo stack when it
        // runs. One undo that empties the stack then proves that the command registered a single
        // step.
        squareOfTen();
        const Bytes square = maskBytes();
        // Fetched after squareOfTen(), so that it belongs to the document now in use.
        const auto undo = image->undoManager();
        command(*mask);
        EXPECT_EQ(details::undoTitle(*undo), TavLocalization::tr("Menu", title));
        EXPECT_NE(maskBytes(), square) << title;
        undo->undo();
        EXPECT_EQ(maskBytes(), square) << title;
        EXPECT_FALSE(undo->canUndo()) << title;

        // From the empty mask after Deselect the command keeps what Reselect brings back.
        mask->deselect();
        // The mask is empty here, so the command has nothing to change. It must not store that
        // empty mask over the square, or Reselect would bring back nothing.
        command(*mask);
        EXPECT_TRUE(mask->hasStoredSelection()) << title;
        mask->reselect();
        EXPECT_EQ(maskBytes(), square) << title;
    }
}

}  // namespace

