/*
 * Checks attributed strings: their JSON form in both directions, the rewriters that return a
 * changed copy, and colour profile conversion. Most tests set attributes on ranges and then list
 * the values over a range, where neighbouring characters with equal values give one entry and a
 * missing attribute gives a null QVariant. Ranges are {location, length} throughout. Font names in
 * the JSON are resolved against the installed fonts, so those tests need DejaVu Sans present and
 * HelveticaNeue absent.
 */
#include "engine/text/TavAttributedString.h"
#include "engine/text/TavFontManager.h"
#include "engine/text/TavParagraphStyle.h"
#include "engine/text/TavTextColor.h"
#include "util/TavColorManagementHandles.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Str = TavAttributedString;

// TavFont holds a name and a point size; wrapping it in a QVariant gives the form in which
// attributes are stored and compared.
QVariant fontValue(const QString& name, double size) { return QVariant::fromValue(TavFont{name, size}); }
QVariant colorValue(double r, double g, double b, double a = 1) { return QVariant::fromValue(TavTextColor{{r, g, b, a}, {}}); }

QVariantMap fromJSON(const char* json) { return QJsonDocument::fromJson(json).toVariant().toMap(); }
// QVariantMap keeps its keys sorted, so the compact text is the same on each run and can be
// compared byte for byte.
QByteArray toJSON(const QVariantMap& map) { return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact); }

// An RGB profile with the primaries, white point and gamma of the common wide-gamut space of print work.
QByteArray wideGamutProfile()
{
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    // Red, green and blue share one curve, so it is freed once, after the profile has been created
    // from it.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    const TavColorProfileHandle profile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    // The first call has no buffer and only reports the size needed; the second one fills the
    // buffer allocated with that size.
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    cmsSaveProfileToMem(profile.get(), data.data(), &size);
    return data;
}

}  // namespace

TEST(TavAttributedStringJSON, WritesKeptAttributesPerRun)
{
    // The link covers the whole text but is not an attribute the JSON keeps. Character 5, the
    // space, has nothing else and therefore gets no entry.
    Str text("Hello world", {{"NSLink", "x"}});
    text.addAttributeValueRange(Str::fontAttributeName, fontValue("DejaVuSans-Bold", 24), {0, 5});
    text.addAttributeValueRange(Str::foregroundColorAttributeName, colorValue(1, 0.5, 0.25, 0.5), {6, 5});
    text.addAttributeValueRange(Str::paragraphStyleAttributeName, QVariant::fromValue(TavParagraphStyle{TavParagraphStyle::Natural, 1.5f}), {6, 5});
    // Underline, superscript and kerning cover only "wo", which splits the coloured word into the
    // runs [6,2] and [8,3].
    text.addAttributeValueRange(Str::underlineStyleAttributeName, 1, {6, 2});
    text.addAttributeValueRange(Str::superscriptAttributeName, -1, {6, 2});
    text.addAttributeValueRange(Str::kernAttributeName, 2.5f, {6, 2});
    EXPECT_EQ(toJSON(text.jsonDict()),
              QByteArray(R"({"attributes":[{"attributes":{"font":{"name":"DejaVuSans-Bold","size":24}},"range":[0,5]},)"
                         R"({"attributes":{"color":[1,0.5,0.25],"kerning":2.5,"paragraph":{"alignment":1,"lineHeight":1.5},"superscript":-1,"underline":1},"range":[6,2]},)"
                         R"({"attributes":{"color":[1,0.5,0.25],"paragraph":{"alignment":1,"lineHeight":1.5}},"range":[8,3]}],"string":"Hello world"})"));

    // Read back: colours lose their alpha, everything else round-trips.
    const Str read = Str::createWithJSONDict(text.jsonDict());
    EXPECT_EQ(read.string(), "Hello world");
    EXPECT_EQ(read.attributeAtIndex(Str::foregroundColorAttributeName, 7).value<TavTextColor>().components, TavColor(1, 0.5, 0.25, 1));
    EXPECT_EQ(read.attributeAtIndex(Str::kernAttributeName, 6), QVariant(2.5f));
    // Natural was written as 1, and 1 reads back as Left, so the alignment comes back changed
    // while the line height stays.
    EXPECT_EQ(read.attributeAtIndex(Str::paragraphStyleAttributeName, 9).value<TavParagraphStyle>(),
              (TavParagraphStyle{TavParagraphStyle::Left, 1.5f}));
    EXPECT_FALSE(read.attributesAtIndex(5).contains("NSLink"));
    // Writing again gives the same form although alpha and Natural were lost, because neither of
    // them shows in the JSON.
    EXPECT_EQ(read.jsonDict(), text.jsonDict());

    // A text without kept attributes still writes its "attributes" key, with an empty list.
    EXPECT_EQ(Str("plain", {{"NSLink", "x"}}).jsonDict().value("attributes").toList(), QVariantList());
}

