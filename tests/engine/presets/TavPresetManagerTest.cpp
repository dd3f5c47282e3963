// The preset manager: one container per getter, reached by the getter's name and by nothing else;
// the fixed list of start-up, import and saving containers; routing of preset files by extension;
// saving; and the guarded first opening of the tools.

#include "engine/brushes/TavPhotoshopPresetFiles.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "tests/engine/presets/PresetTestFiles.h"
#include "engine/presets/TavImageSizesPresetContainer.h"
#include "engine/presets/TavLibraryPresetContainer.h"
#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavResources.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// Tools of three classes: two with an icon, one without; each holds a colour. Outside the
// anonymous namespace: tools are known by their plain class names.
class ManagerColourTool : public TavPresetTool {
public:
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return true; }
    std::shared_ptr<TavPresetItem> colorItem() const override { return m_color; }
    void setColorItem(const std::shared_ptr<TavPresetItem>& color) override { m_color = color; }

private:
    // Empty until setColorItem() is called; the colour test relies on this to have an active tool
    // without a colour.
    std::shared_ptr<TavPresetItem> m_color;
};

// TAV_PRESET_ITEM_CLASS() stands in each concrete class and not in the shared base, so the three
// classes are spelled out by a macro; they differ in name, type and icon alone. An empty icon name
// makes a tool unfit as the default tool.
#define TEST_TOOL_CLASS(Class, toolType, icon)                                 \
    class Class : public ManagerColourTool {                                          \
        TAV_PRESET_ITEM_CLASS()                                                \
    public:                                                                    \
        qint64 type() const override { return toolType; }                      \
        QString iconName() const override { return QStringLiteral(icon); }     \
    };
TEST_TOOL_CLASS(ManagerPaintTool, 2, "paint")
TEST_TOOL_CLASS(ManagerMoveTool, 1, "move")
TEST_TOOL_CLASS(ManagerHiddenTool, 5, "")
#undef TEST_TOOL_CLASS

