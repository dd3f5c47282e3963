// The colour-range adjustments: hue/saturation with its hue-range boundaries and its pick on the
// canvas, selective colour and selective HSL: their properties, what their operations receive,
// the boundaries' order and the resets.

#include "platform/TavLocalization.h"
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/adjustments/TavHueSaturationAdjustment.h"
#include "engine/adjustments/TavSelectiveAdjustments.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavColorSpaces.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/layers/TavImageLayers.h"

#include <cmath>
#include <limits>

namespace {

// The order carries meaning. The hue ranges follow the colour wheel in steps of 60° and match the
// "range" numbers from 2 on: reds at index 0 are 2, blues at index 4 are 6. The expected key lists
// are built by joining these two lists.
const QStringList kRangeNames{"reds", "yellows", "greens", "cyans", "blues", "magentas"};
const QStringList kTonalNames{"whites", "neutrals", "blacks"};

// The 33 colour keys of hue/saturation in order.
QStringList hueSaturationColorKeys()
{
    QStringList keys{"hue", "saturation", "lightness"};
    // Three master keys plus ten groups of three make 33. Hue comes first in each triple, so the
    // tests can tell a hue key by i % 3 == 0.
    for (const QString& range : kRangeNames + kTonalNames + QStringList{"colorize"})
        keys << range + "Hue" << range + "Saturation" << range + "Lightness";
    return keys;
}

// The order is outer minimum, outer maximum, inner minimum, inner maximum, not the order along the
// wheel. All expected boundary lists in the tests follow it.
QStringList boundaryKeysOf(const QString& range)
{
    return {range + "HueOuterRangeMin", range + "HueOuterRangeMax", range + "HueInnerRangeMin", range + "HueInnerRangeMax"};
}

QStringList allBoundaryKeys()
{
    QStringList keys;
    for (const QString& range : kRangeNames) keys += boundaryKeysOf(range);
    return keys;
}

// The option numbers a pop-up of the property offers: those of its list within its limits.
QList<int> offeredOptions(const TavProperty& property)
{
    QList<int> numbers;
    const auto* definition = TavOptionListDefinition::definitionNamed(property.dataObj()->name());
    // Without a definition, or with one that has no rows, the result is an empty list, which then
    // fails the comparison in the test.
    if (!definition || !definition->rows) return numbers;
    // The property's own limits cut the list. With a minimum of 2, for example, option 1 drops
    // out, as the selective HSL test expects.
    for (const TavOptionRow& option : *definition->rows)
        if (!option.separator && option.number >= property.minimumValue() && option.number <= property.maximumValue())
            numbers.append(int(option.number));
    return numbers;
}

// An angle in turns, as a boundary stores it: the property keeps whole degrees.
constexpr float deg(float degrees) { return degrees / 360; }

// The hue is given in turns, at full saturation and brightness: 0 gives red and 2.0 / 3 gives
// blue.
TavColor hueColor(double hue)
{
    double r = 0, g = 0, b = 0;
    TavHSBToRGB(hue, 1, 1, &r, &g, &b);
    return TavColor(float(r), float(g), float(b), 1);
}

}  // namespace

