// Brushes made from the descriptors of foreign brush and tool preset files: tips, switches,
// scatter, shape dynamics, the tool options in both reading orders, and the entries that make no
// brush.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/brushes/TavPhotoshopBrushMapping.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/formats/TavInterchangeDictionaries.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

namespace d = interchange::descriptor;

// Margin for values given to two decimals: 0.71 may stand for 0.7071, which is 0.003 away.
constexpr float kShown = 0.005f;

// Wraps a number the way the descriptors store measured values, as a map of unit and value. The
// helpers use the same unit for diameters and angles as well as for percentages.
QVariantMap unitValue(double value) { return {{interchange::kUnitType, QStringLiteral("#Prc")}, {interchange::kValue, value}}; }

// Describes a round tip by its measurements. Spacing, roundness and hardness are percentages, so
// the defaults mean a spacing of a quarter, a full circle and a hard edge.
QVariantMap computedTip(double diameter, double spacing = 25, double angle = 0, double roundness = 100, double hardness = 100)
{
    return {{d::kDiameter, unitValue(diameter)}, {d::kSpacing, unitValue(spacing)}, {d::kAngle, unitValue(angle)}, {d::kRoundness, unitValue(roundness)},
            {d::kHardness, unitValue(hardness)}};
}

// Adds a plain 30 wide tip to the given entries, for tests that look at other settings but need a
// brush to be made. A computed tip already in the map would be replaced.
QVariantMap computedBrush(QVariantMap more = {})
{
    more.insert(d::kComputedBrush, computedTip(30));
    return more;
}

// Refers to a sample by identifier only; the pixels come from the samples passed along with the
// descriptor.
QVariantMap sampledTip(const QString& identifier) { return {{d::kSampledData, identifier}, {d::kDiameter, unitValue(20)}, {d::kSpacing, unitValue(10)}}; }

// These three read a property by its name in the brush, so the checks see what a stroke would be
// given and not the descriptor's own units.
float brushValueOf(const TavBrushPresetItem& brush, const char* key) { return brush.properties()->floatForKey(QString::fromLatin1(key)); }
int integerOf(const TavBrushPresetItem& brush, const char* key) { return brush.properties()->integerForKey(QString::fromLatin1(key)); }
bool flagOf(const TavBrushPresetItem& brush, const char* key) { return brush.properties()->boolForKey(QString::fromLatin1(key)); }

// Two 2 x 1 grey samples, "tip-A" and "tip-B", parked for the length of a test.
class PhotoshopBrushMappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& storage = TavStorageManager::sharedInstance();
        // The storage manager turns parked sample data into pattern storage through this factory,
        // so it is set before any sample is handed over.
        storage.setPatternStorageFactory(
            [](const QVariantMap& entry, const QByteArray& data) { return TavImagePresetItem::storageFromDictPATData(entry, data); });
        // Opens the temporary store that the samples below go into; TearDown closes it again.
        storage.startTemp();
        for (const char* identifier : {"tip-A", "tip-B"}) {
            // The numbers must agree with the data: 2 pixels of 8 bits with one component and no
            // alpha make 2 bytes per row, and one row needs exactly the two bytes passed below.
            const QVariantMap sample{{interchange::kIdentifier, identifier}, {interchange::kTempName, identifier},
                                     {interchange::kColorModel, 1},          {interchange::kBitsPerComponent, 8},
                                     {interchange::kBytesPerRow, 2},         {interchange::kWidth, 2},
                                     {interchange::kHeight, 1},              {interchange::kContainsAlpha, false}};
            storage.tempDataBlock()(sample, QByteArray::fromHex("10f0"));
            // The same entry is kept for the lookup, which finds a sample by its identifier and
            // from there its parked data.
            samples.append(sample);
        }
    }
    // The storage manager is shared by the whole process, so both the parked samples and the
    // factory are removed before another test runs.
    void TearDown() override
    {
        TavStorageManager::sharedInstance().endTemp();
        TavStorageManager::sharedInstance().setPatternStorageFactory(nullptr);
    }
    std::shared_ptr<TavBrushPresetItem> brushOf(const QVariantMap& descriptor) const
    {
        return TavPhotoshopBrushMapping::brushWithDictABR(descriptor, samples);
    }

    // Entries of the parked samples, in the order in which they are searched.
    QVariantList samples;
};

