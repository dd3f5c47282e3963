// The brush dictionary: what a brush writes, what it reads back, how dictionaries of earlier
// versions are migrated, and what damaged dictionaries give.

#include "BrushChangeRecorder.h"
#include "BrushTestSupport.h"

#include "engine/brushes/TavBrushMigration.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/brushes/TavSquareStamp.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

using namespace brushtest;

namespace {

using brushtest::ChangeRecorder;
using brushtest::throughJson;
using Curve = TavBrushPresetItem::Curve;

// Passes the dictionary through throughJson before the brush is built from it, so a test can hand
// over plain C++ values and still exercise the path of a stored brush. The result can be null,
// which is why the round trip test asserts it before use.
std::shared_ptr<TavBrushPresetItem> read(const QVariantMap& dictionary)
{
    return TavPresetItem::createWithDictionary<TavBrushPresetItem>(throughJson(dictionary));
}

// A brush dictionary of an earlier version: a round tip and the stored parameters given.
QVariantMap legacy(const QVariantMap& properties)
{
    // The tip is a current one and readable, so a case built on this shows the effect of its
    // parameters and not of a replaced tip. Identifier, colour and curves are left out on purpose:
    // reading has to manage without them.
    return {{"name", "Old"}, {"version", 2}, {"stamp", TavBrushPresetItem::defaultBrush()->stamp()->dictionaryValue()}, {"properties", properties}};
}

TEST(TavBrushDictionary, NewBrushWritesTodaysFormWithOneCurve)
{
    const auto brush = TavBrushPresetItem::defaultBrush();
    // An empty name is set so that the fallback "Untitled" shows in the written dictionary.
    brush->setName(QString());
    QVariantMap dictionary = brush->dictionaryValue();
    const QStringList keys = dictionary.keys();
    // Comparing the whole key set catches a surplus key as well as a missing one. An untouched
    // brush therefore writes no "pattern", no "secondStamp" and no "modified".
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"name", "version", "identifier", "properties", "stamp", "dynamicColor", "stylusSizeTiltCurve"}));
    EXPECT_EQ(dictionary.value("name").toString(), "Untitled");
    EXPECT_EQ(dictionary.value("version").toInt(), 3);
    EXPECT_EQ(dictionary.value("identifier").toString(), brush->storedIdentifier());
    EXPECT_EQ(dictionary.value("stamp").toMap().value("type").toString(), "circle");
    const QVariantMap properties = dictionary.value("properties").toMap();
    // Pins the number of stored parameters. Adding or removing one changes the file form, and this
    // number has to move with it.
    EXPECT_EQ(properties.size(), 118);
    // Switches and whole-number modes are written as doubles too, so a reader meets a single
    // number type under "properties".
    for (auto it = properties.begin(); it != properties.end(); ++it) EXPECT_EQ(it->typeId(), QMetaType::Double) << it.key().toStdString();

    // The flag is written once it is set; the key set above shows that it is absent before.
    brush->setModified(true);
    EXPECT_EQ(brush->dictionaryValue().value("modified"), QVariant(true));
}

