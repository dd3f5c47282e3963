/*
 * Runs the tool library container against a fixed table of 37 tool classes and checks lookups,
 * switching, blending, packs and favourites. The table rows feed generated factories, the
 * factories make recording shell tools, and the shells are either registered as preset item
 * classes or installed straight into the shared container. The plain tests build their own
 * containers and files, while the fixture tests work on the container of the shared preset
 * manager. That container, the settings and the gesture state outlive a single test, so the
 * fixture resets them on both sides. Row order matters throughout, because expected indexes, pack
 * orders and counts are read off the table.
 */
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavNullTool.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/tools/TavTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "tests/support/TemporarySettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <array>
#include <utility>

#include <gtest/gtest.h>

namespace {

// What a tool class of the default table answers, for the classes this program does not build yet.
struct LibraryShellRow {
    const char* className;
    // Unique in the table, so a lookup by type has one answer. The values 3 and 8 are not used by
    // any row, which is why the table test expects null for them.
    qint64 type;
    // Tools with the same number share a pack. The rows with pack 1 are the task tools: they are
    // not remembered as the default tool, cannot be added to favourites and do not appear in the
    // pack list.
    qint64 pack;
    // Empty for the pack 1 rows, which keeps them out of the container's list of tools with an
    // icon.
    const char* icon;
    // Decides three things in a shell: whether it asks for a brush, whether it supports blending,
    // and whether its factory gives it one.
    bool brush;
    bool color;
    bool gradient;
};

// The order is part of the expectations. Rows 0 to 25 have an icon and a pack of their own, rows
// 26 to 36 are the pack 1 tools, and row 3 is Paint, which one test addresses by number. Inserting
// or moving a row shifts the indexes and counts that the tests spell out.
constexpr LibraryShellRow kLibraryShellRows[] = {
    {"TavMoveTool", 1, 2, "ToolMove", false, false, false},
    {"TavCropTool", 21, 13, "ToolCrop", false, false, false},
    {"TavEyedropperTool", 18, 12, "ToolEyedropper", false, false, false},
    {"TavPaintTool", 2, 3, "ToolPaint", true, true, false},
    {"TavWetPaintTool", 27, 3, "ToolWetPaint", true, true, false},
    {"TavCloneTool", 33, 15, "ToolClone", true, false, false},
    {"TavHealTool", 34, 15, "ToolHeal", true, false, false},
    {"TavEraserTool", 4, 4, "ToolEraser", true, false, false},
    {"TavSmudgeTool", 5, 5, "ToolSmudge", true, false, false},
    {"TavBlurTool", 28, 5, "ToolBlur", true, false, false},
    {"TavSharpenTool", 29, 5, "ToolSharpen", true, false, false},
    {"TavDodgeTool", 30, 14, "ToolDodge", true, false, false},
    {"TavBurnTool", 31, 14, "ToolBurn", true, false, false},
    {"TavSpongeTool", 32, 14, "ToolSponge", true, false, false},
    {"TavSelectRectTool", 6, 6, "ToolSelection", false, false, false},
    {"TavSelectEllipseTool", 17, 6, "ToolEllipseSelection", false, false, false},
    {"TavSelectLassoTool", 19, 6, "ToolSelectLasso", false, false, false},
    {"TavSelectPolyLassoTool", 20, 6, "ToolSelectPolyLasso", false, false, false},
    {"TavSelectMagicWandTool", 25, 6, "ToolSelectMagicWand", false, false, false},
    {"TavBucketFillTool", 7, 7, "ToolBucket", false, true, false},
    {"TavPatternBucketFillTool", 24, 7, "ToolPatternBucket", false, false, false},
    {"TavGradientFillTool", 26, 7, "ToolGradient", false, false, true},
    {"TavTextTool", 16, 11, "ToolText", false, true, false},
    {"TavZoomTool", 9, 10, "ToolZoom", false, false, false},
    {"TavPanTool", 10, 10, "ToolPan", false, false, false},
    {"TavRotateTool", 11, 10, "ToolRotate", false, false, false},
    {"TavFillTool", 22, 1, "", false, true, false},
    {"TavPatternFillTool", 23, 1, "", false, false, false},
    {"TavFreeTransformTool", 12, 1, "", false, false, false},
    {"TavElastifyTool", 35, 1, "", false, false, false},
    {"TavFilterTool", 13, 1, "", false, false, false},
    {"TavFeatureTool", 14, 1, "", false, false, false},
    {"TavOperationTool", 15, 1, "", false, false, false},
    {"TavAdjustmentTool", 1003, 1, "", false, false, false},
    {"TavQuickAdjustmentTool", 999, 1, "", false, false, false},
    {"TavBrushPreviewTool", 1001, 1, "", true, true, false},
    {"TavNullTool", 1002, 1, "", false, false, false},
};
constexpr std::size_t kLibraryShellCount = std::size(kLibraryShellRows);

// Declared ahead because the shell's itemClass() needs it, while its definition needs the
// factories, which in turn need the complete shell type.
const TavPresetItemClass& libraryShellClass(std::size_t row);

// A tool of one table row that records its activations and holds a brush with a blending.
class LibraryShellTool : public TavTool {
public:
    // The row must be below kLibraryShellCount, as neither row() nor libraryShellClass() checks
    // the index.
    explicit LibraryShellTool(std::size_t row) : m_row(row) {}

