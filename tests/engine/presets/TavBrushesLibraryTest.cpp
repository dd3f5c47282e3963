// The brushes library around real brushes: the group each tool remembers, the group cache and its
// bound, the brush of the current tool, the quick changes that follow a brush from tool to tool,
// the big thumbnails and their cache files, and the import of foreign brush files.
//
// Every test has its own built-in brush groups ("Pencils" with p1 and p2, "Erasers" with e1,
// "Inks" with i1), fresh settings and empty user folders.

#include "engine/brushes/TavPhotoshopPresetFiles.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavBrushBigThumbnail.h"
#include "engine/tools/TavBrushQuickChangesLibrary.h"
#include "engine/tools/TavBrushThumbnailCache.h"
#include "engine/tools/TavPaintTool.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavImageAdditions.h"
#include "util/TavResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A brush tool known by its type; it holds whatever brush it is given. Outside the anonymous
// namespace: tools are known by class name.
class LibraryBrushTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 toolType = 2;
    bool takesBrush = true;
    QString defaultGroup;
    std::shared_ptr<TavPresetItem> brush;

    qint64 type() const override { return toolType; }
    // Settings record a tool's brush group under this name, so type 4 is found under "tool4".
    QString typeName() const override { return QStringLiteral("tool%1").arg(toolType); }
    bool needsBrush() const override { return takesBrush; }
    // Must not be empty: a preferred tool without an icon is passed over when a brush is chosen.
    QString iconName() const override { return QStringLiteral("icon"); }
    // The group a tool falls back to when it has no usable record of its own.
    QString defaultBuiltinBrushGroupName() const override { return defaultGroup; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }
    void setBrushItem(const std::shared_ptr<TavPresetItem>& item) override
    {
        // A tool that takes no brush ignores the offer and keeps what it had, so the move tool
        // stays empty-handed.
        if (takesBrush) brush = item;
    }

protected:
    LibraryBrushTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(LibraryBrushTool, false)

namespace {

// Two different identifiers in UUID form. Thumbnail file names take such an identifier over
// unchanged, which lets a test spell out the whole expected name.
const QString kUuidA = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const QString kUuidB = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");

std::shared_ptr<LibraryBrushTool> makeBrushTool(qint64 type, bool takesBrush, const QString& defaultGroup = QString())
{
    auto tool = TavPresetItem::create<LibraryBrushTool>();
    tool->toolType = type;
    tool->takesBrush = takesBrush;
    tool->defaultGroup = defaultGroup;
    return tool;
}

// The identifier is set by hand so that quick-change records and cache file names can be
// predicted. An empty one makes a brush for which no thumbnail file is named.
std::shared_ptr<TavBrushPresetItem> namedBrush(const QString& name, const QString& identifier)
{
    auto brush = TavBrushPresetItem::defaultBrush();
    brush->setNameQuiet(name);
    brush->setStoredIdentifier(identifier);
    return brush;
}

// Returns void because the ASSERT macros need it. A failed assertion leaves just this helper, so
// the calling test goes on and may fail later for want of the file.
void writeBrushGroup(const QString& path, const QList<std::shared_ptr<TavBrushPresetItem>>& brushes)
{
    // The temporary folder starts empty, so the folders on the way to the file are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(path, TavBrushPresetItem::presetItemClass());
    for (const auto& brush : brushes) group->addItemQuiet(brush);
    ASSERT_FALSE(group->saveJSON().has_value());
    group->cleanup();
}

// Settings without the list read as an empty list, so callers can count records without checking
// for its presence.
QVariantList quickChangeRecords() { return TLSettings::arrayForKey(TLSettingBrushQuickChanges2Key).value_or(QVariantList()); }

// Keeps the order of the stored list, oldest record first and last saved at the end, which the
// tests of the bound rely on.
QStringList recordedIdentifiers()
{
    QStringList identifiers;
    for (const QVariant& record : quickChangeRecords()) identifiers.append(record.toMap().value("storedIdentifier").toString());
    return identifiers;
}

float brushValue(const TavPresetItem& brush, const char* key) { return brush.properties()->floatForKey(QString::fromLatin1(key)); }

class BrushesLibraryTest : public ::testing::Test {
protected:
    // Fixture members, the temporary settings among them, exist before this runs. The user folders
    // are emptied so that groups and files left by an earlier test cannot answer in this one. The
    // three groups are then written as real files under the temporary resource root, which is what
    // the library reads as built-in.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        TavResources::setRootForTesting(m_resources.path());
        writeBrushGroup(builtin("Pencils"), {namedBrush("P1", "p1"), namedBrush("P2", "p2")});
        writeBrushGroup(builtin("Erasers"), {namedBrush("E1", "e1")});
        writeBrushGroup(builtin("Inks"), {namedBrush("I1", "i1")});
        // The tools go to the shared manager, which outlives the test, so TearDown has to take
        // them out again.
        tools()->setTools({paint, eraser, move});
    }
    // Undoes what outlives the fixture: the active tool, the tool list, the icon provider, the
    // resource root and the foreign file readers. A test that changes another process-wide setting
    // must add its reset here, or later tests will see it.
    void TearDown() override
    {
        tools()->setActiveTool(nullptr);
        tools()->setTools({});
        TavBrushBigThumbnail::setToolIconProvider({});
        TavResources::setRootForTesting(QString());
        photoshopPresetFiles::install();
    }
    // The group's name is the file's base name: "Inks" gives
    // <root>/Presets/Brushes/Inks.tavlora_brushes, and the library then reports the group as
    // "Inks".
    QString builtin(const QString& name) const
    {
        return m_resources.path() + QStringLiteral("/Presets/Brushes/") + name + QStringLiteral(".tavlora_brushes");
    }
    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }
    static TavBrushQuickChangesLibrary& quickChanges() { return *TavBrushQuickChangesLibrary::sharedInstance(); }
    // The tool becomes active holding the brush itself.
    static void activateHolding(const std::shared_ptr<LibraryBrushTool>& tool, const std::shared_ptr<TavPresetItem>& brush)
    {
        // The brush is assigned after the activation and straight to the field, so nothing done
        // while activating can replace it and the tool holds this very object, not a copy. The
        // recording of quick changes depends on that identity.
        tools()->setActiveTool(tool);
        tool->brush = brush;
    }

    // Members are built in this order and destroyed in reverse, so the temporary settings and the
    // resource folder outlive the tools below them.
    TemporarySettings settings;
    QTemporaryDir m_resources;
    std::shared_ptr<LibraryBrushTool> paint = makeBrushTool(TavToolsPresetContainer::kPaintType, true, QStringLiteral("Pencils"));
    std::shared_ptr<LibraryBrushTool> eraser = makeBrushTool(TavToolsPresetContainer::kEraserType, true, QStringLiteral("Erasers"));
    // Takes no brush and has no default group; with it active, the tests see the paint tool stand
    // in.
    std::shared_ptr<LibraryBrushTool> move = makeBrushTool(TavToolsPresetContainer::kMoveType, false);
};

