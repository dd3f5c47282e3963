// The parameters of the parametric and levels adjustments: each kind's properties against its
// published table, the values their operations receive, and their resets.

#include "platform/TavLocalization.h"
#include "tests/engine/sessions/SessionFixture.h"

#include "ui/dialogs/TLAdjustmentController.h"
#include "engine/adjustments/TavLevelsAdjustment.h"
#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavPropertiesAction.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLTextField.h"

#include <QPushButton>

#include <QOpenGLFunctions>

#include <cmath>
#include <string>

namespace {

// One row of a kind's table as users are told it: "step" 0 is a dash (the property's own step);
// "display" names a bi-directional slider and the decimals; "sent" is the conversion.
struct TableRow {
    // Names the property and, unless "sent" is "none", the entry in the operation's parameters.
    const char* key;
    // The untranslated title: the test passes it through the "Adjustments" translation before
    // comparing.
    const char* title;
    double minimum, maximum, defaultValue, step;
    // Searched for "bi-directional" and "decimals 1", so one text can hold both, as exposure's
    // does; without the latter, 0 decimals are expected.
    std::string display;
    // One of "none", "/100", "/255", "float" or "int"; expectSent takes whatever else it finds as
    // a bool.
    std::string sent;
    // Null means that the property's tool tip must be empty.
    const char* toolTip = nullptr;
    // The name of the option list; null means that the property must have no data object at all.
    const char* options = nullptr;
};

struct KindTable {
    const char* className;
    // The order counts: it must match both the adjustment's parameter rows and the end of its list
    // of property keys.
    std::vector<TableRow> rows;
};

// The user's -100 to 100 reaches the operation as -1 to 1, so 50 is sent as 0.5.
TableRow percent(const char* key, const char* title) { return {key, title, -100, 100, 0, 1, "bi-directional", "/100"}; }
// Step 0 here leaves the property with its own step, which the table test expects to be 0.01.
TableRow onOff(const char* key, const char* title) { return {key, title, 0, 1, 0, 0, "switch", "bool"}; }
// An 8-bit level sent as a fraction: 255 arrives as 1.0 and 0 as 0.0.
TableRow level(const char* key, const char* title, double defaultValue) { return {key, title, 0, 255, defaultValue, 1, "", "/255"}; }
// Sent unscaled as a float, in contrast to the levels beside it, which are divided.
TableRow gamma(const char* key, const char* title) { return {key, title, 0.1, 5, 1, 0.1, "decimals 1", "float"}; }

const char* const kGrayscaleTip = "Method for converting color to grayscale";

// The kinds' tables, as adjustment layers have them.
const std::vector<KindTable>& kindTables()
{
    // Built once, on the first call, so references to its rows stay valid for the whole run. The
    // reset test finds colour balance at index 2 and levels at the back: moving either entry means
    // changing that test too.
    static const std::vector<KindTable> tables{
        {"TavBriConAdjustment", {percent("brightness", "Brightness"), percent("contrast", "Contrast"), onOff("linear", "Linear")}},
        {"TavVibranceAdjustment", {percent("vibrance", "Vibrance")}},
        {"TavColorBalanceAdjustment",
         {{"range", "Range", 1, 3, 2, 0, "", "none", "Range", "Tone Ranges"}, percent("shaCyanRed", "Shadows Cyan Red"),
          percent("shaMagentaGreen", "Shadows Magenta Green"), percent("shaYellowBlue", "Shadows Yellow Blue"),
          percent("midCyanRed", "Midtones Cyan Red"), percent("midMagentaGreen", "Midtones Magenta Green"),
          percent("midYellowBlue", "Midtones Yellow Blue"), percent("higCyanRed", "Highlights Cyan Red"),
          percent("higMagentaGreen", "Highlights Magenta Green"), percent("higYellowBlue", "Highlights Yellow Blue"),
          onOff("preserveLuminosity", "preserveLuminosity")}},
        {"TavTemperatureTintAdjustment",
         {percent("temperature", "Temperature"), percent("tint", "tint"), onOff("preserveLuminosity", "preserveLuminosity")}},
        {"TavBlackAndWhiteAdjustment",
         {onOff("tint", "Tint"), {"method", "Method", 1, 5, 1, 0, "", "int", kGrayscaleTip, "Grayscale Methods"}, percent("red", "Red"),
          percent("green", "Green"), percent("blue", "Blue"), percent("cyan", "Cyan"), percent("magenta", "Magenta"),
          percent("yellow", "Yellow")}},
        {"TavShadowsHighlightsAdjustment", {percent("shadows", "Shadows"), percent("highlights", "Highlights")}},
        {"TavInvertAdjustment", {}},
        {"TavGradientMapAdjustment", {onOff("invert", "Invert"), onOff("dither", "Dither")}},
        {"TavExposureGammaAdjustment",
         {{"exposure", "Exposure", -2, 2, 0, 0.1, "decimals 1, bi-directional", "float"}, gamma("gamma", "Gamma"),
          {"multiply", "Multiply", 1, 5, 1, 0.1, "decimals 1", "float"}, {"divide", "Divide", 1, 5, 1, 0.1, "decimals 1", "float"}}},
        {"TavPosterizeAdjustment", {{"levels", "Levels", 2, 255, 2, 1, "", "int"}}},
        {"TavThresholdAdjustment", {{"level", "Level", 1, 255, 127, 1, "", "int"}}},
        {"TavColorToTransparencyAdjustment", {}},
        {"TavLevelsAdjustment",
         {{"channel", "Channel", 1, 4, 1, 0, "", "none", kGrayscaleTip, "RGBA Channels"},
          level("blackLevel", "Black Level", 0),
          level("whiteLevel", "White Level", 255),
          gamma("gamma", "Gamma"),
          level("outputBlackLevel", "Output Black Level", 0),
          level("outputWhiteLevel", "Output White Level", 255),
          level("minRLevel", "Min R Level", 0),
          level("maxRLevel", "Max R Level", 255),
          gamma("gammaR", "R Gamma"),
          level("outputMinRLevel", "Output Min R Level", 0),
          level("outputMaxRLevel", "Output Max R Level", 255),
          level("minGLevel", "Min G Level", 0),
          level("maxGLevel", "Max G Level", 255),
          gamma("gammaG", "G Gamma"),
          level("outputMinGLevel", "Output Min G Level", 0),
          level("outputMaxGLevel", "Output Max G Level", 255),
          level("minBLevel", "Min B Level", 0),
          level("maxBLevel", "Max B Level", 255),
          gamma("gammaB", "B Gamma"),
          level("outputMinBLevel", "Output Min B Level", 0),
          level("outputMaxBLevel", "Output Max B Level", 255),
          level("minALevel", "Min A Level", 0),
          level("maxALevel", "Max A Level", 255),
          gamma("gammaA", "A Gamma"),
          level("outputMinALevel", "Output Min A Level", 0),
          level("outputMaxALevel", "Output Max A Level", 255)}},
    };
    return tables;
}

// The expected keys, in table order; the overload below gives the adjustment's actual keys in the
// same form, so the two lists can be compared directly.
QStringList keysOf(const std::vector<TableRow>& rows)
{
    QStringList keys;
    for (const TableRow& row : rows) keys.append(QString::fromLatin1(row.key));
    return keys;
}

QStringList keysOf(const TavAdjustment2& adjustment)
{
    QStringList keys;
    for (const TavAdjustmentParameter& row : adjustment.parameterRows()) keys.append(QString::fromLatin1(row.key));
    return keys;
}

// The option numbers a pop-up of the property offers: those of its list within its limits.
QList<int> offeredOptions(const TavProperty& property)
{
    QList<int> numbers;
    // The property must have a data object, since its name is read without a check; callers pass
    // only properties that carry an option list.
    const auto* definition = TavOptionListDefinition::definitionNamed(property.dataObj()->name());
    // An unknown list, or one without rows, gives an empty result, which then fails the caller's
    // comparison instead of crashing.
    if (!definition || !definition->rows) return numbers;
    for (const TavOptionRow& option : *definition->rows)
        if (!option.separator && option.number >= property.minimumValue() && option.number <= property.maximumValue())
            numbers.append(int(option.number));
    return numbers;
}

// Checks what the operation received for the row's value.
void expectSent(const QVariantMap& sent, const TableRow& row, float value)
{
    const QString key = QString::fromLatin1(row.key);
    if (row.sent == "none") {
        // The key must be absent altogether; a zero or a default value under it would fail.
        EXPECT_FALSE(sent.contains(key));
        return;
    }
    // A missing key ends only this helper. The caller's loop goes on, so one run reports the
    // missing keys of all rows.
    ASSERT_TRUE(sent.contains(key));
    const QVariant received = sent.value(key);
    if (row.sent == "/100" || row.sent == "/255") {
        EXPECT_EQ(received.typeId(), QMetaType::Double);
        // The division is done in double: a white level of 255 gives exactly 1.0, and a brightness
        // of -100 gives -1.0.
        EXPECT_DOUBLE_EQ(received.toDouble(), double(value) / (row.sent == "/100" ? 100 : 255));
    } else if (row.sent == "float") {
        EXPECT_EQ(received.typeId(), QMetaType::Float);
        // Compared exactly, since the value is passed on without arithmetic.
        EXPECT_EQ(received.toFloat(), value);
    } else if (row.sent == "int") {
        EXPECT_EQ(received.typeId(), QMetaType::Int);
        EXPECT_EQ(received.toInt(), int(value));
    } else {
        EXPECT_EQ(received.typeId(), QMetaType::Bool);
        // Any value other than 0 counts as on.
        EXPECT_EQ(received.toBool(), value != 0);
    }
}

// A tool with a colour well, which notes the colour it is given.
class ColourWellTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return kPaintType; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    // Marks the tool as one that works with a colour, which is what the reset test needs it for.
    bool needsColor() const override { return true; }
    std::shared_ptr<TavPresetItem> colorItem() const override { return shown; }
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override { shown = color; }
    // Public so that a test can compare the very item handed over; null until a colour is set.
    std::shared_ptr<TavPresetItem> shown;

protected:
    // Instances come from TavPresetItem::create, as in activateColourWell, not from a direct
    // constructor call.
    ColourWellTool() = default;
};

