// The colours library: the application group made in code, swatch import, one colour item shared
// by all colour tools with its swatch marked, and the previous and recent colours.

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavColorsPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "engine/values/TavInterchangeReaders.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavSettings.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A tool of a given type that may take a colour; it records the order in which tools took one.
// Outside the anonymous namespace: tools are known by class name.
class ColorsLibraryTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // Public and writable, so one class can stand in for several tool types; makeColorTool
    // replaces the default.
    qint64 toolType = 2;
    bool takesColor = true;
    // Keeps the very pointer that was handed over, which lets the tests check whether tools share
    // one object or merely hold equal ones.
    std::shared_ptr<TavPresetItem> color;
    // Borrowed from the test, not owned. While it is null, hand-overs are not recorded.
    QList<qint64>* takers = nullptr;

    qint64 type() const override { return toolType; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return takesColor; }
    std::shared_ptr<TavPresetItem> colorItem() const override { return color; }
    void setColorItem(const std::shared_ptr<TavPresetItem>& item) override
    {
        color = item;
        if (takers) takers->append(toolType);
    }

protected:
    // Not public, so instances come from TavPresetItem::create, as in makeColorTool.
    ColorsLibraryTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(ColorsLibraryTool, false)

namespace {

// One 8-bit step, the precision at which RGB components are held. Expected values worked out by
// hand in decimals can be off by up to half of it.
constexpr double kStep = 1.0 / 255;

std::shared_ptr<ColorsLibraryTool> makeColorTool(qint64 type, bool takesColor)
{
    auto tool = TavPresetItem::create<ColorsLibraryTool>();
    tool->toolType = type;
    tool->takesColor = takesColor;
    return tool;
}

// With no name given the item keeps its default one, which matters where items are compared by
// isEqual.
std::shared_ptr<TavColorPresetItem> namedColor(double r, double g, double b, const QString& name = QString())
{
    auto color = TavColorPresetItem::createWithRedGreenBlue(r, g, b);
    if (!name.isEmpty()) color->setName(name);
    return color;
}

// Spreads a byte over the full 16-bit range: 255 * 257 is 65535 and 10 * 257 is 2570. Arguments
// must lie in 0 to 255.
QVariantMap rgbSwatch(int r, int g, int b)
{
    return {{interchange::kColorModel, 0}, {interchange::kValueType, interchange::kValueTypeInt16}, {interchange::kW, r * 257},
            {interchange::kX, g * 257}, {interchange::kY, b * 257}};
}

// Puts three recording tools into the shared tools container, which outlives each test, so
// whatever is installed here has to be taken out again in TearDown. Paint is active and starts
// with red; move takes no colour.
class ColorsLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TavSettings::registerDefaults();
        // Removes both directories with their contents, so files written by one test are not there
        // for the next.
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        tools()->setTools({paint, eraser, move});
        tools()->setActiveTool(paint);
        // Writes the field directly instead of calling setColorItem. The active tool has its
        // colour before fixColorInAllTools runs.
        paint->color = namedColor(1, 0, 0);
        tools()->fixColorInAllTools();
    }
    void TearDown() override
    {
        // One test starts a tool gesture and does not end it. Left running, it would make
        // setColorInAllTools hand over nothing in the tests that follow.
        TavProcessingManager::sharedInstance().resetAllGestures();
        // Brings back the regular swatch readers. One test replaces the "aco" reader with a block
        // that refers to its own local variables, and these are gone by now.
        interchangeReaders::install();
        // The active tool is cleared before the list is emptied, so the container does not keep a
        // tool that is no longer in its list.
        tools()->setActiveTool(nullptr);
        tools()->setTools({});
    }
    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }
    // Null when paint holds no colour or an item of another class.
    std::shared_ptr<TavColorPresetItem> current() const { return std::dynamic_pointer_cast<TavColorPresetItem>(paint->color); }

    // Declared before the container below, so it is constructed first and destroyed last.
    TemporarySettings settings;
    std::shared_ptr<TavColorsPresetContainer> colors = TavColorsPresetContainer::create();
    std::shared_ptr<ColorsLibraryTool> paint = makeColorTool(TavToolsPresetContainer::kPaintType, true);
    std::shared_ptr<ColorsLibraryTool> eraser = makeColorTool(TavToolsPresetContainer::kEraserType, true);
    std::shared_ptr<ColorsLibraryTool> move = makeColorTool(TavToolsPresetContainer::kMoveType, false);
};

// ---------------------------------------------------------------------------------------------
// Groups and import