namespace {

struct ContainerRow {
    // The text passed to containerWithName(), spelled exactly as the method: "BrushesContainer"
    // with a capital B finds nothing.
    const char* getter;
    const char* name;
    int type;
};

// Every getter with its container's name (also its folder) and type.
const ContainerRow kContainers[] = {
    {"interpolationsContainer", "Interpolations", 0},
    {"backgroundTypesContainer", "Background Types", 0},
    {"orientationTypesContainer", "Orientation Types", 0},
    {"printPaperTypesContainer", "Print Paper Types", 0},
    {"printSizesContainer", "Print Sizes", 0},
    {"unitsContainer", "Units", 0},
    {"layerBlendingsContainer", "Layer Blendings", 0},
    {"auxStampBlendingsPresetContainer", "AuxStamp Blendings", 0},
    {"patternBlendingsPresetContainer", "Pattern Blendings", 0},
    {"groupBlendingsContainer", "Group Blendings", 0},
    {"stampTypesContainer", "Stamp Types", 0},
    {"toolTypesContainer", "Tool Types", 0},
    {"sampleSourcesContainer", "Sample Sources", 0},
    {"colorsContainer", "Colors", 2},
    {"brushesContainer", "Brushes", 2},
    {"toolsContainer", "Tools", 2},
    {"imagesContainer", "Images", 2},
    {"patternsContainer", "Patterns", 2},
    {"dynamicsSizeStylusContainer", "Dynamics Size Stylus", 0},
    {"dynamicsAngleStylusContainer", "Dynamics Angle Stylus", 0},
    {"dynamicsSizeContainer", "Dynamics Size", 0},
    {"dynamicsAngleContainer", "Dynamics Angle", 0},
    {"dynamicControlsContainer", "Dynamic Controls", 0},
    {"strokePositionsContainer", "Stroke Positions", 0},
    {"glowPositionsContainer", "Glow Positions", 0},
    {"bevelPositionsContainer", "Bevel Positions", 0},
    {"effectAlgorithmsPresetContainer", "Effect Algorithms", 0},
    {"layerMaskingsPresetContainer", "Layer Maskings", 0},
    {"combinesPresetContainer", "Combines", 0},
    {"transformModesPresetContainer", "Transform Modes", 0},
    {"transformPointsPresetContainer", "Transform Points", 0},
    {"drawingModesPresetContainer", "Drawing Modes", 0},
    {"canvasAnchorsPresetContainer", "Canvas Anchors", 0},
    {"aspectRatiosPresetContainer", "Aspect Ratios", 0},
    {"layerEffectsPresetContainer", "Layer Effects", 2},
    {"gradientsContainer", "Gradients", 2},
    {"gradientRepeatsContainer", "Gradient Repeats", 0},
    {"gradientShapesContainer", "Gradient Shapes", 0},
    {"wetPaintConfigurationsContainer", "Wet Paint Configurations", 0},
    {"toneRangesContainer", "Tone Ranges", 0},
    {"colorRangesContainer", "Color Ranges", 0},
    {"spongeModesContainer", "Sponge Modes", 0},
    {"moveModesContainer", "Move Modes", 0},
    {"edgeModesContainer", "Edge Modes", 0},
    {"brushBlendingsContainer", "Brush Blendings", 0},
    {"brushAutosetBlendingsContainer", "Brush Auto Blendings", 0},
    {"imageSizesContainer", "Image Sizes", 0},
    {"textAlignmentsPresetContainer", "Text Alignments", 0},
    {"fillEdgesPresetContainer", "Fill Edges", 0},
    {"grayscaleMethodsPresetContainer", "Grayscale Methods", 0},
    {"rgbaChannelsPresetContainer", "RGBA Channels", 0},
    {"coordinateChangesPresetContainer", "Coordinate Changes", 0},
    {"elastifyModesPresetContainer", "Elastify Modes", 0},
    {"directionsContainer", "Directions", 0},
    {"cloudBlendingsContainer", "Cloud Blendings", 0},
    {"numbersContainer", "Numbers", 0},
    {"lightTypesContainer", "Light Types", 0},
    {"embossSourcesContainer", "Emboss Sources", 0},
    {"depthOfFieldModesContainer", "Depth Of Field Modes", 0},
    {"stylizeDirectionContainer", "Stylize Directions", 0},
    {"cursorShapeContainer", "Cursor Shapes", 0},
    {"colorProfilesContainer", "Color Profiles", 1},
    {"patternOffsetsContainer", "Pattern Offsets", 0},
    {"blendTransparencyContainer", "Blend Transparency", 0},
    {"auxModesContainer", "Aux Modes", 0},
    {"fillModesContainer", "Fill Modes", 0},
    {"patternFilteringsContainer", "Pattern Filterings", 0},
    {"preferredToolsContainer", "Preferred Tools", 0},
    {"smoothingModesContainer", "Smoothing Modes", 0},
    {"smoothingEnablingModesContainer", "Smoothing Enabling Modes", 0},
    {"edgeDetectColorModesContainer", "Edge Detect Color Modes", 0},
    {"simpleGradientTypeContainer", "Simple Gradient Types", 0},
    {"gradientSidebarModesContainer", "Gradient Sidebar Mode", 0},
    {"referenceViewModePresetContainer", "Reference View Modes", 0},
    {"paletteCountsContainer", "Palette Counts", 0},
    {"paletteStylesContainer", "Palette Styles", 0},
    {"sidebarOpacitySliderModesContainer", "Sidebar Slider Modes", 0},
    {"RGBandRYBContainer", "RGB RYB", 0},
    {"circleAndSquareContainer", "Circle Square", 0},
    {"RGBHSBContainer", "RGBHSB", 0},
    {"guideLayoutContainer", "Guide Layout", 0},
    {"sampleSizesContainer", "Sample Sizes", 0},
    {"bucketFillModesContainer", "Bucket Fill Modes", 0},
    {"colorMixingModesContainer", "Color Mixing Modes", 0},
};

// Compared as a list, so a changed order fails as well as a missing name. Counted from 0, position
// 10 is Brushes and 11 is Tools, which the test also checks against the getters.
const QStringList kAllContainerNames = {
    "Layer Blendings", "Group Blendings", "AuxStamp Blendings", "Pattern Blendings", "Interpolations", "Units", "Colors",
    "Stamp Types", "Sample Sources", "Tool Types", "Brushes", "Tools", "Images", "Patterns", "Stroke Positions",
    "Glow Positions", "Bevel Positions", "Effect Algorithms", "Dynamics Size Stylus", "Dynamics Angle Stylus",
    "Dynamics Size", "Dynamics Angle", "Gradients", "Color Profiles", "Cursor Shapes",
};

// A fatal assertion needs a function returning void. It ends this helper alone and the calling
// test goes on, so a failed write may be followed by further failures there.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when the function returns, which flushes the bytes before a test imports
    // them.
    file.write(bytes);
}