// Adds two listeners to the session fixture, one noting the key of each changed property and one
// counting synchronous canvas refreshes. The helpers create adjustments directly through their
// factories, or as a quick adjustment with its tool when a test needs clicks.
class ColorRangeAdjustmentTest : public SessionTest {
protected:
    ColorRangeAdjustmentTest()
    {
        // No object is named, so changes of properties outside the adjustment under test are noted
        // too. Tests that compare changedKeys clear it right before the call they examine.
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification& n) {
                if (const auto property = n.object<TavProperty>()) changedKeys.append(property->propertiesKey());
            },
            TavPropertyValueChangedNotification);
        document->center->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification& n) {
                // A request without the "synchronously" entry yields an invalid QVariant, which
                // reads as false and is not counted.
                if (n.objectDictionary().value("synchronously").toBool()) ++synchronousRefreshes;
            },
            TavCanvasRequests::TavCanvasRefreshRequest);
    }
    ~ColorRangeAdjustmentTest() override
    {
        // Both callbacks capture this, so they have to go before the fixture does. The default
        // centre is shared and lives on after the test.
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token));
        document->center->removeObserver(TavObjectRef(m_token));
    }

    std::shared_ptr<TavAdjustment2> layerOf(const char* className)
    {
        // Calls the registered factory itself, without a session or a tool. The cast gives null if
        // the factory makes something other than an adjustment.
        return std::dynamic_pointer_cast<TavAdjustment2>(TavEditableAdjustment::adjustmentClassForName(QString::fromLatin1(className))(image, nullptr));
    }
    std::shared_ptr<TavHueSaturationAdjustment> hueSaturationLayer()
    {
        return std::dynamic_pointer_cast<TavHueSaturationAdjustment>(layerOf("TavHueSaturationAdjustment"));
    }
    static QVariantMap sentBy(TavAdjustment2& adjustment)
    {
        // The operation holds the parameters of the last update, so they are refreshed before
        // being read. The map is returned by value: after a further change a test has to call this
        // again.
        adjustment.updateOperationsParameters();
        return adjustment.adjustmentOperation()->parameters();
    }
    static float valueOf(const TavAdjustment2& adjustment, const QString& key) { return adjustment.properties()->floatForKey(key); }
    // Goes through the ordinary setter, which announces the change. The boundary order depends on
    // that announcement, so one call may move several boundaries.
    static void set(TavAdjustment2& adjustment, const QString& key, float value) { adjustment.properties()->setFloatForKey(value, key); }

    // A quick hue/saturation on the paint layer, which holds red, blue and grey squares; its tool
    // is active.
    std::shared_ptr<TavHueSaturationAdjustment> startQuickOnColours()
    {
        // Four squares of 16 pixels lie side by side from x = 0 to 64. The k...Point constants
        // each fall 4 pixels inside one of them.
        paint(raster, TavRect(0, 0, 16, 16), kRed);
        paint(raster, TavRect(16, 0, 16, 16), kBlue);
        paint(raster, TavRect(32, 0, 16, 16), TavColor(0.5f, 0.5f, 0.5f, 1));
        paint(raster, TavRect(48, 0, 16, 16), kCrimson);
        image->sessions().startQuickAdjustmentWithClass(QStringLiteral("TavHueSaturationAdjustment"));
        // Null when the session did not start or runs another kind of adjustment; callers check or
        // use it at once.
        return std::dynamic_pointer_cast<TavHueSaturationAdjustment>(image->sessions().activeQuickAdjustment());
    }
    // A click of the hosting tool at the document point.
    static void click(TavTool& tool, TavPoint point)
    {
        // One event serves for press and release, with no move in between.
        const auto event = TavEvent::create();
        event->setLocation(point);
        tool.beginWithEvent(event);
        tool.endWithEvent(event);
    }
    // The boundaries of the range, in turns, in key order.
    static QList<float> boundariesOf(const TavAdjustment2& adjustment, const QString& range)
    {
        QList<float> values;
        for (const QString& key : boundaryKeysOf(range)) values.append(valueOf(adjustment, key));
        return values;
    }

    // x = 4, 20, 36 and 52 fall into the squares starting at 0, 16, 32 and 48.
    static constexpr TavPoint kRedPoint{4, 4};
    static constexpr TavPoint kBluePoint{20, 4};
    static constexpr TavPoint kGreyPoint{36, 4};
    static constexpr TavPoint kCrimsonPoint{52, 4};
    const TavColor kRed{1, 0, 0, 1};
    const TavColor kBlue{0, 0, 1, 1};
    // Hue 0.95: a red a little below a full turn.
    const TavColor kCrimson{1, 0, 0.3f, 1};
    // Keys in the order of their announcements. A key that changes twice is listed twice.
    QStringList changedKeys;
    int synchronousRefreshes = 0;

private:
    // Identifies the fixture to both notification centres when observers are added and removed.
    // The number it holds is not used.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// ---- Parameter sets ---------------------------------------------------------------------------------