    // Each shell reports the class of its own row, so one C++ type can pose as all 37 tool classes
    // wherever the container compares class names.
    const TavPresetItemClass& itemClass() const override { return libraryShellClass(m_row); }
    const LibraryShellRow& row() const { return kLibraryShellRows[m_row]; }
    qint64 type() const override { return row().type; }
    QString iconName() const override { return QLatin1String(row().icon); }
    qint64 toolpack() const override { return row().pack; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return row().brush; }
    bool needsColor() const override { return row().color; }
    bool needsGradient() const override { return row().gradient; }
    bool supportsBlending() const override { return row().brush; }
    bool saveAllowed() const override { return !busy; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }
    // Stores the pointer it is given without copying. The favourites test depends on this: if the
    // container handed over the favourite's own brush, both tools would hold the same object and
    // the comparison would show it.
    void setBrushItem(const std::shared_ptr<TavPresetItem>& item) override { brush = item; }
    void activate() override { ++activations; }
    void deactivate() override { ++deactivations; }
    // Only counts the call, which lets a test see which tool the container asked to save its brush
    // group.
    void savePresetBrushGroupIfNecessary() override { ++brushGroupSaves; }

    std::shared_ptr<TavPresetItem> brush;
    int activations = 0;
    int deactivations = 0;
    int brushGroupSaves = 0;
    bool busy = false;

private:
    std::size_t m_row;
};

// The row is a template argument because the factory is called without arguments, so the row has
// to be fixed in the function itself.
template<std::size_t Row>
std::shared_ptr<TavPresetItem> makeLibraryShell()
{
    auto tool = TavPresetItem::create<LibraryShellTool>(Row);
    // Brush rows get a brush of their own, since the blending tests read and write its properties.
    // Other rows keep a null brush.
    if (tool->needsBrush()) tool->brush = TavPresetItem::create<TavBrushPresetItem>();
    return tool;
}

// Expands the index sequence into one factory per row, in table order, so factories[i] always
// builds the tool of row i.
template<std::size_t... Rows>
std::array<TavPresetItemClass::Factory, sizeof...(Rows)> libraryShellFactories(std::index_sequence<Rows...>)
{
    return {&makeLibraryShell<Rows>...};
}

const TavPresetItemClass& libraryShellClass(std::size_t row)
{
    // Built once on first use and not changed afterwards, so the returned references stay valid
    // and a row answers with the same class object every time. Building the list only stores the
    // factories and creates no tool, so itemClass() cannot re-enter this initialisation.
    static const std::vector<TavPresetItemClass> classes = [] {
        const auto factories = libraryShellFactories(std::make_index_sequence<kLibraryShellCount>());
        std::vector<TavPresetItemClass> made;
        for (std::size_t i = 0; i < kLibraryShellCount; ++i) made.emplace_back(QLatin1String(kLibraryShellRows[i].className), factories[i], false);
        return made;
    }();
    return classes[row];
}

// Registers a shell for every table class the program does not build.
void registerLibraryShells()
{
    // A class that is already registered under the name wins. The table test needs that for type
    // 1002, where it casts the created tool to the real TavNullTool, which a shell would fail. It
    // also makes a second call harmless, because the names are then found.
    for (std::size_t row = 0; row < kLibraryShellCount; ++row)
        if (!TavPresetItemClass::classNamed(libraryShellClass(row).name())) TavPresetItemClass::registerClass(libraryShellClass(row));
}

using Shell = std::shared_ptr<LibraryShellTool>;

// Logs both callbacks in one list, so a test can check their order as well as their number.
class RecordingColorList : public TavToolsPresetContainer::ColorListHook {
public:
    void updatePreviousColor() override { calls << "previous"; }
    void addRecentColorToList() override { calls << "recent"; }
    QStringList calls;
};

class ToolsLibraryTest : public ::testing::Test {
protected:
    // The settings member is constructed before this runs, so the defaults are registered with the
    // temporary settings in place. The observer is added last, so the setup itself does not count
    // towards posts.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavProcessingManager::sharedInstance().resetAllGestures();
        // Creates the shells directly from the table classes, without the registry. Paint and Null
        // are therefore shells here too, and the cast to LibraryShellTool holds for every row.
        for (std::size_t row = 0; row < kLibraryShellCount; ++row)
            shells.append(std::static_pointer_cast<LibraryShellTool>(libraryShellClass(row).create()));
        library()->setTools({shells.begin(), shells.end()});
        library()->setActiveToolQuiet(nullptr);
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(TavObjectRef(observer), [this](const TavNotification&) { ++posts; },
                                                                              TavActiveToolDidChange);
    }
    // The observer goes first because its callback captures this fixture. The container is then
    // emptied so that it does not carry this test's shells into the next one.
    void TearDown() override
    {
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(observer));
        library()->setActiveToolQuiet(nullptr);
        library()->setTools({});
        TavProcessingManager::sharedInstance().resetAllGestures();
    }
    // Fetches the container from the shared manager on each call. Tools, active tool and previous
    // tool are state of that one object, not of the fixture.
    static std::shared_ptr<TavToolsPresetContainer> library() { return TavPresetManager::sharedInstance().toolsContainer(); }
    // Gives the first shell whose class has this name, or null. A misspelled name therefore
    // crashes where the result is dereferenced, but in a plain comparison it only looks like an
    // expected null.
    Shell shell(const char* className) const
    {
        for (const auto& tool : shells)
            if (tool->itemClass().name() == QLatin1String(className)) return tool;
        return nullptr;
    }
    static QString rememberedClass() { return TLSettings::objectForKey(TLSettingDefaultToolClassNameKey).toString(); }

    TemporarySettings settings;
    QList<Shell> shells;
    // Counts the active tool notifications since SetUp. Tests compare it with an earlier value or
    // with a known number of switches.
    int posts = 0;
    // The number has no meaning. The object only gives the notification centre an identity under
    // which the callback is added and later removed.
    std::shared_ptr<int> observer = std::make_shared<int>(0);
};

}  // namespace