class PresetManagerTest : public ::testing::Test {
protected:
    // The manager is one object for the whole process, so its containers are dropped along with
    // the files on disk. The next getter then makes a fresh container that meets empty
    // directories, whatever an earlier test saved or loaded.
    void SetUp() override
    {
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        manager.removeAllContainersForTesting();
    }
    void TearDown() override
    {
        manager.removeAllContainersForTesting();
        // One test takes the foreign brush readers away through a static setter, which is not part
        // of a container's state; installing the formats here restores them for the tests that
        // follow.
        photoshopPresetFiles::install();
    }

    // Imports the file and runs the event loop until the completion came back; answers how often
    // it ran and with what.
    struct ImportResult {
        int calls = 0;
        // Empty both after a successful import and when no container took the file. The call count
        // tells a completion without error from one that never ran.
        std::optional<TavError> error;
    };
    ImportResult import(const QString& url, const std::shared_ptr<TavPresetContainer>& preferred = nullptr, bool append = true)
    {
        // Held by shared pointer because the completion captures it: if the wait ends at the
        // deadline, a late completion still writes to live memory.
        auto result = std::make_shared<ImportResult>();
        manager.importFromURLPrefContainerAppendCompletion(url, preferred, append, [result](const std::optional<TavError>& error) {
            ++result->calls;
            result->error = error;
        });
        const QDeadlineTimer deadline(30000);
        while (result->calls == 0 && !deadline.hasExpired()) {
            // The completion arrives through the event loop of this thread, so a plain wait would
            // block it; the short sleep keeps the loop from using a full core.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(1);
        }
        EXPECT_EQ(result->calls, 1) << "the import never completed";
        // One more round gives a second completion that is already queued the chance to run. It
        // would raise the call count in the copy returned below, where tests compare it with 1.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return *result;
    }

    // Members are made in this order and destroyed in reverse, after TearDown(): the temporary
    // settings are in place before the manager is asked for, and still there while its containers
    // are dropped.
    TemporarySettings settings;
    QTemporaryDir scratch;
    TavPresetManager& manager = TavPresetManager::sharedInstance();
};

}  // namespace

TAV_REGISTER_PRESET_ITEM_CLASS(ManagerPaintTool, false)
TAV_REGISTER_PRESET_ITEM_CLASS(ManagerMoveTool, false)
TAV_REGISTER_PRESET_ITEM_CLASS(ManagerHiddenTool, false)