// ---------------------------------------------------------------------------------------------
// Groups per tool and the group cache

TEST_F(BrushesLibraryTest, EachToolSwitchesToItsOwnGroupWithoutReadingItAgain)
{
    const auto library = TavBrushesPresetContainer::create();
    library->loadGroupForTool(*paint);
    // Kept to compare object identity later: the same pointer means the loaded group came back,
    // while a group read again would be another object.
    const auto pencils = library->currentGroup();
    EXPECT_EQ(library->currentGroupName(), "Pencils");
    library->loadGroupForTool(*eraser);
    const auto erasers = library->currentGroup();
    EXPECT_EQ(library->currentGroupName(), "Erasers");

    // With the files gone, only the loaded groups can answer.
    ASSERT_TRUE(QFile::remove(builtin("Pencils")) && QFile::remove(builtin("Erasers")));
    // The first round shows that both groups survived the switch away from them, the second that
    // coming back did not drop either. The counts check that the groups still hold their items.
    for (int round = 0; round < 2; ++round) {
        library->loadGroupForTool(*paint);
        EXPECT_EQ(library->currentGroup(), pencils);
        EXPECT_EQ(pencils->count(), 2);
        library->loadGroupForTool(*eraser);
        EXPECT_EQ(library->currentGroup(), erasers);
        EXPECT_EQ(erasers->count(), 1);
    }
}

TEST_F(BrushesLibraryTest, AToolWhoseGroupIsGoneGetsItsDefaultGroup)
{
    // Names a group that has no file, recorded under the eraser's type name.
    TLSettings::setDictionaryForKey(QVariantMap{{"tool4", "custom/Gone"}}, TLSettingBrushGroupIdentForToolKey);
    const auto library = TavBrushesPresetContainer::create();
    library->loadGroupForTool(*eraser);
    EXPECT_EQ(library->currentGroupName(), "Erasers");
    // The fallback is written back, so the next load finds a group that exists. A record is a
    // prefix, a slash and the group name, compared here letter by letter.
    EXPECT_EQ(TLSettings::dictionaryForKey(TLSettingBrushGroupIdentForToolKey)->value("tool4"), "builtint/Erasers");

    // A load that never finished forgets both records of every tool.
    TLSettings::setBoolForKey(true, TLSettingBrushesBeingOpenedKey);
    // The flag set above is what an interrupted load leaves behind, and a new container plays the
    // restarted application.
    const auto restarted = TavBrushesPresetContainer::create();
    restarted->setToolActivating(true);
    restarted->loadGroupForTool(*paint);
    // Both dictionaries are still empty after the load, which here runs as part of a tool
    // activation. A group that broke the last load is therefore not picked again from a record.
    EXPECT_TRUE(TLSettings::dictionaryForKey(TLSettingBrushGroupIdentForToolKey)->isEmpty());
    EXPECT_TRUE(TLSettings::dictionaryForKey(TLSettingPresetGroupSourceIdentsKey)->isEmpty());
    // Cleared again, or the next start would also count as one after an interrupted load and lose
    // the records once more.
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingBrushesBeingOpenedKey));
}