TEST(ToolsLibraryTable, DefaultGroupAndCompletionFollowTheTableOrder)
{
    TemporarySettings settings;
    // Has to come before any group is read or created, since table entries are turned into tools
    // through their registered classes.
    registerLibraryShells();
    const auto table = TavToolsPresetContainer::serializedItems();
    ASSERT_EQ(table.size(), 37);
    EXPECT_EQ(table[2].toMap().value("class"), "TavEyedropperTool");
    // Index 25 is the last row with an icon and index 26 the first task tool, so these two lines
    // check both sides of the border between tools with and without a shortcut.
    EXPECT_EQ(table[25].toMap().value("shortcut"), "R");
    EXPECT_FALSE(table[26].toMap().contains("shortcut"));
    EXPECT_EQ(table[36].toMap().value("name"), "Null Tool");

    // A missing file is written with every table tool, in order, with their names.
    QTemporaryDir dir;
    const QString url = dir.filePath("AppGroupOSX.tavlora_tools");
    const auto library = TavToolsPresetContainer::create();
    library->createDefaultGroupAtURL(url);
    const auto written = TavPresetGroup::createWithURLWithItemClass(url, TavTool::presetItemClass());
    ASSERT_EQ(written->items().size(), 37);
    for (int row = 0; row < 37; ++row) {
        const auto tool = std::dynamic_pointer_cast<TavPresetTool>(written->items()[row]);
        const QVariantMap expected = table[row].toMap();
        ASSERT_TRUE(tool) << row;
        EXPECT_EQ(tool->itemClass().name(), expected.value("class").toString()) << row;
        // The stored name: the hosting tools answer with their running edit's.
        EXPECT_EQ(tool->TavPresetItem::name(), expected.value("name").toString()) << row;
    }

    // A file with some tools keeps them, in order and with their values, and gains the others
    // once, appended in table order.
    library->deleteAppGroupURLIfExists();
    // Uses the path from which a new container loads its tools, so the containers created below
    // pick up what is written here.
    QFile partial(library->currentAppGroupFileURL());
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write(QJsonDocument::fromVariant(QVariantList{QVariantMap{{"type", "zoom"}, {"name", "My Zoom"}, {"version", 1}},
                                                          QVariantMap{{"type", "crop"}, {"name", "My Crop"}, {"version", 1}}})
                      .toJson());
    // Closing flushes the buffered text to disk. Without it the next container could read an empty
    // or cut-off file.
    partial.close();
    const auto completed = TavToolsPresetContainer::create();
    const auto tools = completed->tools();
    // Two tools come from the file and 35 are appended. Move, row 0, lands at index 2; Crop, row
    // 1, is skipped because the file has it; Eyedropper, row 2, lands at index 3. Null stays last
    // at index 36.
    ASSERT_EQ(tools.size(), 37);
    EXPECT_EQ(tools[0]->name(), "My Zoom");
    EXPECT_EQ(tools[1]->name(), "My Crop");
    EXPECT_EQ(tools[2]->itemClass().name(), "TavMoveTool");
    EXPECT_EQ(tools[3]->itemClass().name(), "TavEyedropperTool");
    // Appended tools carry the table's shortcut; task tools none.
    EXPECT_EQ(tools[2]->shortcut(), "V");
    EXPECT_EQ(tools[3]->shortcut(), "I");
    EXPECT_EQ(tools[36]->shortcut(), "");
    EXPECT_EQ(tools[36]->itemClass().name(), "TavNullTool");
    EXPECT_EQ(completed->toolByType(1002)->itemClass().name(), "TavNullTool");
    EXPECT_TRUE(std::dynamic_pointer_cast<TavNullTool>(completed->toolByType(1002)));
    EXPECT_EQ(completed->toolByType(3), nullptr);
    EXPECT_EQ(completed->toolByType(8), nullptr);
    // The completed group is written by saveTools.
    EXPECT_FALSE(completed->saveTools());
    EXPECT_EQ(TavPresetGroup::createWithURLWithItemClass(completed->currentAppGroupFileURL(), TavTool::presetItemClass())->items().size(), 37);

    // An unreadable file behaves as empty: every table tool is there.
    completed->deleteAppGroupURLIfExists();
    // Reuses the same file object and path. Opening it for writing only starts from an empty file,
    // so nothing of the earlier list remains before the broken text.
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("{ not json");
    partial.close();
    EXPECT_EQ(TavToolsPresetContainer::create()->tools().size(), 37);
    // Removes the file so that a later container does not load the broken text.
    completed->deleteAppGroupURLIfExists();
}