TEST_F(PresetManagerTest, EveryGetterAnswersOneContainerOfItsNameAndType)
{
    for (const ContainerRow& row : kContainers) {
        const auto container = manager.containerWithName(row.getter);
        ASSERT_TRUE(container) << row.getter;
        EXPECT_EQ(manager.containerWithName(row.getter), container) << row.getter;
        EXPECT_EQ(container->name(), row.name) << row.getter;
        EXPECT_EQ(container->folderName(), row.name) << row.getter;
        EXPECT_EQ(container->type(), row.type) << row.getter;
    }
    EXPECT_EQ(manager.containerWithName("brushesContainer"), manager.brushesContainer());
    EXPECT_EQ(manager.containerWithName("toolsContainer"), manager.toolsContainer());
    EXPECT_EQ(manager.containerWithName("imageSizesContainer"), manager.imageSizesContainer());
    // The getters return a base pointer, and containerClassName() is reached through the derived
    // type. The name it answers is that of the individual list, not of the class cast to.
    EXPECT_EQ(std::dynamic_pointer_cast<TavOptionListPresetContainer>(manager.brushBlendingsContainer())->containerClassName(),
              "TavBrushBlendingsPresetContainer");
    EXPECT_EQ(std::dynamic_pointer_cast<TavLibraryPresetContainer>(manager.layerEffectsPresetContainer())->containerClassName(),
              "TavLayerEffectsPresetContainer");
    // Names come from stored configuration: operations other than getters are out of reach.
    for (const char* notAGetter : {"saveAll", "sharedInstance", "createNecessaryContainers", "allContainers",
                                   "removeAllContainersForTesting", "BrushesContainer", ""})
        EXPECT_EQ(manager.containerWithName(notAGetter), nullptr) << notAGetter;
}

TEST_F(PresetManagerTest, AllContainersAreTheTwentyFiveInTheirOrder)
{
    const auto first = manager.allContainers();
    QStringList names;
    for (const auto& container : first) names.append(container->name());
    EXPECT_EQ(names, kAllContainerNames);
    // Comparing the lists compares the shared pointers, so the second call must hand out the same
    // containers, not new ones of equal names.
    EXPECT_EQ(manager.allContainers(), first);
    EXPECT_EQ(first[10], manager.brushesContainer());
    EXPECT_EQ(first[11], manager.toolsContainer());
}

TEST_F(PresetManagerTest, FilesAreSupportedByTheExtensionsOfTheImportingLibraries)
{
    // The extension is compared without regard to case, and a bare "abr" without a dot has none.
    // The files of the tools and effects are refused although both have containers: having a
    // container is not enough to be importable.
    const std::pair<const char*, bool> cases[] = {
        {"x.ABR", true}, {"x.Aco", true}, {"x.tavlora_gradients", true}, {"x.ase", true}, {"x.grd", true},
        {"x.pat", true}, {"x.tpl", true}, {"x.tavlora_images", true}, {"x.tavlora_tools", false},
        {"x.tavlora_effects", false}, {"x", false}, {"x.json", false}, {"abr", false},
    };
    for (const auto& [name, supported] : cases) EXPECT_EQ(manager.isFileSupported(name), supported) << name;
}

TEST_F(PresetManagerTest, AFileGoesToTheFirstContainerThatImportsItThePreferredOneFirst)
{
    const QString abr = scratch.filePath("y.abr");
    writeFile(abr, "8BIM");
    TavBrushesPresetContainer::setForeignBrushFormats(nullptr);
    // The brushes library takes it first and, without its readers, finds the format unsupported;
    // so does a preferred library that takes the same files.
    ImportResult brushes = import(abr);
    EXPECT_EQ(brushes.calls, 1);
    ASSERT_TRUE(brushes.error);
    EXPECT_EQ(brushes.error->code, 259);

    ImportResult patterns = import(abr, manager.patternsContainer());
    ASSERT_TRUE(patterns.error);
    EXPECT_EQ(patterns.error->code, 259);
    // A preferred container that does not take the file changes nothing.
    ImportResult units = import(abr, manager.unitsContainer());
    // The result equals that of the first import: the units list is passed over and the brushes
    // library takes the file.
    ASSERT_TRUE(units.error);
    EXPECT_EQ(units.error->code, 259);

    // A file in a library's own format is added to its current group.
    const QString own = scratch.filePath("more.tavlora_gradients");
    writeFile(own, R"([{"name": "Sunset"}, {"name": "Dawn"}])");
    // Counted before the import, because appending goes to this group and the check is for two
    // more items; the call also loads the group.
    const qsizetype before = manager.gradientsContainer()->currentGroup()->count();
    ImportResult gradients = import(own);
    EXPECT_EQ(gradients.calls, 1);
    EXPECT_FALSE(gradients.error);
    EXPECT_EQ(manager.gradientsContainer()->currentGroup()->count(), before + 2);
    EXPECT_TRUE(manager.gradientsContainer()->currentGroup()->itemByName("Dawn"));
}