TEST_F(ColorRangeAdjustmentTest, HueSaturationBuildsItsFiftyNinePropertiesInOrder)
{
    const auto adjustment = hueSaturationLayer();
    // 2 + 33 + 24 = 59 keys.
    const QStringList expected = QStringList{"range", "colorize"} + hueSaturationColorKeys() + allBoundaryKeys();
    ASSERT_EQ(expected.size(), 59);
    const QStringList all = adjustment->properties()->allKeys();
    // The base class may put its own properties first, so the tail of the list is compared.
    EXPECT_EQ(all.mid(all.size() - 59), expected);

    const auto range = adjustment->properties()->propertyForKey("range");
    EXPECT_EQ(range->dataObj()->name(), "Color Ranges");
    EXPECT_EQ(range->toolTipName(), "Range");
    EXPECT_EQ(offeredOptions(*range), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const QStringList colorKeys = hueSaturationColorKeys();
    for (int i = 0; i < colorKeys.size(); ++i) {
        SCOPED_TRACE(qPrintable(colorKeys[i]));
        const auto property = adjustment->properties()->propertyForKey(colorKeys[i]);
        // Hues reach 180 either way, saturation and lightness 100.
        const float limit = i % 3 == 0 ? 180 : 100;
        // Titled with its key as the string table shows it.
        EXPECT_EQ(property->title(), TavLocalization::tr("Adjustments", colorKeys[i]));
        EXPECT_EQ(property->minimumValue(), -limit);
        EXPECT_EQ(property->maximumValue(), limit);
        EXPECT_EQ(property->value(), 0);
        EXPECT_TRUE(property->biDirectional());
        EXPECT_EQ(property->incrementStep(), 1);
    }
}

TEST_F(ColorRangeAdjustmentTest, EachHueRangeHasItsLimitsDefaultsAndStrip)
{
    // Degrees: limits, default outer band, default inner band; then the strip's first hue (twelfths).
    struct RangeRow {
        // Reds and magentas pass the ends of the wheel, with limits such as -90 or 390. This keeps
        // minimum below maximum in every row, with no wrap inside a range.
        QString range;
        double minimum, maximum, outerMin, outerMax, innerMin, innerMax;
        // The centre in twelfths less three, modulo 12. Reds: 0 - 3 gives 9, which is 270°.
        // Yellows: 2 - 3 gives 11.
        int stripStart;
    };
    // Each row is its centre ±90 for the limits, ±30 for the outer and ±15 for the inner band.
    // Blues at 240 have 150 to 330, 210 to 270 and 225 to 255.
    const RangeRow rows[] = {
        {"reds", -90, 90, -30, 30, -15, 15, 9},         {"yellows", -30, 150, 30, 90, 45, 75, 11},
        {"greens", 30, 210, 90, 150, 105, 135, 1},      {"cyans", 90, 270, 150, 210, 165, 195, 3},
        {"blues", 150, 330, 210, 270, 225, 255, 5},     {"magentas", 210, 390, 270, 330, 285, 315, 7},
    };
    const auto adjustment = hueSaturationLayer();
    for (const RangeRow& row : rows) {
        SCOPED_TRACE(qPrintable(row.range));
        const QStringList keys = boundaryKeysOf(row.range);
        // Same order as boundaryKeysOf(), since both are read with the index i.
        const double defaults[] = {row.outerMin, row.outerMax, row.innerMin, row.innerMax};
        for (int i = 0; i < 4; ++i) {
            const auto property = adjustment->properties()->propertyForKey(keys[i]);
            EXPECT_EQ(property->title(), keys[i]);
            EXPECT_NEAR(property->minimumValue() * 360, row.minimum, 1e-4);
            EXPECT_NEAR(property->maximumValue() * 360, row.maximum, 1e-4);
            EXPECT_NEAR(property->value() * 360, defaults[i], 1e-4);
            // Values are stored in turns and shown in degrees, so one step of the control is 1/360
            // of a turn.
            EXPECT_EQ(property->conversionFactor(), 360);
            EXPECT_FLOAT_EQ(property->incrementStep(), 1.0f / 360);
            EXPECT_EQ(property->displayValuePeriod(), std::optional<double>(1));
            EXPECT_TRUE(property->isStaticControlImage());
            // Six hues from a quarter turn below the centre, 30° apart.
            const QImage strip = property->controlImage().convertToFormat(QImage::Format_RGBA8888);
            ASSERT_EQ(strip.size(), QSize(6, 1));
            for (int x = 0; x < 6; ++x) {
                // The modulo carries the strip across red: for the reds 9 to 14 become 9, 10, 11,
                // 0, 1, 2.
                const TavColor hue = hueColor(double((row.stripStart + x) % 12) / 12);
                const QColor pixel = strip.pixelColor(x, 0);
                // The strip has 8 bits per channel, a step of about 0.004, so an exact comparison
                // with the computed colour could fail.
                EXPECT_NEAR(pixel.redF(), hue.r, 0.01) << x;
                EXPECT_NEAR(pixel.greenF(), hue.g, 0.01) << x;
                EXPECT_NEAR(pixel.blueF(), hue.b, 0.01) << x;
            }
        }
    }
    // Shown as angles of a full turn.
    EXPECT_FLOAT_EQ(adjustment->properties()->propertyForKey("redsHueInnerRangeMin")->displayValue(), 345);
    // The display wraps with a period of one turn, so the magentas' upper limit of 390° appears as
    // 30°, just as the reds' -15° appears as 345° above.
    const auto magentasOuterMax = adjustment->properties()->propertyForKey("magentasHueOuterRangeMax");
    EXPECT_NEAR(magentasOuterMax->displayValue(double(magentasOuterMax->maximumValue())).toDouble(), 30, 1e-3);
}

TEST_F(ColorRangeAdjustmentTest, SelectiveKindsBuildTheirKeysAndRanges)
{
    const auto selectiveColor = layerOf("TavSelectiveColorAdjustment");
    QStringList inkKeys;
    // Ten groups of four inks give 40 keys. The hand-over test relies on that number when it takes
    // 40 rows after the first.
    for (const QString& group : QStringList{"master"} + kRangeNames + kTonalNames)
        inkKeys << group + "RedCyan" << group + "GreenMagenta" << group + "BlueYellow" << group + "WhiteBlack";
    const QStringList colorKeys = QStringList{"range"} + inkKeys + QStringList{"relative", "preserveLuminosity"};
    QStringList all = selectiveColor->properties()->allKeys();
    EXPECT_EQ(all.mid(all.size() - colorKeys.size()), colorKeys);
    for (const QString& key : inkKeys) {
        const auto property = selectiveColor->properties()->propertyForKey(key);
        EXPECT_EQ(property->title(), TavLocalization::tr("Adjustments", key));
        EXPECT_EQ(property->minimumValue(), -100);
        EXPECT_EQ(property->maximumValue(), 100);
        EXPECT_TRUE(property->biDirectional());
    }
    EXPECT_EQ(offeredOptions(*selectiveColor->properties()->propertyForKey("range")).size(), 10);

    const auto selectiveHSL = layerOf("TavSelectiveHSLAdjustment");
    // Leaves out the three master keys at the start and the three colorize keys at the end: 33 - 6
    // = 27.
    const QStringList hslKeys = hueSaturationColorKeys().mid(3, 27);
    all = selectiveHSL->properties()->allKeys();
    EXPECT_EQ(all.mid(all.size() - 28), QStringList{"range"} + hslKeys);
    const auto range = selectiveHSL->properties()->propertyForKey("range");
    // The starting value has to be a choice the list offers. As 1 is cut off here, it is 2, the
    // reds.
    EXPECT_EQ(range->value(), 2);
    EXPECT_EQ(offeredOptions(*range), QList<int>({2, 3, 4, 5, 6, 7, 8, 9, 10})) << "Master cannot be chosen";
    for (int i = 0; i < hslKeys.size(); ++i)
        EXPECT_EQ(selectiveHSL->properties()->propertyForKey(hslKeys[i])->maximumValue(), i % 3 == 0 ? 180 : 100) << qPrintable(hslKeys[i]);
}

// ---- Hand-over ----------------------------------------------------------------------------------------

TEST_F(ColorRangeAdjustmentTest, HueSaturationSendsFractionsAndBoundariesAsOffsetsFromTheirCentres)
{
    const auto adjustment = hueSaturationLayer();
    QVariantMap sent = sentBy(*adjustment);
    for (const QString& key : hueSaturationColorKeys()) EXPECT_EQ(sent.value(key), QVariant(0.0)) << qPrintable(key);
    EXPECT_EQ(sent.value("colorize"), QVariant(false));
    for (const char* panelOnly : {"range", "relative", "preserveLuminosity", "opacity"}) EXPECT_FALSE(sent.contains(panelOnly)) << panelOnly;
    // These are float literals because the comparison below is exact: the same float subtraction
    // has to give the same bits. Rounder or longer values could differ in the last place.
    const float centres[] = {0, 0.16666667f, 0.33333334f, 0.5f, 0.6666667f, 0.8333333f};
    // The default bands of ±30° and ±15° in turns. They are the same for all six ranges once the
    // centre is taken off: for yellows, 30° - 60° is -30°, or -1/12.
    const float offsets[] = {-1.0f / 12, 1.0f / 12, -1.0f / 24, 1.0f / 24};
    for (int r = 0; r < 6; ++r) {
        const QStringList keys = boundaryKeysOf(kRangeNames[r]);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(qPrintable(keys[i]));
            const QVariant value = sent.value(keys[i]);
            // The type is checked first because toFloat() would also convert a double, and the
            // boundaries are to arrive as floats.
            ASSERT_EQ(value.typeId(), QMetaType::Float);
            EXPECT_EQ(value.toFloat(), valueOf(*adjustment, keys[i]) - centres[r]);
            // The difference of two rounded floats need not equal the rounded offset, hence the
            // tolerance here next to the exact check above.
            EXPECT_NEAR(value.toFloat(), offsets[i], 1e-6);
        }
    }

    set(*adjustment, "hue", 90);
    set(*adjustment, "bluesSaturation", -50);
    set(*adjustment, "colorize", 1);
    set(*adjustment, "range", 6);
    // The earlier map does not follow the changes. Each value is divided by its limit: 90 / 180 is
    // 0.5 and -50 / 100 is -0.5.
    sent = sentBy(*adjustment);
    EXPECT_EQ(sent.value("hue"), QVariant(0.5));
    EXPECT_EQ(sent.value("bluesSaturation"), QVariant(-0.5));
    EXPECT_EQ(sent.value("colorize"), QVariant(true));
    // Choosing range 6 must not make it a parameter: it steers the panel and the pick.
    EXPECT_FALSE(sent.contains("range"));
}

