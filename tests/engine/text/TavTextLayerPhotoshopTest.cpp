/*
 * Converts Photoshop type-layer dictionaries into text layers and checks what becomes of their
 * styles, paragraphs, fonts and transform. PhotoshopTypeEntry supplies a valid entry; a test
 * changes the part it is about, and the fixture passes the result to TavMerger's factory together
 * with the image. Most results are read from the JSON form of the converted text, the placement
 * from the layer's transform. Entries with inconsistent data must give no layer at all, and a
 * whole-document import must carry on past them.
 */
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "tests/engine/text/PhotoshopTypeFixture.h"
#include "tests/engine/text/TextLayerFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture's image serves as the target. Conversion reads the resolution from its properties,
// which convert overwrites on each call, so no test depends on the value an earlier conversion
// left.
class PhotoshopTextTest : public TextLayerTest {
protected:
    std::shared_ptr<TavTextLayer> convert(const PhotoshopTypeEntry& entry, int resolution = 72)
    {
        // Has to precede the conversion, because the font sizes are worked out from the image's
        // resolution.
        image->properties()->setIntegerForKey(resolution, QStringLiteral("resolution"));
        // Null if the factory makes nothing or makes a layer that is not a text layer, so callers
        // assert on the result before using it.
        return std::dynamic_pointer_cast<TavTextLayer>(
            TavMerger::createWithTypePSDDictionarySrcFormatImage(QStringLiteral("text"), entry.layerEntry(), 5, image));
    }
    // The attributes of the first run of the converted text's JSON form.
    QVariantMap firstRun(const PhotoshopTypeEntry& entry, int resolution = 72)
    {
        const auto layer = convert(entry, resolution);
        // An empty map for a failed conversion lets the caller's comparison fail rather than
        // crash. A check that a key is absent would pass on it, so such a check needs another one
        // on the same map that expects a value.
        if (!layer || !layer->attributedString()) return {};
        return layer->attributedString()->jsonDict().value("attributes").toList().value(0).toMap().value("attributes").toMap();
    }
    // The given keys are merged over the entry's first style, replacing equal ones and keeping the
    // rest, such as the font.
    static PhotoshopTypeEntry withStyle(const QVariantMap& extra)
    {
        PhotoshopTypeEntry entry;
        QVariantMap style = entry.styles[0].toMap();
        for (auto it = extra.begin(); it != extra.end(); ++it) style.insert(it.key(), it.value());
        // toMap() returned a copy, so the changed style must be stored back in the list.
        entry.styles[0] = style;
        return entry;
    }
    // A uniform scale without rotation, anchored at (200, 300), which is also the point the
    // placement test counts from.
    static QVariantMap scaled(double scale)
    {
        return {{"xx", scale}, {"xy", 0}, {"yx", 0}, {"yy", scale}, {"tx", 200}, {"ty", 300}};
    }
};

TEST_F(PhotoshopTextTest, SizesFoldTheResolutionAndTheTransformScale)
{
    struct Case {
        double fontSize, scale;
        int resolution;
        float expected;
    };
    // The size is multiplied by the scale and by 72 / resolution: 24 * 72 / 300 = 5.76 and 12 * 2
    // = 24.
    for (const Case c : {Case{24, 1, 72, 24}, Case{24, 1, 300, 5.76f}, Case{12, 2, 72, 24}}) {
        PhotoshopTypeEntry entry = withStyle({{"FontSize", c.fontSize}});
        entry.transform = scaled(c.scale);
        const auto layer = convert(entry, c.resolution);
        ASSERT_TRUE(layer) << c.resolution;
        // Written as the double value of the 32-bit size.
        EXPECT_EQ(fontSizes(*layer), std::vector<double>(1, double(c.expected))) << c.fontSize << " " << c.resolution;
        // The scale has moved into the font size; left in the matrix as well, it would apply
        // twice.
        EXPECT_DOUBLE_EQ(layer->transform().m11(), 1) << c.scale;
        EXPECT_DOUBLE_EQ(layer->transform().m22(), 1) << c.scale;
    }
}

