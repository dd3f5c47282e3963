// Slider curvature: the tables of each type, both mappings, rebuilding for new bounds and the
// setting that turns it off.

#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace {

// The curvature depends on a setting, so the defaults are registered before each test. The
// temporary settings are a member and therefore already constructed when SetUp runs.
class TavCurvatureTest : public ::testing::Test {
protected:
    void SetUp() override { TLSettings::registerDefaults(); }
    TemporarySettings m_settings;
};

// One point of a curve: the bounds, a slider position and the value that belongs to it. Both are
// given in the units of min and max, not as fractions.
struct Case {
    qint64 type;
    double min, max, position, value;
};

}  // namespace

TEST_F(TavCurvatureTest, PositionsMapToValuesAndBack)
{
    // For a brush size of 1 to 1000 the curve bends at positions 500 and 750. Position 250 lies in
    // the first piece, where 1 to 500 maps to 1 to 25: 1 + 249/499 * 24 is about 12.98. The float
    // literals carry single-precision rounding, which the tolerance absorbs.
    const Case cases[] = {
        {TavCurvature::BrushSize, 1, 1000, 500, 25},
        {TavCurvature::BrushSize, 1, 1000, 750, 100},
        {TavCurvature::BrushSize, 1, 1000, 250, 1 + 249.0 / 499 * 24},
        {TavCurvature::BrushSize, 1, 1000, 1000, 1000},
        {TavCurvature::BrushSize, 1, 50, 25, 10},      // 50 still uses the 10-pixel knee
        {TavCurvature::BrushSize, 1, 51, 25.5, 20},
        {TavCurvature::BrushSize, 1, 200, 100, 20},  // 200 still uses the 20-pixel knee
        {TavCurvature::BrushSize, 5, 20, 7, 7},        // up to 20: linear from 0
        {TavCurvature::BlurRadius, 0, 1000, 250, 10},
        {TavCurvature::BlurRadius, 0, 1000, 500, 55},
        {TavCurvature::Spacing, 0, 10, 0.33f * 10.0, 0.3f},
        {TavCurvature::PercentSize, 0, 1, 0.5, 0.2f},
        {TavCurvature::PercentSize, 0, 1, 0.75, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " range " << c.min << ".." << c.max << " position " << c.position);
        auto curvature = TavCurvature::createWithTypeWithMinWithMax(c.type, c.min, c.max);
        // The tolerance grows with the range: 0.1 for a maximum of 1000 and 0.0001 for a maximum
        // of 1.
        EXPECT_NEAR(curvature->getCurvatureValueForValueWithMinWithMax(c.position, c.min, c.max), c.value, 1e-4 * c.max);
        EXPECT_NEAR(curvature->getValueForCurvatureValueWithMinWithMax(c.value, c.min, c.max), c.position, 1e-4 * c.max);
    }
}

TEST_F(TavCurvatureTest, TablesTouchAndOutsideValuesPassThrough)
{
    auto curvature = TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BrushSize, 1, 1000);
    ASSERT_TRUE(curvature->curvArray().has_value());
    const auto& table = *curvature->curvArray();
    ASSERT_EQ(table.size(), 3u);
    // Each piece must begin where the one before it ends, on both axes; a gap would leave
    // positions or values without a mapping.
    for (size_t k = 1; k < table.size(); ++k) {
        EXPECT_EQ(table[k].sliderRange[0], table[k - 1].sliderRange[1]);
        EXPECT_EQ(table[k].valueRange[0], table[k - 1].valueRange[1]);
    }
    // The directions differ beyond the range: position 1500 comes back unchanged, while value 1500
    // is held at the last position, 1000.
    EXPECT_DOUBLE_EQ(curvature->getCurvatureValueForValueWithMinWithMax(1500, 1, 1000), 1500);
    EXPECT_DOUBLE_EQ(curvature->getValueForCurvatureValueWithMinWithMax(1500, 1, 1000), 1000);
    // Types without a curve have no table at all, and their mapping returns the position as it is.
    for (qint64 type : {qint64(0), qint64(2), qint64(6)}) {
        auto none = TavCurvature::createWithTypeWithMinWithMax(type, 0, 100);
        EXPECT_FALSE(none->curvArray().has_value());
        EXPECT_DOUBLE_EQ(none->getCurvatureValueForValueWithMinWithMax(30, 0, 100), 30);
    }
    EXPECT_FALSE(curvature->effectSizeCurvature().has_value());
    EXPECT_EQ(curvature->linearCurvature()->size(), 1u);
}

TEST_F(TavCurvatureTest, NewBoundsRebuildTheTable)
{
    auto curvature = TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BrushSize, 1, 1000);
    // The bounds passed to the mapping win over those given at creation. The old table would turn
    // 25 into about 2.15; the table rebuilt for 1 to 50 gives 10, and the object keeps the new
    // maximum and two pieces instead of three.
    EXPECT_NEAR(curvature->getCurvatureValueForValueWithMinWithMax(25, 1, 50), 10, 1e-5);
    EXPECT_DOUBLE_EQ(curvature->maxValue(), 50);
    EXPECT_EQ(curvature->curvArray()->size(), 2u);
}

TEST_F(TavCurvatureTest, SettingOffMakesEveryMappingTheIdentity)
{
    // Switched off before the curvatures are created. With the setting on, BlurRadius would map
    // 250 to 10 in this range.
    TLSettings::setBoolForKey(false, TLSettingNonLinearSliderskKey);
    for (qint64 type : {TavCurvature::BrushSize, TavCurvature::BlurRadius, TavCurvature::Spacing, TavCurvature::PercentSize}) {
        auto curvature = TavCurvature::createWithTypeWithMinWithMax(type, 0, 1000);
        EXPECT_DOUBLE_EQ(curvature->getCurvatureValueForValueWithMinWithMax(250, 0, 1000), 250);
        EXPECT_DOUBLE_EQ(curvature->getValueForCurvatureValueWithMinWithMax(250, 0, 1000), 250);
    }
}

TEST_F(TavCurvatureTest, PropertyConvertsThroughItsCurvature)
{
    auto p = TavProperty::property();
    p->setMinimumValue(1);
    p->setMaximumValue(1000);
    p->setCurvature(TavCurvature::createWithTypeWithMinWithMax(TavCurvature::BrushSize, 1, 1000));
    // The property's conversions take no bounds; its own minimum and maximum, set above, have to
    // match the curve for 500 to give 25 and 100 to give 750.
    EXPECT_NEAR(p->getCurvatureValueForValue(500), 25, 1e-4);
    EXPECT_NEAR(p->getValueForCurvatureValue(100), 750, 1e-3);
}

TEST(TLSettingsProperties, UnitsPropertyOfTheSettings)
{
    const auto properties = TLSettings::sharedInstance().properties();
    ASSERT_TRUE(properties);
    const auto units = properties->propertyForKey(QStringLiteral("units"));
    // Stops here if the key is missing, because the checks below dereference the property.
    ASSERT_TRUE(units);
    EXPECT_EQ(units->title(), QStringLiteral("Units"));
    EXPECT_EQ(units->maximumValue(), 4);
    EXPECT_EQ(units->defaultValue(), 0);
}