TEST_F(PhotoshopBrushMappingTest, ComputedTipsAndSwitchesTakeTheBrushsUnits)
{
    const auto brush = brushOf({{d::kName, "Round"}, {d::kComputedBrush, computedTip(30, 25, 90, 50, 100)}, {d::kWetEdges, true}});
    ASSERT_TRUE(brush);
    // The reference stays valid because brush is held until the end of the test.
    const TavStamp& tip = *brush->stamp();
    ASSERT_TRUE(dynamic_cast<const TavCircleStamp*>(&tip));
    EXPECT_FLOAT_EQ(tip.properties()->floatForKey("diameter"), 30);
    // Degrees become radians and the sense of rotation is turned round: 90 gives -pi / 2.
    EXPECT_NEAR(tip.properties()->floatForKey("angle"), -std::numbers::pi / 2, kShown);
    EXPECT_NEAR(tip.properties()->floatForKey("squeeze"), 0.5, kShown);
    EXPECT_NEAR(tip.properties()->floatForKey("hardness"), 1, kShown);
    EXPECT_NEAR(brushValueOf(*brush, "spacing"), 0.25, kShown);
    // The largest size is five times the diameter, 30 * 5 = 150.
    EXPECT_EQ(integerOf(*brush, "maxSize"), 150);
    // Wet edges are a plain switch in the descriptor but a strength in the brush, so switching
    // them on picks a set value.
    EXPECT_NEAR(brushValueOf(*brush, "wet"), 0.67, kShown);
    EXPECT_EQ(brush->name(), "Round");
    // The descriptor has no tool options, so the brush is not tied to a tool.
    EXPECT_EQ(integerOf(*brush, "preferredTool"), TavBrushesPresetContainer::kAnyTool);

    // Five times 1000 would be 5000, but the size stops at 4000.
    EXPECT_EQ(integerOf(*brushOf({{d::kComputedBrush, computedTip(1000)}}), "maxSize"), 4000);

    // A sampled tip is found by its identifier as a pattern (the table of such matches is below).
    const auto sampled = brushOf({{d::kSampledBrush, sampledTip("TIP-b")}});
    ASSERT_TRUE(sampled);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavImageStamp>(sampled->stamp()));
    EXPECT_FLOAT_EQ(sampled->stamp()->properties()->floatForKey("size"), 20);
    // A descriptor without a name gives a brush with this default name.
    EXPECT_EQ(sampled->name(), "Brush");
    EXPECT_TRUE(brushOf({{d::kSampledBrush, sampledTip("tip*")}}));
    // The pattern asks for six characters and the identifiers have five, so nothing matches and no
    // brush is made.
    EXPECT_FALSE(brushOf({{d::kSampledBrush, sampledTip("tip-?x")}}));
}

TEST_F(PhotoshopBrushMappingTest, ScatterSpreadsOverBothAxesOnlyWhenAsked)
{
    struct Case {
        const char* what;
        QVariantMap descriptor;
        float scatterX, scatterY;
        int count;
    };
    // Full jitter makes the share of each axis easy to read: on one axis it is 1, on both it is
    // 0.71, the square root of one half, so that the two together still have length 1.
    const QVariantMap fullJitter{{d::kJitter, unitValue(100)}};
    // The second case leaves out the count, which then is 1. The third has jitter and a count of 5
    // but no scatter switch, so both are ignored and the brush keeps no scatter and a count of 1.
    const QList<Case> cases{
        {"both axes", computedBrush({{d::kUseScatter, true}, {d::kScatterDynamics, fullJitter}, {d::kBothAxes, 1}, {d::kCount, 3}}), 0.71f, 0.71f, 3},
        {"one axis", computedBrush({{d::kUseScatter, true}, {d::kScatterDynamics, fullJitter}, {d::kBothAxes, 0}}), 0, 1, 1},
        {"scatter off", computedBrush({{d::kScatterDynamics, fullJitter}, {d::kCount, 5}}), 0, 0, 1},
    };
    for (const Case& c : cases) {
        const auto brush = brushOf(c.descriptor);
        ASSERT_TRUE(brush) << c.what;
        EXPECT_NEAR(brushValueOf(*brush, "scatterX"), c.scatterX, kShown) << c.what;
        EXPECT_NEAR(brushValueOf(*brush, "scatterY"), c.scatterY, kShown) << c.what;
        EXPECT_EQ(integerOf(*brush, "jitterCount"), c.count) << c.what;
    }
}

