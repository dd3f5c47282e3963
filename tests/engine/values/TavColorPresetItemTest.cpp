// Colour items: the four models held at once at the editors' precision, the dictionary form,
// equality, edits through the parameter set, slider images and swatch dictionaries.

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavNotificationCenter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Far finer than one 8-bit step, which is 1/255 or about 0.0039. A component left at 0.5 instead
// of 128/255 (0.50196) therefore fails.
constexpr float kTolerance = 1e-6f;

// Reads through the parameter set by key, the same path an editor takes, so the tests cover the
// derived models as well as the colour that color() returns.
float valueOf(const TavColorPresetItem& item, const char* key) { return item.properties()->floatForKey(key); }

TEST(ColorModels, OneColourIsHeldInEveryModelAtTheEditorsPrecision)
{
    // 0.5 * 255 is 127.5 and is held as 128/255, both under the RGB keys and in the slots "a", "b"
    // and "c". The HSV value and the CMYK black go to whole percents instead: 128/255 is 50.196 %,
    // which becomes 0.5.
    const auto grey = TavColorPresetItem::createWithRedGreenBlue(0.5, 0.5, 0.5);
    for (const char* key : {"red", "green", "blue", "a", "b", "c"}) EXPECT_NEAR(valueOf(*grey, key), 128.0f / 255, kTolerance) << key;
    EXPECT_EQ(valueOf(*grey, "hue"), 0);
    EXPECT_EQ(valueOf(*grey, "saturation"), 0);
    EXPECT_NEAR(valueOf(*grey, "value"), 0.5f, kTolerance);
    EXPECT_NEAR(valueOf(*grey, "black"), 0.5f, kTolerance);
    EXPECT_EQ(grey->space(), TavColorPresetItem::RGB);
    EXPECT_EQ(grey->name(), "Color");

    // White has no hue that could be worked out from its RGB. An item entered through HSV has to
    // keep the hue it was given, while the white entered through RGB further down reports 0.
    const auto hsvWhite = TavColorPresetItem::createWithHueSaturationValue(0.5, 0, 1);
    EXPECT_EQ(hsvWhite->color(), TavColor::white());
    EXPECT_NEAR(valueOf(*hsvWhite, "hue"), 0.5f, kTolerance);
    EXPECT_EQ(hsvWhite->space(), TavColorPresetItem::HSV);
    const auto rgbWhite = TavColorPresetItem::whiteColor();
    EXPECT_EQ(rgbWhite->color(), TavColor::white());
    EXPECT_EQ(valueOf(*rgbWhite, "hue"), 0);

    // Whole degrees, whole percents, whole L*a*b* units.
    const auto odd = TavColorPresetItem::createWithHueSaturationValue(0.1234, 0.456, 0.789);
    // 0.1234 of a turn is 44.42 degrees, held as 44, and 0.456 is held as 46 %. The tolerance is
    // wider here because multiplying by 360 or 100 also multiplies the float error.
    EXPECT_NEAR(valueOf(*odd, "hue") * 360, 44.0f, 1e-4f);
    EXPECT_NEAR(valueOf(*odd, "saturation") * 100, 46.0f, 1e-4f);
    // Rounding goes to the nearest unit on both sides of zero: 53.4 becomes 53, -20.6 becomes -21
    // and 30.2 becomes 30.
    const auto lab = TavColorPresetItem::createWithLightnessComponentAComponentB(53.4, -20.6, 30.2);
    EXPECT_EQ(valueOf(*lab, "labL"), 53);
    EXPECT_EQ(valueOf(*lab, "labA"), -21);
    EXPECT_EQ(valueOf(*lab, "labB"), 30);
    // The key "b" names the second slot of the source space, not blue and not labB. For a Lab item
    // it therefore holds the same number as labA.
    EXPECT_EQ(valueOf(*lab, "b"), -21);
    const auto ink = TavColorPresetItem::createWithCyanMagentaYellowBlack(0, 1, 1, 0);
    EXPECT_EQ(ink->color(), (TavColor{1, 0, 0, 1}));
    // 0.2 * 255 is exactly 51, so this grey passes through the 8-bit step unchanged.
    EXPECT_EQ(TavColorPresetItem::createWithColor(TavColor::grey(0.2, 1))->color(), TavColor(51.0f / 255, 51.0f / 255, 51.0f / 255, 1));
}