// Writes a tool to a dictionary and reads it back through the class found for its type, so the
// written keys and the reading code are checked against each other.
TEST(ToolsLibraryTable, ToolDictionaryCarriesTheToolsColourAndBrush)
{
    const auto paint = TavPresetItem::create<TavPaintTool>();
    const auto red = TavPresetItem::create<TavColorPresetItem>();
    red->setName("Red");
    paint->setColorItem(red);
    paint->setBrushItem(TavPresetItem::create<TavBrushPresetItem>());
    const QVariantMap dictionary = paint->dictionaryValue();
    EXPECT_EQ(dictionary.value("type"), "paint");
    EXPECT_EQ(dictionary.value("color").toMap().value("name"), "Red");
    EXPECT_TRUE(dictionary.contains("brush"));
    const auto read = std::dynamic_pointer_cast<TavPresetTool>(TavTool::presetItemClass().classForDictionary(dictionary)->createWithDictionary(dictionary));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->colorItem());
    EXPECT_EQ(read->colorItem()->name(), "Red");
    EXPECT_TRUE(read->brushItem());
    // A tool without colour or brush writes neither.
    const QVariantMap nullTool = TavPresetItem::create<TavNullTool>()->dictionaryValue();
    EXPECT_EQ(nullTool.value("type"), "null");
    EXPECT_FALSE(nullTool.contains("color"));
    EXPECT_FALSE(nullTool.contains("brush"));
}