TEST_F(ColorsLibraryTest, TheApplicationGroupHoldsCrayonsThenPastelsThenDarks)
{
    QTemporaryDir dir;
    const QString url = dir.filePath(QStringLiteral("crayons.tavlora_colors"));
    colors->createTavloraCrayonsAtURL(url);
    const auto group = TavPresetGroup::createWithURLWithItemClass<TavColorsPresetGroup>(url, colors->itemClass());
    // 22 crayons (0 to 21), 17 pastels (22 to 38) and 17 darks (39 to 55). Adding a colour to one
    // part shifts the indexes of the parts after it.
    ASSERT_EQ(group->count(), 56);
    EXPECT_EQ(group->itemAtIndex(0)->name(), "White");
    EXPECT_EQ(group->itemAtIndex(21)->name(), "Brown");
    EXPECT_EQ(group->itemAtIndex(22)->name(), "Pastel Red");
    EXPECT_EQ(group->itemAtIndex(38)->name(), "Pastel Brown");
    EXPECT_EQ(group->itemAtIndex(39)->name(), "Dark Red");
    EXPECT_EQ(group->itemAtIndex(55)->name(), "Dark Brown");
    // Red (0.85, 0.13, 0.13): HSL s 0.735 + 0.2, l 0.49 + 0.3; HSB v 0.85 - 0.3.
    const TavColor pastelRed = std::dynamic_pointer_cast<TavColorPresetItem>(group->itemAtIndex(22))->color();
    // With s 0.935 and l 0.79 the chroma is (1 - 0.58) * 0.935 = 0.393. Half of it on either side
    // of l gives 0.986 for red and 0.594 for green.
    EXPECT_NEAR(pastelRed.red(), 0.986, kStep);
    EXPECT_NEAR(pastelRed.green(), 0.594, kStep);
    const TavColor darkRed = std::dynamic_pointer_cast<TavColorPresetItem>(group->itemAtIndex(39))->color();
    EXPECT_NEAR(darkRed.red(), 0.55, kStep);
    // Saturation is kept: 0.13 / 0.85 is 0.153, and 0.55 * 0.153 is 0.084.
    EXPECT_NEAR(darkRed.green(), 0.084, kStep);
    group->cleanup();
}

TEST_F(ColorsLibraryTest, SwatchFilesBecomeAGroupOnlyWhenTheyCanBeRead)
{
    QTemporaryDir dir;
    // The contents are not real swatch data. The reader installed below ignores the file and
    // answers from this test.
    const auto fileNamed = [&](const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("swatches") > 0);
        return path;
    };
    // A swatch with the numeric model 8 makes no item, so the three dictionaries of the reader end
    // up as two colours in the group.
    const QVariantMap grey{{interchange::kColorModel, 8}, {interchange::kValueType, interchange::kValueTypeInt16}, {interchange::kZ, 5000}};
    std::optional<TavError> readFailure;
    // The reader is set for the whole program, not for this container. It looks at readFailure on
    // each call, so setting or clearing that variable switches between a failing and a working
    // import.
    TavColorsPresetContainer::setSwatchReader(QStringLiteral("aco"), [&](const QString&) -> std::variant<QVariantList, TavError> {
        if (readFailure) return *readFailure;
        return QVariantList{grey, rgbSwatch(10, 20, 30), rgbSwatch(200, 100, 0)};
    });
    const auto import = [&](const QString& path) {
        // The outer optional tells whether the completion ran, the inner one whether it brought an
        // error. The value is returned straight after the call, so the completion has to run
        // before importWithURLAppendCompletion returns.
        std::optional<std::optional<TavError>> result;
        colors->importWithURLAppendCompletion(path, false, [&](const std::optional<TavError>& error) { result = error; });
        return result;
    };

    const QString before = colors->currentGroupName();
    const auto unsupported = import(fileNamed("palette.xyz"));
    ASSERT_TRUE(unsupported && *unsupported);
    // An extension without a reader has a code of its own. The reader's own error, 256 below, is
    // passed on unchanged.
    EXPECT_EQ((*unsupported)->code, 259);
    readFailure = TavError(TavError::kCocoaDomain, 256, QStringLiteral("Could not read file"));
    const auto unreadable = import(fileNamed("broken.aco"));
    ASSERT_TRUE(unreadable && *unreadable);
    EXPECT_EQ((*unreadable)->code, 256);
    // Neither failure may leave a new or half-filled group behind as the current one.
    EXPECT_EQ(colors->currentGroupName(), before);

    readFailure.reset();
    // The extension is in capitals while the reader is registered in lower case, so the lookup
    // must ignore case.
    const auto imported = import(fileNamed("Swatches.ACO"));
    ASSERT_TRUE(imported);
    EXPECT_FALSE(*imported);
    EXPECT_EQ(colors->currentGroupName(), "Swatches");
    EXPECT_EQ(colors->currentGroup()->count(), 2);
}