TEST_F(PresetManagerTest, AFileNoContainerTakesCompletesOnceAtOnceWithoutError)
{
    int calls = 0;
    // Starts out holding an error, so an empty optional afterwards proves that the completion
    // passed none; a completion that never ran would leave it set.
    std::optional<TavError> error{TavError()};
    manager.importFromURLPrefContainerAppendCompletion(scratch.filePath("notes.txt"), nullptr, false,
                                                        [&](const std::optional<TavError>& e) {
                                                            ++calls;
                                                            error = e;
                                                        });
    // Checked before events are processed, so the completion must have run inside the call itself.
    // The events run afterwards show that no second one was queued.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(calls, 1);
}

TEST_F(PresetManagerTest, AMissingFileEndsTheImportWithTheReadError)
{
    // The extension decides which library takes the file, so a path to nothing still starts an
    // import, which then fails on reading.
    ImportResult missing = import(scratch.filePath("gone.aco"));
    EXPECT_EQ(missing.calls, 1);
    EXPECT_TRUE(missing.error);
}

// Every file of the user's groups and of the libraries' current application groups, with its bytes.
QMap<QString, QByteArray> userPresetFiles()
{
    // The map is ordered by path, so two snapshots compare equal whatever order the directories
    // are walked in, while a file added, removed or changed by a single byte makes them differ.
    QMap<QString, QByteArray> files;
    for (const QString& root : {TavDirectoryUtility::userResourcesDirectory(),
                                TavDirectoryUtility::applicationSupportDirectory() + "/" + TavPresetContainer::kAppCurrentContainersPath}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path, readBytes(path));
        }
    }
    return files;
}

// A junk file of every foreign kind and of a library's own kind is refused with "not supported",
// whether it starts a new group or is appended, and changes nothing: no group file is written and
// every library keeps its current group.
TEST_F(PresetManagerTest, AJunkPresetFileIsRefusedAndChangesNothing)
{
    QByteArray junk(5000, Qt::Uninitialized);
    // A fixed seed gives the same 5000 bytes in every run, so a junk file that is wrongly accepted
    // can be reproduced. The loop overwrites the whole uninitialized array.
    QRandomGenerator generator(217);
    for (char& byte : junk) byte = char(generator.bounded(256));
    const QList<std::shared_ptr<TavPresetContainer>> libraries{manager.colorsContainer(), manager.brushesContainer(), manager.imagesContainer(),
                                                               manager.patternsContainer(), manager.gradientsContainer()};
    // Made and loaded first: a library's first load may write its groups.
    manager.allContainers();
    const auto currentGroups = [&] {
        QStringList urls;
        for (const auto& library : libraries) urls.append(library->currentGroup()->url());
        return urls;
    };
    const QStringList groupsBefore = currentGroups();
    // Taken after the list of current groups, since loading those may write files that would
    // otherwise look like changes made by an import.
    const QMap<QString, QByteArray> filesBefore = userPresetFiles();
    struct Case {
        const char* fileName;
        std::shared_ptr<TavPresetContainer> preferred;
    };
    // The rows with a preferred library send a foreign file along a second path: junk.abr is
    // normally taken by the brushes library, here by the patterns library, which must refuse it in
    // the same way.
    const Case cases[] = {
        {"junk.aco", nullptr}, {"junk.ase", nullptr}, {"junk.abr", nullptr}, {"junk.tpl", nullptr}, {"junk.grd", nullptr}, {"junk.pat", nullptr},
        {"junk.abr", manager.patternsContainer()}, {"junk.tpl", manager.imagesContainer()}, {"junk.tavlora_gradients", nullptr},
    };
    for (const Case& c : cases) {
        const QString path = scratch.filePath(QString::fromLatin1(c.fileName));
        writeFile(path, junk);
        for (const bool append : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.fileName << (c.preferred ? " preferring " + c.preferred->name().toStdString() : "")
                                            << (append ? " appended" : ""));
            const ImportResult result = import(path, c.preferred, append);
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->code, 259);
            EXPECT_EQ(currentGroups(), groupsBefore);
            EXPECT_EQ(userPresetFiles(), filesBefore);
        }
    }
}