TEST_F(ToolsLibraryTest, LookupsAnswerTheFirstToolOfAClassOrType)
{
    // One for each row from Move to Rotate; the 11 task tools have an empty icon name.
    EXPECT_EQ(library()->toolsWithIcon().size(), 26);
    // Row 3 is Paint, so the library now holds two tools with the same class and type. The copy is
    // appended, and the lookups below must still give the earlier one.
    const auto second = std::static_pointer_cast<LibraryShellTool>(libraryShellClass(3).create());
    auto tools = library()->tools();
    tools.append(second);
    library()->setTools(tools);
    EXPECT_EQ(library()->toolByClass("TavPaintTool"), shell("TavPaintTool"));
    EXPECT_EQ(library()->toolByType(2), shell("TavPaintTool"));
    EXPECT_EQ(library()->toolByClass("TavPencilTool"), nullptr);
    EXPECT_EQ(library()->eyedropperTool(), shell("TavEyedropperTool"));
}

TEST_F(ToolsLibraryTest, SwitchingPostsRemembersAndParks)
{
    const auto paint = shell("TavPaintTool");
    const auto move = shell("TavMoveTool");
    library()->setActiveTool(paint);
    library()->setActiveTool(move);
    // One post for each of the two switches, from no tool to Paint and from Paint to Move.
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(rememberedClass(), "TavMoveTool");
    // Activating the active tool again posts nothing and keeps the previous tool.
    library()->setActiveTool(move);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(library()->previousTool(), paint);
    EXPECT_EQ(move->activations, 1);

    // A task tool is not remembered, and parking does nothing while it runs.
    library()->setActiveTool(shell("TavFreeTransformTool"));
    EXPECT_EQ(rememberedClass(), "TavMoveTool");
    library()->deactivateAnyTool();
    EXPECT_EQ(library()->activeTool(), shell("TavFreeTransformTool"));

    // Every activation tells the colours library; parking does not.
    const auto colors = std::make_shared<RecordingColorList>();
    // The hook is static and not tied to one container, so it is set back to null below to stop
    // later activations from reaching this recorder.
    TavToolsPresetContainer::setColorListHook(colors);
    library()->setActiveTool(shell("TavCropTool"));
    library()->deactivateAnyTool();
    TavToolsPresetContainer::setColorListHook(nullptr);
    // One activation gives exactly this pair in this order. Had parking called the hook as well,
    // the list would hold four entries.
    EXPECT_EQ(colors->calls, QStringList({"previous", "recent"}));

    // Parking remembers the real tool and activates the null tool.
    library()->setActiveTool(shell("TavCropTool"));
    const int before = posts;
    library()->deactivateAnyTool();
    EXPECT_EQ(library()->activeTool(), shell("TavNullTool"));
    EXPECT_EQ(library()->previousTool(), shell("TavCropTool"));
    EXPECT_EQ(rememberedClass(), "TavCropTool");
    EXPECT_EQ(posts, before + 1);

    struct Case {
        QVariant remembered;
        const char* expected;
    };
    // Only the name of a tool in the library that is not a task tool is honoured. Crop is, so it
    // comes back; Pencil and NoSuchTool are not in the library, the empty value names nothing, and
    // Fill is a pack 1 tool, so these four fall back to Paint.
    for (const Case& c : {Case{"TavCropTool", "TavCropTool"}, Case{"TavPencilTool", "TavPaintTool"}, Case{QVariant(), "TavPaintTool"},
                          Case{"TavNoSuchTool", "TavPaintTool"}, Case{"TavFillTool", "TavPaintTool"}}) {
        // Starting from Null makes each expected tool a real change. The setting is written after
        // this switch, because activating tools can write the same key.
        library()->setActiveTool(shell("TavNullTool"));
        TLSettings::setObjectForKey(c.remembered, TLSettingDefaultToolClassNameKey);
        library()->setDefaultActiveTool();
        EXPECT_EQ(library()->activeTool(), shell(c.expected)) << c.remembered.toString().toStdString();
    }
}

// Watches the save counter of the Paint shell while another tool is active, which shows where the
// container sends a change of brush group.
TEST_F(ToolsLibraryTest, ABrushGroupChosenUnderABrushlessToolBecomesThePaintTools)
{
    auto& presets = TavPresetManager::sharedInstance();
    const QTemporaryDir folder;
    const auto brushGroup = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(folder.filePath("Inks.tavlora_brushes"),
                                                                                                     TavBrushPresetItem::presetItemClass());
    const auto paint = shell("TavPaintTool");
    library()->setActiveTool(shell("TavMoveTool"));

    // A brush group announces its changes as the brushes library's.
    brushGroup->groupChanged();
    EXPECT_EQ(paint->brushGroupSaves, 1);

    // Posts the notification with a chosen container as its sender, so the test can tell the
    // brushes library from the colours library without editing a group.
    const auto announce = [](const std::shared_ptr<TavPresetContainer>& library) {
        TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification, library);
    };
    announce(presets.colorsContainer());
    EXPECT_EQ(paint->brushGroupSaves, 1);
    // A tool with a brush keeps its own group.
    library()->setActiveTool(shell("TavEraserTool"));
    announce(presets.brushesContainer());
    EXPECT_EQ(paint->brushGroupSaves, 1);
    EXPECT_EQ(shell("TavEraserTool")->brushGroupSaves, 0);
}