TEST(TavAttributedStringJSON, ReadingRules)
{
    // A run past the end is clipped; overlapping runs: the later one wins; kerning 0 is dropped.
    const Str read = Str::createWithJSONDict(fromJSON(R"({"string": "0123456789", "attributes": [
        {"range": [5, 100], "attributes": {"color": [1, 0, 0], "underline": 1}},
        {"range": [7, 2], "attributes": {"color": [0, 0, 1], "kerning": 0, "strikethrough": 1}},
        {"range": [20, 2], "attributes": {"underline": 2}},
        {"range": [0, 1], "attributes": {"paragraph": {"alignment": 0}, "unknown": 5}},
        {"range": [1, 1], "attributes": {"paragraph": {"alignment": 7, "lineHeight": 0.9}}},
        {"range": [2, 1], "attributes": {"paragraph": {"alignment": 3}}}]})"));
    // Underline starts at 5 and is cut at the end of the text. The run at 20 lies wholly outside
    // and adds nothing, and the split at 7 does not show because the value is equal on both sides.
    EXPECT_EQ(read.attributesInRangeAttributeName({0, 10}, Str::underlineStyleAttributeName), QVariantList({QVariant(), 1}));
    // Blue replaces red on characters 7 and 8 only, so red appears again for character 9.
    EXPECT_EQ(read.attributesInRangeAttributeName({5, 5}, Str::foregroundColorAttributeName),
              QVariantList({colorValue(1, 0, 0), colorValue(0, 0, 1), colorValue(1, 0, 0)}));
    // Kerning 0 must leave no attribute behind, not one with the value 0.
    EXPECT_FALSE(read.attributesAtIndex(7).contains(Str::kernAttributeName));
    // Alignment numbers outside the known ones, here 0 and the 7 below, read as Left; a line
    // height beside them is still taken.
    EXPECT_EQ(read.attributeAtIndex(Str::paragraphStyleAttributeName, 0).value<TavParagraphStyle>().alignment, TavParagraphStyle::Left);
    EXPECT_EQ(read.attributeAtIndex(Str::paragraphStyleAttributeName, 1).value<TavParagraphStyle>(),
              (TavParagraphStyle{TavParagraphStyle::Left, 0.9f}));
    EXPECT_EQ(read.attributeAtIndex(Str::paragraphStyleAttributeName, 2).value<TavParagraphStyle>().alignment, TavParagraphStyle::Right);
    EXPECT_EQ(read.firstLineAlignment(), TavParagraphStyle::Left);
    EXPECT_FALSE(read.attributesAtIndex(0).contains("unknown"));

    // Right, centre and justified write as 3, 2 and 4; left and natural as 1.
    for (const auto& [system, application] : {std::pair{TavParagraphStyle::Left, 1}, std::pair{TavParagraphStyle::Natural, 1},
                                               std::pair{TavParagraphStyle::Center, 2}, std::pair{TavParagraphStyle::Right, 3},
                                               std::pair{TavParagraphStyle::Justified, 4}}) {
        // A line height of 0 is given here because only the alignment is under test.
        const Str styled("x", {{Str::paragraphStyleAttributeName, QVariant::fromValue(TavParagraphStyle{system, 0})}});
        const QVariantMap paragraph = styled.jsonDict()["attributes"].toList()[0].toMap()["attributes"].toMap()["paragraph"].toMap();
        EXPECT_EQ(paragraph["alignment"], application) << system;
    }
}