TEST(ColorModels, AnEditMakesItsModelTheSourceSpaceAndReportsTheChange)
{
    const auto color = TavColorPresetItem::redColor();
    int reports = 0;
    // The pointer serves only as the observer's identity. Adding and removing must use the same
    // one, and the removal has to come before the test ends because the block captures the local
    // counter by reference.
    const auto listener = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(listener), [&](const TavNotification&) { ++reports; }, TavPresetItemDidChange);
    // Red has hue 0 with full saturation and value. Only the hue changes, so half a turn gives
    // cyan, and slot "a" now holds the hue instead of the red component.
    color->properties()->setFloatForKey(0.5f, "hue");
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(listener));
    EXPECT_EQ(color->space(), TavColorPresetItem::HSV);
    EXPECT_NEAR(valueOf(*color, "a"), 0.5f, kTolerance);
    EXPECT_EQ(color->color(), (TavColor{0, 1, 1, 1}));
    // One edit may be announced more than once, so only the lower bound is checked.
    EXPECT_GE(reports, 1);
    EXPECT_TRUE(color->isPropertyChanged());
}

TEST(ColorDictionary, HoldsTheSlotsOfTheSourceSpaceOnly)
{
    const auto ink = TavColorPresetItem::createWithCyanMagentaYellowBlack(0.1, 0.2, 0.3, 0.4);
    const QVariantMap dictionary = ink->dictionaryValue();
    EXPECT_EQ(dictionary.value("name").toString(), "Color");
    EXPECT_EQ(dictionary.value("version").toInt(), 1);
    EXPECT_FALSE(dictionary.contains("type"));
    const QVariantMap stored = dictionary.value("properties").toMap();
    // The keys are compared as a set, so their order does not matter, but a missing or an extra
    // slot fails. CMYK is the space here that needs the fourth slot, "d".
    EXPECT_EQ(QSet<QString>(stored.keyBegin(), stored.keyEnd()), (QSet<QString>{"space", "a", "b", "c", "d"}));
    EXPECT_NEAR(stored.value("d").toDouble(), 0.4, 1e-6);

    // The round trip must bring back the ink split as well as the visible colour, because
    // different amounts of black can give the same RGB.
    const auto read = TavPresetItem::createWithDictionary<TavColorPresetItem>(dictionary);
    EXPECT_TRUE(read->isEqual(*ink));
    EXPECT_NEAR(valueOf(*read, "black"), 0.4f, kTolerance);

    // The same colour entered again through RGB loses "d".
    const TavColor rgb = ink->color();
    ink->properties()->setFloatForKey(float(rgb.red()), "red");
    ink->properties()->setFloatForKey(float(rgb.green()), "green");
    // Blue is moved by one 8-bit step so that at least one of the three writes differs from the
    // value already held and counts as an edit.
    ink->properties()->setFloatForKey(float(rgb.blue()) + 1.0f / 255, "blue");
    EXPECT_EQ(ink->space(), TavColorPresetItem::RGB);
    EXPECT_FALSE(ink->dictionaryValue().value("properties").toMap().contains("d"));
}

TEST(ColorDictionary, LoadsLabSlotsWhole)
{
    // Lab components lie outside 0 to 1 and can be negative. A loader that limited or scaled the
    // slots like RGB would turn -60 and 90 into something else.
    const auto lab = TavColorPresetItem::createWithLightnessComponentAComponentB(40, -60, 90);
    const auto read = TavPresetItem::createWithDictionary<TavColorPresetItem>(lab->dictionaryValue());
    EXPECT_EQ(read->space(), TavColorPresetItem::Lab);
    EXPECT_EQ(valueOf(*read, "labA"), -60);
    EXPECT_EQ(valueOf(*read, "labB"), 90);
    EXPECT_TRUE(read->isEqualToColor(*lab));
    EXPECT_TRUE(read->copy()->isEqual(*lab));
}

TEST(ColorDictionary, GreyAndEmptyDictionariesLoadAsBlack)
{
    // The space survives loading although the stored 0.7 does not: the item still says Grey, while
    // its slot reads 0 and its colour is opaque black.
    const auto grey = TavPresetItem::createWithDictionary<TavColorPresetItem>(
        {{"name", "Grey"}, {"properties", QVariantMap{{"space", 4}, {"a", 0.7}, {"b", 0.7}, {"c", 0.7}}}});
    EXPECT_EQ(grey->color(), (TavColor{0, 0, 0, 1}));
    EXPECT_EQ(grey->space(), TavColorPresetItem::Grey);
    EXPECT_EQ(valueOf(*grey, "a"), 0);
    // With no "properties" entry at all the item falls back to RGB, again as opaque black.
    const auto empty = TavPresetItem::createWithDictionary<TavColorPresetItem>({{"name", "Nothing"}});
    EXPECT_EQ(empty->color(), (TavColor{0, 0, 0, 1}));
    EXPECT_EQ(empty->space(), TavColorPresetItem::RGB);
}