// Gives the parts of a brush values of their own, writes it and reads it twice. A part that falls
// out of the dictionary then shows as a difference instead of being covered by an equal default.
TEST(TavBrushDictionary, WrittenAndReadBackGivesTheSameBrush)
{
    const auto brush = TavBrushPresetItem::createWithStamp(TavPresetItem::create<TavSquareStamp>());
    TavProperties& set = *brush->properties();
    brush->setName("Round trip");
    set.setFloatForKey(0.37f, "spacing");
    set.setFloatForKey(0.62f, "opacity");
    set.setFloatForKey(5, "dynamicsOpacityControl");
    set.setFloatForKey(1, "auxStampEnabled");
    // The pattern has to be switched on here, because a switched-off one is left out of the
    // dictionary and the comparison of the pictures below would find nothing.
    set.setFloatForKey(1, "patternEnabled");
    // This value is not kept in the file: it is switched on here and expected off after reading,
    // although the two parameter dictionaries compare equal.
    set.setFloatForKey(1, "showColoredPreview");
    brush->stamp()->properties()->setFloatForKey(57, brush->stamp()->sizePropertyName());
    brush->secondStamp()->properties()->setFloatForKey(13, "diameter");
    brush->setPattern(TavPatternPresetItem::defaultPattern());
    brush->setDynamicColor(TavColorPresetItem::createWithRedGreenBlue(1, 0, 0));
    brush->setCurve(Curve::StylusLabBTiltCurve, TavCurvePresetItem::createWithPoint1AndPoint2({0, 0.2}, {1, 0.8}));
    // A linear size-tilt response the user chose is kept through every reload.
    auto linear = TavCurvePresetItem::defaultCurve();
    // Without this flag setCurve treats a linear curve as no curve and empties the slot, and there
    // would be nothing to keep.
    linear->setForceNotNilCurve(true);
    brush->setCurve(Curve::StylusSizeTiltCurve, linear);

    auto back = read(brush->dictionaryValue());
    // The first round checks the brush read from the original, the second the brush read from what
    // that one wrote. A conversion that is applied again at every load would pass the first and
    // fail the second.
    for (int reload = 0; reload < 2; ++reload) {
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->loadWarning());
        EXPECT_EQ(back->name(), "Round trip");
        EXPECT_EQ(back->storedIdentifier(), brush->storedIdentifier());
        EXPECT_EQ(back->properties()->dictionaryValue(), set.dictionaryValue());
        // The test never sets "stampType"; it follows the kind of the main tip, and 2 goes with
        // the square one.
        EXPECT_EQ(back->properties()->integerForKey("stampType"), 2);
        EXPECT_FALSE(back->properties()->boolForKey("showColoredPreview"));
        EXPECT_TRUE(back->stamp()->isEqual(*brush->stamp()));
        EXPECT_TRUE(back->secondStamp()->isEqual(*brush->secondStamp()));
        ASSERT_TRUE(back->pattern());
        // The storages are different objects after reading, so the pictures are compared by the
        // hash of their content.
        EXPECT_EQ(back->pattern()->storage()->md5ExtString(), brush->pattern()->storage()->md5ExtString());
        EXPECT_EQ(back->dynamicColor()->color(), (TavColor{1, 0, 0, 1}));
        for (int slot = 0; slot < TavBrushCurveSlots::kCount; ++slot) {
            const auto& mine = brush->curve(Curve(slot));
            const auto& theirs = back->curve(Curve(slot));
            // A slot must be empty in both brushes or filled in both. This is asserted, since the
            // points are read through both pointers next.
            ASSERT_EQ(bool(mine), bool(theirs)) << slot;
            if (mine) {
                EXPECT_EQ(pointsOf(*theirs), pointsOf(*mine)) << slot;
            }
        }
        back = read(back->dictionaryValue());
    }
}

// A switched-off pattern is not written; a switched-off second tip is, once it is no longer the
// default round tip, so turning the dual brush on again after a reload finds the tip it had.
TEST(TavBrushDictionary, SwitchedOffPatternIsNotWrittenASecondTipOfItsOwnIs)
{
    const auto brush = TavBrushPresetItem::defaultBrush();
    brush->setPattern(TavPatternPresetItem::defaultPattern());
    // Checked before the second tip is touched: while it is still the default round tip, the
    // dictionary leaves it out.
    EXPECT_FALSE(brush->dictionaryValue().contains("secondStamp"));
    brush->secondStamp()->properties()->setFloatForKey(13, "diameter");
    const QVariantMap dictionary = brush->dictionaryValue();
    EXPECT_FALSE(dictionary.contains("pattern"));
    EXPECT_TRUE(dictionary.contains("secondStamp"));
    const auto back = read(dictionary);
    // The pattern is lost by this round trip, since it was switched off when the brush was
    // written. That is no damage, so no warning is expected either.
    EXPECT_FALSE(back->pattern());
    EXPECT_TRUE(back->secondStamp()->isEqual(*brush->secondStamp()));
    EXPECT_FALSE(back->loadWarning());
}