TEST(TavAttributedStringJSON, FontsMissingFontsAndSizes)
{
    const QVariantMap form = fromJSON(R"({"string": "abcdef", "attributes": [
        {"range": [0, 2], "attributes": {"font": {"name": "HelveticaNeue", "size": 30}}},
        {"range": [4, 1], "attributes": {"font": {"name": "DejaVuSans-Bold", "size": 12}}},
        {"range": [5, 1], "attributes": {"font": {"name": "NoSuchFont", "size": 9}}},
        {"range": [3, 1], "attributes": {"font": {"name": "HelveticaNeue", "size": 10}}}]})");
    const Str read = Str::createWithJSONDict(form);
    // A font that is not installed is replaced by DejaVuSans, and the requested size of 30 is
    // kept.
    EXPECT_EQ(read.font(), (TavFont{"DejaVuSans", 30}));
    // HelveticaNeue is used by two runs but reported once.
    EXPECT_EQ(Str::missingFontsInJSONDict(form), QStringList({"HelveticaNeue", "NoSuchFont"}));
    // Character 2 has no run and gives the null entry. Without it the two replaced fonts around it
    // would join into one entry; character 5 is outside the range.
    EXPECT_EQ(read.fontsNamesInRange({0, 5}), QVariantList({"DejaVuSans", QVariant(), "DejaVuSans", "DejaVuSans-Bold"}));
    EXPECT_TRUE(Str::missingFontsInJSONDict(fromJSON(R"({"string": "a"})")).isEmpty());

    // Sizes are 32-bit floats and come back bit for bit through the JSON text.
    for (const float size : {12.3f, 0.1f, 1e-7f, 333.333f}) {
        // The size is widened to double for storage; the trip through the text must not disturb
        // any bit of the original float.
        const Str text("a", {{Str::fontAttributeName, fontValue("DejaVuSans", double(size))}});
        const QVariantMap again = QJsonDocument::fromJson(toJSON(text.jsonDict())).toVariant().toMap();
        const float back = float(Str::createWithJSONDict(again).font()->pointSize);
        // Comparing the bytes is stricter than a float comparison with a tolerance, which would
        // hide a lost last digit.
        EXPECT_EQ(std::memcmp(&back, &size, sizeof size), 0) << size;
    }
}

TEST(TavAttributedStringJSON, MalformedRunsAreSkipped)
{
    // Each entry breaks one rule: the shape or type of the range, a negative or fractional number,
    // a location of 2^31 that no longer fits a signed 32-bit integer, a wrongly typed attribute,
    // or a missing part.
    const char* const runs[] = {
        R"({"range": [1], "attributes": {"underline": 1}})",
        R"({"range": ["0", 3], "attributes": {"underline": 1}})",
        R"({"range": [-1, 3], "attributes": {"underline": 1}})",
        R"({"range": [0, -3], "attributes": {"underline": 1}})",
        R"({"range": [2147483648, 1], "attributes": {"underline": 1}})",
        R"({"range": [0.5, 1], "attributes": {"underline": 1}})",
        R"({"range": [0, 1], "attributes": {"underline": "1"}})",
        R"({"range": [0, 1], "attributes": {"font": {"size": 12}}})",
        R"({"range": [0, 1], "attributes": {"font": {"name": "DejaVuSans", "size": "12"}}})",
        R"({"range": [0, 1], "attributes": {"paragraph": 3}})",
        R"({"range": [0, 1], "attributes": {"paragraph": {"alignment": "2"}}})",
        R"({"range": [0, 1], "attributes": {"color": [1, 0]}})",
        R"({"range": [0, 1], "attributes": {"color": [1, 0, null]}})",
        R"({"range": [0, 1], "attributes": {"kerning": true}})",
        R"({"range": [0, 1]})",
        R"({"attributes": {"underline": 1}})",
        R"({"range": [0, 1], "attributes": []})",
        R"(7)",
    };
    for (const char* run : runs) {
        // A valid run follows the broken one, which shows that reading goes on after a skipped
        // run. Its end, 4 + 2147483647, is beyond the signed 32-bit range, so clipping must not
        // overflow.
        const QByteArray json = QByteArray(R"({"string": "abcdef", "attributes": [)") + run +
                                R"(, {"range": [4, 2147483647], "attributes": {"strikethrough": 1}}]})";
        const Str read = Str::createWithJSONDict(fromJSON(json.constData()));
        EXPECT_EQ(read.attributesInRangeAttributeName({0, 4}, Str::underlineStyleAttributeName), QVariantList({QVariant()})) << run;
        // The valid run covers exactly characters 4 and 5 once clipped to the six characters.
        EXPECT_EQ(read.attributesInRangeAttributeName({0, 6}, Str::strikethroughStyleAttributeName), QVariantList({QVariant(), 1})) << run;
    }
    // Runs without a string have nothing to apply to, so the result equals an empty text; the same
    // goes for a string of the wrong type.
    EXPECT_EQ(Str::createWithJSONDict(fromJSON(R"({"attributes": [{"range": [0, 3], "attributes": {"underline": 1}}]})")), Str());
    EXPECT_EQ(Str::createWithJSONDict(fromJSON(R"({"string": 12, "attributes": 5})")), Str());
}