TEST(ColorEquality, SameRGBInOtherSpacesIsTheSameColourButNotTheSameItem)
{
    // isEqualToColor compares the resulting colour, while isEqual also takes in the source space
    // and the name. Both items are white, but one was entered through RGB and the other through
    // HSV.
    const auto rgb = TavColorPresetItem::createWithRedGreenBlue(1, 1, 1);
    const auto hsv = TavColorPresetItem::createWithHueSaturationValue(0, 0, 1);
    EXPECT_TRUE(rgb->isEqualToColor(*hsv));
    EXPECT_FALSE(rgb->isEqual(*hsv));
    EXPECT_TRUE(rgb->isEqual(*TavColorPresetItem::whiteColor()));
    const auto renamed = TavColorPresetItem::whiteColor();
    renamed->setNameQuiet("Paper");
    EXPECT_FALSE(rgb->isEqual(*renamed));
    // Takes the text after the last ": ", so whatever the description puts before the components
    // does not matter here.
    EXPECT_EQ(rgb->description().section(": ", -1), "1.000000,1.000000,1.000000");
}

TEST(ColorImages, SliderImagesRunEachComponentOverItsRange)
{
    const auto color = TavColorPresetItem::createWithRedGreenBlue(0.2, 0.4, 0.6);
    // The image varies one component from its minimum to its maximum and leaves the others as they
    // are. For 0.2, 0.4, 0.6 green stays at 102 and blue at 153 while red runs from 0 to 255,
    // reaching the full value at the last pixel.
    const QImage red = color->properties()->propertyForKey("red")->controlImage();
    ASSERT_EQ(red.size(), QSize(200, 1));
    EXPECT_EQ(red.pixelColor(0, 0), QColor(0, 102, 153));
    EXPECT_EQ(red.pixelColor(199, 0), QColor(255, 102, 153));
    const QImage hue = color->properties()->propertyForKey("hue")->controlImage();
    EXPECT_EQ(hue.pixelColor(0, 0), QColor(255, 0, 0));
    // i / 200 of a turn: pixel 100 is cyan.
    EXPECT_EQ(hue.pixelColor(100, 0), QColor(0, 255, 255));
    const QImage black = color->properties()->propertyForKey("black")->controlImage();
    EXPECT_EQ(black.pixelColor(199, 0), QColor(0, 0, 0));
    const TavBitmapImage thumbnail = color->thumbnailWithSize({10, 6});
    EXPECT_EQ(thumbnail.sizeInPoints(), QSizeF(10, 6));
    EXPECT_EQ(thumbnail.bitmap().pixelColor(0, 0), QColor(51, 102, 153));
}

// One table row: what labels failure messages, and made tells whether an item is expected. With
// made false, color and name are not looked at.
struct SwatchCase {
    const char* what;
    QVariantMap swatch;
    bool made;
    TavColor color;
    QString name;
};