TEST_F(ToolsLibraryTest, PreviousToolAndReset)
{
    const auto paint = shell("TavPaintTool");
    library()->setActiveTool(paint);
    library()->setActiveTool(shell("TavFilterTool"));
    library()->setActiveToolToPrevious();
    EXPECT_EQ(library()->activeTool(), paint);
    // A task tool as previous gives Paint.
    library()->setActiveTool(shell("TavFeatureTool"));
    library()->setActiveTool(shell("TavFilterTool"));
    // Here the previous tool is Feature, a pack 1 tool, so the container must not return to it.
    library()->setActiveToolToPrevious();
    EXPECT_EQ(library()->activeTool(), paint);
    // Paint as previous while Paint is active gives Move.
    library()->deactivateAnyTool();
    // Parking made Paint the previous tool and Null the active one. The quiet setter makes Paint
    // active and leaves the previous tool alone, so both are now Paint, the state this check
    // needs.
    library()->setActiveToolQuiet(paint);
    library()->setActiveToolToPrevious();
    EXPECT_EQ(library()->activeTool(), shell("TavMoveTool"));

    // Leaving a task tool: a user-facing previous tool gives the remembered default tool.
    library()->setActiveTool(shell("TavCropTool"));
    library()->setActiveTool(shell("TavFilterTool"));
    library()->cancelToolInProgress();
    EXPECT_EQ(library()->activeTool(), shell("TavCropTool"));
    // A user-facing tool that may save stays.
    library()->cancelToolInProgress();
    EXPECT_EQ(library()->activeTool(), shell("TavCropTool"));

    // The liquify tool resets to its own defaults.
    const auto liquify = shell("TavElastifyTool");
    library()->setActiveTool(liquify);
    // Any value that differs from the default would do. The property only has to be visibly undone
    // by the reset.
    liquify->properties()->setBoolForKey(true, "storeFavoritePresetColor");
    library()->resetActiveTool();
    EXPECT_FALSE(liquify->properties()->boolForKey("storeFavoritePresetColor"));

    // Without a built-in tool of the class, resetting changes nothing.
    library()->setActiveTool(paint);
    // Blending is kept in the brush's properties, not in the tool, so the value 5 written here is
    // what currentBlending() reads while Paint is active.
    paint->brush->properties()->setIntegerForKey(5, "blending");
    library()->resetActiveTool();
    EXPECT_EQ(library()->currentBlending(), 5);
}