// A group that reads as empty at start-up (a damaged file) is not made current: the library opens
// on its default group.
TEST_F(PresetManagerTest, AStoredGroupThatReadsAsEmptyGivesWayToTheDefaultGroup)
{
    const auto colors = manager.colorsContainer();
    const QString builtin = colors->currentGroup()->url();
    // Without items in the default group, the last check of this test could not tell it from the
    // damaged one.
    ASSERT_GT(colors->currentGroup()->count(), 0);
    const QString damaged = colors->customContainersURL() + "/Damaged." + colors->fileExtension();
    // The hex escape ends at the n, which is no hex digit, so the file begins with a byte of value
    // 1 followed by plain text.
    writeFile(damaged, "\x01not a group");
    // The change answers false, and yet the empty group takes the place of the current one; this
    // is the state the next start must recover from.
    ASSERT_FALSE(colors->changeGroupWithURL(damaged));
    EXPECT_EQ(colors->currentGroup()->count(), 0);

    // The next start.
    manager.removeAllContainersForTesting();
    // The containers go first and the settings are read again after, so the new container sees
    // what a new process would: the stored choice and nothing kept in memory.
    settings.reopen();
    EXPECT_EQ(manager.colorsContainer()->currentGroup()->url(), builtin);
    EXPECT_GT(manager.colorsContainer()->currentGroup()->count(), 0);
}

TEST_F(PresetManagerTest, SavingLoadsNothingAndLeavesOptionListsAndToolsAlone)
{
    // No group is loaded yet, so a save that loaded groups in order to write them would be caught
    // by the loop below. Making the containers in allContainers() must not load a group either.
    manager.saveAll();
    for (const auto& container : manager.allContainers())
        EXPECT_FALSE(container->isCurrentGroupLoaded()) << container->name().toStdString();

    // An option list's group is never written, even when loaded.
    manager.unitsContainer()->currentGroup()->groupChanged();
    const QString customUnits = manager.unitsContainer()->customContainersURL();
    manager.saveAll();
    // A folder that was never made counts as empty too, so the check holds whether or not saving
    // creates it.
    EXPECT_TRUE(QDir(customUnits).isEmpty(QDir::Files | QDir::NoDotAndDotDot));
}

TEST_F(PresetManagerTest, AChangedColourProfileListIsSavedToItsCustomFolderOnly)
{
    const auto profiles = manager.colorProfilesContainer();
    const QString builtin = profiles->defaultBuiltinGroupURL();
    ASSERT_FALSE(builtin.isEmpty());
    const QByteArray builtinBytes = readBytes(builtin);
    const auto group = profiles->currentGroup();
    ASSERT_GT(group->count(), 1);
    // The quiet rename is followed by groupChanged(), which marks the group for saving.
    group->itemAtIndex(1)->setNameQuiet("Renamed Profile");
    group->groupChanged();

    manager.saveAll();
    EXPECT_EQ(readBytes(builtin), builtinBytes);
    const QStringList saved = QDir(profiles->customContainersURL()).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(readBytes(profiles->customContainersURL() + "/" + saved.first()).contains("Renamed Profile"));
}

TEST_F(PresetManagerTest, AToolsOpeningThatStoppedHalfWayDiscardsTheToolsCurrentGroup)
{
    // The tools' current application group, as a start that stopped while opening it left it.
    const QString appGroup = TavDirectoryUtility::applicationSupportDirectory() + "/PresetsCurrent/Tools/AppGroupOSX.tavlora_tools";
    const QByteArray leftOver = R"([{"name": "left over"}])";
    writeFile(appGroup, leftOver);

    // A clean earlier start: the group is opened as it is.
    manager.toolsContainer();
    EXPECT_EQ(readBytes(appGroup), leftOver);
    // The key is true while the tools are being opened and false again once that succeeded. A
    // value of true found at a start therefore means that the previous one stopped on the way.
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingToolsContainerBeingOpenedKey));

    // A start that stopped half-way: the group is removed before the tools are loaded again, and
    // the key is back to NO on disk.
    manager.removeAllContainersForTesting();
    // The containers were dropped first, so the next getter opens the tools again. The key is
    // written through to disk by synchronize(), because reopen() reads the stored settings and a
    // value held in memory could be lost.
    TLSettings::setBoolForKey(true, TLSettingToolsContainerBeingOpenedKey);
    TLSettings::synchronize();
    settings.reopen();
    const auto tools = manager.toolsContainer();
    EXPECT_EQ(tools->appGroupFileURL(), appGroup);
    EXPECT_FALSE(readBytes(appGroup).contains("left over"));
    // Read from disk once more, as a false held in memory alone would make the next start discard
    // the group again.
    settings.reopen();
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingToolsContainerBeingOpenedKey));
}

