#include "util/TavCursorImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Straight (not premultiplied) colour.
QRgb pixelAt(const TavBitmapImage& image, int x, int y) { return image.bitmap().pixelColor(x, y).rgba(); }

// A ring pixel: white or black at about the alpha (antialiasing rounds the coverage).
void expectRing(const TavBitmapImage& image, int x, int y, int grey, int alpha)
{
    const QColor c = image.bitmap().pixelColor(x, y);
    EXPECT_NEAR(c.alpha(), alpha, 3) << x << "," << y;
    EXPECT_NEAR(c.red(), grey, 4) << x << "," << y;
}

// The pixels of two images differ by at most tolerance in any channel.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

} // namespace

TEST(TavCursorImages, FixedShapes)
{
    const TavBitmapImage small = exif::smallCrossCursorImage(1);
    ASSERT_EQ(small.sizeInPixels(), QSize(7, 7));
    EXPECT_EQ(pixelAt(small, 0, 3), qRgba(0, 0, 0, 255));
    EXPECT_EQ(pixelAt(small, 3, 6), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(pixelAt(small, 0, 0)), 0);

    const TavBitmapImage big = exif::bigCrossCursorImage(1);
    ASSERT_EQ(big.sizeInPixels(), QSize(19, 19));
    EXPECT_EQ(pixelAt(big, 6, 9), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(pixelAt(big, 7, 9)), 0);  // the empty centre
    EXPECT_EQ(qAlpha(pixelAt(big, 9, 9)), 0);
    EXPECT_EQ(pixelAt(big, 9, 12), qRgba(0, 0, 0, 255));

    const TavBitmapImage crosshair = exif::crosshairCursorImage(1);
    ASSERT_EQ(crosshair.sizeInPixels(), QSize(20, 20));
    EXPECT_EQ(pixelAt(crosshair, 0, 9), qRgba(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(crosshair, 1, 10), qRgba(0, 0, 0, 255));
    EXPECT_EQ(pixelAt(crosshair, 1, 9), qRgba(255, 255, 255, 255));

    EXPECT_EQ(exif::dotCursorImage(1).sizeInPixels(), QSize(2, 2));
    const TavBitmapImage dot = exif::dotCursorImageWithColor(TavColor(1, 0, 0, 1), 1);
    ASSERT_EQ(dot.sizeInPixels(), QSize(3, 3));
    EXPECT_EQ(pixelAt(dot, 1, 1), qRgba(255, 0, 0, 255));
    // Drawn at the screen scale: the point size stays.
    EXPECT_EQ(exif::bigCrossCursorImage(2).sizeInPixels(), QSize(38, 38));
    EXPECT_EQ(exif::bigCrossCursorImage(2).sizeInPoints(), QSizeF(19, 19));
}

TEST(TavCursorImages, BrushOutlineIsAWhiteRingAroundABlackRing)
{
    const TavBitmapImage circle = exif::circleCursorImageWithSizeAngle({10, 10}, 0, 1);
    ASSERT_EQ(circle.sizeInPixels(), QSize(14, 14));
    // Along the middle row: the white ring (diameter 11) is at 5.5 from the centre, the black
    // ring (diameter 9) at 4.5.
    for (const int x : {1, 12}) {
        EXPECT_GT(qAlpha(pixelAt(circle, x, 7)), 200);
        EXPECT_GT(qRed(pixelAt(circle, x, 7)), 200);
    }
    for (const int x : {2, 11}) {
        EXPECT_GT(qAlpha(pixelAt(circle, x, 7)), 200);
        EXPECT_LT(qRed(pixelAt(circle, x, 7)), 60);
    }
    EXPECT_EQ(qAlpha(pixelAt(circle, 7, 7)), 0);
    EXPECT_LT(qAlpha(pixelAt(circle, 0, 7)), 20);

    EXPECT_EQ(exif::circleCursorImageWithSizeAngle({500, 500}, 0, 1).sizeInPixels(), QSize(504, 504));
    // Not limited: the outer ring is opaque.
    EXPECT_GT(qAlpha(pixelAt(exif::circleCursorImageWithSizeAngle({500, 500}, 0, 1), 1, 252)), 250);
}

TEST(TavCursorImages, LargeBrushesShowFourFadingRings)
{
    EXPECT_EQ(exif::circleCursorImageWithSizeAngle({1000, 500}, 0, 1).sizeInPixels(), QSize(504, 504));
    // At scale 2 every ring of the capped 500 × 250 outline covers whole pixels along the middle
    // column: bounds 502 × 252 points about the centre, the white ring k at half of
    // (252 × k / 4 - 1) points above it, the black ring one point further in.
    const TavBitmapImage circle = exif::circleCursorImageWithSizeAngle({1000, 500}, 0, 2);
    ASSERT_EQ(circle.sizeInPixels(), QSize(1008, 1008));
    const int alphas[] = {212, 170, 127, 85};  // 5/6, 4/6, 3/6, 2/6
    for (int k = 1; k <= 4; ++k) {
        const int whiteRow = 504 - int(252.0 * k / 4);
        expectRing(circle, 504, whiteRow, 255, alphas[k - 1]);
        expectRing(circle, 504, whiteRow + 2, 0, alphas[k - 1]);
    }
    // Nothing beyond the capped outline.
    EXPECT_EQ(qAlpha(pixelAt(circle, 504, 200)), 0);
}

TEST(TavCursorImages, ConcentricRingsAreNotLimited)
{
    const TavBitmapImage rings = exif::concentricCirclesCursorImageWithSizeAngle({1000, 1000}, 0, 1);
    ASSERT_EQ(rings.sizeInPixels(), QSize(1004, 1004));
    EXPECT_GT(qAlpha(pixelAt(rings, 1, 502)), 0);
}

TEST(TavCursorImages, WedgePointsUpAndTurnsWithTheAngle)
{
    const TavBitmapImage up = exif::triangleCursorImageWithAngle(0, 1);
    ASSERT_EQ(up.sizeInPixels(), QSize(40, 40));
    const TavBitmapImage fullTurn = exif::triangleCursorImageWithAngle(float(2 * std::numbers::pi), 1);
    EXPECT_LE(largestDifference(up.bitmap(), fullTurn.bitmap()), 8);
    // The tip is at the centre, the base at the bottom; nothing above the centre at angle 0.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(qAlpha(up.bitmap().pixel(x, y)), 0) << x << "," << y;
    EXPECT_GT(qAlpha(pixelAt(up, 27, 39)), 0);
    // Half a turn points down: the base is at the top.
    const TavBitmapImage down = exif::triangleCursorImageWithAngle(float(std::numbers::pi), 1);
    EXPECT_GT(qAlpha(pixelAt(down, 12, 0)), 0);
    EXPECT_EQ(qAlpha(pixelAt(down, 27, 39)), 0);
}
