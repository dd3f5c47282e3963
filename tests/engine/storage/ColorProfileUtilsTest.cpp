// Which profile names the catalogue has ICC data for: sRGB stands in for the others when a
// profile is shown, but converting into them is refused.

#include "engine/storage/ColorProfileUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorProfileUtilsTest, OnlyKnownNamesHaveProfileDataOfTheirOwn)
{
    for (const QString& name : {QStringLiteral("Linear sRGB"), QStringLiteral("DCI P3"), QStringLiteral("Generic RGB"),
                                ColorProfileUtils::srgbProfileName()})
        EXPECT_TRUE(ColorProfileUtils::hasProfileDataForProfileWithName(name)) << name.toStdString();
    // Installed with the system's ghostscript profiles, as other tests assume.
    EXPECT_TRUE(ColorProfileUtils::hasProfileDataForProfileWithName(QStringLiteral("Generic CMYK")));
    for (const QString& name : {QString(), QStringLiteral("No Such Profile")}) {
        EXPECT_FALSE(ColorProfileUtils::hasProfileDataForProfileWithName(name)) << name.toStdString();
        // Shown as sRGB all the same.
        EXPECT_EQ(ColorProfileUtils::profileDataForProfileWithName(name),
                  ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName()));
    }
}

}  // namespace