TEST_F(PhotoshopTextTest, StyleKeysBecomeTextAttributes)
{
    struct Case {
        const char* what;
        QVariantMap style;
        QString key;
        QVariant expected;
    };
    const auto lineHeight = [](const QVariantMap& run) { return run.value("paragraph").toMap().value("lineHeight"); };
    const Case cases[] = {
        {"kerning from tracking", {{"Tracking", 50}}, "kerning", 0.5},
        {"subscript from baseline 2", {{"FontBaseline", 2}}, "superscript", -1},
        {"superscript from baseline 1", {{"FontBaseline", 1}}, "superscript", 1},
        {"underline above 1 is 1", {{"Underline", 2}}, "underline", 1},
        {"strikethrough", {{"Strikethrough", true}}, "strikethrough", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(firstRun(withStyle(c.style)).value(c.key).toDouble(), c.expected.toDouble()) << c.what;

    const QVariantMap plain = firstRun(PhotoshopTypeEntry());
    // An unstyled run leaves these keys out instead of writing them as 0.
    for (const char* absent : {"kerning", "superscript", "underline", "strikethrough"}) EXPECT_FALSE(plain.contains(absent)) << absent;
    EXPECT_EQ(plain.value("color"), (QVariantList{0.0, 0.0, 0.0}));
    EXPECT_EQ(lineHeight(plain).toDouble(), 1) << "auto leading";
    // The plain style is 24 points, so 36 / (1.2 * 24) = 1.25 lines.
    EXPECT_EQ(firstRun(withStyle({{"AutoLeading", false}, {"Leading", 36}})).value("paragraph").toMap().value("lineHeight").toDouble(), 1.25)
        << "the run's own leading over 1.2 times the size";
    // The default style's leading is scaled by the transform only: at 144 ppi a leading of 36 over a
    // 12-point size stays 36, which is 2.5 lines.
    PhotoshopTypeEntry fromDefault = withStyle({{"AutoLeading", false}});
    fromDefault.defaultStyle.insert("Leading", 36);
    EXPECT_FLOAT_EQ(lineHeight(firstRun(fromDefault, 144)).toFloat(), 2.5f);

    PhotoshopTypeEntry coloured = withStyle({{"FillColor", QVariantMap{{"Type", 1}, {"Values", QVariantList{1, 0.2, 0.4, 0.6}}}}});
    // The leading number of the four is not part of the stored colour. The components pass through
    // 32-bit floats, so the expected doubles have to as well: 0.2f widened is not 0.2.
    EXPECT_EQ(firstRun(coloured).value("color"), (QVariantList{double(0.2f), double(0.4f), double(0.6f)}));
}

TEST_F(PhotoshopTextTest, ColoursByType)
{
    struct Case {
        QVariantMap dict;
        std::optional<TavColor> expected;
    };
    // The components start at the second number. Type 1 reads three of them and type 0 takes 0.2
    // as its grey, while type 2 gives red whatever the values. With only {1, 0.5} the components
    // not given count as 0, and a dictionary without a type gives no colour.
    const QVariantList values{1, 0.2, 0.4, 0.6};
    const Case cases[] = {
        {{{"Type", 1}, {"Values", values}}, TavColor(double(0.2f), double(0.4f), double(0.6f), 1)},
        {{{"Type", 0}, {"Values", values}}, TavColor::grey(double(0.2f), 1)},
        {{{"Type", 2}, {"Values", values}}, TavColor(1, 0, 0, 1)},
        {{{"Type", 1}, {"Values", QVariantList{1, 0.5}}}, TavColor(0.5, 0, 0, 1)},
        {{{"Values", values}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TavTextLayer::colorFromColorDict(c.dict), c.expected) << c.dict.value("Type").toInt();
}

TEST_F(PhotoshopTextTest, ParagraphsTextAndMissingFonts)
{
    // Pairs of Photoshop's justification and the resulting alignment. Values 1 and 2 map to 3 and
    // 2; 3 to 6 fall together with 0 on alignment 1.
    for (const auto& [justification, alignment] : {std::pair{0, 1}, {1, 3}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}) {
        PhotoshopTypeEntry entry;
        entry.paragraphs = {QVariantMap{{"Justification", justification}}};
        const auto layer = convert(entry);
        ASSERT_TRUE(layer);
        EXPECT_EQ(TavFontManager::systemTextAlignmentToTavTextAlignment(layer->attributedString()->firstLineAlignment()), alignment)
            << justification;
    }
    PhotoshopTypeEntry entry;
    // Both the carriage return and the character 3 become line feeds, one for one, so run
    // positions stay valid. The text has ten characters and the runs cover nine, which is
    // accepted; runs that go past the end are not.
    entry.text = QStringLiteral("Hi\rthere\x03\r");
    entry.styleLengths = {9};
    entry.paragraphLengths = {9};
    entry.fontNames = {QStringLiteral("NoSuchFont-Regular")};
    const auto layer = convert(entry);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->string(), QStringLiteral("Hi\nthere\n\n"));
    EXPECT_EQ(layer->attributedString()->font()->postscriptName, TavFontManager::defaultTavFontName());
    // Replacing the unknown font by the default one leaves no load warning on the image.
    EXPECT_TRUE(image->loadWarnings().isEmpty());
}

TEST_F(PhotoshopTextTest, TheAnchorOnTheFirstBaselineBecomesTheBoxCorner)
{
    // The share is the part of the text's width that lies left of the anchor: none, the whole or
    // half. For a width of 60, justification 1 puts the corner at 200 - 60 = 140.
    for (const auto& [justification, share] : {std::pair{0, 0.0}, {1, 1.0}, {2, 0.5}}) {
        PhotoshopTypeEntry entry;
        entry.paragraphs = {QVariantMap{{"Justification", justification}}};
        const auto layer = convert(entry);
        ASSERT_TRUE(layer);
        const TavAttributedString& string = *layer->attributedString();
        const QTransform& transform = layer->transform();
        EXPECT_NEAR(transform.dx(), 200 - share * string.renderingRectForTextWidth(0).width(), 1e-3) << justification;
        // The anchor's y is the first baseline, whereas a layer's origin is the top of its box,
        // one ascent higher.
        EXPECT_NEAR(transform.dy(), 300 - string.firstLineAscentForTextWidth(0), 1e-3) << justification;
    }
    // Turned a quarter: the box moves up along the turned axes, that is to the right.
    PhotoshopTypeEntry turned;
    // A quarter turn with scale 2. The scale goes into the font, leaving m12 at 1, and a local
    // step of (0, -ascent) becomes (+ascent, 0) in the document, so dx grows and dy stays at 300.
    turned.transform = {{"xx", 0}, {"xy", 2}, {"yx", -2}, {"yy", 0}, {"tx", 200}, {"ty", 300}};
    const auto layer = convert(turned);
    ASSERT_TRUE(layer);
    EXPECT_NEAR(layer->transform().m12(), 1, 1e-9);
    EXPECT_NEAR(layer->transform().dx(), 200 + layer->attributedString()->firstLineAscentForTextWidth(0), 1e-3);
    EXPECT_NEAR(layer->transform().dy(), 300, 1e-3);
}

TEST_F(PhotoshopTextTest, DamagedEngineDataMakesNoTextLayer)
{
    struct Case {
        const char* what;
        std::function<void(PhotoshopTypeEntry&)> damage;
    };
    // The entry's text has six characters. Lengths of {3, 3} add up correctly but leave the second
    // run without an entry, and a single run of 7 is one character too long.
    const Case cases[] = {
        {"a font index outside the font set", [](auto& e) { e.styles = {QVariantMap{{"Font", 3}}}; }},
        {"a negative font index", [](auto& e) { e.styles = {QVariantMap{{"Font", -1}}}; }},
        {"a run array shorter than its lengths", [](auto& e) { e.styleLengths = {3, 3}; }},
        {"a paragraph run array shorter than its lengths", [](auto& e) { e.paragraphLengths = {3, 3}; }},
        {"runs beyond the text", [](auto& e) { e.styleLengths = {7}; }},
        {"a negative run length", [](auto& e) { e.styleLengths = {-2}; }},
        {"runs overflowing 32 bits", [](auto& e) {
             // In 32 bits these lengths would wrap around to 2, which fits the text, so the sum
             // needs a wider type or a check at each step.
             e.styleLengths = {2147483647, 2147483647, 4};
             // Three styles match the three lengths, so the entry cannot be refused merely for a
             // short run array.
             e.styles = QVariantList(3, e.styles[0]);
         }},
        {"a colour of three numbers", [](auto& e) { e.styles = {QVariantMap{{"Font", 0}, {"FillColor", QVariantMap{{"Type", 1}, {"Values", QVariantList{1, 0, 0}}}}}}; }},
        {"a default style outside its set", [](auto& e) { e.normalStyleSheet = 4; }},
        {"a transform of scale 0", [](auto& e) { e.transform = scaled(0); }},
        {"a size that is no number", [](auto& e) { e.styles = {QVariantMap{{"Font", 0}, {"FontSize", "big"}}}; }},
    };
    for (const Case& c : cases) {
        // A fresh entry for each case keeps one damage from hiding the next.
        PhotoshopTypeEntry entry;
        c.damage(entry);
        EXPECT_FALSE(TavMerger::createWithTypePSDDictionarySrcFormatImage(QStringLiteral("text"), entry.layerEntry(), 5, image)) << c.what;
    }
    const QVariantMap noEngineDict{{"type", 0}, {"name", "Bare"}, {"textAttributes", QVariantMap{{"EngineData", QVariantMap{}}}}};
    EXPECT_FALSE(TavMerger::createWithTypePSDDictionarySrcFormatImage(QStringLiteral("text"), noEngineDict, 5, image));

    // The import keeps the damaged type layer's pixels and goes on with the others.
    PhotoshopTypeEntry good;
    const QVariantMap document{{"layers", QVariantList{good.layerEntry("Good"), noEngineDict, QVariantMap{{"type", 0}, {"name", "Pixels"}}}}};
    const auto root = TavMerger::createWithPSDDictionarySrcFormatImage<TavRootLayers>(document, 5, image);
    QStringList names;
    for (const auto& merger : root->mergersArray()) names << merger->name();
    // The import reverses the order of the dictionary's layers. The good type layer accounts for
    // two mergers of its name, of which index 2 is the text layer.
    EXPECT_EQ(names, QStringList({"Pixels", "Bare", "Good", "Good"}));
    EXPECT_TRUE(root->mergerAtIndex(2)->isTextType());
    EXPECT_EQ(std::static_pointer_cast<TavTextLayer>(root->mergerAtIndex(2))->string(), "Hello\n");
}

}  // namespace
