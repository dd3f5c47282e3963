/*
 * Checks that geometry structures survive being boxed in a QVariant and read back. Engine
 * structures must keep their exact bytes and are compared by them, so the helpers fill them with
 * awkward doubles and compare memory instead of numbers. Platform points, rectangles and sizes are
 * compared by coordinates. Reading a box as another type gives an all-zero value.
 */
#include "util/TavValueAdditions.h"

#include <QVariantList>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace tavbezier;

namespace {

// Awkward doubles: a signalling NaN and a quiet NaN with payloads, -0, a subnormal, infinities.
const double kSpecial[] = {
    std::bit_cast<double>(std::uint64_t{0x7FF0000000000ABCull}),
    std::bit_cast<double>(std::uint64_t{0xFFF8000000123456ull}),
    -0.0,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::infinity(),
    1.5,
};

// The size of T must be a multiple of the size of a double; otherwise the array comes out shorter
// than T and memcpy reads past its end. Values repeat after six, so the seventh double gets the
// first one again.
template <typename T>
T filledWithSpecialValues()
{
    T value;
    double fields[sizeof(T) / sizeof(double)];
    for (std::size_t i = 0; i < std::size(fields); ++i) fields[i] = kSpecial[i % std::size(kSpecial)];
    std::memcpy(&value, fields, sizeof(T));
    return value;
}

// Comparing with == would fail for equal NaNs and would miss a change from -0 to 0.
template <typename T>
bool sameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
bool isAllZero(const T& value)
{
    return sameBytes(value, T{});
}

} // namespace

TEST(TavValueAdditions, PrPointMadeFromLocationHasOtherFieldsZero)
{
    const TavPrPoint p = TavPrPointMakeWithLocation(3, -4);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -4);
    EXPECT_TRUE(p.pressure == 0 && p.velocity == 0 && p.azimuth == 0 && p.azimuthRotation == 0);

    // Six different values make any swapped pair of fields show.
    const TavPrPoint q = TavPrPointMake(1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(q.x == 1 && q.y == 2 && q.pressure == 3 && q.velocity == 4 && q.azimuth == 5 && q.azimuthRotation == 6);
}

TEST(TavValueAdditions, BoxingKeepsExactBytesOfEveryEngineType)
{
    const auto curve = filledWithSpecialValues<TavBezierCurve>();
    const auto surface = filledWithSpecialValues<TavBezierSurface>();
    const auto transform = filledWithSpecialValues<TavPerspectiveTransform>();
    const auto ellipse = filledWithSpecialValues<TavEllipse>();
    const auto prPoint = filledWithSpecialValues<TavPrPoint>();

    EXPECT_TRUE(sameBytes(TavBezierCurveValue(valueWithTavBezierCurve(curve)), curve));
    EXPECT_TRUE(sameBytes(TavBezierSurfaceValue(valueWithTavBezierSurface(surface)), surface));
    EXPECT_TRUE(sameBytes(TavPerspectiveTransformValue(valueWithTavPerspectiveTransform(transform)), transform));
    EXPECT_TRUE(sameBytes(TavEllipseValue(valueWithTavEllipse(ellipse)), ellipse));
    EXPECT_TRUE(sameBytes(TavPrPointValue(valueWithTavPrPoint(prPoint)), prPoint));

    // A copied variant still holds the same bytes.
    const QVariant copy = valueWithTavBezierSurface(surface);
    // QVariant may share or copy its content, and neither may change the bytes.
    const QVariant second = copy;
    EXPECT_TRUE(sameBytes(TavBezierSurfaceValue(second), surface));
}

TEST(TavValueAdditions, AccessorRefusesAVariantOfAnotherType)
{
    // A smaller stored value must not be read as a larger structure.
    EXPECT_TRUE(isAllZero(TavBezierSurfaceValue(valueWithTavPrPoint(TavPrPointMake(1, 2, 3, 4, 5, 6)))));
    // Four stored numbers are too few for the nine of a transform, so the accessor has to check
    // the type before it reads.
    EXPECT_TRUE(isAllZero(TavPerspectiveTransformValue(valueWithCGRect({1, 2, 3, 4}))));
    EXPECT_TRUE(isAllZero(TavEllipseValue(QVariant(42))));
    EXPECT_TRUE(isAllZero(TavPrPointValue(QVariant())));
    // Absent or foreign boxes read as the zero point and rectangle.
    EXPECT_EQ(CGPointValue(QVariant()), TavPoint::zero());
    // A size has two numbers just like a point, so a check of the byte count alone could let (5,
    // 6) through.
    EXPECT_EQ(CGPointValue(valueWithCGSize({5, 6})), TavPoint::zero());
    EXPECT_EQ(CGRectValue(valueWithCGPoint({1, 2})), TavRect::zero());
    // Text is not converted to a number on the way; "7" counts as a foreign type.
    EXPECT_EQ(CGSizeValue(QVariant(QStringLiteral("7"))), TavSize::zero());
}

TEST(TavValueAdditions, PlatformValuesRoundTripAndPointsCompareByCoordinates)
{
    EXPECT_EQ(CGPointValue(valueWithCGPoint({1, 2})), TavPoint(1, 2));
    EXPECT_EQ(CGRectValue(valueWithCGRect({1, 2, 3, 4})), TavRect(1, 2, 3, 4));
    EXPECT_EQ(CGSizeValue(valueWithCGSize({3, 4})), TavSize(3, 4));

    // The helper's box equals one made directly from a TavPoint, so both ways of boxing can be
    // mixed.
    EXPECT_EQ(valueWithCGPoint({1, 2}), QVariant::fromValue(TavPoint(1, 2)));
    EXPECT_NE(valueWithCGPoint({1, 2}), valueWithCGPoint({1, 3}));

    // Lists of boxed points find repeated points by value.
    const QVariantList points{valueWithCGPoint({0, 0}), valueWithCGPoint({4, 5}), valueWithCGPoint({4, 5})};
    // The point is in the list twice and the first position is reported. Swapping its coordinates,
    // as below, finds nothing.
    EXPECT_EQ(points.indexOf(valueWithCGPoint({4, 5})), 1);
    EXPECT_FALSE(points.contains(valueWithCGPoint({5, 4})));
}

TEST(TavValueAdditions, BoxedEngineValuesCompareByteForByte)
{
    TavPerspectiveTransform a{1, 0, 0, 0, 1, 0, 0, 0, 1};
    TavPerspectiveTransform b = a;
    EXPECT_EQ(valueWithTavPerspectiveTransform(a), valueWithTavPerspectiveTransform(b));
    // As numbers -0.0 and 0.0 are equal, but the sign bit differs, so the boxes do too.
    b.m01 = -0.0;
    EXPECT_NE(valueWithTavPerspectiveTransform(a), valueWithTavPerspectiveTransform(b));

    TavPrPoint nan = TavPrPointMakeWithLocation(std::nan(""), 0);
    // NaN is unequal to itself as a number, yet the same bytes make equal boxes.
    EXPECT_EQ(valueWithTavPrPoint(nan), valueWithTavPrPoint(nan));
    EXPECT_NE(valueWithTavPrPoint(nan), valueWithTavPrPoint(TavPrPointMakeWithLocation(0, 0)));
}