TEST_F(PhotoshopBrushMappingTest, ShapeControlsBecomeControlBits)
{
    // The numbers are the descriptor's control codes. They are not the brush's bits: an angle code
    // of 6 becomes 16, the direction bit, and a roundness code of 3 becomes 2.
    const auto withControls = [&](int size, int angle, int roundness) {
        return brushOf(computedBrush({{d::kUseTipDynamics, true},
                                      {d::kSizeDynamics, QVariantMap{{d::kControl, size}}},
                                      {d::kAngleDynamics, QVariantMap{{d::kControl, angle}}},
                                      {d::kRoundnessDynamics, QVariantMap{{d::kControl, roundness}}},
                                      {d::kMinimumRoundness, unitValue(25)}}));
    };
    const auto sized = withControls(3, 6, 0);
    EXPECT_EQ(integerOf(*sized, "dynamicsSizeControl"), 3);
    EXPECT_EQ(integerOf(*sized, "dynamicsAngleControl"), 16);
    ASSERT_TRUE(sized->curveNamed("stylusSizeTiltCurve"));
    // The curves are compared by their points, since the brush may hold a different object with
    // the same shape.
    EXPECT_EQ(sized->curveNamed("stylusSizeTiltCurve")->dictionaryValue().value(TavCurvePresetItem::kPointsKey),
              TavCurvePresetItem::defaultRealisticInversedTiltCurve()->dictionaryValue().value(TavCurvePresetItem::kPointsKey));
    EXPECT_TRUE(flagOf(*sized, "dynamicsEnabled"));

    // Size and angle controls are 0 here, so this shows what the roundness control does alone: it
    // sets the squeeze control and its curve, but leaves the dynamics switch off.
    const auto squeezed = withControls(0, 0, 3);
    EXPECT_EQ(integerOf(*squeezed, "dynamicsSqueezeControl"), 2);
    EXPECT_TRUE(squeezed->curveNamed("stylusSqueezeCurve"));
    EXPECT_FALSE(flagOf(*squeezed, "dynamicsEnabled"));
}