// A stored second tip and the size ratio survive reading and writing, whether the dual brush is on
// or off and whether the file holds a ratio: the text written after a reload is the text read.
TEST(TavBrushDictionary, ReadAndWrittenAgainTheSecondTipAndItsRatioAreKept)
{
    // Both sides are compared as JSON text. QVariantMap keeps its keys sorted, so equal content
    // gives equal bytes whatever the order of insertion.
    const auto text = [](const QVariantMap& dictionary) { return QJsonDocument::fromVariant(dictionary).toJson(); };
    const auto square = TavPresetItem::create<TavSquareStamp>();
    square->properties()->setFloatForKey(13, "diameter");
    for (const bool dual : {false, true}) {
        // Together the two loops give four files: dual brush off or on, with a stored ratio or
        // without one.
        for (const bool storedRatio : {false, true}) {
            const auto brush = TavBrushPresetItem::defaultBrush();
            brush->properties()->setFloatForKey(dual ? 1 : 0, "auxStampEnabled");
            QVariantMap stored = brush->dictionaryValue();
            // The tip goes straight into the dictionary, so it is there also when the brush itself
            // would not have written one.
            stored.insert("secondStamp", square->dictionaryValue());
            QVariantMap properties = stored.value("properties").toMap();
            if (storedRatio)
                properties.insert("auxSizeRatio", 0.5);
            else
                properties.remove("auxSizeRatio");
            stored.insert("properties", properties);

            const auto first = read(stored);
            const QByteArray written = text(first->dictionaryValue());
            const auto second = read(QJsonDocument::fromJson(written).toVariant().toMap());
            // The first text is taken after one reading, not from the hand-made dictionary, which
            // may still lack the ratio. From then on another reload must not change a byte.
            EXPECT_EQ(text(second->dictionaryValue()), written) << dual << storedRatio;
            EXPECT_TRUE(second->secondStamp()->isEqual(*square)) << dual << storedRatio;
            const float mainSize = second->stamp()->properties()->floatForKey(second->stamp()->sizePropertyName());
            // The ratio is expected to be the quotient of the two tip sizes in all four cases,
            // also where 0.5 was stored. With a main tip of 52, for example, 13 / 52 gives 0.25.
            // The tolerance leaves room for a ratio rounded to four decimals.
            EXPECT_NEAR(second->properties()->floatForKey("auxSizeRatio"), 13 / mainSize, 1e-4) << dual << storedRatio;
        }
    }
}

// A picture shared by two brushes is written once, in the first; the second carries its key alone.
// Reading the second brush on its own, or merging both into a group that holds the first, still
// finds the picture in the file instead of putting a placeholder in its place.
TEST(TavBrushDictionary, PicturesWrittenOnceAreFoundWhenSomeBrushesAreRead)
{
    TemporarySettings settings;
    QTemporaryDir root(TavDirectoryUtility::temporaryDirectory() + "/shared-pictures-XXXXXX");
    brushtest::Jar jar;
    // The grey values differ from pixel to pixel and stay within a byte: the largest is 8 * 20 + 4
    // = 164.
    const auto picture = jar.mono(9, 5, [](int x, int y) { return uint8_t(x * 20 + y); });
    const auto brushWithPicture = [&] {
        // Every call makes a new picture item and a new tip around the same storage, so the two
        // brushes have nothing but the picture in common.
        return TavBrushPresetItem::createWithStamp(TavImageStamp::createWithFixedImageItem(TavImagePresetItem::createWithStorage(*picture)));
    };
    const auto first = brushWithPicture();
    const auto second = brushWithPicture();
    const QString path = root.filePath("User Resources/Presets/Shared.tavlora_brushes");
    // The folder must exist before the group is saved, as opening a file for writing does not
    // create its parents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(path, TavBrushPresetItem::presetItemClass());
    group->addItemQuiet(first);
    // The order matters for the test: the picture is written with the first item, so the second is
    // the one that has to look for it elsewhere in the file.
    group->addItemQuiet(second);
    ASSERT_EQ(group->saveJSON(), std::nullopt);

    // The ASSERT macros leave just this lambda when they fail, not the test around it, so the
    // second call still runs and "how" tells the two apart.
    const auto expectPicture = [&](const std::shared_ptr<TavPresetItem>& item, const char* how) {
        const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(item);
        ASSERT_TRUE(brush) << how;
        EXPECT_FALSE(brush->loadWarning()) << how;
        const auto tip = std::dynamic_pointer_cast<TavImageStamp>(brush->stamp());
        ASSERT_TRUE(tip && tip->imageItem() && tip->imageItem()->storage()) << how;
        // The unusual size identifies the picture; a placeholder would pass the checks for null
        // above.
        EXPECT_EQ(tip->imageItem()->storage()->size(), TavSize(9, 5)) << how;
    };
    // Asks for the second brush by its identifier, without loading the group, so the picture has
    // to come from an item that was not asked for.
    expectPicture(TavPresetGroup::loadJSONItemFromURLIdentifierItemClass(path, second->storedIdentifier(), TavBrushPresetItem::presetItemClass()),
                  "one item");
    auto merged = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(root.filePath("Merged.tavlora_brushes"),
                                                                                         TavBrushPresetItem::presetItemClass());
    // The group already holds the first brush when the file is merged in. Two items afterwards
    // mean that it was skipped and just the second was added, whose picture lies with the skipped
    // one.
    merged->addItemQuiet(read(first->dictionaryValue()));
    merged->addNotExistingItemsFromURLItemClass(path, TavBrushPresetItem::presetItemClass());
    ASSERT_EQ(merged->items().size(), 2);
    expectPicture(merged->items().last(), "merged");
}