// The window's control of the kind bound to the key; null for none.
template<class Control>
Control* boundControl(const QWidget& window, const char* key)
{
    // Not every control declares a meta-object: found by its C++ type.
    for (auto* view : window.findChildren<QWidget*>())
        if (auto* control = dynamic_cast<Control*>(view); control && control->propertyName() == key) return control;
    // Null lets a test assert that the control exists before using it.
    return nullptr;
}

}  // namespace

TAV_REGISTER_PRESET_ITEM_CLASS(ColourWellTool, false)

class ParametricAdjustmentTest : public SessionTest {
protected:
    // Listens from construction on, so changes made while a test sets up its adjustments are
    // recorded too; a test that checks changedKeys clears it first.
    ParametricAdjustmentTest()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification& n) {
                // Notifications about other kinds of object are skipped. Keys are noted in order
                // of arrival and with repeats, so a value announced twice shows up twice.
                if (const auto property = n.object<TavProperty>()) changedKeys.append(property->propertiesKey());
            },
            TavPropertyValueChangedNotification);
    }
    // The observer captures this fixture, so it must be gone before the fixture is: a later
    // notification would otherwise write to a destroyed list.
    ~ParametricAdjustmentTest() override { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }

    // An adjustment layer of the kind, not in the tree.
    std::shared_ptr<TavAdjustment2> layerOf(const char* className)
    {
        // The null second argument makes it a layer; quickOf passes the paint layer there instead.
        return std::dynamic_pointer_cast<TavAdjustment2>(TavEditableAdjustment::adjustmentClassForName(QString::fromLatin1(className))(image, nullptr));
    }
    // A quick adjustment of the kind on the paint layer.
    std::shared_ptr<TavAdjustment2> quickOf(const char* className)
    {
        // The tests that use this call cleanup() on the result once they are done with it.
        return std::dynamic_pointer_cast<TavAdjustment2>(TavEditableAdjustment::adjustmentClassForName(QString::fromLatin1(className))(image, raster));
    }
    static QVariantMap sentBy(TavAdjustment2& adjustment)
    {
        // Values set on the properties are read from the operation only after this update; every
        // check of sent values goes through here for that reason.
        adjustment.updateOperationsParameters();
        return adjustment.adjustmentOperation()->parameters();
    }
    static void set(TavAdjustment2& adjustment, const char* key, float value) { adjustment.properties()->setFloatForKey(value, QString::fromLatin1(key)); }
    // Every table value away from its default.
    static void moveOffDefaults(TavAdjustment2& adjustment)
    {
        for (const QString& key : keysOf(adjustment)) {
            const auto property = adjustment.properties()->propertyForKey(key);
            // Goes to the maximum unless that is the default already: brightness moves from 0 to
            // 100 and gamma from 1 to 5, but a white level from 255 to 0. Without the second case
            // the white levels would not change, and a reset that skipped them would pass
            // unnoticed.
            const float away = property->defaultValue() == property->maximumValue() ? property->minimumValue() : property->maximumValue();
            adjustment.properties()->setFloatForKey(away, key);
        }
    }
    std::shared_ptr<ColourWellTool> activateColourWell()
    {
        auto well = TavPresetItem::create<ColourWellTool>();
        // The tool is put among the container's tools before it is made the active one.
        container()->setTools({paintTool, well});
        container()->setActiveTool(well);
        return well;
    }

    // The keys of changed properties in the order announced, whichever adjustment they belong to.
    QStringList changedKeys;