TEST_F(ColorRangeAdjustmentTest, SelectiveKindsSendTheirValuesAsFractions)
{
    const auto selectiveColor = layerOf("TavSelectiveColorAdjustment");
    QVariantMap sent = sentBy(*selectiveColor);
    // Row 0 is "range", which is not sent. The next 40 rows are the inks, and the two switches
    // after them are checked on their own as booleans.
    for (const TavAdjustmentParameter& row : selectiveColor->parameterRows().subspan(1, 40))
        EXPECT_EQ(sent.value(row.key), QVariant(0.0)) << row.key;
    EXPECT_EQ(sent.value("relative"), QVariant(false));
    EXPECT_EQ(sent.value("preserveLuminosity"), QVariant(false));
    EXPECT_FALSE(sent.contains("range"));
    set(*selectiveColor, "blacksWhiteBlack", -100);
    set(*selectiveColor, "relative", 1);
    sent = sentBy(*selectiveColor);
    EXPECT_EQ(sent.value("blacksWhiteBlack"), QVariant(-1.0));
    EXPECT_EQ(sent.value("relative"), QVariant(true));

    const auto selectiveHSL = layerOf("TavSelectiveHSLAdjustment");
    set(*selectiveHSL, "redsHue", 90);
    set(*selectiveHSL, "redsSaturation", 50);
    sent = sentBy(*selectiveHSL);
    // 90 and 50 arrive as the same fraction because a hue is divided by 180 and a saturation by
    // 100.
    EXPECT_EQ(sent.value("redsHue"), QVariant(0.5));
    EXPECT_EQ(sent.value("redsSaturation"), QVariant(0.5));
    for (const char* never : {"range", "relative", "preserveLuminosity"}) EXPECT_FALSE(sent.contains(never)) << never;
}