TEST(TavBrushDictionary, StoredNumbersAreRoundedClampedAndOfTheRightKind)
{
    // Each entry is wrong or unusual in its own way: too many decimals, out of range at either
    // end, text or a list where a number belongs, a bool, and a key that is unknown. None of them
    // may stop the others from being read.
    const auto brush = read(legacy({{"opacity", 0.504}, {"flow", 0.5004}, {"spacing", 1e9}, {"maxSize", -5}, {"blending", "Multiply"},
                                    {"jitterSize", QVariantList{1}}, {"airbrush", true}, {"noSuchKey", 3}}));
    const TavProperties& set = *brush->properties();
    // Opacity drops the third decimal of 0.504, flow the fourth of 0.5004.
    EXPECT_FLOAT_EQ(set.floatForKey("opacity"), 0.5f);
    EXPECT_FLOAT_EQ(set.floatForKey("flow"), 0.5f);
    // The limit is asked from the property, so the test holds for whatever maximum is registered;
    // 1e9 is simply far beyond it.
    EXPECT_FLOAT_EQ(set.floatForKey("spacing"), set.propertyForKey("spacing")->maximumValue());
    // The negative size is raised to 1, not to zero: a brush always keeps a tip of some size.
    EXPECT_FLOAT_EQ(set.floatForKey("maxSize"), 1);
    EXPECT_EQ(set.integerForKey("blending"), 1);
    // A list cannot be turned into a number, so the parameter keeps its registered default.
    EXPECT_FLOAT_EQ(set.floatForKey("jitterSize"), set.propertyForKey("jitterSize")->defaultValue());
    EXPECT_TRUE(set.boolForKey("airbrush"));
    // The main tip is bounded by the stored maximum size.
    EXPECT_LE(brush->stamp()->properties()->floatForKey("diameter"), 1);
}

// One row of the migration table: the old parameters, one key of today's form and the value it
// must have after reading. The text in "what" names the row in a failure. Where one input changes
// two keys, it takes two rows.
struct MigrationCase {
    const char* what;
    QVariantMap properties;
    const char* key;
    float expected;
};