TEST_F(ToolsLibraryTest, AutomaticSwitchesFollowTheRecentPaintTool)
{
    struct Case {
        const char* from;
        const char* expected;
    };
    TLSettings::setBoolForKey(true, TLSettingColorPickActivatesPaintToolKey);
    // Each tool is left for the eraser and must come back. Bucket Fill has no brush, yet it counts
    // as a recent paint tool like the other two.
    for (const Case& c : {Case{"TavPaintTool", "TavPaintTool"}, Case{"TavWetPaintTool", "TavWetPaintTool"}, Case{"TavBucketFillTool", "TavBucketFillTool"}}) {
        library()->setActiveTool(shell(c.from));
        library()->activateEraserToolWhenAnyPaint();
        ASSERT_EQ(library()->activeTool(), shell("TavEraserTool")) << c.from;
        library()->activateRecentPaintToolWhenEraser();
        EXPECT_EQ(library()->activeTool(), shell(c.expected)) << c.from;
    }

    // Nothing switches while a gesture runs.
    TavProcessingManager::sharedInstance().toolGestureStarted();
    library()->activateEraserToolWhenAnyPaint();
    EXPECT_EQ(library()->activeTool(), shell("TavBucketFillTool"));
    // Needed before the next steps, since a gesture still marked as running would block their
    // switches too.
    TavProcessingManager::sharedInstance().resetAllGestures();

    // With the setting off the pen end keeps the eraser; the eraser end still switches.
    TLSettings::setBoolForKey(false, TLSettingColorPickActivatesPaintToolKey);
    library()->setActiveTool(shell("TavPaintTool"));
    library()->activateEraserToolWhenAnyPaint();
    EXPECT_EQ(library()->activeTool(), shell("TavEraserTool"));
    library()->activateRecentPaintToolWhenEraser();
    EXPECT_EQ(library()->activeTool(), shell("TavEraserTool"));

    // Colour picks: Move gives the recent paint tool, Gradient Fill stays.
    TLSettings::setBoolForKey(true, TLSettingColorPickActivatesPaintToolKey);
    library()->setActiveTool(shell("TavMoveTool"));
    library()->activatePaintToolWhenCurrentDoesntNeedColor();
    EXPECT_EQ(library()->activeTool(), shell("TavPaintTool"));
    // Gradient Fill does not ask for a colour but does ask for a gradient, which is enough for the
    // container to leave it active.
    library()->setActiveTool(shell("TavGradientFillTool"));
    library()->activatePaintToolWhenCurrentDoesntNeedColor();
    EXPECT_EQ(library()->activeTool(), shell("TavGradientFillTool"));
    // A smudge pick gives the recent paint tool.
    library()->setActiveTool(shell("TavSmudgeTool"));
    library()->activateRecentPaintToolWhenSmudge();
    EXPECT_EQ(library()->activeTool(), shell("TavPaintTool"));

    // A pick while the paint brush blends with Clear sets Normal.
    library()->setCurrentBlending(TavToolsPresetContainer::kClearBlending);
    EXPECT_TRUE(library()->isClearBlending());
    // Paint already uses a colour, so the tool stays and only the blending changes. With Clear
    // left on, the picked colour would not be painted.
    library()->activatePaintToolWhenCurrentDoesntNeedColor();
    EXPECT_EQ(library()->currentBlending(), TavToolsPresetContainer::kNormalBlending);
}

TEST_F(ToolsLibraryTest, ClearBlendingTogglesBackToNormal)
{
    library()->setActiveTool(shell("TavPaintTool"));
    library()->setCurrentBlending(2);
    library()->setClearBlending();
    EXPECT_EQ(library()->currentBlending(), TavToolsPresetContainer::kClearBlending);
    // The second call gives Normal and not the 2 set at the start: the blending in use before
    // Clear is not restored.
    library()->setClearBlending();
    EXPECT_EQ(library()->currentBlending(), TavToolsPresetContainer::kNormalBlending);
    // A brush tool without a brush cannot blend with Clear.
    shell("TavPaintTool")->brush = nullptr;
    EXPECT_FALSE(library()->canSetClearBlending());
    library()->setActiveTool(shell("TavMoveTool"));
    EXPECT_FALSE(library()->canSetClearBlending());
}

TEST_F(ToolsLibraryTest, ToolPacksAndRememberedIndexes)
{
    // Packs are listed once each, in the order their first tool appears in the library. Wet Paint
    // shares pack 3 with Paint and adds nothing, and pack 1 is left out.
    EXPECT_EQ(library()->toolPacks(), QList<qint64>({2, 13, 12, 3, 15, 4, 5, 14, 6, 7, 11, 10}));
    const auto taskTools = library()->toolsInPack(1);
    ASSERT_EQ(taskTools.size(), 11);
    EXPECT_EQ(taskTools.first(), shell("TavFillTool"));
    EXPECT_EQ(taskTools.last(), shell("TavNullTool"));
    EXPECT_EQ(library()->indexOfToolInPack(shell("TavPaintTool"), 5), TavToolsPresetContainer::kNotFound);

    library()->setActiveTool(shell("TavSharpenTool"));
    library()->updateIndexInToolPacks();
    // Pack 5 holds Smudge, Blur and Sharpen in table order, so Sharpen has index 2. The setting is
    // keyed by the pack number written as text.
    EXPECT_EQ(TLSettings::dictionaryForKey(TLSettingCurrentIndexInToolPacksKey)->value("5").toInt(), 2);

    // Moving a tool in the library changes the pack order.
    auto tools = library()->tools();
    // Text is the only tool of pack 11, so putting it at the front moves that pack from next to
    // last to first.
    tools.move(tools.indexOf(shell("TavTextTool")), 0);
    library()->setTools(tools);
    EXPECT_EQ(library()->toolPacks().first(), 11);
}