TEST_F(PresetManagerTest, TheDefaultToolIsTheStoredClassWithAnIconElseThePaintTool)
{
    const auto tools = manager.toolsContainer();
    const auto paint = TavPresetItem::create<ManagerPaintTool>();
    const auto move = TavPresetItem::create<ManagerMoveTool>();
    const auto hidden = TavPresetItem::create<ManagerHiddenTool>();
    // The paint tool stands last, so a fall-back that took the first tool, or the first one with
    // an icon, would choose ManagerMoveTool and fail.
    tools->setTools({move, hidden, paint});
    // With nothing stored, or a class that is not in the list, the paint tool is chosen.
    // ManagerHiddenTool is in the list but has an empty icon name, so it is passed over too.
    // ManagerMoveTool meets both conditions.
    const std::pair<QVariant, std::shared_ptr<TavPresetTool>> cases[] = {
        {QVariant(), paint},
        {QStringLiteral("ManagerMoveTool"), move},
        {QStringLiteral("TavPencilTool"), paint},
        {QStringLiteral("ManagerHiddenTool"), paint},
        {QStringLiteral("NoSuchTool"), paint},
    };
    for (const auto& [stored, expected] : cases) {
        // Cleared for each case, so a tool left active by the case before cannot pass for the
        // result.
        tools->setActiveTool(nullptr);
        TLSettings::setObjectForKey(stored, TLSettingDefaultToolClassNameKey);
        tools->setDefaultActiveTool();
        EXPECT_EQ(tools->activeTool(), expected) << stored.toString().toStdString();
    }
}

TEST_F(PresetManagerTest, EveryToolTakesTheColourOfTheActiveToolOrElseOfThePaintTool)
{
    const auto tools = manager.toolsContainer();
    const auto paint = TavPresetItem::create<ManagerPaintTool>();
    const auto move = TavPresetItem::create<ManagerMoveTool>();
    const auto hidden = TavPresetItem::create<ManagerHiddenTool>();
    tools->setTools({move, hidden, paint});
    const auto red = TavPresetItem::create<TavPresetItem>();
    const auto blue = TavPresetItem::create<TavPresetItem>();
    paint->setColorItem(red);

    // The active tool has no colour: the paint tool's is given to all.
    tools->setActiveTool(move);
    // Called here for its effect on the tools: it hands the colour round, which the second half of
    // the test does through fixColorInAllTools() directly.
    manager.createNecessaryContainers();
    // One copy, the very same object in every tool.
    const auto shared = paint->colorItem();
    ASSERT_TRUE(shared);
    // The paint tool's own colour is replaced by the copy as well, so no tool holds red any longer
    // and later edits of red do not reach them.
    EXPECT_NE(shared, red);
    for (const std::shared_ptr<TavPresetTool>& tool : tools->tools()) EXPECT_EQ(tool->colorItem(), shared);

    // Now the active tool has a colour of its own, which goes before the one the paint tool still
    // holds.
    hidden->setColorItem(blue);
    tools->setActiveTool(hidden);
    tools->fixColorInAllTools();
    EXPECT_NE(hidden->colorItem(), blue);
    for (const std::shared_ptr<TavPresetTool>& tool : tools->tools()) EXPECT_EQ(tool->colorItem(), hidden->colorItem());
}
