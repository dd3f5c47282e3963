// Group files: exact framing, float round trips, cutting objects across reads, storage-manager
// bookkeeping, bad input and damage, atomic saves, safe exports, built-in bookkeeping and merges.

#include "tests/engine/presets/PresetTestFiles.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/presets/TavColorsPresetGroup.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetGroupScanner.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "tests/engine/presets/PresetTestKinds.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <csignal>

#include <sys/resource.h>

namespace {

// Creates the parent folders first, because the fixture's root starts out empty. The ASSERT ends
// just this helper: when the open fails, the failure is recorded but the calling test runs on. The
// file closes when `file` goes out of scope, so the bytes are on disk before the caller reads them
// back.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Indented output from Qt ends with a newline, which chopped(1) removes so that the caller decides
// what follows the closing brace. Keys come out sorted, so the order in which a test fills the map
// does not affect the expected bytes.
QByteArray pretty(const QVariantMap& dictionary)
{
    return QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Indented).chopped(1);
}

// A group file of the objects as a group writes it.
QByteArray groupFile(const QList<QVariantMap>& objects)
{
    QByteArray bytes = "[\n";
    // The separator goes before every object but the first, so there is no trailing comma. An
    // empty list yields "[\n\n]", both newlines kept.
    for (qsizetype i = 0; i < objects.size(); ++i) bytes += (i ? ",\n" : "") + pretty(objects[i]);
    return bytes + "\n]";
}

// Limits the size of files this process writes for its lifetime; writes beyond fail as on a full disk.
class FileSizeLimit {
public:
    // The limit holds for every file the process writes, not just the group's, so keep the
    // object's scope down to the one call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Must come before the limit is lowered: by default SIGXFSZ ends the process, while an
        // ignored signal lets the write return an error that the code under test can handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Lowers the soft limit and leaves the hard one alone, since an unprivileged process could
        // not raise a lowered hard limit again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse. The limit goes back first, so no write can meet the small limit
    // once the signal has its old handler again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Each test gets a new fixture object, and with it an empty root folder and a spy with fresh
// counters. The spy is installed in a process-wide slot, so TearDown has to clear it or the next
// user of that slot would still report to this test's spy.
class TavPresetGroupFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavPresetStorageBookkeeping::setCurrent(spy);
    }
    void TearDown() override { TavPresetStorageBookkeeping::setCurrent(nullptr); }

    QString userPath(const QString& name) const { return root.filePath("User Resources/Presets/" + name); }
    // Shares the root with userPath but lies outside "User Resources". That difference in the path
    // alone makes the groups read from here built-in ones.
    QString builtinPath(const QString& name) const { return root.filePath("Resources/Presets/" + name); }

    template<class G>
    std::shared_ptr<G> read(const QString& path, const TavPresetItemClass& itemClass)
    {
        return TavPresetGroup::createWithURLWithItemClass<G>(path, itemClass);
    }

    // Builds the group in memory only. No file exists at its path until a test saves it.
    std::shared_ptr<TavColorsPresetGroup> colorGroupWith(const QString& name) const
    {
        auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavColorsPresetGroup>(userPath("Mine.tavlora_colors"),
                                                                                           TestColor::presetItemClass());
        auto item = TavPresetItem::create<TestColor>();
        item->setNameQuiet(name);
        group->addItemQuiet(item);
        return group;
    }

    TemporarySettings settings;
    // Qt replaces the six X's with random characters and removes the folder with its contents when
    // the fixture is destroyed.
    QTemporaryDir root{TavDirectoryUtility::temporaryDirectory() + "/presets-XXXXXX"};
    std::shared_ptr<StorageSpy> spy = std::make_shared<StorageSpy>();
};