// ---- Boundary order -----------------------------------------------------------------------------------

TEST_F(ColorRangeAdjustmentTest, MovingABoundaryPushesItsNeighboursAlong)
{
    struct Case {
        const char* moved;
        float to;
        // outer minimum, outer maximum, inner minimum, inner maximum of the reds afterwards.
        QList<float> expected;
    };
    // The default outer half-width of 30° and inner half-width of 15°, in turns.
    const float o = 1.0f / 12, i = 1.0f / 24;
    // The rule is outer minimum ≤ inner minimum ≤ inner maximum ≤ outer maximum, and the moved
    // boundary wins. Moving the outer minimum to 18° passes both inner ones at -15° and 15°, so
    // they follow to 18°, while the outer maximum at 30° stays. Moving it to -22° passes none and
    // pushes nothing. In the last two rows a full turn is first cut to the limit of ±90°, or
    // ±0.25.
    const Case cases[] = {
        {"redsHueOuterRangeMin", deg(18), {deg(18), o, deg(18), deg(18)}},
        {"redsHueOuterRangeMin", deg(-22), {deg(-22), o, -i, i}},
        {"redsHueInnerRangeMax", deg(-22), {-o, o, deg(-22), deg(-22)}},
        {"redsHueInnerRangeMax", deg(72), {-o, deg(72), -i, deg(72)}},
        {"redsHueOuterRangeMax", deg(-72), {deg(-72), deg(-72), deg(-72), deg(-72)}},
        {"redsHueInnerRangeMin", deg(-36), {deg(-36), o, deg(-36), i}},
        // At the limits the pushed values are the limit too: the cascade ends.
        {"redsHueOuterRangeMin", 1, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"redsHueOuterRangeMax", -1, {-0.25f, -0.25f, -0.25f, -0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moved) + " to " + std::to_string(c.to));
        // A new adjustment for each case, so that every push starts from the default bands.
        const auto adjustment = hueSaturationLayer();
        set(*adjustment, c.moved, c.to);
        // The exact comparison works because a pushed boundary takes over the very value of the
        // moved one.
        EXPECT_EQ(boundariesOf(*adjustment, "reds"), c.expected);
        EXPECT_EQ(boundariesOf(*adjustment, "yellows").first(), 1.0f / 6 - o) << "other ranges stay";
    }

    // Quiet changes and a document's stored boundaries are taken as they are.
    const auto adjustment = hueSaturationLayer();
    // The order is restored in answer to change notifications. With these off, the outer minimum
    // can stand at 72° above an inner minimum of -15°.
    adjustment->properties()->disableNotifications();
    set(*adjustment, "redsHueOuterRangeMin", deg(72));
    adjustment->properties()->enableNotifications();
    EXPECT_EQ(valueOf(*adjustment, "redsHueInnerRangeMin"), -i);
    // Writing and reading back keeps the unordered values, so loading a document does not shift
    // its boundaries.
    const auto read = TavMerger::createWithDictionaryImage(adjustment->dictionaryValue(), image);
    ASSERT_TRUE(read);
    EXPECT_EQ(boundariesOf(*std::dynamic_pointer_cast<TavAdjustment2>(read), "reds"), QList<float>({deg(72), o, -i, i}));

    // Another layer's boundary of the same value is no change of this one's.
    const auto other = hueSaturationLayer();
    set(*other, "redsHueOuterRangeMin", deg(72));
    EXPECT_EQ(valueOf(*other, "redsHueInnerRangeMin"), deg(72));
    // This adjustment still holds an unordered 72°. Had it reacted to the other one's change, its
    // inner boundaries would have been pushed to 72° as well.
    EXPECT_EQ(boundariesOf(*adjustment, "reds"), QList<float>({deg(72), o, -i, i}));
}