TEST_F(ColorsLibraryTest, SwatchFilesImportTheirNamedColours)
{
    using namespace adobePresetFixtures;
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    };
    const QList<ACORecord> records{{0, {65535, 0, 0, 0}, QStringLiteral("Red")}, {8, {0, 0, 0, 0}, QStringLiteral("Grey")}};
    // Both versions of the list stand one after the other in a single file, as the format allows;
    // the names are carried by the second.
    const QString swatches = write("Swatches.aco", acoVersion1(records) + acoVersion2(records));
    const QString exchange = write("Exchange.ase", aseFile({aseGroupStart(QStringLiteral("Sea")), aseColor(QStringLiteral("Teal"), "RGB ", {0.0f, 0.5f, 0.5f})}));
    // The order matters for the checks after the loop: the exchange file comes last, so its group
    // is the current one.
    for (const QString& path : {swatches, exchange}) {
        std::optional<std::optional<TavError>> result;
        colors->importWithURLAppendCompletion(path, false, [&](const std::optional<TavError>& error) { result = error; });
        ASSERT_TRUE(result) << path.toStdString();
        EXPECT_FALSE(*result) << path.toStdString();
    }
    // The group is named after the file, not after the "Sea" group inside it, and the group's
    // start entry does not count as an item.
    EXPECT_EQ(colors->currentGroupName(), "Exchange");
    ASSERT_EQ(colors->currentGroup()->count(), 1);
    const auto teal = std::dynamic_pointer_cast<TavColorPresetItem>(colors->currentGroup()->items().first());
    ASSERT_TRUE(teal);
    // The expected colour goes through the same 8-bit step as the imported one, so 0.5 becomes
    // 128/255 on both sides.
    EXPECT_TRUE(teal->isEqualToColor(*TavColorPresetItem::createWithRedGreenBlue(0, 0.5, 0.5)));
}

TEST_F(ColorsLibraryTest, ImportedSwatchesAreSavedAndReadBackTheSame)
{
    using namespace adobePresetFixtures;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("One.aco"));
    QFile file(path);
    // 0x8000 lies between two 8-bit steps (32768 / 257 is 127.5), so the colour is rounded on
    // import and the saved file must give back exactly the rounded one.
    const QByteArray bytes = acoVersion1({{0, {0xffff, 0x8000, 0, 0}, QString()}});
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closing writes out the buffered bytes; the importer opens the file by its path and would
    // otherwise find it incomplete.
    file.close();

    std::optional<std::optional<TavError>> result;
    colors->importWithURLAppendCompletion(path, false, [&](const std::optional<TavError>& error) { result = error; });
    ASSERT_TRUE(result && !*result);
    const auto imported = colors->currentGroup();
    ASSERT_EQ(imported->count(), 1);
    EXPECT_FALSE(imported->canSave());

    // Builds a second group from the file alone, so the comparison shows what was written and not
    // what the imported group holds in memory.
    const auto reread = TavPresetGroup::createWithURLWithItemClass<TavColorsPresetGroup>(imported->url(), colors->itemClass());
    ASSERT_EQ(reread->count(), 1);
    EXPECT_TRUE(reread->items().first()->isEqual(*imported->items().first()));
    reread->cleanup();
}

// ---------------------------------------------------------------------------------------------
// The colour of the tools

TEST_F(ColorsLibraryTest, EveryColourToolHoldsTheSameCopyAndTheActiveToolTakesItLast)
{
    tools()->setActiveTool(paint);
    // An inactive tool its caller keeps quiet is still quiet afterwards.
    eraser->properties()->disableNotifications();
    colors->setColorInAllTools(namedColor(1, 0, 0));
    // A hand-over must restore the state it found. Simply switching notifications on afterwards
    // would fail here.
    EXPECT_FALSE(eraser->properties()->areNotificationsEnabled());
    eraser->properties()->enableNotifications();

    QList<qint64> takers;
    // The list is attached only now, so the hand-over of red above is not in it.
    for (const auto& tool : {paint, eraser, move}) tool->takers = &takers;
    const auto blue = namedColor(0, 0, 1);
    const auto held = colors->setColorInAllTools(blue);
    ASSERT_TRUE(held);
    // The tools get a copy, so editing the caller's item afterwards does not change their colour.
    // The comparisons below are between pointers: paint and eraser hold one object.
    EXPECT_NE(held, blue);
    EXPECT_TRUE(held->isEqualToColor(*blue));
    EXPECT_EQ(paint->color, held);
    EXPECT_EQ(eraser->color, held);
    EXPECT_FALSE(move->color);
    // Paint comes first in the tools list but is active, so it is served after the eraser.
    EXPECT_EQ(takers, (QList<qint64>{TavToolsPresetContainer::kEraserType, TavToolsPresetContainer::kPaintType}));

    // While a stroke is drawn nothing is handed over.
    TavProcessingManager::sharedInstance().toolGestureStarted();
    // Null is the sign that nothing was handed over, and the tools keep the item they had.
    EXPECT_FALSE(colors->setColorInAllTools(namedColor(0, 1, 0)));
    EXPECT_EQ(paint->color, held);
}