TEST(TavAttributedStringRewriters, RewriteRunsWithinTheClippedRange)
{
    // The starting fonts are regular 10 on characters 0 to 2, bold 20 on 3 to 5, regular 10 on 6
    // and 7, and none on 8 and 9. The expectations below are derived from this layout.
    Str text("abcdefghij", {{Str::fontAttributeName, fontValue("DejaVuSans", 10)}});
    text.addAttributeValueRange(Str::fontAttributeName, fontValue("DejaVuSans-Bold", 20), {3, 3});
    text.removeAttributeRange(Str::fontAttributeName, {8, 2});
    text.addAttributeValueRange(Str::kernAttributeName, 1.5f, {0, 10});

    // Setting kerning 0 removes the attribute. The range {2, 100} is cut to characters 2 to 9, so
    // only the first two keep 1.5.
    const Str unkerned = text.stringWithKerningInRange(0, {2, 100});
    EXPECT_EQ(unkerned.attributesInRangeAttributeName({0, 10}, Str::kernAttributeName), QVariantList({1.5f, QVariant()}));

    // Each run is scaled from its own size, and the characters without a font stay without one.
    EXPECT_EQ(text.stringWithScale(2).fontsInRange({0, 10}),
              QVariantList({fontValue("DejaVuSans", 20), fontValue("DejaVuSans-Bold", 40), fontValue("DejaVuSans", 20), QVariant()}));
    // The size 99 of the given font is ignored. Character 2 splits from the first run and keeps
    // 10, while characters 8 and 9, which had no font, now get one at the default size.
    EXPECT_EQ(text.stringWithFontKeepingFontSizeInRange(TavFont{"DejaVuSerif", 99}, {2, 100}).fontsInRange({0, 10}),
              QVariantList({fontValue("DejaVuSans", 10), fontValue("DejaVuSerif", 10), fontValue("DejaVuSerif", 20),
                            fontValue("DejaVuSerif", 10), fontValue("DejaVuSerif", TavFont::defaultPointSize)}));
    // Unlike the font rewriter above, this one gives no font to characters that have none, so
    // character 8 stays null although it is in the range.
    EXPECT_EQ(text.stringWithFontSizeInRange(7, {0, 9}).fontsInRange({0, 10}),
              QVariantList({fontValue("DejaVuSans", 7), fontValue("DejaVuSans-Bold", 7), fontValue("DejaVuSans", 7), QVariant()}));

    // Nothing of the range inside the text: the alignment rewriter answers the text unchanged.
    Str withZeroKerning = text;
    // The zero kerning is there to show that the text comes back untouched, without even that
    // attribute being tidied away.
    withZeroKerning.addAttributeValueRange(Str::kernAttributeName, 0.f, {0, 1});
    EXPECT_EQ(withZeroKerning.stringWithTextAlignmentInRange(TavParagraphStyle::Center, {10, 5}), withZeroKerning);
    // Ranges past the end are clipped, also the line height's.
    const Str lined = text.stringWithLineHeightInRange(0.8f, {5, 1000});
    // Characters without a paragraph style get one with Natural alignment to carry the line
    // height.
    EXPECT_EQ(lined.attributesInRangeAttributeName({0, 10}, Str::paragraphStyleAttributeName),
              QVariantList({QVariant(), QVariant::fromValue(TavParagraphStyle{TavParagraphStyle::Natural, 0.8f})}));
    const Str aligned = lined.stringWithTextAlignmentInRange(TavParagraphStyle::Right, {0, 6});
    // Character 5 lies in both ranges, so setting the alignment has to keep the line height set
    // before.
    EXPECT_EQ(aligned.attributeAtIndex(Str::paragraphStyleAttributeName, 5).value<TavParagraphStyle>(),
              (TavParagraphStyle{TavParagraphStyle::Right, 0.8f}));
    // The length 2^40 has only zeros in its low 32 bits; if it were cut to 32 bits the range would
    // be empty and character 9 would miss its underline.
    EXPECT_EQ(text.stringWithValueForAttributeInRange(1, Str::underlineStyleAttributeName, {9, 1LL << 40})
                  .attributesInRangeAttributeName({0, 10}, Str::underlineStyleAttributeName),
              QVariantList({QVariant(), 1}));
    // A range that starts at the end gives no entries at all, not a single null one.
    EXPECT_TRUE(text.attributesInRangeAttributeName({10, 3}, Str::fontAttributeName).isEmpty());
    // A null value removes the attribute from the range.
    EXPECT_EQ(text.stringWithValueForAttributeInRange(QVariant(), Str::fontAttributeName, {0, 10}).font(), std::nullopt);
}