TEST_F(ColorRangeAdjustmentTest, EachHueFallsInOneRange)
{
    // A range holds its lower edge but not its upper one: 30° already belongs to the yellows (3),
    // a hair less to the reds (2). From 330° on the hue wraps to the reds, so 0.95 and 1 give 2.
    // NaN also has to end in a valid range, the reds.
    const std::pair<double, int> cases[] = {
        {0, 2},         {1.0 / 12 - 1e-9, 2}, {1.0 / 12, 3}, {0.25, 4}, {5.0 / 12, 5}, {7.0 / 12, 6},
        {0.75, 7},      {11.0 / 12 - 1e-9, 7}, {11.0 / 12, 2}, {0.95, 2}, {1, 2},
        {std::numeric_limits<double>::quiet_NaN(), 2},
    };
    for (const auto& [hue, range] : cases) EXPECT_EQ(TavHueSaturationAdjustment::rangeForHue(hue), range) << hue;
}

// ---- The pick on the canvas -------------------------------------------------------------------------

TEST_F(ColorRangeAdjustmentTest, AClickWithMasterChosenMovesTheMasterValuesIntoThePickedRange)
{
    const auto adjustment = startQuickOnColours();
    ASSERT_TRUE(adjustment);
    ASSERT_EQ(activeTool(), quickAdjustmentTool);
    set(*adjustment, "hue", 20);
    set(*adjustment, "saturation", 10);
    set(*adjustment, "lightness", -5);
    set(*adjustment, "greensHue", 40);
    // The changes above may have asked for refreshes of their own.
    synchronousRefreshes = 0;

    const auto event = TavEvent::create();
    event->setLocation(kRedPoint);
    // The event is begun but not ended: the press alone has to pick, with a single synchronous
    // refresh.
    quickAdjustmentTool->beginWithEvent(event);
    EXPECT_EQ(synchronousRefreshes, 1);
    EXPECT_EQ(valueOf(*adjustment, "range"), 2);
    EXPECT_EQ(valueOf(*adjustment, "redsHue"), 20);
    EXPECT_EQ(valueOf(*adjustment, "redsSaturation"), 10);
    EXPECT_EQ(valueOf(*adjustment, "redsLightness"), -5);
    // The master values are moved, not copied, so the master is back at 0. The greens lose their
    // 40 too, since the pick leaves values in the picked range alone.
    for (const char* reset : {"hue", "saturation", "lightness", "greensHue"}) EXPECT_EQ(valueOf(*adjustment, reset), 0) << reset;
    const float o = 1.0f / 12, i = 1.0f / 24;
    // Red has hue 0, the centre of the reds, so the default band lands where it already was.
    EXPECT_EQ(boundariesOf(*adjustment, "reds"), QList<float>({-o, o, -i, i}));
    ASSERT_TRUE(adjustment->pivotHelper());
    EXPECT_EQ(adjustment->pivotHelper()->location(), kRedPoint);
    // One marker on the tool, which the adjustment also exposes as pivotHelper().
    ASSERT_EQ(quickAdjustmentTool->helpersArr().size(), 1);
    EXPECT_TRUE(quickAdjustmentTool->helpersArr().front()->receiveAllEvents());

    // The picked values reach the operation.
    const QVariantMap sent = sentBy(*adjustment);
    EXPECT_DOUBLE_EQ(sent.value("redsHue").toDouble(), 20.0 / 180);
    EXPECT_EQ(sent.value("hue"), QVariant(0.0));
}

TEST_F(ColorRangeAdjustmentTest, APickKeepsTheChosenBandsOffsetsAroundThePickedHue)
{
    const auto adjustment = startQuickOnColours();
    set(*adjustment, "range", 2);
    // An asymmetric band whose inner middle lies at -7°.
    set(*adjustment, "redsHueOuterRangeMin", deg(-54));
    set(*adjustment, "redsHueInnerRangeMin", deg(-22));
    set(*adjustment, "redsHueInnerRangeMax", deg(8));
    set(*adjustment, "redsHueOuterRangeMax", deg(36));
    set(*adjustment, "redsSaturation", 30);
    click(*quickAdjustmentTool, kBluePoint);

    EXPECT_EQ(valueOf(*adjustment, "range"), 6);
    EXPECT_EQ(valueOf(*adjustment, "bluesSaturation"), 30);
    EXPECT_EQ(valueOf(*adjustment, "redsSaturation"), 0);
    const QList<float> blues = boundariesOf(*adjustment, "blues");
    // The band moves relative to its inner middle, (-22 + 8) / 2 = -7°. The offsets are then -54 +
    // 7 = -47, 36 + 7 = 43, and -15 and 15 for the inner pair. Around blue at 240° that gives 193,
    // 283, 225 and 255.
    const float expected[] = {deg(240 - 47), deg(240 + 43), deg(240 - 15), deg(240 + 15)};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(blues[k], expected[k]) << k;
    const float o = 1.0f / 12, i = 1.0f / 24;
    // The range left behind returns to its default band, as its saturation returned to 0.
    EXPECT_EQ(boundariesOf(*adjustment, "reds"), QList<float>({-o, o, -i, i}));
}