TEST_F(PhotoshopBrushMappingTest, ToolOptionsAreReadInTheOrderOfTheirPlace)
{
    struct Case {
        const char* what;
        QVariantMap options;
        bool inToolPreset;
        const char* key;
        float expected;
    };
    // The same options are used in both places to show that the reading order decides. Where the
    // class is read last, the smudge tool's own opacity of 1 replaces the 50 percent; where it is
    // read first, the 50 percent is applied afterwards and stays. The order written here has no
    // influence, as a QVariantMap is sorted by key.
    const QVariantMap smudgeAtHalf{{interchange::kClassId, "SmTl"}, {d::kOpacity, 50}};
    // Some options are changed by the tool's class and not just copied. The wet paint tool ends
    // with opacity 1 although 40 is given. Smudge strength scales the mix rate evenly, 5 * 0.6 =
    // 3, but not the wetness, which is 0.2 at 60 and 1 at 100.
    const QList<Case> cases{
        {"blend mode beyond the brush's", {{d::kBlendingMode, 40}}, false, "blending", 1},
        {"smoothing rounded up", {{d::kSmoothing, 7}}, false, "smoothing", 4},
        {"pencil", {{interchange::kClassId, "PcTl"}}, true, "preferredTool", 2},
        {"wet paint tool", {{interchange::kClassId, "MixB"}, {d::kOpacity, 40}}, false, "preferredTool", 27},
        {"wet paint opacity", {{interchange::kClassId, "MixB"}, {d::kOpacity, 40}}, false, "opacity", 1},
        {"wet paint transparency", {{interchange::kClassId, "MixB"}}, false, "blendTransparencyMode", 1},
        {"full smudge wetness", {{interchange::kClassId, "SmTl"}, {d::kPressure, 100}}, false, "wetness", 1},
        {"full smudge mix rate", {{interchange::kClassId, "SmTl"}, {d::kPressure, 100}}, false, "mixRate", 5},
        {"smudge strength", {{interchange::kClassId, "SmTl"}, {d::kPressure, 60}}, false, "wetness", 0.2f},
        {"smudge strength mix rate", {{interchange::kClassId, "SmTl"}, {d::kPressure, 60}}, false, "mixRate", 3},
        {"class last in tool options", smudgeAtHalf, false, "opacity", 1},
        {"class first in a tool preset", smudgeAtHalf, true, "opacity", 0.5f},
    };
    for (const Case& c : cases) {
        std::shared_ptr<TavBrushPresetItem> brush;
        if (c.inToolPreset) {
            // In a tool preset the options lie beside the tip in the settings, whereas a brush
            // keeps them in a map of their own under kToolOptions.
            QVariantMap settings = computedBrush(c.options);
            brush = TavPhotoshopBrushMapping::brushWithDictTPL({{interchange::kName, "Preset"}, {interchange::kSettings, settings}}, samples);
        } else {
            brush = brushOf(computedBrush({{d::kToolOptions, c.options}}));
        }
        ASSERT_TRUE(brush) << c.what;
        EXPECT_NEAR(brushValueOf(*brush, c.key), c.expected, kShown) << c.what;
    }
}

TEST_F(PhotoshopBrushMappingTest, EntriesWithoutUsableTipsMakeNoBrushButABrokenDualTipIsDropped)
{
    // The dual brush is switched on but names no tip at all. This spoils the whole brush, unlike
    // the case further down, where a tip is named but its sample cannot be found.
    const QVariantMap dualWithoutTip{{d::kUseDualBrush, true}};
    struct Case {
        const char* what;
        QVariantMap descriptor;
    };
    // "tip-C" is well formed but is not among the parked samples. For the main tip this means no
    // brush, as there would be nothing to paint with.
    for (const Case& c : {Case{"no tip", {{d::kName, "Nothing"}}}, Case{"missing sample", {{d::kSampledBrush, sampledTip("tip-C")}}},
                          Case{"dual brush without tips", computedBrush({{d::kDualBrush, dualWithoutTip}})}})
        EXPECT_FALSE(brushOf(c.descriptor)) << c.what;
    EXPECT_FALSE(TavPhotoshopBrushMapping::brushWithDictTPL({{interchange::kName, "No settings"}}, samples));

    // Here the main tip is usable and only the second one lacks its sample. The brush is kept, the
    // second tip is switched off, and a warning tells the caller what was lost.
    const QVariantMap brokenDual{{d::kUseDualBrush, true}, {d::kSampledBrush, sampledTip("tip-C")}};
    const auto kept = brushOf(computedBrush({{d::kDualBrush, brokenDual}}));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(flagOf(*kept, "auxStampEnabled"));
    // The second stamp is still there as a plain circle, so code that reads it does not meet a
    // null pointer.
    EXPECT_TRUE(std::dynamic_pointer_cast<TavCircleStamp>(kept->secondStamp()));
    ASSERT_TRUE(kept->loadWarning());
    EXPECT_EQ(kept->loadWarning()->code, TavBrushPresetItem::kMissingSecondTip);

    // There is no scatter switch in this map. Unlike the main tip, whose scatter is ignored
    // without one, the second tip takes over jitter and count as they are.
    const QVariantMap dual{{d::kUseDualBrush, true}, {d::kSampledBrush, sampledTip("tip-A")}, {d::kBothAxes, 1},
                           {d::kScatterDynamics, QVariantMap{{d::kJitter, unitValue(100)}}}, {d::kCount, 2}};
    const auto twoTips = brushOf(computedBrush({{d::kDualBrush, dual}}));
    ASSERT_TRUE(twoTips);
    EXPECT_TRUE(flagOf(*twoTips, "auxStampEnabled"));
    EXPECT_TRUE(std::dynamic_pointer_cast<TavImageStamp>(twoTips->secondStamp()));
    // Both axes share the full jitter as they do for the main tip, 0.71 each.
    EXPECT_NEAR(brushValueOf(*twoTips, "auxScatterX"), 0.71, kShown);
    EXPECT_EQ(integerOf(*twoTips, "auxJitterCount"), 2);
}

}  // namespace

