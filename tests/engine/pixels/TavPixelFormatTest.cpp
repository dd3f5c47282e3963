/*
 * Checks the size look-ups for pixel formats against a table, including numbers outside it down to
 * INT_MIN and up to INT_MAX, and the two preferred 16-bit formats.
 */
#include "engine/storage/TavPixelTools.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// In each row bytesPerPixel equals the product of the other two, as in 5 × 2 = 10 for format 20.
// The random pixels of the conversion tests rely on this to fill a pixel without running past it.
struct FormatRow {
    int format;
    int bytesPerPixel;
    int componentsPerPixel;
    int bytesPerComponent;
};

// Formats 1-4 count as one component; anything outside the table, 0 included, gives 1, 1, 1.
constexpr FormatRow kTable[] = {
    {INT_MIN, 1, 1, 1}, {-1, 1, 1, 1}, {0, 1, 1, 1},  {1, 1, 1, 1},  {2, 2, 1, 2},   {3, 2, 1, 2},
    {4, 4, 1, 4},       {5, 4, 4, 1},  {6, 8, 4, 2},  {7, 8, 4, 2},  {8, 4, 2, 2},   {9, 2, 2, 1},
    {10, 3, 3, 1},      {11, 4, 4, 1}, {12, 5, 5, 1}, {13, 12, 3, 4}, {14, 6, 3, 2}, {15, 16, 4, 4},
    {16, 4, 2, 2},      {17, 4, 1, 4}, {18, 8, 2, 4}, {19, 8, 4, 2}, {20, 10, 5, 2}, {21, 1, 1, 1},
    {INT_MAX, 1, 1, 1},
};

TEST(TavPixelFormat, LookUpsFollowTheTableAndGiveOneOutsideIt)
{
    for (const FormatRow& row : kTable) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(TavPixelTools::bytesPerPixel(row.format), row.bytesPerPixel);
        EXPECT_EQ(TavPixelTools::componentsPerPixel(row.format), row.componentsPerPixel);
        EXPECT_EQ(TavPixelTools::bytesPerComponent(row.format), row.bytesPerComponent);
    }
}

// The sizes alone cannot tell 3 from 2 or 7 from 6, so the exact numbers are checked; 2 and 6 hold
// half floats.
TEST(TavPixelFormat, BestSixteenBitFormats)
{
    EXPECT_EQ(TavPixelTools::bestOneComponent16bitFormat(), 3);
    EXPECT_EQ(TavPixelTools::bestRGBA16bitFormat(), 7);
}

}  // namespace