TEST_F(BrushesLibraryTest, TheGroupCacheStaysWithinItsBoundAndKeepsGroupsInUse)
{
    // One large image tip per group file.
    QImage picture(4096, 4096, QImage::Format_RGBA8888);
    // 4096 × 4096 pixels of four bytes are 67,108,864 bytes in memory, so a limited number of such
    // groups reaches the bound.
    picture.fill(Qt::white);
    const QString first = builtin("Big 0");
    writeBrushGroup(first, {TavBrushPresetItem::createWithOSImage(picture)});
    const auto library = TavBrushesPresetContainer::create();
    // Makes this group the current one, which the cache must keep whatever else is loaded.
    ASSERT_FALSE(library->changeGroupWithURL(first).has_value());
    const quint64 groupBytes = library->currentGroup()->sizeInBytes();
    // Guards the division below. A tiny size would call for a huge number of files, and zero could
    // not be divided by at all.
    ASSERT_GT(groupBytes, 10'000'000u);
    // The division counts the groups that fit whole; three more make sure that some must go. With
    // a bound of 100 and groups of 30 it would be 3 + 3 = 6 groups.
    const int groups = int(TavBrushesPresetContainer::kGroupCacheBound / groupBytes) + 3;
    QStringList urls{first};
    for (int i = 1; i < groups; ++i) {
        urls.append(builtin(QStringLiteral("Big %1").arg(i)));
        // Copies of one file load to the same size, so the size measured once holds for the whole
        // row.
        ASSERT_TRUE(QFile::copy(first, urls.last()));
    }

    // The first group is already loaded. The bound is checked after each load, so going over it
    // for a while and shrinking later would fail too.
    for (const QString& url : urls.mid(1)) {
        library->groupWithURL(url);
        EXPECT_LE(library->groupCacheSize(), TavBrushesPresetContainer::kGroupCacheBound);
    }
    // The current group was touched least recently but stays: dropping it would let a second
    // object of its file come alive. The oldest of the others went first.
    EXPECT_TRUE(library->isURLCached(first));
    // The first one loaded after the current group, and so the least recently used of those that
    // may go.
    EXPECT_FALSE(library->isURLCached(urls[1]));
    EXPECT_TRUE(library->isURLCached(urls.last()));
    // Asking by path gives the current object itself, not a second one for the same file.
    EXPECT_EQ(library->groupWithURL(first), library->currentGroup());
}

// ---------------------------------------------------------------------------------------------
// The current tool's brush

TEST_F(BrushesLibraryTest, WithoutABrushTheCurrentBrushIsADefaultOne)
{
    const auto library = TavBrushesPresetContainer::create();
    tools()->setActiveTool(move);
    // Neither the move tool nor the paint tool holds a brush, and nothing was painted.
    const auto fallback = tools()->currentToolBrushItem();
    // The cast also fails on null, so this checks both that there is a brush and that it is a real
    // brush item.
    ASSERT_TRUE(std::dynamic_pointer_cast<TavBrushPresetItem>(fallback));
    EXPECT_TRUE(std::dynamic_pointer_cast<TavBrushPresetItem>(library->currentBrush()));

    const auto held = namedBrush("Held", "h1");
    // The move tool stays active. The brush goes to the paint tool, and the three checks below
    // find it through that tool.
    paint->brush = held;
    EXPECT_EQ(tools()->activeToolWithBrush(), paint);
    EXPECT_EQ(tools()->currentToolBrushItem(), held);
    EXPECT_EQ(library->currentBrush(), held);
}

TEST_F(BrushesLibraryTest, PanelCommandsTakeTheCurrentToolsBrushAndResetQuickChanges)
{
    const auto library = TavBrushesPresetContainer::create();
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Pencils")).has_value());
    const auto group = library->currentGroup();
    const auto first = group->itemAtIndex(0);
    // The selection decides where the new item goes: after index 0, giving P1, Mine, P2.
    group->selectItem(first);
    tools()->setActiveTool(move);
    EXPECT_FALSE(library->canAddCurrent()) << "the paint tool stands in, and it holds no brush";

    paint->brush = namedBrush("Mine", "m1");
    ASSERT_TRUE(library->canAddCurrent());
    library->addCurrentAfterSelectedItem();
    EXPECT_EQ(group->allNames(), QStringList({"P1", "Mine", "P2"}));
    // The group holds an object of its own, so later changes to the tool's brush do not reach the
    // library's item.
    EXPECT_NE(group->itemAtIndex(1), paint->brush);

    // Selected again because the reset below works on the selected item, and the addition in
    // between may have moved the selection.
    group->selectItem(first);
    // A record without values is enough to count as having quick changes.
    quickChanges().saveQuickChangesForBrush(TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(*first), *first);
    ASSERT_TRUE(library->hasQuickChangesForItem(*first));
    library->resetSelectedItem();
    EXPECT_FALSE(library->hasQuickChangesForItem(*first));
}

// ---------------------------------------------------------------------------------------------
// Quick changes

