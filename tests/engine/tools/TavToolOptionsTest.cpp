/*
 * Checks how a tool gets, replaces and stores the brush, colour, pattern or gradient it works
 * with. Tools are built from dictionaries to see which defaults are filled in and how sizes and
 * flow are limited, then given new items to see whether the favourite and the changed flag react.
 * Setting a brush applies its remembered quick changes, whereas reading or copying a tool keeps
 * the stored values. Two small tool classes supply a lower tip limit and a pattern.
 */
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavBrushQuickChangesLibrary.h"
#include "engine/tools/TavMoveTool.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

// A paint tool whose tips stay within 2000, as the wet paint tools' do.
class SmallTipPaintTool : public TavPaintTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // Read through the virtual call, so the same stored brush can end up with a smaller tip in
    // this tool than in a TavPaintTool.
    float maxStampSize() const override { return 2000; }

protected:
    SmallTipPaintTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(SmallTipPaintTool, false)

// A tool that fills with a pattern.
class PatternTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    std::shared_ptr<TavPresetItem> pattern;

    qint64 type() const override { return 24; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    bool needsPattern() const override { return true; }
    std::shared_ptr<TavPresetItem> patternItem() const override { return pattern; }
    // Only stores the item. Forgetting the favourite, which the last test expects of setPattern(),
    // does not happen here.
    void setPatternItem(const std::shared_ptr<TavPresetItem>& item) override { pattern = item; }

protected:
    PatternTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(PatternTool, false)

namespace {

class ToolOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { TLSettings::registerDefaults(); }

    static float tipSize(const TavBrushPresetItem& brush) { return brush.stamp()->properties()->floatForKey(brush.stamp()->sizePropertyName()); }
    static void setTipSize(const TavBrushPresetItem& brush, float size)
    {
        const QString key = brush.stamp()->sizePropertyName();
        // The maximum is raised before the value is set, so that a size such as 3000 fits whatever
        // maximum the stamp had.
        brush.stamp()->properties()->propertyForKey(key)->setMaximumValue(5000);
        brush.stamp()->properties()->setFloatForKey(size, key);
    }

    TemporarySettings settings;
};

TEST_F(ToolOptionsTest, StoredToolsGetTheirSubObjectsNameAndBrushLimits)
{
    // Nothing stored: the default brush, black and the class's name.
    const auto bare = TavPresetItem::createWithDictionary<TavPaintTool>({{"type", "paint"}});
    ASSERT_TRUE(bare->brush());
    ASSERT_TRUE(bare->color());
    EXPECT_EQ(bare->color()->color(), TavColor::black());
    EXPECT_EQ(bare->name(), QStringLiteral("Paint"));
    // Filling in the missing parts while reading does not count as a change.
    EXPECT_FALSE(bare->changedAfterLastLoadOrSave());
    // -1 stands for no favourite, the same value that a replaced brush or pattern leaves behind.
    EXPECT_EQ(bare->favouritePresetIdentifier(), -1);

    const QVariantMap written = bare->dictionaryValue();
    for (const char* key : {"type", "name", "properties", "version", "brush", "color"}) EXPECT_TRUE(written.contains(key)) << key;
    // Items that the tool does not hold get no key at all, not an empty one.
    EXPECT_FALSE(written.contains("pattern") || written.contains("gradient"));
    EXPECT_EQ(written.value("type").toString(), QStringLiteral("paint"));

    // A stored brush comes with its own values, within the tool's limits.
    const auto brush = TavBrushPresetItem::defaultBrush();
    brush->properties()->setFloatForKey(0.5f, "maxFlow");
    brush->properties()->setFloatForKey(0.8f, "flow");
    brush->properties()->setFloatForKey(5000, "maxSize");
    setTipSize(*brush, 3000);
    // Everything but the brush stays as the bare tool wrote it, so differences in the tools read
    // below come from the brush entry.
    QVariantMap stored = written;
    stored.insert("brush", brush->dictionaryValue());
    const auto read = TavPresetItem::createWithDictionary<TavPaintTool>(stored);
    EXPECT_FLOAT_EQ(read->brush()->properties()->floatForKey("flow"), 0.5f);
    EXPECT_FLOAT_EQ(tipSize(*read->brush()), 3000);
    // The smallest limit wins. For a stored size of 3000 and a maxSize of 5000, the plain paint
    // tool keeps 3000, while this one cuts it to its own 2000.
    const auto small = TavPresetItem::createWithDictionary<SmallTipPaintTool>(stored);
    EXPECT_FLOAT_EQ(tipSize(*small->brush()), 2000);
    brush->properties()->setFloatForKey(300, "maxSize");
    // The dictionary is a snapshot, so the brush has to be written again for the new maxSize of
    // 300 to reach the tool.
    stored.insert("brush", brush->dictionaryValue());
    EXPECT_FLOAT_EQ(tipSize(*TavPresetItem::createWithDictionary<TavPaintTool>(stored)->brush()), 300);

    // A tool stored without a name takes its class's, without "Tav" and "Tool"; one without brush
    // gets none.
    const auto move = TavPresetItem::createWithDictionary<TavMoveTool>({{"type", "move"}});
    EXPECT_EQ(move->name(), QStringLiteral("Move"));
    EXPECT_FALSE(move->brushItem());
}

TEST_F(ToolOptionsTest, SetBrushReplacesOnlyAnotherBrushAndBringsItsQuickChanges)
{
    const auto tool = TavPresetItem::create<TavPaintTool>();
    const auto first = TavBrushPresetItem::defaultBrush();
    tool->setBrush(first);
    tool->setFavouritePresetIdentifier(1234);
    // Cleared after the favourite is set, so that a changed flag found below could come only from
    // setting the same brush again.
    tool->resetChangedAfterLastLoadOrSave();
    tool->setBrush(first);
    EXPECT_EQ(tool->favouritePresetIdentifier(), 1234) << "the same brush changes nothing";
    EXPECT_FALSE(tool->changedAfterLastLoadOrSave());

    // The brush's remembered flow comes back when it is set; the replaced brush is kept aside.
    const auto second = TavBrushPresetItem::defaultBrush();
    second->setStoredIdentifier(QStringLiteral("8A2C2F5E-0D7B-4C36-9E57-3C1B1A7A0001"));
    second->properties()->setFloatForKey(0.9f, "flow");
    const auto& quickChanges = TavBrushQuickChangesLibrary::sharedInstance();
    // The record starts empty and gets only a flow of 0.3, which differs from the brush's own 0.9,
    // so the result shows which of the two was used.
    QVariantMap record = TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(*second);
    record.insert("flow", 0.3);
    quickChanges->saveQuickChangesForBrush(record, *second);
    // Taken before setBrush(), which applies the quick changes to the brush; the snapshot
    // therefore still holds 0.9.
    const auto stored = second->dictionaryValue();
    tool->setBrush(second);
    EXPECT_EQ(tool->prevBrush(), first);
    EXPECT_EQ(tool->favouritePresetIdentifier(), -1);
    EXPECT_TRUE(tool->changedAfterLastLoadOrSave());
    // The value passes from a double through a float, hence the small tolerance.
    EXPECT_NEAR(tool->brush()->properties()->floatForKey("flow"), 0.3, 1e-6);

    // A brush read with its tool keeps its stored values.
    QVariantMap dictionary = tool->dictionaryValue();
    // Puts the snapshot in place of the changed brush. The record with 0.3 is still saved, so
    // reading 0.9 back shows that quick changes are not applied on this path.
    dictionary.insert("brush", stored);
    const auto read = TavPresetItem::createWithDictionary<TavPaintTool>(dictionary);
    EXPECT_NEAR(read->brush()->properties()->floatForKey("flow"), 0.9, 1e-6);
    // And so does a copy.
    EXPECT_NEAR(std::static_pointer_cast<TavPaintTool>(read->copy())->brush()->properties()->floatForKey("flow"), 0.9, 1e-6);
    // The library is a shared instance, so the record is taken out again before other tests use
    // it.
    quickChanges->resetQuickChangesForBrush(*second);
}

TEST_F(ToolOptionsTest, NewPatternOrGradientForgetsTheFavouriteANewColourDoesNot)
{
    const auto paint = TavPresetItem::create<TavPaintTool>();
    paint->setFavouritePresetIdentifier(1234);
    // A new colour still marks the tool as changed; only the favourite is left alone.
    paint->setColor(TavColorPresetItem::createWithRedGreenBlue(1, 0, 0));
    EXPECT_EQ(paint->favouritePresetIdentifier(), 1234);
    EXPECT_TRUE(paint->changedAfterLastLoadOrSave());

    const auto filler = TavPresetItem::create<PatternTool>();
    // Supplies the pattern that needsPattern() asks for; before this call the member is null.
    filler->attachNecessaryObjects();
    ASSERT_TRUE(filler->pattern);
    filler->setFavouritePresetIdentifier(1234);
    // Setting the pattern already held is no replacement, so the favourite survives, as it does
    // with the same brush.
    filler->setPattern(filler->pattern);
    EXPECT_EQ(filler->favouritePresetIdentifier(), 1234);
    filler->setPattern(TavPatternPresetItem::defaultPattern());
    EXPECT_EQ(filler->favouritePresetIdentifier(), -1);
    // The new pattern has just cleared the favourite, so it is set again to let the gradient alone
    // account for the next result.
    filler->setFavouritePresetIdentifier(1234);
    // PatternTool overrides nothing for gradients, so it is the base class that forgets the
    // favourite here.
    filler->setGradient(TavGradientPresetItem::defaultGradient());
    EXPECT_EQ(filler->favouritePresetIdentifier(), -1);
}

}  // namespace