TEST(TavBrushDictionary, MigratesEveryEarlierForm)
{
    // The rows marked "present" hold a new key beside its older counterpart, and the new one wins:
    // mixRate stays 7. The missing "brightness" key marks an older file, in which wet 0.9 is read
    // as 0.6; with the key it stays 0.9. The 0.4 of jitterHue moves to jitterStrokeHue and leaves
    // 0 behind, unless a stroke value is already there.
    const MigrationCase cases[] = {
        {"velocity-based wetness", {{"velocityBasedWetness", true}}, "mixRate", 20},
        {"no wetness key", {}, "mixRate", 1},
        {"mix rate present", {{"mixRate", 7}, {"velocityBasedWetness", true}}, "mixRate", 7},
        {"transparency on", {{"blendTransparency", true}}, "blendTransparencyMode", 3},
        {"transparency off", {{"blendTransparency", false}}, "blendTransparencyMode", 4},
        {"opacity slider", {{"preferOpacitySlider", 1}}, "sidebarOpacitySliderMode", 2},
        {"size slider", {}, "sidebarOpacitySliderMode", 1},
        {"aux each stroke", {{"auxEachStroke", true}}, "auxMode", 2},
        {"aux separate", {{"auxEachStroke", false}}, "auxMode", 1},
        {"aux movement zero", {{"auxMovement", 0}, {"brightness", 0}}, "auxMovement", -0.01f},
        {"auto opacity zero", {{"autosetOpacity", 0}}, "opacity", 1},
        {"auto opacity half", {{"autosetOpacity", 0.5}}, "opacity", 0.5f},
        {"auto flow zero", {{"autosetFlow", 0}}, "flow", 1},
        {"auto flow", {{"autosetFlow", 0.25}}, "flow", 0.25f},
        {"auto blending 31", {{"autosetBlending", 31}}, "blending", 1},
        {"auto blending 5", {{"autosetBlending", 5}}, "blending", 5},
        {"opacity present", {{"opacity", 0.3}, {"autosetOpacity", 0}}, "opacity", 0.3f},
        {"wet before brightness", {{"wet", 0.9}}, "wet", 0.6f},
        {"wet with brightness", {{"wet", 0.9}, {"brightness", 0}}, "wet", 0.9f},
        {"movement before brightness", {{"auxMovement", 0}, {"auxMode", 1}}, "auxMovement", -0.01f},
        {"jitter per stroke", {{"dynamicColorEachStroke", false}, {"jitterHue", 0.4}}, "jitterStrokeHue", 0.4f},
        {"jitter per dab cleared", {{"dynamicColorEachStroke", false}, {"jitterHue", 0.4}}, "jitterHue", 0},
        {"jitter per dab kept", {{"dynamicColorEachStroke", true}, {"jitterHue", 0.4}}, "jitterHue", 0.4f},
        {"jitter stroke present", {{"dynamicColorEachStroke", false}, {"jitterHue", 0.4}, {"jitterStrokeHue", 0.1}}, "jitterHue", 0.4f},
        {"angle 10/2 not allowed", {{"dynamicsAngle", 2}, {"dynamicsAngleStylus", 10}}, "dynamicsAngleControl", 0},
        {"angle rotation", {{"dynamicsAngle", 2}, {"dynamicsAngleStylus", 13}}, "dynamicsAngleControl", 8},
        {"angle initial direction", {{"dynamicsAngle", 8}, {"dynamicsAngleStylus", 1}}, "dynamicsAngleControl", 32},
        {"size pressure and tilt", {{"dynamicsSize", 0}, {"dynamicsSizeStylus", 12}}, "dynamicsSizeControl", 3},
        {"flow pressure velocity", {{"dynamicsFlow", 2}, {"dynamicsFlowStylus", 10}}, "dynamicsFlowControl", 5},
        {"control present", {{"dynamicsFlow", 2}, {"dynamicsFlowStylus", 10}, {"dynamicsFlowControl", 2}}, "dynamicsFlowControl", 2},
        {"finger code missing", {{"dynamicsFlowStylus", 10}}, "dynamicsFlowControl", 0},
        {"codes not numbers", {{"dynamicsFlow", "2"}, {"dynamicsFlowStylus", "10"}}, "dynamicsFlowControl", 0},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row goes through the whole reading path, so later steps count as well. The codes
        // 10 and 2 give 5 for flow, but the same pair ends as 0 for the angle, which does not
        // allow that combination.
        EXPECT_FLOAT_EQ(read(legacy(c.properties))->properties()->floatForKey(c.key), c.expected);
    }

    struct Code {
        int stylus, finger, bits;
    };
    // Stylus code 1 leaves the choice to the finger code: 7 gives 16, 8 gives 32 and 2 gives 0.
    // Stylus code 10 stands for bit 1 and 12 for bits 1 and 2; finger code 2 adds bit 4 to these,
    // hence 5 and 7. Code 13 gives 8 and 11 gives 0.
    for (const Code code : {Code{1, 7, 16}, {1, 8, 32}, {1, 2, 0}, {10, 2, 5}, {10, 9, 1}, {12, 2, 7}, {12, 0, 3}, {13, 4, 8}, {11, 2, 0}})
        EXPECT_EQ(TavBrushMigration::dynamicsControlForDynamicsStylusAndDynamicsFinger(code.stylus, code.finger), code.bits)
            << code.stylus << "/" << code.finger;
}

