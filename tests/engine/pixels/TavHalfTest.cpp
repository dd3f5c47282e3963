/*
 * Checks half floats by their bit patterns. Selected doubles are written to 16 bits, where surplus
 * bits are dropped towards zero, so 65535 becomes 0x7BFF (65504) and not infinity. Then the 65536
 * patterns are read and, except for NaNs, must write back unchanged.
 */
#include "engine/storage/TavHalf.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

struct HalfCase {
    double value;
    uint16_t bits;
};

TEST(TavHalf, WritingTruncates)
{
    const HalfCase cases[] = {
        {1.0, 0x3C00},           {65536.0, 0x7C00},       {std::ldexp(1.0, -25), 0x0000}, {-0.0, 0x8000},
        {1.0009765625, 0x3C01},  {1.0004, 0x3C00},        {65504.0, 0x7BFF},              {65535.0, 0x7BFF},
        {-2.0, 0xC000},          {std::ldexp(1.0, -24), 0x0001}, {std::ldexp(1.0, -14), 0x0400},
        {std::ldexp(1.5, -15), 0x0300},  // subnormal keeps the top mantissa bits
        {0.99999, 0x3BFF},       {std::numeric_limits<double>::infinity(), 0x7C00},
        {-std::numeric_limits<double>::infinity(), 0xFC00}, {1e300, 0x7C00},
        {std::numeric_limits<double>::quiet_NaN(), 0x7C01}, {-std::numeric_limits<double>::quiet_NaN(), 0xFC01},
    };
    for (const HalfCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TavHalf::fromDouble(c.value), c.bits);
    }
}

TEST(TavHalf, ReadingIsExactAndWritingBackGivesTheSameBits)
{
    // The counter is wider than 16 bits because a uint16_t would wrap after 0xFFFF and the loop
    // would not end.
    for (uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
        const float value = TavHalf::toFloat(static_cast<uint16_t>(bits));
        const bool nan = (bits & 0x7C00) == 0x7C00 && (bits & 0x3FF) != 0;
        if (nan) {
            ASSERT_TRUE(std::isnan(value)) << bits;
            continue;
        }
        ASSERT_EQ(TavHalf::fromFloat(value), bits) << bits;
    }
    EXPECT_EQ(TavHalf::toFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(TavHalf::toFloat(0x3555), 0.333251953125f);
    // NaN compares unequal to itself, so the bits are compared, without the sign: payload 0x212
    // shifted left by 13 is 0x424000.
    EXPECT_EQ(std::bit_cast<uint32_t>(TavHalf::toFloat(0x7E12)) & 0x7FFFFFFFu, 0x7FC24000u);  // payload kept
}

}  // namespace
