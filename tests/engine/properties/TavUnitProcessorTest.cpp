// Measurement units.

#include "engine/properties/TavUnitProcessor.h"

#include <gtest/gtest.h>

namespace {
// At the default 72 pixels per inch a pixel equals a point. The units are plain integers, so a
// case can also pass a number that is no known unit.
double convert(double value, qint64 from, qint64 to, double ppi = 72)
{
    return TavUnitProcessor::convertValueFromUnitToUnitPixelPerInch(value, from, to, ppi);
}
}  // namespace

TEST(TavUnitProcessor, SeventyTwoPixelsAtSeventyTwoPpi)
{
    EXPECT_DOUBLE_EQ(convert(72, TavUnitPixels, TavUnitInches), 1.0);
    // The tolerance is needed because the factor is a widened float, about 4e-8 below 2.54.
    EXPECT_NEAR(convert(72, TavUnitPixels, TavUnitCentimeters), 2.54, 1e-6);
    EXPECT_NEAR(convert(72, TavUnitPixels, TavUnitMillimeters), 25.4, 1e-5);
    EXPECT_DOUBLE_EQ(convert(72, TavUnitPixels, TavUnitPoints), 72.0);
    // The single-precision constant, widened: 2.54f is 2.5399999618530273.
    EXPECT_DOUBLE_EQ(convert(72, TavUnitPixels, TavUnitCentimeters), double(2.54f));
}

TEST(TavUnitProcessor, ConversionTable)
{
    struct Case {
        double value;
        qint64 from, to;
        double expected;
    };
    // Expected values are written as widened floats because the comparison allows only a few units
    // in the last place; a plain 0.394 would fail. The factors of a pair are not exact inverses:
    // one inch gives 2.54 cm, and 2.54 × 0.394 gives about 1.0008 inches.
    const Case cases[] = {
        {1, TavUnitCentimeters, TavUnitInches, double(0.394f)},
        {1, TavUnitInches, TavUnitCentimeters, double(2.54f)},
        {1, TavUnitInches, TavUnitPixels, 72},
        {1, TavUnitInches, TavUnitMillimeters, double(25.4f)},
        {1, TavUnitInches, TavUnitPoints, 72},
        {2.54, TavUnitCentimeters, TavUnitPixels, 2.54 / (double(2.54f) / 72)},
        {1, TavUnitCentimeters, TavUnitMillimeters, 10},
        {1, TavUnitCentimeters, TavUnitPoints, double(28.3f)},
        {25.4, TavUnitMillimeters, TavUnitPixels, 25.4 / (double(25.4f) / 72)},
        {1, TavUnitMillimeters, TavUnitInches, double(0.03936f)},
        {10, TavUnitMillimeters, TavUnitCentimeters, 1},
        {1, TavUnitMillimeters, TavUnitPoints, double(2.835f)},
        {72, TavUnitPoints, TavUnitPixels, 72},
        {72, TavUnitPoints, TavUnitInches, 1},
        {1, TavUnitPoints, TavUnitCentimeters, double(0.035f)},
        {1, TavUnitPoints, TavUnitMillimeters, 0.35},
        // Pairs outside the table pass the value through.
        {5, TavUnitCentimeters, TavUnitCentimeters, 5},
        {5, TavUnitPercent, TavUnitPixels, 5},
        {5, TavUnitPixels, TavUnitDegrees, 5},
        {5, TavUnitNone, TavUnitInches, 5},
        {5, 42, TavUnitInches, 5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(convert(c.value, c.from, c.to), c.expected) << c.from << " -> " << c.to;
    // Uses a resolution other than the default, to show that the argument counts: 300 / 300 = 1.
    EXPECT_DOUBLE_EQ(convert(300, TavUnitPixels, TavUnitInches, 300), 1.0);
}

TEST(TavUnitProcessor, ZeroResolutionLeavesPixelConversionsAlone)
{
    // With no resolution there is nothing to divide by, so the value comes back unchanged instead
    // of as infinity.
    EXPECT_DOUBLE_EQ(convert(10, TavUnitPixels, TavUnitInches, 0), 10);
    EXPECT_DOUBLE_EQ(convert(10, TavUnitCentimeters, TavUnitPixels, 0), 10);
    // Inches to centimetres does not depend on resolution, so it still converts.
    EXPECT_DOUBLE_EQ(convert(1, TavUnitInches, TavUnitCentimeters, 0), double(2.54f));
}

TEST(TavUnitProcessor, Abbreviations)
{
    // The literal numbers pin the value of each unit, not just its name.
    EXPECT_EQ(TavUnitProcessor::abbreviationForUnit(0), "px");
    EXPECT_EQ(TavUnitProcessor::abbreviationForUnit(2), "cm");
    EXPECT_EQ(TavUnitProcessor::abbreviationForUnit(4), "pt");
    EXPECT_EQ(TavUnitProcessor::abbreviationForUnit(5), "%");
    EXPECT_EQ(TavUnitProcessor::abbreviationForUnit(7), QString::fromUtf8("\u00B0"));
    // Numbers without an abbreviation give an empty string.
    EXPECT_EQ(TavUnitProcessor::abbreviationForUnit(6), "");
    EXPECT_EQ(TavUnitProcessor::abbreviationForUnit(9), "");
    EXPECT_EQ(TavUnitProcessor::changeableUnits(), (QStringList{"px", "in", "cm", "mm", "pt"}));

    EXPECT_EQ(TavUnitProcessor::unitForAbbreviation("cm"), 2);
    EXPECT_EQ(TavUnitProcessor::unitForAbbreviation("px"), 0);
    // The match is exact: one trailing space is enough to miss.
    EXPECT_EQ(TavUnitProcessor::unitForAbbreviation("cm "), -1);
    // Percent and degrees have abbreviations, but the reverse lookup rejects them; neither is in
    // the changeable list.
    EXPECT_EQ(TavUnitProcessor::unitForAbbreviation("%"), -1);
    EXPECT_EQ(TavUnitProcessor::unitForAbbreviation(QString::fromUtf8("\u00B0")), -1);
    EXPECT_EQ(TavUnitProcessor::unitForAbbreviation("ab"), -1);

    // Accepts a number followed by a unit, with or without a space between them.
    EXPECT_TRUE(TavUnitProcessor::isAbbreviation("12px"));
    EXPECT_TRUE(TavUnitProcessor::isAbbreviation("12 mm"));
    EXPECT_FALSE(TavUnitProcessor::isAbbreviation("12 %"));
}

TEST(TavUnitProcessor, Type)
{
    auto processor = TavUnitProcessor::createWithType(1);
    EXPECT_EQ(processor->type(), 1);
    // Zero is stored like any other type, not taken as unset.
    processor->setType(0);
    EXPECT_EQ(processor->type(), 0);
}