TEST_F(TavPresetGroupFile, TwoItemsAndNoneAreFramedExactlyAndReadBack)
{
    const QString path = userPath("Two.tavlora_brushes");
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(path, TestBrush::presetItemClass());
    auto first = TavPresetItem::create<TestBrush>();
    auto second = TavPresetItem::create<TestBrush>();
    first->setNameQuiet("First");
    second->setNameQuiet("Second");
    group->addItemQuiet(first);
    group->addItemQuiet(second);
    // saveJSON does not create folders, so the test has to. The second group below is saved into
    // the same folder and needs no call of its own.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(group->saveJSON(), std::nullopt);
    EXPECT_EQ(readBytes(path), "[\n" + pretty(first->dictionaryValue()) + ",\n" + pretty(second->dictionaryValue()) + "\n]");

    auto back = read<TavBrushesPresetGroup>(path, TestBrush::presetItemClass());
    ASSERT_EQ(back->count(), 2);
    EXPECT_EQ(back->itemAtIndex(1)->name(), "Second");
    EXPECT_EQ(back->itemAtIndex(1)->storedIdentifier(), second->storedIdentifier());
    // The identifier given on reading matches the position in the file here: the second item has
    // 1.
    EXPECT_EQ(back->itemAtIndex(1)->uniqId(), 1);
    EXPECT_FALSE(back->isDamaged());

    const QString emptyPath = userPath("Empty.tavlora_brushes");
    auto empty = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(emptyPath, TestBrush::presetItemClass());
    ASSERT_EQ(empty->saveJSON(), std::nullopt);
    EXPECT_EQ(readBytes(emptyPath), "[\n\n]");
    auto emptyBack = read<TavBrushesPresetGroup>(emptyPath, TestBrush::presetItemClass());
    EXPECT_EQ(emptyBack->count(), 0);
    EXPECT_FALSE(emptyBack->isDamaged());
    // A file that does not exist reads as an empty group, not as a null pointer.
    EXPECT_EQ(read<TavBrushesPresetGroup>(userPath("Missing.tavlora_brushes"), TestBrush::presetItemClass())->count(), 0);
}

TEST_F(TavPresetGroupFile, FloatValuesReadBackBitForBit)
{
    const QString path = userPath("Floats.tavlora_brushes");
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(path, TestBrush::presetItemClass());
    auto brush = TavPresetItem::create<TestBrush>();
    // 0.1f has no exact binary form, 1e-7f is tiny and 16384.5f needs its fraction kept beside a
    // large whole part. Text with too few digits would bring back a neighbouring float.
    const std::pair<const char*, float> values[] = {{"size", 0.1f}, {"fine", 1e-7f}, {"large", 16384.5f}};
    for (const auto& [key, value] : values) brush->properties()->propertyForKey(key)->setValueQuiet(value);
    group->addItemQuiet(brush);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(group->saveJSON(), std::nullopt);
    auto back = read<TavBrushesPresetGroup>(path, TestBrush::presetItemClass());
    ASSERT_EQ(back->count(), 1);
    // Comparing the bit patterns leaves no tolerance, so a difference in the last bit fails.
    for (const auto& [key, value] : values)
        EXPECT_EQ(std::bit_cast<uint32_t>(back->itemAtIndex(0)->properties()->floatForKey(key)), std::bit_cast<uint32_t>(value)) << key;
}

TEST_F(TavPresetGroupFile, StringsLongObjectsAndChunkBoundariesDoNotDisturbTheCutting)
{
    // Braces, brackets and a quote inside a string must not count as structure. The final
    // backslash is written as two, directly before the closing quote; a cutter that took that
    // quote for an escaped one would read on past the end of the string.
    const QString tricky = QStringLiteral("a{b}[c]\"d\\");
    QList<QVariantMap> objects{brushDictionary(tricky, "T")};
    // The second object straddles the first 16,384-byte boundary; the third is 40,000 bytes long.
    const qsizetype framingBefore = groupFile(objects).size() - 1;
    // framingBefore is the offset of the newline in front of the second object, which therefore
    // starts at framingBefore + 1. A name of `pad` characters pushes its end past the boundary
    // whatever the length of the keys: framingBefore + 1 + pad is already kReadChunk + 1.
    const qsizetype pad = TavPresetGroupScanner::kReadChunk - framingBefore;
    objects.append(brushDictionary(QString(pad, 'x'), "S"));
    // Longer than two whole chunks (32,768 bytes), so this object crosses at least two boundaries.
    objects.append(brushDictionary(QString(40000, 'y'), "L"));
    // A lone closing brace as the name would upset a brace count that looked into strings, here in
    // the object right after the long one.
    objects.append(brushDictionary("}", "E"));
    const QByteArray bytes = groupFile(objects);
    // Searching from framingBefore skips the braces in the first object's name. The two assertions
    // that follow prove that the object really crosses the boundary; without them a changed layout
    // could let the test pass without testing it.
    const qsizetype secondStart = bytes.indexOf("{", framingBefore);
    ASSERT_LT(secondStart, TavPresetGroupScanner::kReadChunk);
    ASSERT_GT(bytes.indexOf("\n}", secondStart), TavPresetGroupScanner::kReadChunk);
    const QString path = userPath("Tricky.tavlora_brushes");
    writeBytes(path, bytes);

    auto group = read<TavBrushesPresetGroup>(path, TestBrush::presetItemClass());
    ASSERT_EQ(group->count(), 4);
    EXPECT_EQ(group->itemAtIndex(0)->name(), tricky);
    EXPECT_EQ(group->itemAtIndex(1)->name().size(), pad);
    EXPECT_EQ(group->itemAtIndex(2)->name().size(), 40000);
    EXPECT_EQ(group->itemAtIndex(3)->storedIdentifier(), "E");
    EXPECT_FALSE(group->isDamaged());
}