TEST_F(BrushesLibraryTest, QuickChangeRecordsAreBoundedAndTheLastSavedIsNewest)
{
    // Runs once more than the bound. With 100 records allowed it saves id0 to id100, and id0 has
    // to go, which leaves id1 in front.
    for (int i = 0; i <= TavBrushQuickChangesLibrary::kMaxRecords; ++i) {
        const auto brush = namedBrush("B", QStringLiteral("id%1").arg(i));
        quickChanges().saveQuickChangesForBrush(TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(*brush), *brush);
    }
    QStringList identifiers = recordedIdentifiers();
    ASSERT_EQ(identifiers.size(), TavBrushQuickChangesLibrary::kMaxRecords);
    EXPECT_EQ(identifiers.first(), "id1") << "the 101st record pushed the oldest out";

    // A new object with a known identifier: records are matched by identifier, not by object.
    // Saving must move the record to the end and not add a second one.
    const auto again = namedBrush("B", "id5");
    quickChanges().saveQuickChangesForBrush(TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(*again), *again);
    identifiers = recordedIdentifiers();
    EXPECT_EQ(identifiers.size(), TavBrushQuickChangesLibrary::kMaxRecords);
    EXPECT_EQ(identifiers.last(), "id5");
    EXPECT_EQ(identifiers.count("id5"), 1);

    quickChanges().resetQuickChangesForBrush(*again);
    EXPECT_FALSE(quickChanges().hasQuickChangesForItem(*again));

    // Resetting a brush without a record leaves a full list alone.
    const auto extra = namedBrush("B", "id200");
    // The reset above left one place free, and this record fills it, so the next reset meets a
    // list exactly at its bound.
    quickChanges().saveQuickChangesForBrush(TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(*extra), *extra);
    const QStringList full = recordedIdentifiers();
    ASSERT_EQ(full.size(), TavBrushQuickChangesLibrary::kMaxRecords);
    // Would catch a reset that makes room or drops the oldest record although it finds nothing to
    // remove.
    quickChanges().resetQuickChangesForBrush(*namedBrush("B", "id300"));
    EXPECT_EQ(recordedIdentifiers(), full);
}

TEST_F(BrushesLibraryTest, OnlyTheActiveToolsBrushRecordsItsQuickChanges)
{
    const auto held = namedBrush("Held", kUuidA);
    activateHolding(paint, held);
    // A copy shown elsewhere, not held by the tool, records nothing.
    const auto shown = std::static_pointer_cast<TavBrushPresetItem>(held->copy());
    // With the same identifier on both, the one difference left is which object the tool holds.
    shown->setStoredIdentifier(kUuidA);
    shown->properties()->setFloatForKey(0.3f, "flow");
    EXPECT_TRUE(quickChangeRecords().isEmpty());

    // The stops are in place before the value changes, because the record takes both when the
    // change is reported.
    held->properties()->propertyForKey("flow")->setSliderValueStops({0.25, 0.75});
    held->properties()->setFloatForKey(0.4f, "flow");
    held->properties()->setFloatForKey(0.6f, "opacity");
    held->properties()->setIntegerForKey(3, "blending");
    // The size belongs to the stamp, not to the brush, and its property name depends on the stamp.
    // The record keeps it under the fixed key "stampSize".
    held->stamp()->properties()->setFloatForKey(42, held->stamp()->sizePropertyName());
    // The changes above went into one record for this identifier, not into one record per change.
    ASSERT_EQ(quickChangeRecords().size(), 1);
    const QVariantMap record = quickChangeRecords().first().toMap();
    EXPECT_EQ(record.value("storedIdentifier"), kUuidA);
    EXPECT_FLOAT_EQ(record.value("flow").toFloat(), 0.4f);
    EXPECT_EQ(record.value("flow_ValueStops").toList(), (QVariantList{0.25, 0.75}));
    EXPECT_FALSE(record.contains("opacity_ValueStops")) << "a slider without stops stores none";
    EXPECT_FLOAT_EQ(record.value("opacity").toFloat(), 0.6f);
    EXPECT_FLOAT_EQ(record.value("blending").toFloat(), 3);
    EXPECT_FLOAT_EQ(record.value("stampSize").toFloat(), 42);

    // Switching off stops the recording but deletes nothing: flow is now 0.9 on the brush and
    // still 0.4 in the record.
    TLSettings::setBoolForKey(false, TLSettingRememberBrushSizeOpacity);
    held->properties()->setFloatForKey(0.9f, "flow");
    EXPECT_FLOAT_EQ(quickChangeRecords().first().toMap().value("flow").toFloat(), 0.4f) << "switched off, records stay as they are";
}

