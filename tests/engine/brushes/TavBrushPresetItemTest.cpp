// The brush parameter set: its 120 properties, their ranges, rounding, texts, option lists and
// which of them are saved.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavBrushPropertyTable.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

namespace {

using Row = TavBrushPropertyTable::Row;
using Kind = TavBrushPropertyTable::Kind;

// GoogleTest builds a new fixture object for each test, so a write in one test never shows up in
// another. `set` is a reference into `brush`, and members are initialised in declaration order, so
// `brush` has to stay declared first.
class TavBrushPresetItemTest : public ::testing::Test {
protected:
    std::shared_ptr<TavBrushPresetItem> brush = TavPresetItem::create<TavBrushPresetItem>();
    TavProperties& set = *brush->properties();
};

TEST_F(TavBrushPresetItemTest, DeclaresTheSlotsAndTheHundredTwentyPropertiesInOrder)
{
    QStringList keys;
    for (const Row& row : TavBrushPropertyTable::rows()) keys.append(QString::fromUtf8(row.key));
    ASSERT_EQ(keys.size(), 120);
    // A QSet drops duplicates, so a size of 120 here means that no key occurs twice in the table.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 120);
    QStringList declared = set.allKeys();
    // This key is declared by the set but has no row in the table. It is taken out so that the
    // comparison below can check the remaining keys in their exact order.
    declared.removeAll(QStringLiteral("iosKeyboardUnit"));
    EXPECT_EQ(declared, keys);
    // The comparison above ties the set to the table, but it would still pass if rows moved in the
    // table and the set followed. These two checks pin neighbours in the table itself.
    EXPECT_EQ(keys.indexOf("wet"), keys.indexOf("patternEachStroke") + 1);
    EXPECT_EQ(keys.indexOf("dynamicsPreserveLuminosity") + 1, keys.indexOf("dynamicsHueControl"));

    EXPECT_EQ(TavBrushPresetItem::objectSlotNames().size(), 25);
    for (const QString& slot : TavBrushPresetItem::objectSlotNames()) {
        EXPECT_TRUE(set.hasObjectNamed(slot)) << slot.toStdString();
        // `pattern` is the one slot that may be empty; a nil-allowing flag on another slot fails
        // here.
        EXPECT_EQ(set.objectAllowsNil(slot), slot == QLatin1String("pattern"));
    }
    EXPECT_EQ(brush->type(), 1);
}

// Every row: a new brush holds the default, and writes beyond either end are clamped to the range,
// or for bit sets replaced by 0.
TEST_F(TavBrushPresetItemTest, EveryRowStartsAtItsDefaultAndClampsWrites)
{
    for (const Row& row : TavBrushPropertyTable::rows()) {
        const QString key = QString::fromUtf8(row.key);
        SCOPED_TRACE(row.key);
        const auto property = set.propertyForKey(key);
        // The property is dereferenced below, so a missing one has to end the test here; the trace
        // names the row.
        ASSERT_TRUE(property);
        EXPECT_EQ(property->title(), QString::fromUtf8(row.title));
        // The default has to be read before the writes below, because they change the same brush.
        EXPECT_FLOAT_EQ(set.floatForKey(key), row.defaultValue);
        const bool bits = row.kind == Kind::BitSet || row.kind == Kind::AngleBitSet;
        // A flag row is tested against 0 and 1 whatever its table limits are. For a flag the
        // writes are therefore 1001, which is stored as 1, and -1000, which is stored as 0.
        const float low = row.kind == Kind::Flag ? 0 : row.minimum, high = row.kind == Kind::Flag ? 1 : row.maximum;
        set.setFloatForKey(high + 1000, key);
        EXPECT_FLOAT_EQ(set.floatForKey(key), bits ? 0 : high);
        set.setFloatForKey(low - 1000, key);
        EXPECT_FLOAT_EQ(set.floatForKey(key), bits ? 0 : low);
        // These two keys are the exceptions to saving, which is why the saved dictionary has 118
        // entries and not 120.
        EXPECT_EQ(property->save(), key != QLatin1String("stampType") && key != QLatin1String("showColoredPreview"));
        if (row.kind == Kind::Fraction) {
            EXPECT_EQ(property->displayUnit(), 5);
        }
        if (row.kind == Kind::Angle) {
            // 57.29578 is 180 / pi: the stored angle is in radians and the factor turns it into
            // degrees.
            EXPECT_FLOAT_EQ(property->conversionFactor(), 57.29578f);
        }
    }
}

TEST_F(TavBrushPresetItemTest, WritesAreRoundedToTheShownPrecisionAndClamped)
{
    struct Write {
        const char* key;
        float written;
        float stored;
    };
    // All rows are written to one brush in this order, so later rows overwrite earlier ones. The 2
    // written to `dynamicsAngleControl` right after the accepted 40 stores 0, which shows that a
    // refused value does not leave the previous one standing. Precision differs by key: `opacity`
    // keeps two decimals (0.504 becomes 0.5), `flow` three (0.5043 becomes 0.504) and
    // `auxSizeRatio` four. Zero is lifted to the smallest allowed value, 0.01 for `opacity` and
    // 0.001 for `flow`.
    const Write writes[] = {
        {"auxMode", 3, 2},
        {"dynamicsSizeControl", 9, 0},
        {"dynamicsSizeControl", 5, 5},
        {"dynamicsAngleControl", 40, 40},
        {"dynamicsAngleControl", 2, 0},
        {"dynamicsAngleControl", 3, 0},
        {"brightness", 0.5f, 0},
        {"opacity", 0, 0.01f},
        {"flow", 0, 0.001f},
        {"opacity", 0.504f, 0.5f},
        {"flow", 0.5043f, 0.504f},
        {"spacing", 0.12345f, 0.123f},
        {"auxSizeRatio", 0.123449f, 0.1234f},
        {"smoothing", 3.4f, 3},
        {"wetBlurRadius", 60, 50},
    };
    for (const Write& w : writes) {
        set.setFloatForKey(w.written, QString::fromUtf8(w.key));
        // Decimals such as 0.123 have no exact float form, so a tolerance is needed; 1e-6 is still
        // far finer than the smallest rounding step used here, 0.0001.
        EXPECT_NEAR(set.floatForKey(QString::fromUtf8(w.key)), w.stored, 1e-6) << w.key << " " << w.written;
    }
    // Angles keep hundredths of a degree.
    set.setFloatForKey(0.5f, QStringLiteral("patternAngle"));
    // 0.5 radians are 28.6479 degrees, which round to 28.65. The unrounded value is about 0.002
    // away, well outside the tolerance, so missing rounding would be noticed.
    EXPECT_NEAR(set.floatForKey(QStringLiteral("patternAngle")) * 180 / M_PI, 28.65, 1e-4);
}

TEST_F(TavBrushPresetItemTest, NewBrushBlendingsAndRangeEndTexts)
{
    EXPECT_EQ(set.integerForKey(QStringLiteral("blending")), 1);
    EXPECT_EQ(set.integerForKey(QStringLiteral("auxBlending")), 4);
    EXPECT_EQ(set.integerForKey(QStringLiteral("patternBlending")), 4);
    EXPECT_EQ(set.integerForKey(QStringLiteral("blendTransparencyMode")), 3);
    EXPECT_EQ(set.integerForKey(QStringLiteral("patternFiltering")), 3);
    EXPECT_TRUE(set.boolForKey(QStringLiteral("auxKeepSizeRatio")));
    EXPECT_TRUE(set.boolForKey(QStringLiteral("brushAutoclean")));

    // Returns the text for the disabled end first and the text for the maximum second. The
    // property is used unchecked, so the key must exist.
    auto texts = [&](const char* key) {
        const auto p = set.propertyForKey(QString::fromUtf8(key));
        return std::make_pair(p->disabledString(), p->maxString());
    };
    EXPECT_EQ(texts("smoothing").first, QStringLiteral("Global"));
    EXPECT_EQ(texts("spacing").first, QStringLiteral("1 Pixel"));
    EXPECT_EQ(texts("auxSpacing").first, QStringLiteral("1 Pixel"));
    EXPECT_EQ(texts("auxMovement").first, QStringLiteral("Center"));
    EXPECT_EQ(texts("wetBlurRadius"), std::make_pair(QStringLiteral("Disabled"), QStringLiteral("Flat")));
    EXPECT_EQ(texts("mixRate").second, QStringLiteral("Velocity"));
    EXPECT_EQ(texts("dynamicsLabBControl").first, QStringLiteral("Off"));
    // A property without special texts gives two empty strings; Qt compares null and empty strings
    // as equal, so either form passes.
    EXPECT_EQ(texts("opacity"), std::make_pair(QString(), QString()));
    EXPECT_EQ(set.propertyForKey(QStringLiteral("maxSize"))->toolTipName(), QStringLiteral("Max Brush Size"));
    EXPECT_EQ(set.propertyForKey(QStringLiteral("maxSize"))->curvatureType(), 1);
    EXPECT_EQ(set.propertyForKey(QStringLiteral("spacing"))->curvatureType(), 4);
}

TEST_F(TavBrushPresetItemTest, SavedKeysAndOptionLists)
{
    const QVariantMap saved = set.dictionaryValue();
    // The 120 table rows less the two unsaved ones. An extra entry, for instance for
    // `iosKeyboardUnit` or an object slot, would break the count.
    EXPECT_EQ(saved.size(), 118);
    EXPECT_FALSE(saved.contains(QStringLiteral("stampType")));
    EXPECT_FALSE(saved.contains(QStringLiteral("showColoredPreview")));
    // Dictionary keys are matched letter by letter, so this exact spelling belongs to the saved
    // form.
    EXPECT_TRUE(saved.contains(QStringLiteral("patterOverlayStampEmboss")));

    // The pop-ups offer the preset manager's own option lists.
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    EXPECT_EQ(set.propertyForKey(QStringLiteral("auxMode"))->dataObj(), manager.auxModesContainer());
    EXPECT_EQ(set.propertyForKey(QStringLiteral("blending"))->dataObj(), manager.brushBlendingsContainer());
    EXPECT_EQ(set.propertyForKey(QStringLiteral("preferredTool"))->dataObj(), manager.preferredToolsContainer());
    EXPECT_EQ(set.propertyForKey(QStringLiteral("blendTransparencyMode"))->dataObj(), manager.blendTransparencyContainer());

    // The cast gives null if the group is of another type, hence the assertion before it is used.
    const auto blendings = std::dynamic_pointer_cast<TavPresetKeyNumberGroup>(manager.brushBlendingsContainer()->currentGroup());
    ASSERT_TRUE(blendings);
    // This looks an option up by its value, while the next check goes by position. Separators take
    // up places in `items()`, so a position must not be used as a value.
    EXPECT_EQ(blendings->itemForIntValue(11)->name(), QStringLiteral("Linear Dodge (Add)"));
    EXPECT_TRUE(std::static_pointer_cast<TavPresetKeyNumberItem>(blendings->items()[4])->isSeparator());
    const auto auxModes = std::dynamic_pointer_cast<TavPresetKeyNumberGroup>(manager.auxModesContainer()->currentGroup());
    ASSERT_TRUE(auxModes);
    EXPECT_EQ(auxModes->itemForIntValue(2)->name(), QStringLiteral("Texture"));
    // A list whose options come from the application's resources.
    const auto sliderModes = manager.sidebarOpacitySliderModesContainer();
    EXPECT_EQ(set.propertyForKey(QStringLiteral("sidebarOpacitySliderMode"))->dataObj(), sliderModes);
    EXPECT_EQ(sliderModes->currentGroup()->count(), 2);
    EXPECT_TRUE(sliderModes->currentGroup()->itemByName(QStringLiteral("Opacity")));
}

}  // namespace