TEST_F(TavPresetGroupFile, StorageManagerIsAskedForRoomPerItemAndBookkeepsOnlyOptimizedKinds)
{
    const QString brushes = userPath("Spy.tavlora_brushes");
    writeBytes(brushes, groupFile({brushDictionary("A", "1"), brushDictionary("B", "2"), brushDictionary("C", "3")}));
    auto brushGroup = read<TavBrushesPresetGroup>(brushes, TestBrush::presetItemClass());
    // The parentheses matter: they make three entries of 96,000,000, one per item, where braces
    // would make a list of the two numbers.
    EXPECT_EQ(spy->freed, std::vector<uint64_t>(3, 96'000'000));
    EXPECT_EQ(spy->loadStarts, 1);
    EXPECT_EQ(spy->loadEnds, 1);
    ASSERT_EQ(brushGroup->saveJSON(), std::nullopt);
    // Three requests from loading plus three from saving.
    EXPECT_EQ(spy->freed.size(), 6u);
    EXPECT_EQ(spy->saveStarts, 1);
    EXPECT_EQ(spy->saveEnds, 1);
    brushGroup->setSupportsItemsSelection(true);
    brushGroup->selectItem(brushGroup->itemAtIndex(0));
    EXPECT_FALSE(brushGroup->exportSelectedItemToTempURL().isEmpty());
    // An export writes one item, so it adds one request, and it counts as a save of its own.
    EXPECT_EQ(spy->freed.size(), 7u);
    EXPECT_EQ(spy->saveStarts, 2);

    *spy = StorageSpy();
    // The reset above assigns into the existing spy instead of making a new one, because the
    // bookkeeping slot still points to that object.
    const QString colors = userPath("Spy.tavlora_colors");
    writeBytes(colors, groupFile({{{"name", "Red"}}, {{"name", "Blue"}}}));
    auto colorGroup = read<TavColorsPresetGroup>(colors, TestColor::presetItemClass());
    ASSERT_EQ(colorGroup->saveJSON(), std::nullopt);
    // Two items loaded and two saved. Colors ask for room too, though the sum below shows that
    // they report no start or end of a load or save.
    EXPECT_EQ(spy->freed, std::vector<uint64_t>(4, 96'000'000));
    EXPECT_EQ(spy->loadStarts + spy->loadEnds + spy->saveStarts + spy->saveEnds, 0);
}

TEST_F(TavPresetGroupFile, BrokenObjectsAndUnknownTypesAreSkipped)
{
    const QString path = userPath("Broken.tavlora_brushes");
    const QByteArray valid = pretty(brushDictionary("Good", "G"));
    // "version" has no value, so the first object is invalid JSON, yet its braces balance. It can
    // still be cut out as a unit, which lets reading go on with the valid object after it.
    writeBytes(path, "[\n{\n \"name\": \"Bad\",\n \"version\": }" ",\n" + valid + "\n]");
    auto group = read<TavBrushesPresetGroup>(path, TestBrush::presetItemClass());
    ASSERT_EQ(group->count(), 1);
    EXPECT_EQ(group->itemAtIndex(0)->name(), "Good");
    EXPECT_TRUE(group->isDamaged());

    const QString tips = userPath("Tips.tavlora_tips");
    // One known type, one unknown and one object without a type. The last two are well-formed
    // JSON, so they are dropped without marking the group as damaged, unlike the broken object
    // above.
    writeBytes(tips, groupFile({{{"type", "circle"}, {"name", "Round"}}, {{"type", "hexagon"}, {"name", "Six"}}, {{"name", "None"}}}));
    auto tipGroup = read<TavPresetGroup>(tips, TestTip::presetItemClass());
    ASSERT_EQ(tipGroup->count(), 1);
    EXPECT_EQ(tipGroup->itemAtIndex(0)->name(), "Round");
    EXPECT_EQ(tipGroup->itemAtIndex(0)->className(), "TestCircleTip");
    EXPECT_FALSE(tipGroup->isDamaged());
}

