/*
 * Tests how a text tool's style properties and the selected text layers keep in step. Selecting
 * layers loads their attributes into the properties, with a marker value or a null name where they
 * differ. The other way, a test sets a property and then calls updateAttributeInSelectedLayers,
 * which writes that one attribute to the selected layers as an undo step that can merge with the
 * last. Both directions share the same properties, so loading must not set off a write. The
 * remaining tests cover the saved dictionary and what happens when a font family or typeface does
 * not exist.
 */
#include "engine/image/layers/TavImageLayers.h"
#include "engine/presets/TavPresetItemClass.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/text/TavFontManager.h"
#include "engine/text/TavTextColor.h"
#include "engine/text/TavTextLayer.h"
#include "engine/tools/TavTextTool.h"
#include "tests/engine/tools/CanvasToolFixture.h"

#include <gtest/gtest.h>

namespace {

using Str = TavAttributedString;

class TextToolStyleTest : public CanvasToolTest {
protected:
    // The tool is a member with its own initializer, so it exists before this body runs. It is
    // active before a layer is added and can therefore follow each selection that a test makes.
    TextToolStyleTest() { activate(tool); }

    // Sets only a font, by its PostScript name, and a colour. Paragraph style, underline and
    // kerning are absent, so tests that need them add them.
    static QVariantMap style(double size, const QString& font = QStringLiteral("DejaVuSans"))
    {
        return {{Str::fontAttributeName, QVariant::fromValue(TavFont{font, size})},
                {Str::foregroundColorAttributeName, QVariant::fromValue(TavTextColor{TavColor(0, 0, 1, 1), {}})}};
    }
    // A selected text layer of the text.
    std::shared_ptr<TavTextLayer> textLayer(const Str& string, double y = 10)
    {
        auto layer = TavTextLayer::createWithImageStringTransform(image, string, QTransform::fromTranslate(4, y));
        layer->setName(string.string());
        attach(layer, nullptr);
        // Selected last, once the layer is in the image. Earlier layers stay selected, so calling
        // this helper several times builds up a multiple selection, which is what the tests for
        // mixed values rely on.
        layer->properties()->setBoolForKey(true, QStringLiteral("selected"));
        return layer;
    }
    std::shared_ptr<TavTextLayer> textLayer(const QString& text, double size, double y = 10) { return textLayer(Str(text, style(size)), y); }
    float value(const QString& key) const { return tool->properties()->floatForKey(key); }
    // Changes the tool's property only; the tests call updateAttributeInSelectedLayers to carry
    // the value over to the layers.
    void set(const QString& key, float v) const { tool->properties()->setFloatForKey(v, key); }
    static std::vector<double> sizes(const TavTextLayer& layer)
    {
        std::vector<double> list;
        // Gives one entry for each attribute run, so an expected list with a single size also says
        // that the text is one run.
        for (const auto& run : layer.attributedString()->runs()) list.push_back(run.attributes.value(Str::fontAttributeName).value<TavFont>().pointSize);
        return list;
    }
    // A line height of 0 means that none is set, and the tool then shows its default of 1.
    static Str withParagraph(const QString& text, int alignment, float lineHeight)
    {
        QVariantMap attributes = style(20);
        attributes.insert(Str::paragraphStyleAttributeName, QVariant::fromValue(TavParagraphStyle{alignment, lineHeight}));
        return Str(text, attributes);
    }