TEST_F(ColorRangeAdjustmentTest, AHueNearAFullTurnPlacesTheRedsBandBelowZero)
{
    const auto adjustment = startQuickOnColours();
    click(*quickAdjustmentTool, kCrimsonPoint);
    EXPECT_EQ(valueOf(*adjustment, "range"), 2);
    // Around -18°, in whole degrees.
    const QList<float> reds = boundariesOf(*adjustment, "reds");
    // The hue of 342° lies beyond the reds' limit of 90°, so it is taken as 342 - 360 = -18°.
    // Adding ±30 and ±15 gives -48, 12, -33 and -3. Without the turn taken off, the values would
    // all be cut to the limit.
    const float expected[] = {deg(-48), deg(12), deg(-33), deg(-3)};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(reds[k], expected[k]) << k;
}

TEST_F(ColorRangeAdjustmentTest, GreysAndColourisingPickNothing)
{
    const auto adjustment = startQuickOnColours();
    set(*adjustment, "hue", 20);
    click(*quickAdjustmentTool, kGreyPoint);
    EXPECT_EQ(valueOf(*adjustment, "hue"), 20);
    // A grey has no hue to choose a range by, so the master stays chosen and keeps its 20.
    EXPECT_EQ(valueOf(*adjustment, "range"), 1);
    ASSERT_TRUE(adjustment->pivotHelper()) << "a grey only moves the marker";
    EXPECT_EQ(adjustment->pivotHelper()->location(), kGreyPoint);

    // Switching colourise takes the marker away; while it is on, clicks change nothing.
    set(*adjustment, "colorize", 1);
    EXPECT_FALSE(adjustment->pivotHelper());
    EXPECT_TRUE(quickAdjustmentTool->helpersArr().isEmpty());
    // This point would pick the reds if colourise were off, so an unchanged range shows that the
    // click was ignored.
    click(*quickAdjustmentTool, kRedPoint);
    EXPECT_FALSE(adjustment->pivotHelper());
    EXPECT_EQ(valueOf(*adjustment, "range"), 1);
    EXPECT_EQ(valueOf(*adjustment, "hue"), 20);
}

TEST_F(ColorRangeAdjustmentTest, DraggingTheMarkerPicksWhereItIs)
{
    const auto adjustment = startQuickOnColours();
    set(*adjustment, "hue", 15);
    click(*quickAdjustmentTool, kGreyPoint);
    // Held locally because the tool drops this marker from its list when the drag begins.
    const auto marker = quickAdjustmentTool->helpersArr().front();

    // The drag's start replaces the marker and remembers the master values; its moves pick.
    quickAdjustmentTool->beginHelper(marker);
    ASSERT_EQ(quickAdjustmentTool->helpersArr().size(), 1);
    EXPECT_NE(quickAdjustmentTool->helpersArr().front(), marker);
    EXPECT_EQ(valueOf(*adjustment, "range"), 1) << "grey";
    // The drag goes on with the old marker although the tool now shows a new one. Its location is
    // set first, as moveHelper() picks at the place the marker reports.
    marker->setLocationInDocumentSpace(kBluePoint);
    quickAdjustmentTool->moveHelper(marker);
    EXPECT_EQ(valueOf(*adjustment, "range"), 6);
    // The start was on grey and picked nothing, so the master's 15 was still there to be moved
    // into the blues.
    EXPECT_EQ(valueOf(*adjustment, "bluesHue"), 15);
    EXPECT_EQ(adjustment->pivotHelper()->location(), kBluePoint);
    quickAdjustmentTool->endHelper(marker);

    // Cancelling takes the marker away.
    image->sessions().cancelQuickAdjustment();
    EXPECT_TRUE(quickAdjustmentTool->helpersArr().isEmpty());
}