private:
    // Serves only as an identity for adding and removing the observer; the number in it is not
    // read.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// Compares each kind with its table in three steps: the keys and their order, each property's
// limits and display settings, then the values its operation receives. The traces name the kind
// and the key in a failure message.
TEST_F(ParametricAdjustmentTest, EveryKindsPropertiesAndOperationValuesFollowItsTable)
{
    for (const KindTable& table : kindTables()) {
        SCOPED_TRACE(table.className);
        const auto adjustment = layerOf(table.className);
        // Everything below dereferences the adjustment, so a class name that gives none must stop
        // the test here.
        ASSERT_TRUE(adjustment);
        const QStringList keys = keysOf(table.rows);
        EXPECT_EQ(keysOf(*adjustment), keys);
        // Created last, after the base's slots and the layer's own settings.
        const QStringList all = adjustment->properties()->allKeys();
        // Only the tail is compared, as other keys come first. For a kind without parameters, such
        // as invert, both sides are empty.
        EXPECT_EQ(all.mid(all.size() - keys.size()), keys);

        for (const TableRow& row : table.rows) {
            SCOPED_TRACE(row.key);
            const auto property = adjustment->properties()->propertyForKey(QString::fromLatin1(row.key));
            ASSERT_TRUE(property);
            EXPECT_EQ(property->title(), TavLocalization::tr("Adjustments", row.title));
            EXPECT_FLOAT_EQ(property->minimumValue(), float(row.minimum));
            EXPECT_FLOAT_EQ(property->maximumValue(), float(row.maximum));
            EXPECT_FLOAT_EQ(property->defaultValue(), float(row.defaultValue));
            // A new adjustment starts at its default; this is checked apart from the default
            // itself, on the line before.
            EXPECT_FLOAT_EQ(property->value(), float(row.defaultValue));
            // A dash in the table stands for 0.01, while percent rows expect 1 and gamma rows 0.1.
            EXPECT_FLOAT_EQ(property->incrementStep(), row.step > 0 ? float(row.step) : 0.01f);
            // The property itself does not scale. The divisions by 100 and 255 take place on the
            // way to the operation.
            EXPECT_FLOAT_EQ(property->conversionFactor(), 1);
            EXPECT_EQ(property->biDirectional(), row.display.find("bi-directional") != std::string::npos);
            EXPECT_EQ(property->pxUnitDecimalPlaces(), row.display.find("decimals 1") != std::string::npos ? 1 : 0);
            EXPECT_EQ(property->toolTipName(), row.toolTip ? QString::fromLatin1(row.toolTip) : QString(""));
            // Both must be present or both absent. It is an assertion because the name is read
            // through the pointer next.
            ASSERT_EQ(property->dataObj() != nullptr, row.options != nullptr);
            if (row.options) {
                EXPECT_EQ(property->dataObj()->name(), row.options);
            }
        }

        // Defaults, then values away from them, reach the operation converted.
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass leaves the defaults alone. Many of them are 0, which looks the same
            // with or without the division, so the second pass is what tells the conversions
            // apart.
            if (pass == 1) moveOffDefaults(*adjustment);
            const QVariantMap sent = sentBy(*adjustment);
            for (const TableRow& row : table.rows) {
                SCOPED_TRACE(row.key);
                // The expected value is read back from the property, so a value the property has
                // limited is compared as it was stored.
                expectSent(sent, row, adjustment->properties()->floatForKey(QString::fromLatin1(row.key)));
            }
            // Quick adjustments do send an opacity; QuickAdjustmentsAddFullOpacityToEveryKind
            // covers that side.
            EXPECT_FALSE(sent.contains("opacity")) << "a layer's opacity is its fill's";
        }
    }
}