TEST(TavBrushDictionary, MigratedTiltSizeControlMagnifiesTheTipAtOnce)
{
    // The old codes 0 and 12 combine to control 3, which contains the tilt bit 2. The tip must
    // then be magnified by 1 + 1.5 = 2.5 straight after reading, without a further change to a
    // parameter that would trigger it.
    const auto brush = read(legacy({{"dynamicsSize", 0}, {"dynamicsSizeStylus", 12}, {"dynamicsStylusTiltEffect", 1.5}}));
    EXPECT_EQ(brush->properties()->integerForKey("dynamicsSizeControl"), 3);
    EXPECT_FLOAT_EQ(brush->stamp()->magnificationMipmapScale(), 2.5f);
    // The legacy keys are not written again.
    const QVariantMap written = brush->dictionaryValue().value("properties").toMap();
    // A brush read from version 2 is written in today's form, so the old codes are not carried
    // along beside the new control value.
    EXPECT_FALSE(written.contains("dynamicsSizeStylus"));
    EXPECT_EQ(brush->dictionaryValue().value("version").toInt(), 3);
}

TEST(TavBrushDictionary, ReadingReportsNothing)
{
    // The source has a dual brush, a mode that affects the second tip and a curve of its own, so
    // that reading has to set many parts that normally report a change.
    const auto source = TavBrushPresetItem::defaultBrush();
    source->properties()->setFloatForKey(1, "auxStampEnabled");
    source->properties()->setFloatForKey(2, "auxMode");
    source->setCurve(Curve::StylusOpacityCurve, TavCurvePresetItem::defaultCurveInverted());
    QVariantMap dictionary = source->dictionaryValue();
    QVariantMap properties = dictionary.value("properties").toMap();
    // Two of today's keys are taken out and old codes are put in, which gives reading values to
    // fill in as well as values to copy.
    properties.remove("mixRate");
    properties.remove("dynamicsSizeControl");
    properties.insert("dynamicsSize", 2);
    properties.insert("dynamicsSizeStylus", 12);
    dictionary.insert("properties", properties);

    // The recorder starts after the source is complete; otherwise the changes made while preparing
    // it would be counted too.
    ChangeRecorder recorder;
    const auto brush = read(dictionary);
    EXPECT_TRUE(recorder.changes().isEmpty());
    // Filling the brush from its dictionary must not make it look edited by the user.
    EXPECT_FALSE(brush->changedAfterLastLoadOrSave());
    // Silence must not mean that dependent values are skipped: mode 2 has reached the second tip
    // although nothing was reported.
    EXPECT_TRUE(brush->secondStamp()->dontAddBorder());
    // The tables speak again afterwards.
    brush->properties()->setFloatForKey(0.2f, "spacing");
    EXPECT_EQ(recorder.countFor(brush.get(), "spacing"), 1);
}