TEST_F(ToolsLibraryTest, FavouritesAreCopiesNamedAfterTheirBrushAndPlacedAfterTheirSource)
{
    const auto favourites = library()->favouriteGroup();
    // Collects the indexes first and removes them in one call, so no index shifts during the loop.
    // It runs at both ends of the test because the favourites belong to the shared container.
    const auto clearFavourites = [&] {
        QList<qsizetype> all;
        for (qsizetype i = 0; i < favourites->items().size(); ++i) all.append(i);
        library()->removeFavouriteToolsAtIndexes(all);
    };
    clearFavourites();
    // No active tool, or a task tool: nothing.
    EXPECT_EQ(library()->addCurrentToolToFavouritesWithSaveColor(false), -1);
    library()->setActiveTool(shell("TavFillTool"));
    EXPECT_EQ(library()->addCurrentToolToFavouritesWithSaveColor(false), -1);

    // The copy is named after its brush, whose name ends in the tip's size and which keeps any tool.
    const auto paint = shell("TavPaintTool");
    const auto brush = TavBrushPresetItem::defaultBrush();
    brush->setNameQuiet("Flat - 3");
    paint->brush = brush;
    library()->setActiveTool(paint);
    const QString sized = QStringLiteral("Flat - %1").arg(brush->stamp()->infoSize());
    ASSERT_EQ(library()->addCurrentToolToFavouritesWithSaveColor(true), 0);
    const auto first = std::dynamic_pointer_cast<TavPresetTool>(favourites->items()[0]);
    EXPECT_EQ(first->name(), "Flat - 3");
    EXPECT_EQ(first->brushItem()->name(), sized);
    EXPECT_NE(first->brushItem(), brush);
    // 1002 is the type of the Null tool in the table, stored in the copied brush as its preferred
    // tool.
    EXPECT_EQ(first->brushItem()->properties()->floatForKey("preferredTool"), 1002);
    EXPECT_TRUE(first->properties()->boolForKey("storeFavoritePresetColor"));
    brush->setNameQuiet("Flat");
    library()->addCurrentToolToFavouritesWithSaveColor(false);
    // A brush named Flat and one named Flat - 3 both give the same copied name, so an existing
    // size ending is replaced and not doubled.
    EXPECT_EQ(std::dynamic_pointer_cast<TavPresetTool>(favourites->items()[1])->brushItem()->name(), sized);

    // Keeping the colour of a tool without one stores NO.
    library()->setActiveTool(shell("TavMoveTool"));
    for (int i = 0; i < 3; ++i) library()->addCurrentToolToFavouritesWithSaveColor(true);
    ASSERT_EQ(favourites->items().size(), 5);
    // Move has no colour, so the request to keep it is dropped. The two Paint favourites and the
    // three added here make index 4 the last one.
    EXPECT_FALSE(favourites->items()[4]->properties()->boolForKey("storeFavoritePresetColor"));

    // Activated on the next turn; a favourite added then goes right after its source.
    const int before = posts;
    // Adding a favourite queues its activation, so the events have to run before the posts can be
    // seen.
    QCoreApplication::processEvents();
    EXPECT_GT(posts, before);
    const auto second = std::dynamic_pointer_cast<TavPresetTool>(favourites->items()[1]);
    library()->setActiveToolFromFavouriteTool(second);
    EXPECT_EQ(library()->activeTool(), paint);
    EXPECT_EQ(paint->favouritePresetIdentifier(), second->identifier());
    EXPECT_NE(paint->brush, second->brushItem());
    EXPECT_EQ(paint->brush->name(), sized);
    EXPECT_TRUE(library()->isFavoriteToolSelected(*second));
    // The active Paint tool now carries the identifier of the favourite at index 1, so the new one
    // goes to index 2 and not to the end at index 5.
    EXPECT_EQ(library()->addCurrentToolToFavouritesWithSaveColor(false), 2);

    // An empty name is refused. An accepted name is passed on to the favourite's brush as well, as
    // the check below shows.
    EXPECT_FALSE(library()->renameFavouriteTool(second, ""));
    EXPECT_TRUE(library()->renameFavouriteTool(second, "Mine"));
    EXPECT_EQ(second->brushItem()->name(), "Mine");
    clearFavourites();
    // Lets the activation queued by the last added favourite run while the shells are still
    // installed, before TearDown empties the container.
    QCoreApplication::processEvents();
}