TEST_F(BrushesLibraryTest, AChosenBrushTakesItsQuickChangesUnlessSwitchedOff)
{
    const auto library = TavBrushesPresetContainer::create();
    const auto stored = namedBrush("Stored", kUuidA);
    // Read before anything is chosen, to show later that the preset itself was not changed.
    const float storedOpacity = brushValue(*stored, "opacity");
    QVariantMap record = TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(*stored);
    record.insert("opacity", 0.3);
    // A parameter's stops stand beside its value, under the same key with "_ValueStops" added.
    record.insert("opacity_ValueStops", QVariantList{0.5});
    record.insert("stampSize", 17.0);
    quickChanges().saveQuickChangesForBrush(record, *stored);
    // The tool starts with another brush. Choosing the object a tool already holds changes
    // nothing, so the test needs a real change of brush.
    activateHolding(paint, namedBrush("Other", kUuidB));

    // The two flags turn off the switch to a preferred tool and the selection in the library,
    // leaving just the change of brush.
    library->setBrushInCurrentToolActivatePreferredSelect(stored, false, false);
    ASSERT_TRUE(paint->brush);
    EXPECT_FLOAT_EQ(brushValue(*paint->brush, "opacity"), 0.3f);
    EXPECT_EQ(paint->brush->properties()->propertyForKey("opacity")->sliderValueStops(), QList<double>({0.5}));
    const auto& tip = *std::static_pointer_cast<TavBrushPresetItem>(paint->brush)->stamp();
    // The recorded "stampSize" ends up in the tip's own size property, whatever name the tip gives
    // it.
    EXPECT_FLOAT_EQ(tip.properties()->floatForKey(tip.sizePropertyName()), 17);
    EXPECT_FLOAT_EQ(brushValue(*stored, "opacity"), storedOpacity) << "the preset keeps its stored value";

    TLSettings::setBoolForKey(false, TLSettingRememberBrushSizeOpacity);
    // The record still exists; the setting alone keeps it from being applied. The new copy comes
    // from the preset, so the 0.3 of the earlier copy is gone too.
    library->setBrushInCurrentToolActivatePreferredSelect(stored, false, false);
    EXPECT_FLOAT_EQ(brushValue(*paint->brush, "opacity"), storedOpacity);
}

TEST_F(BrushesLibraryTest, CarryingABrushToAnotherToolRefreshesOnlyTheRecordedValues)
{
    const auto brush = namedBrush("Carried", kUuidA);
    // The record has a value for opacity and none for flow, which is what the two changes below
    // are meant to tell apart.
    QVariantMap record = TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(*brush);
    record.insert("opacity", 0.2);
    quickChanges().saveQuickChangesForBrush(record, *brush);
    activateHolding(paint, brush);
    // Changed without reports, as a slider drag in progress is.
    brush->properties()->propertyForKey("opacity")->setValueQuiet(0.7f);
    brush->properties()->propertyForKey("flow")->setValueQuiet(0.4f);

    // Without reports the record still says 0.2. The switch itself has to bring it up to 0.7
    // before the other tool gets its brush; otherwise the old value would be applied to the copy.
    tools()->activateToolKeepingBrush(eraser);
    EXPECT_EQ(tools()->activeTool(), eraser);
    const QVariantMap refreshed = quickChangeRecords().first().toMap();
    EXPECT_FLOAT_EQ(refreshed.value("opacity").toFloat(), 0.7f);
    // Flow changed as well but had no entry, and refreshing does not add one.
    EXPECT_FALSE(refreshed.contains("flow"));
    ASSERT_TRUE(eraser->brush);
    // The eraser paints with a copy, so the two tools can change their brushes independently.
    EXPECT_NE(eraser->brush, brush);
    EXPECT_FLOAT_EQ(brushValue(*eraser->brush, "opacity"), 0.7f);
}

// ---------------------------------------------------------------------------------------------
// Big thumbnails and their files