namespace {

// A tip names its sample by a pattern: case and accents aside, "*" is any run and "?" any one
// character, and the whole identifier must match.
TEST(PhotoshopBrushSampleLookup, FindsTheFirstSampleMatchingTheIdentifierAsAPattern)
{
    // The order matters, since the first match wins. "abc" stands before "a*c", so the pattern
    // "a*c" finds "abc": a star is a wildcard in the pattern and an ordinary character in an
    // identifier.
    const QStringList identifiers{QStringLiteral("Crème-Brûlée 01"), QStringLiteral("abc"), QStringLiteral("a*c"), QStringLiteral("ABCD"),
                                  QStringLiteral("")};
    // The lookup needs nothing but the identifier, so these samples have no pixel data and no
    // storage has to be set up.
    QVariantList samples;
    for (const QString& identifier : identifiers) samples.append(QVariantMap{{interchange::kIdentifier, identifier}});
    // Whole-string matching shows in "ab" and "abcde", which find nothing, and in "abc?", which
    // skips "abc" because the question mark needs a character and takes the D of "ABCD". A star
    // may stand for nothing, as in "a**b*c*d".
    const struct {
        const char* pattern;
        const char* found;  // the matched identifier; null for none
    } cases[] = {
        {"abc", "abc"},
        {"ABC", "abc"},
        {"creme-brulee 01", "Crème-Brûlée 01"},
        {"CRÈME-brulée 01", "Crème-Brûlée 01"},
        {"crème*", "Crème-Brûlée 01"},
        {"*01", "Crème-Brûlée 01"},
        {"cr?me-br?l?e 0?", "Crème-Brûlée 01"},
        {"a?c", "abc"},
        {"a*c", "abc"},
        {"a*", "abc"},
        {"*d", "ABCD"},
        {"a*?d", "ABCD"},
        {"ab", nullptr},
        {"abcde", nullptr},
        {"?abc", nullptr},
        {"abc?", "ABCD"},
        {"a**b*c*d", "ABCD"},
        {"*", "Crème-Brûlée 01"},
        {"", ""},
        {"x*", nullptr},
    };
    for (const auto& c : cases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        const auto sample = TavPhotoshopBrushMapping::sampleById(pattern, samples);
        // A null pointer means that no sample may match. An empty string is different: it expects
        // the sample whose identifier is empty to be found.
        if (!c.found) {
            EXPECT_FALSE(sample) << c.pattern;
            continue;
        }
        ASSERT_TRUE(sample) << c.pattern;
        // Case and accents are set aside only for the comparison; the sample comes back with its
        // identifier as it was stored.
        EXPECT_EQ(sample->value(interchange::kIdentifier).toString(), QString::fromUtf8(c.found)) << c.pattern;
    }
    // Accents on the pattern's wildcards' neighbours and on the sample alike; a decomposed sample too.
    const QVariantList decomposed{QVariantMap{{interchange::kIdentifier, QStringLiteral("e\u0301te\u0301")}}};
    // The identifier has five code units but three characters, as each accent is a separate code
    // unit after its letter. Matching unit by unit would let "?" take the bare letter and then
    // fail on the accent.
    EXPECT_TRUE(TavPhotoshopBrushMapping::sampleById(QStringLiteral("ÉTÉ"), decomposed));
    EXPECT_TRUE(TavPhotoshopBrushMapping::sampleById(QStringLiteral("?t?"), decomposed)) << "a base letter and its accent are one character";
}

}  // namespace