TEST_F(TavPresetGroupFile, ATruncatedFileLoadsItsCompleteItemsAndKeepsItsOriginalBeforeTheFirstSave)
{
    const QString path = userPath("Cut.tavlora_brushes");
    const QByteArray whole = groupFile({brushDictionary("A", "1"), brushDictionary("B", "2")});
    // Keeps the opening quote and the B but not the closing quote, so the file ends inside a
    // string of the second object.
    const QByteArray cut = whole.left(whole.lastIndexOf("\"B\"") + 2);
    writeBytes(path, cut);
    auto group = read<TavBrushesPresetGroup>(path, TestBrush::presetItemClass());
    ASSERT_EQ(group->count(), 1);
    EXPECT_TRUE(group->isDamaged());
    ASSERT_EQ(group->saveJSON(), std::nullopt);
    // The copy holds the bytes as they were before the save, including the cut-off item that the
    // group itself could not load.
    EXPECT_EQ(readBytes(path + ".damaged"), cut);
    ASSERT_EQ(group->saveJSON(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path + ".damaged 2")) << "the original is kept once";

    // A missing closing bracket and bytes after it are damage too.
    const QByteArray complete = groupFile({brushDictionary("A", "1")});
    // The third case equals the complete file followed by a second closing bracket: mid(2) drops
    // the opening "[\n", which is then put back.
    for (const QByteArray& bytes : {complete.chopped(1), complete + "x", QByteArray("[\n") + complete.mid(2) + "\n]"}) {
        writeBytes(path, bytes);
        EXPECT_TRUE(read<TavBrushesPresetGroup>(path, TestBrush::presetItemClass())->isDamaged()) << bytes.right(8).toStdString();
    }
}

TEST_F(TavPresetGroupFile, AFailedSaveKeepsTheOldFileAndTheChangeFlags)
{
    const QString path = userPath("Full.tavlora_colors");
    writeBytes(path, groupFile({{{"name", "Red"}}}));
    const QByteArray before = readBytes(path);
    auto group = read<TavColorsPresetGroup>(path, TestColor::presetItemClass());
    // Makes both kinds of change, one to an item's property and one to the group's list, so that
    // the checks below can tell whether either flag was cleared too early.
    group->itemAtIndex(0)->properties()->setFloatForKey(0.5f, "red");
    group->addItem(TavPresetItem::create<TestColor>());
    std::optional<TavError> error;
    {
        // A disk that fills up while the group is written: files may not grow beyond 64 bytes.
        FileSizeLimit limit(64);
        // The error is kept and checked after the block, when the limit is lifted again, so that
        // test output going to a file is not cut off as well.
        error = group->saveJSON();
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 100);
    EXPECT_EQ(readBytes(path), before);
    // The flags must survive a failed save, or a later save would take the changes for written and
    // they would be lost.
    EXPECT_TRUE(group->canSave());
    EXPECT_TRUE(group->isGroupChanged());
    EXPECT_TRUE(group->itemAtIndex(0)->isPropertyChanged());
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"Full.tavlora_colors"}) << "no partial file is left";
}

TEST_F(TavPresetGroupFile, AFailedSaveIntoAMissingFolderReportsIt)
{
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavColorsPresetGroup>(root.filePath("No/Such/Folder/G.tavlora_colors"),
                                                                                       TestColor::presetItemClass());
    group->addItem(TavPresetItem::create<TestColor>());
    // The root exists but the folders below it were never made, so the save reports an error and
    // the group stays savable.
    EXPECT_TRUE(group->saveJSON().has_value());
    EXPECT_TRUE(group->canSave());
}