TEST(TavBrushDictionary, UnreadableTipsAreReplacedWithAWarning)
{
    const QVariantMap round = TavBrushPresetItem::defaultBrush()->stamp()->dictionaryValue();
    // The two damaged tips differ from a good one in nothing but "type", so it is the type alone
    // that makes them unreadable.
    QVariantMap untyped = round;
    untyped.remove("type");
    QVariantMap foreign = round;
    foreign.insert("type", "brushTip");

    // The invalid variant stands for a dictionary with no "stamp" key at all; the loop body
    // removes the key in that case.
    for (const QVariant& stamp : {QVariant(), QVariant(untyped), QVariant(foreign)}) {
        QVariantMap dictionary = legacy({});
        if (stamp.isValid())
            dictionary.insert("stamp", stamp);
        else
            dictionary.remove("stamp");
        const auto brush = read(dictionary);
        ASSERT_TRUE(brush->stamp());
        // Whichever way the tip is unreadable, the brush stays usable with a round tip, and the
        // code of the warning is the same.
        EXPECT_EQ(brush->stamp()->type(), TavStamp::Circle);
        ASSERT_TRUE(brush->loadWarning());
        EXPECT_EQ(brush->loadWarning()->code, TavBrushPresetItem::kMissingMainTip);
    }

    // A dual brush without a readable second tip is switched off; its second tip is the default.
    QVariantMap dual = legacy({{"auxStampEnabled", 1}});
    dual.insert("secondStamp", foreign);
    const auto brush = read(dual);
    // The switch was stored as on. With a replaced second tip the dual brush would paint
    // differently from the stored one, so it is turned off and reported.
    EXPECT_FALSE(brush->properties()->boolForKey("auxStampEnabled"));
    EXPECT_EQ(brush->secondStamp()->type(), TavStamp::Circle);
    ASSERT_TRUE(brush->loadWarning());
    EXPECT_EQ(brush->loadWarning()->code, TavBrushPresetItem::kMissingSecondTip);
    // Without the dual brush an unreadable second tip needs no warning.
    QVariantMap single = legacy({});
    single.insert("secondStamp", foreign);
    EXPECT_FALSE(read(single)->loadWarning());

    // An image tip whose picture is damaged draws the default picture and says so.
    QVariantMap image = TavImageStamp::createDefault()->dictionaryValue();
    image.insert("image", "not a picture");
    // The key has to go as well, because a picture can be found by its key alone and the damaged
    // data might then go unnoticed.
    image.remove("image_md5");
    QVariantMap pictured = legacy({});
    pictured.insert("stamp", image);
    const auto imageBrush = read(pictured);
    // Unlike a missing tip, this one keeps its kind and stampType 3; just the picture is replaced,
    // and the warning has a code of its own.
    EXPECT_EQ(imageBrush->stamp()->type(), TavStamp::Image);
    EXPECT_EQ(imageBrush->properties()->integerForKey("stampType"), 3);
    ASSERT_TRUE(imageBrush->loadWarning());
    EXPECT_EQ(imageBrush->loadWarning()->code, TavBrushPresetItem::kUnusableTipPicture);
}

TEST(TavBrushDictionary, CopyGetsAFreshStoredIdentifierThatCanBeSetBack)
{
    const auto brush = read(TavBrushPresetItem::defaultBrush()->dictionaryValue());
    const auto copy = std::static_pointer_cast<TavBrushPresetItem>(brush->copy());
    EXPECT_NE(copy->storedIdentifier(), brush->storedIdentifier());
    // A copy is a brush of its own and gets a new identifier. A caller that means the same brush
    // has to set the old one back, and the written dictionary must follow.
    copy->setStoredIdentifier(brush->storedIdentifier());
    EXPECT_EQ(copy->dictionaryValue().value("identifier"), brush->dictionaryValue().value("identifier"));
}

}  // namespace

TEST(TavBrushDictionary, GroupKeepsBrushesWithUnreadableTipsAndRecordsTheirWarnings)
{
    QVariantMap foreign = TavBrushPresetItem::defaultBrush()->stamp()->dictionaryValue();
    foreign.insert("type", "brushTip");
    QVariantMap broken = legacy({});
    broken.insert("stamp", foreign);
    // A brush file is a plain array of brush dictionaries. The first item is readable and the
    // second has a tip of unknown type.
    const QJsonArray file{QJsonObject::fromVariantMap(legacy({})), QJsonObject::fromVariantMap(broken)};

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Foreign.tavlora_brushes"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(file).toJson());
    // Closing writes out what is still buffered, so the group below reads a complete file.
    out.close();

    const auto group = TavPresetGroup::createWithURLWithItemClass<TavBrushesPresetGroup>(path, TavBrushPresetItem::presetItemClass());
    ASSERT_EQ(group->count(), 2);
    ASSERT_EQ(group->loadWarnings().size(), 1);
    EXPECT_EQ(group->loadWarnings().first().code, TavBrushPresetItem::kMissingMainTip);
    // Reading again starts a fresh list.
    group->loadJSON();
    EXPECT_EQ(group->loadWarnings().size(), 1);

    // An added brush that needed a stand-in (an import) adds its warning; one without adds none.
    const auto imported = TavBrushPresetItem::defaultBrush();
    imported->keepLoadWarning(TavBrushPresetItem::kMissingSecondTip, QStringLiteral("second tip"));
    ASSERT_TRUE(group->addItemsAfterSelectedItem({imported, TavBrushPresetItem::defaultBrush()}));
    // The warning from the file is still in the list and the new one comes after it: 1 + 1 = 2.
    // Loading starts the list anew, adding items extends it.
    ASSERT_EQ(group->loadWarnings().size(), 2);
    EXPECT_EQ(group->loadWarnings().last().code, TavBrushPresetItem::kMissingSecondTip);
}