TEST_F(ColorRangeAdjustmentTest, AnAdjustmentLayerPicksFromThePictureBelowAsItWasAtTheFirstPick)
{
    paint(raster, TavRect(0, 0, 64, 64), kRed);
    TLAppController::sharedInstance()->addAdjustmentLayer(QStringLiteral("TavHueSaturationAdjustment"));
    ASSERT_EQ(activeTool(), adjustmentTool);
    const auto adjustment = std::dynamic_pointer_cast<TavHueSaturationAdjustment>(image->layers().adjustmentTypeActiveLayer());
    ASSERT_TRUE(adjustment);
    // The first pick of this edit, made while the layer below is still red.
    click(*adjustmentTool, kRedPoint);
    EXPECT_EQ(valueOf(*adjustment, "range"), 2);

    // The layer below turns blue during the edit: the pick still sees red.
    paint(raster, TavRect(0, 0, 64, 64), kBlue);
    set(*adjustment, "range", 1);
    // The range was set back to 1, so the 2 below has to come from this click. A pick from the
    // current picture would give 6.
    click(*adjustmentTool, kBluePoint);
    EXPECT_EQ(valueOf(*adjustment, "range"), 2);
    // Switching the tool closes the edit, and the copy of the picture goes with it.
    container()->setActiveTool(paintTool);

    // The next edit copies the picture below afresh.
    TLAppController::sharedInstance()->editAdjustmentLayer();
    ASSERT_EQ(activeTool(), adjustmentTool);
    click(*adjustmentTool, kBluePoint);
    EXPECT_EQ(valueOf(*adjustment, "range"), 6);
    container()->setActiveTool(paintTool);
}

// ---- Resets -------------------------------------------------------------------------------------------

TEST_F(ColorRangeAdjustmentTest, HueSaturationsResetAnnouncesEveryValueAndDropsTheMarker)
{
    const auto adjustment = startQuickOnColours();
    click(*quickAdjustmentTool, kRedPoint);
    ASSERT_TRUE(adjustment->pivotHelper());
    set(*adjustment, "redsHue", 50);
    set(*adjustment, "range", 3);
    set(*adjustment, "yellowsHueOuterRangeMin", deg(72));
    // Drops the changes made by the click and the settings above, so the list holds those of the
    // reset alone.
    changedKeys.clear();

    adjustment->resetAdjustments();
    EXPECT_FALSE(adjustment->pivotHelper());
    EXPECT_TRUE(quickAdjustmentTool->helpersArr().isEmpty());
    // The colour values go back before "range", although "range" is the first property in key
    // order.
    EXPECT_EQ(changedKeys.mid(0, 2), QStringList({"redsHue", "range"}));
    EXPECT_TRUE(changedKeys.contains("yellowsHueOuterRangeMin"));
    // Setting the outer minimum to 72° had pushed this inner one from 45° to 72°. The reset has to
    // bring back both.
    EXPECT_FLOAT_EQ(valueOf(*adjustment, "yellowsHueInnerRangeMin"), deg(45));
    for (const QString& key : allBoundaryKeys()) {
        // The reset touches the values and must leave each boundary its hue strip.
        EXPECT_FALSE(adjustment->properties()->propertyForKey(key)->controlImage().isNull()) << qPrintable(key);
        // In whole degrees, as the property keeps what it is given.
        EXPECT_FLOAT_EQ(valueOf(*adjustment, key), adjustment->properties()->propertyForKey(key)->defaultValue()) << qPrintable(key);
    }
}

TEST_F(ColorRangeAdjustmentTest, SelectiveResetsReturnEveryValueInOrder)
{
    const auto selectiveColor = layerOf("TavSelectiveColorAdjustment");
    set(*selectiveColor, "blacksWhiteBlack", -100);
    set(*selectiveColor, "masterRedCyan", 10);
    set(*selectiveColor, "range", 4);
    set(*selectiveColor, "relative", 1);
    set(*selectiveColor, "preserveLuminosity", 1);
    changedKeys.clear();
    selectiveColor->resetAdjustments();
    // The whole list is compared, so unchanged values must not be announced and each changed one
    // appears once. The inks come in key order, not in the order they were set above, and "range"
    // and the switches follow.
    EXPECT_EQ(changedKeys, QStringList({"masterRedCyan", "blacksWhiteBlack", "range", "relative", "preserveLuminosity"}));
    EXPECT_FALSE(selectiveColor->properties()->boolForKey("relative")) << "absolute mode";
    EXPECT_FALSE(selectiveColor->properties()->boolForKey("preserveLuminosity"));

    const auto selectiveHSL = layerOf("TavSelectiveHSLAdjustment");
    set(*selectiveHSL, "blacksLightness", 20);
    set(*selectiveHSL, "range", 9);
    changedKeys.clear();
    selectiveHSL->resetAdjustments();
    EXPECT_EQ(changedKeys, QStringList({"blacksLightness", "range"}));
    // Back to the reds rather than to 1, which this kind does not offer.
    EXPECT_EQ(valueOf(*selectiveHSL, "range"), 2);
}
