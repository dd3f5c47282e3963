// Interface texts through the translation system.

#include "platform/TavLocalization.h"

#include <gtest/gtest.h>

TEST(TavLocalization, UntranslatedKeyAnswersItself)
{
    EXPECT_EQ(TavLocalization::tr("Presets", "cm"), "cm");
    EXPECT_EQ(TavLocalization::tr("Alerts", QStringLiteral("Could not read file")), "Could not read file");
}