TEST_F(ParametricAdjustmentTest, OptionListsOfferOnlyWhatTheLimitsAllow)
{
    const auto balance = layerOf("TavColorBalanceAdjustment");
    const auto range = balance->properties()->propertyForKey("range");
    // Four rows in the list against limits of 1 to 3: the next check shows that the limits drop
    // one of them.
    EXPECT_EQ(TavOptionListDefinition::definitionNamed(range->dataObj()->name())->rows->size(), 4u) << "the list also holds All";
    EXPECT_EQ(offeredOptions(*range), QList<int>({1, 2, 3}));
    EXPECT_EQ(offeredOptions(*layerOf("TavBlackAndWhiteAdjustment")->properties()->propertyForKey("method")), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(offeredOptions(*layerOf("TavLevelsAdjustment")->properties()->propertyForKey("channel")), QList<int>({1, 2, 3, 4}));
    const auto quickLevels = quickOf("TavLevelsAdjustment");
    // A quick levels adjustment takes channel 5 as well, where the layer above stops at 4, so the
    // limits depend on how the adjustment was made.
    EXPECT_EQ(offeredOptions(*quickLevels->properties()->propertyForKey("channel")), QList<int>({1, 2, 3, 4, 5}));
    quickLevels->cleanup();
}

TEST_F(ParametricAdjustmentTest, AFreshBrightnessContrastLayerWritesAndSendsZeros)
{
    const auto made = layerOf("TavBriConAdjustment");
    const QVariantMap stored = made->dictionaryValue().value("properties").toMap();
    // The saved form must hold the three keys although they are at their defaults; leaving
    // defaults out would fail here.
    for (const char* key : {"brightness", "contrast", "linear"}) {
        ASSERT_TRUE(stored.contains(key)) << key;
        EXPECT_EQ(stored.value(key).toDouble(), 0) << key;
    }
    const QVariantMap sent = sentBy(*made);
    // Zero stays zero after the division by 100, and the switch arrives as false.
    EXPECT_EQ(sent.value("brightness"), QVariant(0.0));
    EXPECT_EQ(sent.value("contrast"), QVariant(0.0));
    EXPECT_EQ(sent.value("linear"), QVariant(false));
}

// Picks out cases the table test does not reach: values set below a limit, entries the operation
// receives without a table row, and the colour.
TEST_F(ParametricAdjustmentTest, ConversionsAndLimitsOfSingleKinds)
{
    const auto briCon = layerOf("TavBriConAdjustment");
    set(*briCon, "brightness", 50);
    // 50 / 100 = 0.5.
    EXPECT_EQ(sentBy(*briCon).value("brightness"), QVariant(0.5));

    const auto exposure = layerOf("TavExposureGammaAdjustment");
    set(*exposure, "exposure", 1.5f);
    // Exposure is already in the operation's unit and passes through unchanged.
    EXPECT_EQ(sentBy(*exposure).value("exposure"), QVariant(1.5f));

    // Alpha is neither posterised nor thresholded, whatever the settings.
    const auto posterize = layerOf("TavPosterizeAdjustment");
    set(*posterize, "levels", 1);
    // The minimum is 2, so the 1 set above is raised to it before it is sent.
    EXPECT_EQ(sentBy(*posterize).value("levels"), QVariant(2));
    // This key has no row in the kind's table, so only this line checks it.
    EXPECT_EQ(sentBy(*posterize).value("alphaLevels"), QVariant(0));
    const auto threshold = layerOf("TavThresholdAdjustment");
    set(*threshold, "level", 0);
    // As with the levels, the 0 set above is raised to the minimum, here 1.
    EXPECT_EQ(sentBy(*threshold).value("level"), QVariant(1));
    EXPECT_EQ(sentBy(*threshold).value("alphaLevel"), QVariant(0));

    // The range is saved but never sent.
    const auto balance = layerOf("TavColorBalanceAdjustment");
    set(*balance, "range", 3);
    // Shows that the choice is kept in the saved form, although the operation does not receive it.
    EXPECT_EQ(balance->dictionaryValue().value("properties").toMap().value("range").toInt(), 3);
    EXPECT_FALSE(sentBy(*balance).contains("range"));

    const auto blackAndWhite = layerOf("TavBlackAndWhiteAdjustment");
    blackAndWhite->setColor(TavColorPresetItem::redColor());
    // The operation gets a plain colour value, not the preset item that was set.
    EXPECT_EQ(sentBy(*blackAndWhite).value("inputColor").value<TavColor>(), TavColor(1, 0, 0, 1));
}

// Makes one adjustment of each sort, since processAlpha is true for the quick one and false for
// the layer.
TEST_F(ParametricAdjustmentTest, LevelsProcessAlphaOnlyInAQuickAdjustmentAndClampTheirValues)
{
    const auto layer = layerOf("TavLevelsAdjustment");
    const auto quick = quickOf("TavLevelsAdjustment");
    EXPECT_EQ(sentBy(*quick).value("processAlpha"), QVariant(true));
    // The default of 255, divided by 255.
    EXPECT_EQ(sentBy(*quick).value("whiteLevel"), QVariant(1.0));
    // A layer ignores its alpha levels whatever their values.
    set(*layer, "maxALevel", 10);
    EXPECT_EQ(sentBy(*layer).value("processAlpha"), QVariant(false));

    set(*layer, "blackLevel", 255);
    set(*layer, "gamma", 0.05f);
    const QVariantMap sent = sentBy(*layer);
    // 255 is the top of the range and gives exactly 1.
    EXPECT_EQ(sent.value("blackLevel"), QVariant(1.0));
    // 0.05 lies under the minimum of 0.1 and is raised to it; the levels are divided, but gamma
    // stays in its own unit.
    EXPECT_EQ(sent.value("gamma"), QVariant(0.1f));
    quick->cleanup();
}

TEST_F(ParametricAdjustmentTest, GradientMapSendsItsGradientsTableFilteredLinearlyAndLeavesTheSeed)
{
    const auto map = layerOf("TavGradientMapAdjustment");
    const auto operation = map->adjustmentOperation();
    // Read before the first update, so that the last check can show that the update left the seed
    // alone.
    const QVariant seed = operation->parameters().value("ditherSeed");
    ASSERT_TRUE(seed.isValid()) << "the operation draws its own";
    set(*map, "dither", 1);
    const QVariantMap sent = sentBy(*map);
    // The same storage object is expected, not a copy with equal contents.
    EXPECT_EQ(operation->auxStorage(), map->gradient()->storage());
    // Linear filtering blends neighbouring table entries, where nearest filtering would jump from
    // one to the next.
    EXPECT_EQ(operation->auxFiltering(), GL_LINEAR);
    EXPECT_EQ(sent.value("dither"), QVariant(true));
    EXPECT_EQ(sent.value("ditherSeed"), seed);
}

TEST_F(ParametricAdjustmentTest, QuickAdjustmentsAddFullOpacityToEveryKind)
{
    for (const KindTable& table : kindTables()) {
        SCOPED_TRACE(table.className);
        const auto quick = quickOf(table.className);
        ASSERT_TRUE(quick);
        // The counterpart of the layer check in the table test: here the key must be there, at
        // full strength.
        EXPECT_EQ(sentBy(*quick).value("opacity"), QVariant(1.0));
        // Each quick adjustment is cleaned up before the next is made, as they all work on the
        // same paint layer.
        quick->cleanup();
    }
}

// Moves each kind's values off their defaults, resets it and compares the announcements with the
// expected order, then the values with the defaults.
TEST_F(ParametricAdjustmentTest, ResetsPutEveryValueBackInTheKindsOrderAnnouncingEach)
{
    struct Case {
        const char* className;
        // Written out or taken from the table. Black and white differs from its table: method is
        // reset before tint, though tint is the first row.
        QStringList order;
    };
    const Case cases[] = {
        {"TavBriConAdjustment", {"brightness", "contrast", "linear"}},
        {"TavColorBalanceAdjustment", keysOf(kindTables()[2].rows)},
        {"TavBlackAndWhiteAdjustment", {"method", "tint", "red", "green", "blue", "cyan", "magenta", "yellow"}},
        {"TavExposureGammaAdjustment", {"exposure", "gamma", "multiply", "divide"}},
        {"TavGradientMapAdjustment", {"invert", "dither"}},
        {"TavLevelsAdjustment", keysOf(kindTables().back().rows)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto adjustment = layerOf(c.className);
        moveOffDefaults(*adjustment);
        // Moving the values was announced too; without this the list would start with those keys.
        changedKeys.clear();
        adjustment->resetAdjustments();
        // An exact match: a key announced twice, left out or out of turn fails.
        EXPECT_EQ(changedKeys, c.order);
        for (const QString& key : keysOf(*adjustment))
            EXPECT_EQ(adjustment->properties()->floatForKey(key), adjustment->properties()->propertyForKey(key)->defaultValue()) << qPrintable(key);
    }
    // The window's reset button reaches the same through the set's action.
    const auto vibrance = layerOf("TavVibranceAdjustment");
    set(*vibrance, "vibrance", 40);
    // Performs the action by name, where the cases above call resetAdjustments directly.
    vibrance->properties()->propActionForActionName("resetProperties")->perform();
    EXPECT_EQ(vibrance->properties()->floatForKey("vibrance"), 0);
}

TEST_F(ParametricAdjustmentTest, ResetsKeepOrRestoreTheColourAndShowItInTheTool)
{
    // The well must be the active tool before the resets, since they show the colour in the active
    // tool.
    const auto well = activateColourWell();

    // Black and white keeps its tint colour.
    const auto blackAndWhite = layerOf("TavBlackAndWhiteAdjustment");
    const auto red = TavColorPresetItem::redColor();
    blackAndWhite->setColor(red);
    blackAndWhite->resetAdjustments();
    // Compares the item itself, so replacing it with an equal red would fail.
    EXPECT_EQ(blackAndWhite->colorItem(), red);
    EXPECT_EQ(well->shown, red);

    // Colour to transparency goes back to a copy of white.
    const auto quick = quickOf("TavColorToTransparencyAdjustment");
    quick->setColor(TavColorPresetItem::redColor());
    quick->resetAdjustments();
    // Compared by colour this time, because the item is expected to be a new one.
    EXPECT_TRUE(quick->colorItem()->isEqualToColor(*TavColorPresetItem::whiteColor()));
    // The adjustment must not hold the default item itself, so a change to its own colour leaves
    // the default white.
    EXPECT_NE(quick->colorItem(), quick->defaultColor());
    EXPECT_EQ(well->shown, quick->colorItem());
    quick->cleanup();

    // A gradient map keeps its gradient.
    const auto map = layerOf("TavGradientMapAdjustment");
    const auto gradient = TavGradientPresetItem::defaultGradient();
    map->setGradient(gradient);
    map->resetAdjustments();
    // Pointer identity again: the reset leaves the very gradient that was set.
    EXPECT_EQ(map->gradient(), gradient);
}

// Opens the windows of three kinds on running quick adjustments. Each window lives in its own
// block, so it is destroyed before its session is cancelled and does not outlast the adjustment it
// is bound to.
TEST_F(ParametricAdjustmentTest, TheWindowShowsOneBoundRowPerParameter)
{
    const auto openWindow = [this](const char* controllerName) {
        return TLFilterController::createWithNameTool(controllerName, std::dynamic_pointer_cast<TavTool>(activeTool()));
    };
    image->sessions().startQuickAdjustmentWithClass(QStringLiteral("TavBriConAdjustment"));
    ASSERT_TRUE(image->isQuickAdjusting());
    const auto adjustment = std::dynamic_pointer_cast<TavAdjustment2>(image->sessions().activeQuickAdjustment());
    {
        const auto window = openWindow("TLBrightnessContrastAdjustmentController");
        // The reference cast throws if the window is of another class, which fails the test at
        // once.
        auto& form = dynamic_cast<TLAdjustmentController&>(*window);
        // The window must work on the session's own adjustment, or edits in it would not reach the
        // canvas.
        ASSERT_EQ(form.adjustment(), adjustment);
        EXPECT_EQ(window->windowTitle(), adjustment->adjustmentName());
        auto* brightness = boundControl<TLTextField>(*window, "brightness");
        auto* linear = boundControl<TLCheckBox>(*window, "linear");
        ASSERT_TRUE(brightness && boundControl<TLSlider>(*window, "contrast") && linear);
        // One slider each for brightness and contrast; linear is a check box and adds none.
        EXPECT_EQ(window->findChildren<TLSlider*>().size(), 2) << "no rows for the layer's own settings";

        // Both ways: the field writes the parameter, a reset shows in the controls.
        brightness->textFieldAction(QStringLiteral("30"));
        linear->click();
        // Read from the adjustment, not the window, to show that the edit went through the
        // binding.
        EXPECT_EQ(adjustment->properties()->floatForKey("brightness"), 30);
        EXPECT_TRUE(adjustment->properties()->boolForKey("linear"));
        window->resetButton()->click();
        // No decimals: the brightness row has none, so the reset value reads "0" and not "0.0".
        EXPECT_EQ(brightness->text(), "0");
        EXPECT_FALSE(linear->isChecked());
    }
    image->sessions().cancelQuickAdjustment();

    // The range pop-up offers the three ranges the property takes.
    image->sessions().startQuickAdjustmentWithClass(QStringLiteral("TavColorBalanceAdjustment"));
    {
        const auto window = openWindow("TLColorBalanceAdjustmentController");
        QList<TLPopUpButton2*> popUps;
        for (auto* view : window->findChildren<QWidget*>())
            if (auto* popUp = dynamic_cast<TLPopUpButton2*>(view)) popUps.append(popUp);
        // Exactly one is expected, which also makes front() valid on the lines below.
        ASSERT_EQ(popUps.size(), 1);
        EXPECT_EQ(popUps.front()->numberOfItems(), 3);
        // Tag 2 is the range's default, so the midtone rows are the ones on show below.
        EXPECT_EQ(TLPlatformPopUpButton::tagOfItem(popUps.front()->selectedItem()), 2);
        // isVisibleTo tells whether the field would show if the window did, so the window need not
        // be on screen.
        EXPECT_TRUE(boundControl<TLTextField>(*window, "midCyanRed")->isVisibleTo(&*window));
        EXPECT_FALSE(boundControl<TLTextField>(*window, "shaCyanRed")->isVisibleTo(&*window));
    }
    image->sessions().cancelQuickAdjustment();

    // The channel chooses which group of five levels shows.
    image->sessions().startQuickAdjustmentWithClass(QStringLiteral("TavLevelsAdjustment"));
    {
        const auto window = openWindow("TLLevelsAdjustmentController");
        // The key must have a text field in this window, as the result of the search is used
        // without a check.
        const auto shown = [&](const char* key) { return boundControl<TLTextField>(*window, key)->isVisibleTo(&*window); };
        EXPECT_TRUE(shown("blackLevel"));
        EXPECT_FALSE(shown("minALevel"));
        // Set through the properties and not the pop-up, so the window has to follow a change made
        // elsewhere. 5 is the value only a quick adjustment allows.
        dynamic_cast<TLAdjustmentController&>(*window).adjustment()->properties()->setFloatForKey(5, "channel");
        EXPECT_FALSE(shown("blackLevel"));
        EXPECT_TRUE(shown("minALevel"));
        EXPECT_TRUE(shown("gammaA"));
    }
    image->sessions().cancelQuickAdjustment();
}