    std::shared_ptr<TavTextTool> tool = TavPresetItem::create<TavTextTool>();
};

TEST_F(TextToolStyleTest, PropertiesAndTheirDictionaryKeys)
{
    struct Row {
        QString key;
        float minimum, maximum, defaultValue, factor;
        qint64 displayUnit;
    };
    // An alignment may go up to 100 because that value marks a mix. The line height's factor of
    // 100 turns a stored 1.5 into 150 percent. The limits are floats, so 0.1f compares equal to
    // the stored value where a double 0.1 would not.
    const Row rows[] = {
        {TavTextTool::kFontSizeKey, 0, 1000, 30, 1, TavUnitPoints},
        {TavTextTool::kTextAlignmentKey, 1, 100, 1, 1, TavUnitPixels},
        {TavTextTool::kTextSuperscriptKey, -1, 1, 0, 1, TavUnitPixels},
        {TavTextTool::kTextLineHeightKey, 0.1f, 5, 1, 100, TavUnitPercent},
        {TavTextTool::kTextKerningKey, -200, 1000, 0, 1, TavUnitPoints},
        {TavTextTool::kFontUnderlineKey, 0, 1, 0, 1, TavUnitPixels},
    };
    for (const Row& row : rows) {
        const auto property = tool->properties()->propertyForKey(row.key);
        // Stops the test here, since the lines below use the pointer.
        ASSERT_TRUE(property) << row.key.toStdString();
        EXPECT_EQ(property->minimumValue(), row.minimum) << row.key.toStdString();
        EXPECT_EQ(property->maximumValue(), row.maximum) << row.key.toStdString();
        EXPECT_EQ(property->defaultValue(), row.defaultValue) << row.key.toStdString();
        EXPECT_EQ(property->conversionFactor(), row.factor) << row.key.toStdString();
        // Pixels in a row mean that its display unit is not checked, not that pixels are expected.
        if (row.displayUnit != TavUnitPixels) EXPECT_EQ(property->displayUnit(), row.displayUnit) << row.key.toStdString();
    }
    EXPECT_TRUE(tool->properties()->propertyForKey(TavTextTool::kTextAlignmentKey)->dataObj());
    // Family and typeface must accept null, because that is how a mixed selection is shown.
    EXPECT_TRUE(tool->properties()->objectAllowsNil(TavTextTool::kFontFamilyKey));
    EXPECT_TRUE(tool->properties()->objectAllowsNil(TavTextTool::kFontTypefaceKey));

    const auto read = [](const QVariantMap& dictionary) {
        // Builds the tool through the class looked up by name, from a dictionary alone. The cast
        // is unchecked, so the name has to be the text tool's.
        return std::static_pointer_cast<TavTextTool>(TavPresetItemClass::classNamed("TavTextTool")->createWithDictionary(dictionary));
    };
    tool->setFontFamily("DejaVu Serif");
    tool->setFontTypeface("Bold");
    QVariantMap dictionary = tool->dictionaryValue();
    EXPECT_EQ(dictionary.value("fontFamily"), "DejaVu Serif");
    EXPECT_EQ(dictionary.value("fontTypeFace"), "Bold");
    const auto back = read(dictionary);
    EXPECT_EQ(back->fontFamily(), "DejaVu Serif");
    EXPECT_EQ(back->fontTypeface(), "Bold");

    // A mixed (nil) style is written as the defaults; a dictionary without the keys reads them.
    tool->setFontFamily(QString());
    tool->setFontTypeface(QString());
    dictionary = tool->dictionaryValue();
    EXPECT_EQ(dictionary.value("fontFamily"), "DejaVu Sans");
    EXPECT_EQ(dictionary.value("fontTypeFace"), "Book");
    // With both keys gone the reader has to supply the defaults itself; before this they were
    // written into the dictionary.
    dictionary.remove("fontFamily");
    dictionary.remove("fontTypeFace");
    EXPECT_EQ(read(dictionary)->fontFamily(), "DejaVu Sans");
    EXPECT_EQ(read(dictionary)->fontTypeface(), "Book");
}

TEST_F(TextToolStyleTest, NewTextTakesTheSevenAttributesOfTheStyle)
{
    set(TavTextTool::kFontSizeKey, 42);
    set(TavTextTool::kTextAlignmentKey, 3);
    set(TavTextTool::kTextLineHeightKey, 1.5f);
    set(TavTextTool::kFontUnderlineKey, 1);
    // The alignment property counts from 1 and its 3 becomes Right in the paragraph style, which
    // also carries the line height. Family and typeface were left at their defaults, which give
    // the font DejaVuSans.
    const Str text = tool->defaultNewText();
    EXPECT_EQ(text.string(), "Text");
    const QVariantMap attributes = text.attributesAtIndex(0);
    EXPECT_EQ(tool->stringAttributesDictFromProperties().size(), 7);
    EXPECT_EQ(attributes.value(Str::fontAttributeName).value<TavFont>(), (TavFont{"DejaVuSans", 42}));
    EXPECT_EQ(attributes.value(Str::paragraphStyleAttributeName).value<TavParagraphStyle>(),
              (TavParagraphStyle{TavParagraphStyle::Right, 1.5f}));
    EXPECT_EQ(attributes.value(Str::underlineStyleAttributeName).toInt(), 1);
}

TEST_F(TextToolStyleTest, ASelectionThatMixesValuesShowsItsMarkers)
{
    struct Case {
        const char* what;
        std::vector<Str> texts;
        QString key;
        float expected;
    };
    // Only the first of the two letters is underlined, so this mix lies inside a single layer and
    // not between two.
    Str underlined("ab", style(20));
    underlined.addAttributeValueRange(Str::underlineStyleAttributeName, 1, {0, 1});
    // The marker depends on the property: 0 for size and underline, 100 for alignment. Line height
    // has none: 1 and 1.5 together show 1.5. An underline of 0 can therefore mean either plain or
    // mixed text.
    const Case cases[] = {
        {"two sizes", {Str("a", style(20)), Str("b", style(40))}, TavTextTool::kFontSizeKey, 0},
        {"one size", {Str("a", style(20)), Str("b", style(20))}, TavTextTool::kFontSizeKey, 20},
        {"underlined and plain", {underlined}, TavTextTool::kFontUnderlineKey, 0},
        {"left and centre", {withParagraph("a", TavParagraphStyle::Left, 0), withParagraph("b", TavParagraphStyle::Center, 0)},
         TavTextTool::kTextAlignmentKey, 100},
        {"line heights 1 and 1.5", {withParagraph("a", 0, 1), withParagraph("b", 0, 1.5f)}, TavTextTool::kTextLineHeightKey, 1.5f},
        {"no line heights", {withParagraph("a", 0, 0), withParagraph("b", 0, 0)}, TavTextTool::kTextLineHeightKey, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<TavTextLayer>> layers;
        for (size_t i = 0; i < c.texts.size(); ++i) layers.push_back(textLayer(c.texts[i], 10 + 20 * double(i)));
        EXPECT_EQ(value(c.key), c.expected) << c.what;
        // The layers are removed again, or they would stay selected and mix into the next case.
        for (const auto& layer : layers) image->rootLayers()->deleteMerger(layer);
    }

    textLayer(Str("a", style(20, "DejaVuSans")));
    textLayer(Str("b", style(20, "DejaVuSans-Bold")), 30);
    EXPECT_EQ(tool->fontFamily(), "DejaVu Sans");
    EXPECT_TRUE(tool->fontTypeface().isNull());
    // The first two layers share a family but not a typeface, so only the typeface was null; a
    // serif layer makes the family null as well. A font can still be made, because the pair read
    // from the first layer alone is remembered and the mixed readings do not replace it.
    const auto serif = textLayer(Str("c", style(20, "DejaVuSerif")), 50);
    EXPECT_TRUE(tool->fontFamily().isNull());
    EXPECT_TRUE(tool->fontTypeface().isNull());
    // A font is made from the last good pair.
    EXPECT_EQ(tool->fontFromProperties().postscriptName, "DejaVuSans");
}

TEST_F(TextToolStyleTest, EndingAnEditTurnsTheMixedAlignmentBackIntoTheLastGoodOne)
{
    // Reading this layer alone makes 3 the last good alignment, the value expected again at the
    // end.
    const auto right = textLayer(withParagraph("right", TavParagraphStyle::Right, 0));
    ASSERT_EQ(value(TavTextTool::kTextAlignmentKey), 3);
    const Str left = withParagraph("a\n", TavParagraphStyle::Left, 0);
    // The range {2, 0} is empty and lies at the end of the two characters "a" and newline, so this
    // appends. The result is one layer with a left and a centred paragraph.
    const auto mixed = textLayer(left.stringWithReplacedCharactersInRange({2, 0}, withParagraph("b", TavParagraphStyle::Center, 0)), 30);
    // Activating this layer deselects the first one, so the 100 comes from the mix inside it and
    // not from the pair.
    image->layers().activateMerger(mixed);
    ASSERT_FALSE(right->isSelected());
    ASSERT_EQ(value(TavTextTool::kTextAlignmentKey), 100);
    // The point lies just inside the layer, which starts at (4, 30), so its own text is edited.
    tool->startEditingAtLocationAddLayer({6, 32}, false);
    ASSERT_TRUE(image->isTyping());
    // The marker 100 is not an alignment, so it gives way to the 3 from the earlier layer rather
    // than to the default of 1.
    tool->endEditingAndApplyWithUndoTitle(TavTextTool::kEditTextStepName);
    EXPECT_EQ(value(TavTextTool::kTextAlignmentKey), 3);
}

TEST_F(TextToolStyleTest, AStyleChangeOfTheSelectedLayersIsOneMergedStep)
{
    const auto small = textLayer("small", 20);
    const auto large = textLayer("large", 40, 30);
    const Str smallBefore = *small->attributedString();
    const Str largeBefore = *large->attributedString();
    const TavRect inkBefore = large->preciseRenderingBoundsInDocumentSpace();
    ASSERT_EQ(value(TavTextTool::kFontSizeKey), 0);
    // Counted after the layers are made, so only the style changes below add to it.
    const int stepsBefore = undoSteps();

    set(TavTextTool::kFontSizeKey, 12);
    // Takes the name of a text attribute, not the property's key. The value comes from the
    // property, so the property has to be set first.
    tool->updateAttributeInSelectedLayers(TavTextTool::kFontSizeAttributeName);
    EXPECT_EQ(sizes(*small), std::vector<double>{12});
    EXPECT_EQ(sizes(*large), std::vector<double>{12});
    EXPECT_EQ(undoTitle(), "Edit Text");
    // The drawn bounds must shrink along with the string; otherwise the layer would keep its old
    // picture of size 40.
    EXPECT_LT(large->preciseRenderingBoundsInDocumentSpace().width(), inkBefore.width());
    // Dragging the slider further merges into that step.
    set(TavTextTool::kFontSizeKey, 14);
    tool->updateAttributeInSelectedLayers(TavTextTool::kFontSizeAttributeName);
    EXPECT_EQ(sizes(*large), std::vector<double>{14});
    // The same attribute on the same layers adds to the open step. One undo therefore skips size
    // 12 and brings back 20 and 40, and a redo goes straight to 14.
    EXPECT_EQ(undoSteps(), stepsBefore + 1);

    image->undoManager()->undo();
    EXPECT_EQ(*small->attributedString(), smallBefore);
    EXPECT_EQ(*large->attributedString(), largeBefore);
    EXPECT_EQ(large->preciseRenderingBoundsInDocumentSpace(), inkBefore);
    // The undo shows the layers' style again.
    EXPECT_EQ(value(TavTextTool::kFontSizeKey), 0);
    image->undoManager()->redo();
    EXPECT_EQ(sizes(*small), std::vector<double>{14});

    // Another attribute, or another set of layers, starts a new step.
    set(TavTextTool::kFontUnderlineKey, 1);
    tool->updateAttributeInSelectedLayers(Str::underlineStyleAttributeName);
    EXPECT_EQ(undoSteps(), stepsBefore + 2);
    EXPECT_EQ(large->attributedString()->attributeAtIndex(Str::underlineStyleAttributeName, 0).toInt(), 1);
    // Leaves only the large layer selected. The attribute is the same as in the step before, but
    // the set of layers differs, so the next write must not merge. The small layer keeps its
    // underline.
    small->properties()->setBoolForKey(false, QStringLiteral("selected"));
    set(TavTextTool::kFontUnderlineKey, 0);
    tool->updateAttributeInSelectedLayers(Str::underlineStyleAttributeName);
    EXPECT_EQ(undoSteps(), stepsBefore + 3);
    EXPECT_EQ(small->attributedString()->attributeAtIndex(Str::underlineStyleAttributeName, 0).toInt(), 1);

    // Nothing is written while typing.
    image->layers().activateMerger(large);
    tool->startEditingAtLocationAddLayer({6, 32}, false);
    ASSERT_TRUE(image->isTyping());
    // Taken after typing began, so that the comparison covers only what the update does during the
    // edit.
    const Str typed = *large->attributedString();
    set(TavTextTool::kTextKerningKey, 5);
    tool->updateAttributeInSelectedLayers(Str::kernAttributeName);
    EXPECT_EQ(*large->attributedString(), typed);
    tool->endEditingAndApplyWithUndoTitle(std::nullopt);
}

TEST_F(TextToolStyleTest, ReadingTheLayersNeverWritesBackIntoThem)
{
    // An options bar applies every reported change to the selected layers.
    const auto bar = std::make_shared<int>(0);
    int writes = 0;
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(bar),
        [&](const TavNotification& notification) {
            // The notification comes from every property owner, so those of other objects are
            // passed over.
            if (!tool->properties()->containsProperty(notification.object<TavProperty>())) return;
            const int before = undoSteps();
            tool->updateAttributeInSelectedLayers(TavTextTool::kFontSizeAttributeName);
            writes += undoSteps() - before;
        },
        TavPropertyValueChangedNotification);
    // The first layer loads size 20. The second makes the size mixed and reports a change to 0,
    // which the bar answers with an update; if that went through, both layers would get the size
    // 0.
    textLayer("a", 20);
    textLayer("b", 40, 30);
    EXPECT_EQ(value(TavTextTool::kFontSizeKey), 0);
    EXPECT_EQ(writes, 0);
    // The callback refers to local variables by reference, so it must be gone before the test
    // returns.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(bar));
}

TEST_F(TextToolStyleTest, FamilySwitchesKeepTheFaceOrFallBack)
{
    tool->setFontFamily("DejaVu Serif");
    tool->setFontTypeface("Bold Italic");
    // The typeface is matched by meaning and not by spelling: this family calls its slanted faces
    // Oblique, so Bold Italic becomes Bold Oblique. An unknown family has nothing to match and
    // resets both names to the defaults.
    tool->setFontFamily("DejaVu Sans");
    EXPECT_EQ(tool->fontTypeface(), "Bold Oblique");
    tool->setFontFamily("No Such Family");
    EXPECT_EQ(tool->fontFamily(), "DejaVu Sans");
    EXPECT_EQ(tool->fontTypeface(), "Book");

    // A pair that no longer exists after the font list changed becomes the defaults, unreported.
    tool->setFontFamily("DejaVu Serif");
    // The setter takes a name that the family lacks and keeps it. The pair is only checked when
    // the font list is reported as changed.
    tool->setFontTypeface("Gone");
    const auto listener = std::make_shared<int>(0);
    int reports = 0;
    // Added after the two setters, so that their own changes are not counted. It is removed again
    // right after the font list's notification because it refers to the local counter.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(listener), [&](const TavNotification&) { ++reports; }, TavPresetItemDidChange);
    TavNotificationCenter::defaultCenter()->postNotificationName(TavFontManager::fontListDidChangeNotification);
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(listener));
    EXPECT_EQ(tool->fontFamily(), "DejaVu Sans");
    EXPECT_EQ(tool->fontTypeface(), "Book");
    EXPECT_EQ(reports, 0);
    // A typeface the family lacks still makes the family's default font.
    tool->setFontTypeface("Gone");
    EXPECT_EQ(tool->fontFromProperties().postscriptName, "DejaVuSans");
}

}  // namespace