TEST_F(BrushesLibraryTest, ThumbnailFilesAreNamedByBrushGroupAndSizeInsideTheirFolder)
{
    const auto brush = namedBrush("Pencil", kUuidA);
    // The parts are the identifier, the group name, the flag as 1 or 0 and the size in whole
    // points. A change in any of these gives another file, so an old picture is not mistaken for
    // the new one.
    EXPECT_EQ(TavBrushThumbnailCache::fileNameForBrush(*brush, {250, 50}, "Pencils", true),
              QStringLiteral("Brush_%1_Pencils_1_250x50_t0_v4.png").arg(kUuidA));
    // Without an identifier there is nothing to tell brushes apart, so an empty name means that no
    // file is used.
    EXPECT_TRUE(TavBrushThumbnailCache::fileNameForBrush(*namedBrush("None", QString()), {250, 50}, "Pencils", true).isEmpty());

    // Identifiers and group names from files never steer a path.
    const auto hostile = namedBrush("Hostile", "../../escape_x");
    // The width also has a fraction, which the name drops: 250.7 becomes 250, as the ending
    // checked below shows.
    const QString name = TavBrushThumbnailCache::fileNameForBrush(*hostile, {250.7, 50}, "../..\\up", false);
    EXPECT_FALSE(name.contains('/'));
    EXPECT_FALSE(name.contains('\\'));
    EXPECT_FALSE(name.contains("escape"));
    EXPECT_TRUE(name.endsWith("_0_250x50_t0_v4.png"));

    const QString folder = TavBrushThumbnailCache::brushThumbnailsCacheDirectory();
    const QString path = TavBrushThumbnailCache::cacheURLForBrushWithSize(*hostile, {250, 50});
    // The file must lie directly in the cache folder, neither above it nor in a subfolder.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
    auto& cache = TavBrushThumbnailCache::sharedInstance();
    // Saving, listing and removing must derive the same name from the altered identifier, or the
    // file would be written and then not found again. The listing gives bare file names, not
    // paths.
    cache.cacheSaveThumbnailForBrushWithImage(*hostile, exif::emptyImageWithSize({250, 50}, 1));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(cache.cacheAllFilenamesForBrush(*hostile), QStringList({QFileInfo(path).fileName()}));
    cache.cacheInvalidateThumbnailForBrush(*hostile);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(BrushesLibraryTest, InvalidatingABrushRemovesOnlyItsOwnFiles)
{
    auto& cache = TavBrushThumbnailCache::sharedInstance();
    // The shared container, not a new one: saving a thumbnail is not told the group, and the cache
    // takes it from the shared library.
    const auto library = TavPresetManager::sharedInstance().brushesContainer();
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Pencils")).has_value());
    // "a" must not take "a_b"'s files for its own.
    const auto a = namedBrush("A", "a");
    // The underscore also separates the parts of a file name. A search for names starting with
    // "Brush_a_" would find "Brush_a_b_" as well.
    const auto ab = namedBrush("AB", "a_b");
    for (const QSize size : {QSize(250, 50), QSize(100, 40)}) {
        cache.cacheSaveThumbnailForBrushWithImage(*a, exif::emptyImageWithSize(size, 1));
        cache.cacheSaveThumbnailForBrushWithImage(*ab, exif::emptyImageWithSize(size, 1));
    }
    // Another group context.
    ASSERT_FALSE(library->changeGroupWithURL(builtin("Inks")).has_value());
    cache.cacheSaveThumbnailForBrushWithImage(*a, exif::emptyImageWithSize({250, 50}, 1));
    // Two sizes saved with Pencils and one with Inks. The 250 × 50 picture counts twice because
    // the group is part of the name.
    EXPECT_EQ(cache.cacheAllFilenamesForBrush(*a).size(), 3);

    // The removal covers the other sizes and the other group too, although Inks is current now.
    cache.cacheInvalidateThumbnailForBrush(*a);
    EXPECT_TRUE(cache.cacheAllFilenamesForBrush(*a).isEmpty());
    EXPECT_EQ(cache.cacheAllFilenamesForBrush(*ab).size(), 2);
}

TEST_F(BrushesLibraryTest, ThePreviewPictureIsReplacedOnlyForAnotherSize)
{
    auto& cache = TavBrushThumbnailCache::sharedInstance();
    // Kept as a pointer: the same size must give back the same object, while a new width must give
    // another one.
    const auto first = cache.previewImageWithSize({100, 60});
    EXPECT_EQ(cache.previewImageWithSize({100, 60}), first);
    const auto wider = cache.previewImageWithSize({120, 60});
    EXPECT_NE(wider, first);
    EXPECT_EQ(wider->size(), TavSize(120, 60));
}

TEST_F(BrushesLibraryTest, ABigThumbnailIsComposedOnceUntilTheBrushChanges)
{
    const auto brush = namedBrush("Soft", kUuidA);
    // The path is worked out before the file exists, so the check below also shows that composing
    // saves under the name the lookup uses.
    const QString path = TavBrushThumbnailCache::cacheURLForBrushWithSize(*brush, {250, 50});
    const TavBitmapImage composed = brush->bigThumbnailWithSize({250, 50});
    ASSERT_FALSE(composed.isNull());
    EXPECT_EQ(composed.sizeInPoints(), QSizeF(250, 50));
    ASSERT_TRUE(QFileInfo::exists(path));

    // A hit reads the file back: a picture put in its place comes back.
    QImage marker(composed.bitmap().size(), QImage::Format_ARGB32);
    // Composing does not give red at this spot, as the last comparison below confirms, so red can
    // come just from the file. The marker is made in bitmap pixels, which differ from the 250 × 50
    // points on a scaled screen.
    marker.fill(Qt::red);
    ASSERT_TRUE(marker.save(path, "png"));
    EXPECT_EQ(brush->bigThumbnailWithSize({250, 50}).bitmap().pixelColor(5, 5), QColor(Qt::red));

    // Any change drops the files; the next request composes again.
    brush->properties()->setFloatForKey(0.5f, "spacing");
    // The file is gone as soon as the change is made, before a new thumbnail is asked for.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_NE(brush->bigThumbnailWithSize({250, 50}).bitmap().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(BrushesLibraryTest, TheIconOfThePreferredToolSitsRightOfTheName)
{
    // Stands in for the application's icons with a black square of 14 pixels at scale 1, which
    // makes 14 points. It serves the whole process until TearDown removes it.
    TavBrushBigThumbnail::setToolIconProvider([](const TavPresetTool&) {
        QImage icon(14, 14, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::black);
        return TavBitmapImage(icon, 1);
    });
    const double scale = exif::screenScale();
    // Takes points with y counted from the bottom and turns them into pixels counted from the top.
    // In a picture 50 points high at scale 2, the point (241, 9) is read at pixel (482, 82).
    const auto grey = [&](const TavBitmapImage& image, double x, double yFromBottom) {
        const QSizeF points = image.sizeInPoints();
        return qGray(image.bitmap().pixel(int(x * scale), int((points.height() - yFromBottom) * scale)));
    };
    // An unnamed brush: only the icon can be there.
    const auto brush = namedBrush(QString(), QString());
    brush->properties()->setIntegerForKey(TavToolsPresetContainer::kEraserType, "preferredTool");
    const TavBitmapImage withIcon = TavBrushBigThumbnail::composeBigThumbnail(brush, {250, 50});
    // The icon ends 2 points before the right edge and covers x from 234 to 248, so 241 is its
    // middle. The icon is black, yet the result is 0.6 × 255 = 153: its shape is used and not its
    // colour.
    EXPECT_NEAR(grey(withIcon, 250 - 2 - 7, 2 + 7), 153, 2) << "the icon, tinted white 0.6";
    // x = 232 lies 2 points left of the icon and must show the background, a grey of 26.
    EXPECT_NEAR(grey(withIcon, 250 - 2 - 14 - 2, 2 + 7), 26, 2) << "14 points wide, no more";

    // With no particular tool preferred there is no icon, and the spot that was 153 shows the
    // background.
    brush->properties()->setIntegerForKey(TavBrushesPresetContainer::kAnyTool, "preferredTool");
    const TavBitmapImage withoutIcon = TavBrushBigThumbnail::composeBigThumbnail(brush, {250, 50});
    EXPECT_NEAR(grey(withoutIcon, 250 - 2 - 7, 2 + 7), 26, 2);
}

TEST_F(BrushesLibraryTest, AbsurdSizesComposeTheDefaultViewOnASmallCanvas)
{
    const double scale = exif::screenScale();
    const auto brush = namedBrush("Wide", QString());
    // The canvas of a 250 × 50 view: nothing bigger is made for the absurd requests below.
    const auto canvas = TavBrushThumbnailCache::sharedInstance().previewImageWithSize(TavSize(std::ceil(250 * scale), std::ceil(39 * scale)));
    // Too wide, far too wide and flat, and without width: the three fall back to the default view
    // of 250 × 50.
    for (const TavSize request : {TavSize(3000, 50), TavSize(100000, 5), TavSize(0, 50)}) {
        EXPECT_EQ(TavBrushBigThumbnail::composeBigThumbnail(brush, request).sizeInPoints(), QSizeF(250, 50));
        // The canvas is replaced when another size is asked for. Getting the same object back
        // shows that the request was composed at this size and not on a larger canvas.
        EXPECT_EQ(TavBrushThumbnailCache::sharedInstance().previewImageWithSize(canvas->size()), canvas);
    }
    // Too low for a stroke: the name strip alone.
    EXPECT_EQ(TavBrushBigThumbnail::composeBigThumbnail(brush, {100, 10}).sizeInPoints(), QSizeF(100, 10));

    // An absurd request finds the default-size file it was saved under.
    const auto stored = namedBrush("Stored", kUuidA);
    // Made in pixels, rounded up like the real canvas. Saved with its scale, it counts as 250 × 50
    // points.
    QImage marked(int(std::ceil(250 * scale)), int(std::ceil(50 * scale)), QImage::Format_RGBA8888);
    marked.fill(Qt::red);
    TavBrushThumbnailCache::sharedInstance().cacheSaveThumbnailForBrushWithImage(*stored, TavBitmapImage(marked, scale));
    // Asks for 3000 × 50 and must look under the default size. If the name were built from the
    // request as it came, the red file would be missed.
    const TavBitmapImage found = TavBrushBigThumbnail().bigThumbnailForBrush(stored, {3000, 50});
    EXPECT_EQ(found.bitmap().pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(BrushesLibraryTest, APreviewPaintedDuringAStrokeLeavesTheStrokesDabStateAlone)
{
    const auto strokeBrush = namedBrush("Stroke", QString());
    // The stroke's brush has size jitter and the previewed one has none, so a preview writing into
    // the stroke's state would show as a changed value.
    strokeBrush->properties()->setFloatForKey(0.5f, "jitterSize");
    // The active tool's stroke, under way.
    const auto strokeTool = TavPresetItem::create<TavPaintTool>();
    // The stroke belongs to the active tool, since that is the one a preview could reach through
    // the shared manager.
    tools()->setActiveTool(strokeTool);
    strokeTool->strokeState().updateWithBrush(*strokeBrush);
    // A copy taken before the preview; `after` below refers to the live state.
    const TavPaintStrokeState before = strokeTool->strokeState();

    const auto previewed = namedBrush("Previewed", QString());
    previewed->properties()->setFloatForKey(0, "jitterSize");
    // The picture is not needed. The call is made for what it might leave behind.
    TavBrushBigThumbnail::composeBigThumbnail(previewed, {120, 50});

    const TavPaintStrokeState& after = strokeTool->strokeState();
    EXPECT_EQ(after.brush.jitterSize, before.brush.jitterSize);
    // The counters are compared as well, because a preview that drew its dabs with the stroke's
    // counters would shift the rest of the stroke.
    EXPECT_EQ(after.counters.mainBrush, before.counters.mainBrush);
    EXPECT_EQ(after.strokeValues.strokeColor, before.strokeValues.strokeColor);
}

// ---------------------------------------------------------------------------------------------
// Import of foreign brush files

// Readers that answer fixed dictionaries and make a brush of every entry not marked "skip".
class FixedForeignFormats : public TavBrushesPresetContainer::ForeignBrushFormats {
public:
    // Open to the tests, which can change the answers between two imports while the same object
    // stays installed.
    QVariantMap abr, tpl;
    // The path is ignored, so the files the tests name need not exist; just their names and
    // extensions matter.
    std::variant<QVariantMap, TavError> readABR(const QString&) override { return abr; }
    std::variant<QVariantMap, TavError> readTPL(const QString&) override { return tpl; }
    std::shared_ptr<TavPresetItem> brushFromDictABR(const QVariantMap& entry, const QVariantList&) override { return made(entry); }
    std::shared_ptr<TavPresetItem> brushFromSampleDictABR(const QVariantMap& sample) override { return made(sample); }
    std::shared_ptr<TavPresetItem> brushFromDictTPL(const QVariantMap& entry, const QVariantList&) override { return made(entry); }

private:
    static std::shared_ptr<TavPresetItem> made(const QVariantMap& entry)
    {
        // Null means that the entry makes no brush. The name also serves as identifier.
        return entry.contains("skip") ? nullptr : namedBrush(entry.value("name").toString(), entry.value("name").toString());
    }
};

// An empty error alone could mean success or a completion that was never called, so the call
// itself is noted too.
struct ImportOutcome {
    bool completed = false;
    std::optional<TavError> error;
};

// Starts a new group rather than adding to the current one. The completion writes to a local
// variable and the result is returned right after the call, so the import has to complete before
// it returns.
ImportOutcome importFile(TavBrushesPresetContainer& library, const QString& path)
{
    ImportOutcome outcome;
    library.importWithURLAppendCompletion(path, false, [&](const std::optional<TavError>& error) {
        outcome.completed = true;
        outcome.error = error;
    });
    return outcome;
}

TEST_F(BrushesLibraryTest, AForeignFileThatCannotBeReadMakesNoGroup)
{
    const auto library = TavBrushesPresetContainer::create();
    // The name and the number of groups are noted first, to show that a failed import leaves both
    // as they were.
    const QString before = library->currentGroupName();
    const qsizetype groups = library->customGroupsDicts().size();
    QTemporaryDir outside;

    // No readers.
    TavBrushesPresetContainer::setForeignBrushFormats(nullptr);
    // With no readers installed the import must fail before it makes a group. The completion still
    // has to run, or the caller would wait for an answer.
    const ImportOutcome unread = importFile(*library, outside.filePath("Set.abr"));
    ASSERT_TRUE(unread.completed);
    ASSERT_TRUE(unread.error.has_value());
    EXPECT_EQ(unread.error->code, 259);
    EXPECT_EQ(unread.error->failureReason, "The file format is not supported.");

    // An ABR description without a brush list.
    const auto formats = std::make_shared<FixedForeignFormats>();
    // The description is there but has no "Brushes" entry. The reading itself succeeds, so this
    // failure comes at a later step than the one above.
    formats->abr = {{"description", QVariantMap{{"Other", 1}}}};
    TavBrushesPresetContainer::setForeignBrushFormats(formats);
    const ImportOutcome unlisted = importFile(*library, outside.filePath("Set.abr"));
    ASSERT_TRUE(unlisted.completed);
    ASSERT_TRUE(unlisted.error.has_value());
    EXPECT_EQ(unlisted.error->code, 259);
    EXPECT_EQ(unlisted.error->message, "Could not read file");
    // Covers both failed imports: neither left an empty group behind or changed the current one.
    EXPECT_EQ(library->customGroupsDicts().size(), groups);
    EXPECT_EQ(library->currentGroupName(), before);
    // The mark for an import in preparation must be taken back on failure too.
    EXPECT_FALSE(library->preparingToImport());
}

TEST_F(BrushesLibraryTest, ForeignFilesBecomeGroupsOfTheBrushesTheyMake)
{
    const auto library = TavBrushesPresetContainer::create();
    const auto formats = std::make_shared<FixedForeignFormats>();
    // Two entries, the second marked to make no brush, so the group must end up with one item and
    // the import still count as a success.
    formats->abr = {{"description", QVariantMap{{"Brushes", QVariantList{QVariantMap{{"name", "Round"}}, QVariantMap{{"skip", 1}}}}}}};
    // A TPL description is the list of tools itself, while an ABR description is a dictionary with
    // the list under "Brushes".
    formats->tpl = {{"description", QVariantList{QVariantMap{{"name", "Tool A"}}, QVariantMap{{"name", "Tool B"}}}}};
    TavBrushesPresetContainer::setForeignBrushFormats(formats);
    QTemporaryDir outside;

    const ImportOutcome abr = importFile(*library, outside.filePath("Set.abr"));
    EXPECT_TRUE(abr.completed);
    EXPECT_FALSE(abr.error.has_value());
    // The new group takes the file's base name, "Set" from "Set.abr", and becomes the current one.
    EXPECT_EQ(library->currentGroupName(), "Set");
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"Round"})) << "an entry that makes no brush is skipped";

    // Old ABR files hold sampled tips only.
    formats->abr = {{"samples", QVariantList{QVariantMap{{"name", "Sample"}}}}};
    // This answer has samples and no description, and the missing description must not be taken
    // for an unreadable file. The readers need no second installation, because the container
    // shares the object changed above.
    importFile(*library, outside.filePath("Old.abr"));
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"Sample"}));

    // The extension is in capitals, so this also checks that the format is recognised whatever the
    // case.
    importFile(*library, outside.filePath("Tools.TPL"));
    EXPECT_EQ(library->currentGroupName(), "Tools");
    EXPECT_EQ(library->currentGroup()->allNames(), QStringList({"Tool A", "Tool B"}));
}

}  // namespace