TEST(TavAttributedStringRewriters, SubstringsAndReplacementsKeepEachRunsAttributes)
{
    Str text("abcdef", {{Str::fontAttributeName, fontValue("DejaVuSans", 10)}});
    text.addAttributeValueRange(Str::fontAttributeName, fontValue("DejaVuSans-Bold", 20), {2, 2});
    // The substring starts and ends inside regular runs, so its runs are shifted and shortened:
    // "b" regular, "cd" bold, "e" regular.
    const Str middle = text.attributedSubstringFromRange({1, 4});
    EXPECT_EQ(middle.string(), "bcde");
    EXPECT_EQ(middle.fontsInRange({0, 4}),
              QVariantList({fontValue("DejaVuSans", 10), fontValue("DejaVuSans-Bold", 20), fontValue("DejaVuSans", 10)}));
    EXPECT_EQ(text.attributedSubstringFromRange({4, 100}).string(), "ef");

    // A replacement that carries the neighbours' attributes joins their runs.
    const Str plain("XY", {{Str::fontAttributeName, fontValue("DejaVuSans", 10)}});
    // "cd" was the only bold part. With regular 10 in its place all six characters carry the same
    // attributes, which leaves one run.
    const Str replaced = text.stringWithReplacedCharactersInRange({2, 2}, plain);
    EXPECT_EQ(replaced.string(), "abXYef");
    EXPECT_EQ(replaced.runs().size(), 1u);
    // An empty range at the end inserts, so this appends.
    EXPECT_EQ(text.stringWithReplacedCharactersInRange({6, 0}, plain).string(), "abcdefXY");
    EXPECT_EQ(text.stringWithReplacedCharactersInRange({0, 100}, Str()), Str());
}

TEST(TavAttributedStringRewriters, CleanersKeepOnlyTheKeptAttributes)
{
    Str text("abc", {{"NSLink", "x"}, {Str::originalFontAttributeName, fontValue("A", 1)}, {Str::underlineStyleAttributeName, 1}});
    text.addAttributeValueRange(Str::kernAttributeName, 0.f, {0, 3});
    // The original font and the zero kerning go, but the link stays: this cleaner does not drop
    // attributes it does not know.
    EXPECT_EQ(text.stringWithFixedAttributes().attributesAtIndex(1), (QVariantMap{{"NSLink", "x"}, {Str::underlineStyleAttributeName, 1}}));
    // The stricter cleaner drops the link as well.
    EXPECT_EQ(text.stringWithRemovedNotUsedAttributes().attributesAtIndex(1), (QVariantMap{{Str::underlineStyleAttributeName, 1}}));
}

TEST(TavAttributedStringRewriters, ColourProfiles)
{
    const QByteArray wide = wideGamutProfile();
    const Str green("g", {{Str::foregroundColorAttributeName, colorValue(0, 1, 0, 0.5)}});

    const TavColorProfileHandle srgb(cmsCreate_sRGBProfile());
    const TavColorProfileHandle target(cmsOpenProfileFromMem(wide.constData(), cmsUInt32Number(wide.size())));
    // The reference is computed directly with the colour library, from sRGB to the wide profile on
    // doubles between 0 and 1, so the test needs no hard-coded numbers.
    const TavColorTransformHandle transform(cmsCreateTransform(srgb.get(), TYPE_RGB_DBL, target.get(), TYPE_RGB_DBL, INTENT_PERCEPTUAL, 0));
    double in[3] = {0, 1, 0};
    double expected[3] = {};
    cmsDoTransform(transform.get(), in, expected, 1);

    const TavTextColor matched = green.stringWithMatchedColorProfileTo(wide)
                                     .attributeAtIndex(Str::foregroundColorAttributeName, 0)
                                     .value<TavTextColor>();
    EXPECT_NEAR(matched.components.r, expected[0], 1.0 / 255);
    EXPECT_NEAR(matched.components.g, expected[1], 1.0 / 255);
    EXPECT_NEAR(matched.components.b, expected[2], 1.0 / 255);
    // The input red is 0. This bound makes sure the colour was really converted and that unchanged
    // numbers cannot pass.
    EXPECT_GT(matched.components.r, 0.3);
    // Matching keeps alpha, unlike assigning below, which resets it to 1.
    EXPECT_EQ(matched.components.a, 0.5);
    // The colour carries the profile its numbers now refer to.
    EXPECT_EQ(matched.colorSpace, wide);

    // Assigning keeps the numbers, drops alpha and reads them in the new space; matching back to
    // sRGB from there gives a colour outside the sRGB green.
    const TavTextColor assigned = green.stringWithAssignedColorProfileTo(wide)
                                      .attributeAtIndex(Str::foregroundColorAttributeName, 0)
                                      .value<TavTextColor>();
    EXPECT_EQ(assigned, (TavTextColor{{0, 1, 0, 1}, wide}));
}