TEST_F(TavPresetGroupFile, ExportWritesOneItemIntoAFreshFolderOfThePrivateTemporaryFolder)
{
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(userPath("Soft.tavlora_brushes"),
                                                                                         TestBrush::presetItemClass());
    group->setSupportsItemsSelection(true);
    // Selection is supported but there is no item yet: the export returns an empty path.
    EXPECT_TRUE(group->exportSelectedItemToTempURL().isEmpty());
    auto brush = TavPresetItem::create<TestBrush>();
    // No selectItem call follows; adding an item to a group that supports selection is enough for
    // the exports below to have one.
    group->addItem(brush);
    // Canonical on both sides of the later comparison, so a symbolic link in the temporary path
    // cannot make equal folders look different.
    const QString temporary = QDir(TavDirectoryUtility::temporaryDirectory()).canonicalPath();
    // Slashes and the null character become underscores and leading dots go, so "../../evil" ends
    // as "_.._evil" and cannot leave the folder. A name with nothing left, such as "..", falls
    // back to "Item".
    const struct {
        QString name;
        QString file;
    } cases[] = {{"Soft", "Soft.tavlora_brushes"}, {"../../evil", "_.._evil.tavlora_brushes"}, {"..", "Item.tavlora_brushes"},
                 {"", "Item.tavlora_brushes"}, {QStringLiteral("a") + QChar(0) + "b", "a_b.tavlora_brushes"}};
    QStringList folders;
    for (const auto& c : cases) {
        brush->setNameQuiet(c.name);
        const QString path = group->exportSelectedItemToTempURL();
        ASSERT_FALSE(path.isEmpty()) << c.file.toStdString();
        const QFileInfo info(path);
        EXPECT_EQ(info.fileName(), c.file);
        EXPECT_EQ(QFileInfo(info.canonicalPath()).canonicalPath(), temporary);
        folders.append(info.canonicalPath());
        // Only the file name is cleaned; the exported item keeps its name unchanged.
        EXPECT_EQ(readBytes(path), "[\n" + pretty(brush->dictionaryValue()) + "\n]");
    }
    folders.removeDuplicates();
    // Two of the cases share the name "Item.tavlora_brushes", so a reused folder would let one
    // export replace another.
    EXPECT_EQ(folders.size(), 5) << "a fresh folder for every export";
}

TEST_F(TavPresetGroupFile, BuiltinFilesRecordTheirIdentifiersAndMergeIntoUserCopies)
{
    const QString builtin = builtinPath("Inks.tavlora_brushes");
    writeBytes(builtin, groupFile({brushDictionary("A", "a"), brushDictionary("N", "n"), brushDictionary("B", "b")}));
    QVariantMap modified = brushDictionary("M", "m");
    // The flag is in the file, but an item read from a built-in location must come out unmodified.
    modified.insert("modified", true);
    const QString builtinModified = builtinPath("Modified.tavlora_brushes");
    writeBytes(builtinModified, groupFile({modified}));
    auto readBuiltin = read<TavBrushesPresetGroup>(builtinModified, TestBrush::presetItemClass());
    EXPECT_FALSE(readBuiltin->itemAtIndex(0)->modified());
    EXPECT_FALSE(readBuiltin->canDeleteItem(*readBuiltin->itemAtIndex(0)));

    const QString user = userPath("Inks.tavlora_brushes");
    writeBytes(user, groupFile({brushDictionary("A", "a"), brushDictionary("B", "b"), brushDictionary("Mine", "mine")}));
    auto copy = read<TavBrushesPresetGroup>(user, TestBrush::presetItemClass());
    EXPECT_TRUE(copy->builtinIdentifiers().isEmpty());
    copy->addNotExistingItemsFromURLItemClass(builtin, TestBrush::presetItemClass());
    // N takes its place between A and B as in the built-in file instead of going to the end, and
    // the user's own item stays.
    EXPECT_EQ(copy->allNames(), QStringList({"A", "N", "B", "Mine"}));
    // Merging also records the built-in identifiers: N can no longer be deleted, while "Mine",
    // which the built-in file does not hold, can.
    EXPECT_FALSE(copy->canDeleteItem(*copy->itemAtIndex(1)));
    EXPECT_TRUE(copy->canDeleteItem(*copy->itemAtIndex(3)));
    copy->addNotExistingItemsFromURLItemClass(builtin, TestBrush::presetItemClass());
    EXPECT_EQ(copy->count(), 4) << "a copy holding every item is left unchanged";

    const QString colors = builtinPath("Basic.tavlora_colors");
    writeBytes(colors, groupFile({{{"name", "Red"}}, {{"name", "Green"}}}));
    auto userColors = colorGroupWith("Blue");
    userColors->addNotExistingItemsFromURLItemClass(colors, TestColor::presetItemClass());
    // The same call adds nothing to a colors group.
    EXPECT_EQ(userColors->allNames(), QStringList{"Blue"});

    EXPECT_EQ(TavPresetGroup::loadJSONItemFromURLIdentifierItemClass(builtin, "zzz", TestBrush::presetItemClass()), nullptr);
    auto found = TavPresetGroup::loadJSONItemFromURLIdentifierItemClass(builtinModified, "m", TestBrush::presetItemClass());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "M");
    // Loading a single item clears the flag just as reading the whole built-in group does.
    EXPECT_FALSE(found->modified());
}