TEST_F(ColorsLibraryTest, AnEqualSwatchIsMarkedBeforeOneOfTheSameColour)
{
    const auto group = colors->currentGroup();
    const auto first = namedColor(0.1, 0.2, 0.3, QStringLiteral("First"));
    const auto second = namedColor(0.1, 0.2, 0.3, QStringLiteral("Second"));
    group->addItem(first);
    group->addItem(second);
    // A copy is passed, so the swatch has to be found by equality and not by pointer. The second
    // one matches in name too and wins, although the first has the same colour and stands earlier.
    colors->setColorInAllTools(std::dynamic_pointer_cast<TavColorPresetItem>(second->copy()));
    EXPECT_TRUE(second->selected());
    EXPECT_FALSE(first->selected());
    // No swatch has this name, so the first one of the same colour is marked, and the mark on the
    // second must go.
    colors->setColorInAllTools(namedColor(0.1, 0.2, 0.3, QStringLiteral("Other")));
    EXPECT_TRUE(first->selected());
    EXPECT_FALSE(second->selected());
}

// ---------------------------------------------------------------------------------------------
// Past colours

TEST_F(ColorsLibraryTest, PastColourListsAreBoundedAndKeepOneEntryPerColour)
{
    int posts = 0;
    const auto observer = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(observer), [&](const TavNotification&) { ++posts; }, TavRecentlyUsedColorChangedNotification);
    // With no history yet, both getters answer with black instead of null.
    EXPECT_TRUE(colors->previousColor()->isEqualToColor(*TavColorPresetItem::blackColor()));
    EXPECT_TRUE(colors->previouslyUsedColor()->isEqualToColor(*TavColorPresetItem::blackColor()));

    // Steps of 1/40 are more than six 8-bit steps apart, so all 40 colours stay distinct after
    // rounding. The number of rounds must not be smaller than either list's limit, or the size
    // checks below fail.
    for (int i = 0; i < 40; ++i) {
        colors->setColorInAllTools(namedColor(i / 40.0, 0, 0));
        colors->updatePreviousColor();
        colors->addRecentColorToList();
    }
    EXPECT_EQ(colors->previousColors().size(), TavColorsPresetContainer::kMaxPreviousColors);
    EXPECT_EQ(colors->recentColors().size(), TavColorsPresetContainer::kMaxRecentColors);
    // Each of the two calls posts once per round: 40 * 2.
    EXPECT_EQ(posts, 80);

    // The newest previous colour is not entered again.
    const QVariantList previous = colors->previousColors();
    colors->updatePreviousColor();
    EXPECT_EQ(colors->previousColors(), previous);

    // A recent colour used again moves to the front, whatever its name.
    const auto older = TavPresetItem::createWithDictionary<TavColorPresetItem>(colors->recentColors().at(5).toMap());
    // Changing the name makes the copy unequal by isEqual, so the old entry can only be found by
    // its colour.
    auto renamed = std::dynamic_pointer_cast<TavColorPresetItem>(older->copy());
    renamed->setName(QStringLiteral("Renamed"));
    colors->addRecentColor(*renamed);
    EXPECT_EQ(colors->recentColors().size(), TavColorsPresetContainer::kMaxRecentColors);
    EXPECT_EQ(TavPresetItem::createWithDictionary<TavColorPresetItem>(colors->recentColors().first().toMap())->name(), "Renamed");
    int same = 0;
    for (const QVariant& stored : colors->recentColors())
        same += TavPresetItem::createWithDictionary<TavColorPresetItem>(stored.toMap())->isEqualToColor(*older) ? 1 : 0;
    // The entry was moved, not doubled. A size check alone would miss a duplicate, since a full
    // list drops its last entry.
    EXPECT_EQ(same, 1);

    // A tool without colour changes no list and announces nothing.
    tools()->setActiveTool(move);
    const int postsBefore = posts;
    colors->updatePreviousColor();
    colors->addRecentColorToList();
    EXPECT_EQ(posts, postsBefore);
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(observer));
}

TEST_F(ColorsLibraryTest, SwappingOldAndNewColourTwiceGivesTheFirstColourBack)
{
    // Blue becomes the previous colour and green the current one. The first toggle brings blue
    // back and must remember green, or the second would have nothing to return to.
    colors->setColorInAllTools(namedColor(0, 0, 1));
    colors->updatePreviousColor();
    colors->setColorInAllTools(namedColor(0, 1, 0));
    colors->toggleOldNewColor();
    EXPECT_TRUE(current()->isEqualToColor(*namedColor(0, 0, 1)));
    colors->toggleOldNewColor();
    EXPECT_TRUE(current()->isEqualToColor(*namedColor(0, 1, 0)));
}

}  // namespace
