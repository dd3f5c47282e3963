// Interface texts through the translation system.

#include "platform/TavLocalization.h"

#include <gtest/gtest.h>

TEST(TavLocalization, UntranslatedKeyAnswersItself)
{
    EXPECT_EQ(TavLocalization::tr("Presets", "cm"), "cm");
    EXPECT_EQ(TavLocalization::tr("Alerts", QStringLiteral("Could not read file")), "Could not read file");
}

TEST(TavLocalization, BuiltInTablesNameTheKeysThatAreNotEnglish)
{
    EXPECT_EQ(TavLocalization::tr("Filters", "GaussianBlur"), "Gaussian Blur");
    EXPECT_EQ(TavLocalization::tr("Filters", QStringLiteral("EdgeDetectSimple")), "Find Edges");
    EXPECT_EQ(TavLocalization::tr("Adjustments", "BlackAndWhite"), "Black & White");
    // A key of one table is not a key of another.
    EXPECT_EQ(TavLocalization::tr("Alerts", "GaussianBlur"), "GaussianBlur");
}