TEST_F(TavPresetGroupFile, AGroupReadFromItsFileAnnouncesItsSelectionWhenTheToolChanges)
{
    const QString path = userPath("Listening.tavlora_colors");
    writeBytes(path, groupFile({{{"name", "Red"}}}));
    auto group = read<TavColorsPresetGroup>(path, TestColor::presetItemClass());
    int posts = 0;
    // Serves only as the observer's identity and must live until removeObserver. The callback
    // holds a reference to the local `posts`, so the removal at the end must be reached; the test
    // therefore uses EXPECT, which does not return early.
    auto token = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(token), [&](const TavNotification&) { ++posts; }, TavPresetGroupSelectionNotification);
    auto tools = TavPresetManager::sharedInstance().toolsContainer();
    auto tool = TestTool::createWithTypeNeedsBrush(3, false);
    tools->setActiveTool(tool);
    EXPECT_EQ(posts, 0) << "not while the group keeps no selection";
    group->setSupportsItemsSelection(true);
    // Clearing the tool counts as a change as well, and now that the group keeps a selection it
    // posts once.
    tools->setActiveTool(nullptr);
    EXPECT_EQ(posts, 1);
    group->cleanup();
    // After cleanup the group no longer reacts, so the count stays at 1.
    tools->setActiveTool(tool);
    EXPECT_EQ(posts, 1);
    // The tools container belongs to a shared instance that outlives this test, so the active tool
    // is reset for the tests that follow.
    tools->setActiveTool(nullptr);
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
}

TEST_F(TavPresetGroupFile, LocationsAndMoves)
{
    EXPECT_FALSE(TavPresetGroup::isURLBuiltin("/home/u/Documents/User Resources/Presets/Recent/Inks.tavlora_brushes"));
    EXPECT_TRUE(TavPresetGroup::isURLRecent("/home/u/Documents/User Resources/Presets/Recent/Inks.tavlora_brushes"));
    EXPECT_TRUE(TavPresetGroup::isURLBuiltin("/usr/share/tavlora/Presets/Inks.tavlora_brushes"));
    // A "Recent" folder counts only under the user's resources, not within the installed presets.
    EXPECT_FALSE(TavPresetGroup::isURLRecent("/usr/share/tavlora/Presets/Recent/Inks.tavlora_brushes"));

    const QString taken = userPath("Taken.tavlora_colors");
    writeBytes(taken, "[\n\n]");
    EXPECT_EQ(TavPresetGroup::fileSizeAtURL(taken), 4);
    EXPECT_EQ(TavPresetGroup::fileSizeAtURL(userPath("None")), 0);
    auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavColorsPresetGroup>(userPath("Old.tavlora_colors"),
                                                                                       TestColor::presetItemClass());
    // An existing file at the target blocks the move and leaves the name as it was.
    EXPECT_FALSE(group->changeURLTo(taken));
    EXPECT_EQ(group->name(), "Old");
    // The group was never saved, so a move to a free path works without a file at the old one. The
    // name follows the new file name without its extension.
    EXPECT_TRUE(group->changeURLTo(userPath("New Name.tavlora_colors")));
    EXPECT_EQ(group->name(), "New Name");
    EXPECT_EQ(group->url(), userPath("New Name.tavlora_colors"));
}

}  // namespace