TEST(ColorSwatches, SwatchDictionariesOfAdobeFiles)
{
    // 180 of 360 degrees is hue 0.5. The same value also stands in rows whose value type takes
    // plain numbers, where it has to read as 0.
    const QVariantMap angle{{"UnitType", 0}, {"Value", 180.0}};
    // The full value depends on valueType: 1.0 for Float32, 65535 for Int16, 100 for Percent.
    // Unnamed swatches get a name from their components in 255ths, so 0.5 shows as 128. The colour
    // model may be a number or a text; grey gives a black item as text but no item as the number
    // 8.
    const QList<SwatchCase> cases{
        {"unnamed RGB",
         {{"colorModel", 0}, {"valueType", "Float32"}, {"w", 1.0}, {"x", 0.5}, {"y", 0.0}},
         true,
         {1, 128.0 / 255, 0, 1},
         "r=255 g=128 b=0"},
        {"named",
         {{"name", "$$$/Swatch/Name=Leaf"}, {"colorModel", 0}, {"valueType", "Int16"}, {"w", 0}, {"x", 65535}, {"y", 0}},
         true,
         {0, 1, 0, 1},
         "Leaf"},
        {"swatch exchange grey", {{"colorModel", "Gray"}, {"valueType", "Float32"}, {"z", 0.5}}, true, {0, 0, 0, 1}, "r=0 g=0 b=0"},
        {"swatch exchange RGB",
         {{"colorModel", "RGB "}, {"valueType", "Float32"}, {"w", 0.0}, {"x", 0.0}, {"y", 1.0}},
         true,
         {0, 0, 1, 1},
         "r=0 g=0 b=255"},
        {"CMYK inks are 1 - value",
         {{"colorModel", 2}, {"valueType", "Int16"}, {"w", 65535}, {"x", 0}, {"y", 0}, {"z", 65535}},
         true,
         {1, 0, 0, 1},
         "c=0 m=255 y=255 k=0"},
        {"HSB with an angle",
         {{"colorModel", 1}, {"valueType", "Percent"}, {"w", angle}, {"x", 100}, {"y", 100}},
         true,
         {0, 1, 1, 1},
         "h=128 s=255 v=255"},
        {"grey 8", {{"colorModel", 8}, {"valueType", "Int16"}, {"z", 5000}}, false, {}, {}},
        {"model 3", {{"colorModel", 3}}, false, {}, {}},
        {"model 6", {{"colorModel", 6}}, false, {}, {}},
        {"model 9", {{"colorModel", 9}}, false, {}, {}},
        // A dictionary where only a number is allowed reads as 0.
        {"angle in Int16",
         {{"colorModel", 0}, {"valueType", "Int16"}, {"w", angle}, {"x", 65535}, {"y", 0}},
         true,
         {0, 1, 0, 1},
         "r=0 g=255 b=0"},
        {"angle in Float32",
         {{"colorModel", 0}, {"valueType", "Float32"}, {"w", angle}, {"x", 0.0}, {"y", 0.0}},
         true,
         {0, 0, 0, 1},
         "r=0 g=0 b=0"},
        {"text values",
         {{"colorModel", 0}, {"valueType", "Float32"}, {"w", "1"}, {"x", QVariantList{1}}, {"y", 0.0}},
         true,
         {0, 0, 0, 1},
         "r=0 g=0 b=0"},
        {"infinite value", {{"colorModel", 0}, {"valueType", "Float32"}, {"w", qInf()}, {"x", 1e300}, {"y", 0.0}}, true, {0, 1, 0, 1}, {}},
    };
    for (const SwatchCase& c : cases) {
        const auto item = TavColorPresetItem::createWithDictACOorASE(c.swatch);
        // Stops the whole table on a mismatch, since the checks below read the item.
        ASSERT_EQ(item != nullptr, c.made) << c.what;
        if (!item) continue;
        const TavColor got = item->color();
        EXPECT_NEAR(got.red(), c.color.red(), 1e-6) << c.what;
        EXPECT_NEAR(got.green(), c.color.green(), 1e-6) << c.what;
        EXPECT_NEAR(got.blue(), c.color.blue(), 1e-6) << c.what;
        // A null name in the row means that the name is not checked, which the row with the
        // infinite value uses.
        if (!c.name.isNull()) {
            EXPECT_EQ(item->name(), c.name) << c.what;
        }
    }
}

TEST(ColorSwatches, LabSwatchesReadSigned16BitHundredths)
{
    // 65536 - 500 is the unsigned 16-bit form of -500, which read as hundredths gives -5. Read
    // unsigned it would be far outside the range.
    const auto lab = TavColorPresetItem::createWithDictACOorASE(
        {{"colorModel", 7}, {"valueType", "Int16"}, {"w", 5000}, {"x", 65536 - 500}, {"y", 1200}});
    ASSERT_TRUE(lab);
    EXPECT_EQ(valueOf(*lab, "labL"), 50);
    EXPECT_EQ(valueOf(*lab, "labA"), -5);
    EXPECT_EQ(valueOf(*lab, "labB"), 12);
    // The generated name multiplies each component by 255 without scaling it to 0 to 1 first: 50 *
    // 255 is 12750 and -5 * 255 is -1275.
    EXPECT_EQ(lab->name(), "l=12750 a=-1275 b=3060");
    // In 8 bits lightness runs over the full byte, so 255 is 100, and the other two are offset by
    // 128: 100 - 128 is -28 and 200 - 128 is 72.
    const auto int8 =
        TavColorPresetItem::createWithDictACOorASE({{"colorModel", 7}, {"valueType", "Int8"}, {"w", 255}, {"x", 100}, {"y", 200}});
    EXPECT_EQ(valueOf(*int8, "labL"), 100);
    EXPECT_EQ(valueOf(*int8, "labA"), -28);
    EXPECT_EQ(valueOf(*int8, "labB"), 72);
}

}  // namespace
