// The Options menu of the preset windows and panels, the editors' Add menu, and the commands that
// run panels: export of a group and of the selected item, and import.

#include "tests/support/TemporarySettings.h"

#include "model/documentmodel/TLModalRunner.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "platform/TLSettings.h"
#include "util/TavDirectoryUtility.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLPanelDragAndDropController.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds an option list whose current group holds exactly the given number of presets.
// toneRanges(3) yields k0, k1 and k2 with the numbers 0, 1 and 2. The presets that come with the
// list are removed first, and that loop ends only because each call takes out at least the first
// item. Selection is switched on because the tests select items by index.
std::shared_ptr<TavPresetContainer> toneRanges(int items)
{
    auto container = TavOptionListPresetContainer::createWithListName(QStringLiteral("Tone Ranges"));
    const std::shared_ptr<TavPresetGroup> group = container->currentGroup();
    while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
    for (int i = 0; i < items; ++i) group->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber(QStringLiteral("k%1").arg(i), QStringLiteral("k%1").arg(i), i));
    group->setSupportsItemsSelection(true);
    return container;
}

// A library of brushes (whose files store identifiers) that imports "*.tavlora_test" files and
// records the imports.
class RecordingLibrary : public TavPresetContainer {
public:
    // The constructor is private, which std::make_shared could not reach, hence the explicit new.
    // Tests hold the library through a shared_ptr because the controllers take one.
    static std::shared_ptr<RecordingLibrary> create() { return std::shared_ptr<RecordingLibrary>(new RecordingLibrary()); }

    QString name() const override { return QStringLiteral("Test Brushes"); }
    QString folderName() const override { return QStringLiteral("Test Brushes"); }
    QString fileExtension() const override { return QStringLiteral("tavlora_test"); }
    int type() const override { return Library; }
    // The brush item class is what makes the Options menu offer "Reset Selected Item", in contrast
    // to the option list from toneRanges().
    const TavPresetItemClass& itemClass() const override { return TavBrushPresetItem::presetItemClass(); }
    QStringList importDocumentFileExtensions() const override { return {QStringLiteral("tavlora_test")}; }
    // Adds no presets: it notes the path and the flag, then reports success at once through an
    // empty error. The order of the records is the order of the calls.
    void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion) override
    {
        imports.append({url, append});
        if (completion) completion(std::nullopt);
    }

    QList<std::pair<QString, bool>> imports;

private:
    RecordingLibrary() = default;
};

// The smallest editor that can be built: a bare widget without views to drag from or drop on. What
// the tests steer is the library it works on and the preset it claims to edit.
class OptionsEditorWindow : public TLDragAndDropController {
public:
    explicit OptionsEditorWindow(std::shared_ptr<TavPresetContainer> container)
        : TLDragAndDropController(QStringLiteral("OptionsEditorWindow")), m_container(std::move(container))
    {
    }
    QWidget* mainView() override { return window(); }
    QList<QWidget*> droppableViewsArray() override { return {}; }
    QList<QWidget*> draggableViewsArray() override { return {}; }
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override { return m_container; }
    QAbstractScrollArea* droppablePresetScrollView() override { return nullptr; }
    std::shared_ptr<TavPresetItem> editedPresetItem() override { return edited; }

    // Null until a test sets it, which must happen before the add or overwrite action is called.
    std::shared_ptr<TavPresetItem> edited;

protected:
    std::unique_ptr<QWidget> loadInterface() override { return std::make_unique<QWidget>(); }

private:
    std::shared_ptr<TavPresetContainer> m_container;
};

// Adds nothing but the library, so the menu entries in which it differs from OptionsEditorWindow
// come from the base classes.
class OptionsPanel : public TLPanelDragAndDropController {
public:
    explicit OptionsPanel(std::shared_ptr<TavPresetContainer> container)
        : TLPanelDragAndDropController(QStringLiteral("OptionsPanel")), m_container(std::move(container))
    {
    }
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override { return m_container; }

private:
    std::shared_ptr<TavPresetContainer> m_container;
};

// Keeps the menu's order and writes a separator as "-", so a whole menu can be compared with one
// list.
QStringList titlesOf(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions()) titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Returns the first action with exactly this title, or null if there is none. The action belongs
// to the menu, so the caller must keep the menu alive while using it.
QAction* entry(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

class PresetOptionsTest : public ::testing::Test {
protected:
    // Taking the presentations empties the runner's record, so the counts in a test start from
    // zero.
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // The test main records every dialog and fails a test whose dialog has no scripted answer.
        TLModalRunner::shared().takePresentations();
        container = toneRanges(3);
        group = container->currentGroup();
    }
    void TearDown() override { TLModalRunner::shared().takePresentations(); }

    TemporarySettings settings;
    std::shared_ptr<TavPresetContainer> container;
    // The group that was current at SetUp. Once a test switches groups, as the rename test does
    // with createEmptyGroup(), container->currentGroup() must be asked instead.
    std::shared_ptr<TavPresetGroup> group;
};

TEST_F(PresetOptionsTest, TheOptionsMenuOfAWindowAndOfAPanel)
{
    // The import entry's title comes from the library, so it is asked for here and not spelled
    // out. The panel's three extra entries, a separator among them, follow this list.
    const QStringList common = {"Save Group",         "Create Empty Group", "Duplicate Group",      "Rename Group",
                                "Delete Group",       "Reset Group",        "-",                    "Export Group",
                                "Export Selected Item", container->importLabel(), "Import and Append", "-",
                                "Copy Selected Item", "Paste Item",         "Delete Selected Item"};
    OptionsEditorWindow editor(container);
    EXPECT_EQ(titlesOf(*editor.optionsMenu()), common) << "option items store no identifiers: no Reset Selected Item";
    OptionsPanel panel(container);
    const QStringList panelEntries = {"-", "Overwrite Selected Item", "Add Current"};
    EXPECT_EQ(titlesOf(*panel.optionsMenu()), common + panelEntries);
    EXPECT_EQ(editor.optionsMenu()->title(), QStringLiteral("Options"));
}

TEST_F(PresetOptionsTest, EntriesAreEnabledByTheLibrarysState)
{
    OptionsEditorWindow editor(container);
    // Both controllers work on the same library, so a copy made through the editor's menu can be
    // looked for in the panel's.
    OptionsPanel panel(container);
    group->deselect();
    for (const char* title : {"Export Selected Item", "Copy Selected Item", "Paste Item"}) {
        // The menu is asked for anew at each check, so that its entries reflect the selection of
        // that moment.
        EXPECT_FALSE(entry(*editor.optionsMenu(), QString::fromLatin1(title))->isEnabled()) << title;
    }
    for (const char* title : {"Create Empty Group", "Duplicate Group", "Export Group", "Import and Append"}) {
        EXPECT_TRUE(entry(*editor.optionsMenu(), QString::fromLatin1(title))->isEnabled()) << title;
    }
    group->selectItem(group->itemAtIndex(1));
    EXPECT_TRUE(entry(*editor.optionsMenu(), QStringLiteral("Copy Selected Item"))->isEnabled());
    // Held in a variable so that the triggered action's menu stays alive for the whole call.
    const std::unique_ptr<QMenu> options = editor.optionsMenu();
    entry(*options, QStringLiteral("Copy Selected Item"))->trigger();
    EXPECT_TRUE(entry(*panel.optionsMenu(), QStringLiteral("Paste Item"))->isEnabled()) << "the library's clipboard holds the copy";

    // An option list cannot add the tool's current preset: a panel disables adding and
    // overwriting, an editor's Add menu always offers adding the preset it edits.
    ASSERT_FALSE(container->canAddCurrent());
    EXPECT_FALSE(entry(*panel.optionsMenu(), QStringLiteral("Add Current"))->isEnabled());
    EXPECT_FALSE(entry(*panel.optionsMenu(), QStringLiteral("Overwrite Selected Item"))->isEnabled());
    const std::unique_ptr<QMenu> add = editor.addMenu();
    EXPECT_EQ(add->title(), QStringLiteral("Add"));
    EXPECT_EQ(titlesOf(*add), (QStringList{"Add New Item", "Overwrite Selected Item"}));
    EXPECT_TRUE(add->actions().first()->isEnabled());
}

TEST_F(PresetOptionsTest, AnEditorAddsAndOverwritesWithTheEditedPreset)
{
    OptionsEditorWindow editor(container);
    auto edited = TavPresetKeyNumberItem::createWithKeyNameNumber(QStringLiteral("edited"), QStringLiteral("edited"), 42);
    // The identifier marks the preset: finding it again on a different object shows that a copy
    // took over the content.
    edited->setStoredIdentifier(QStringLiteral("ident-42"));
    editor.edited = edited;
    group->selectItem(group->itemAtIndex(2));
    // Replaces the selected k2 in its place, so the index stays 2 while the object there changes.
    editor.optionsOverwriteSelectedAction();
    const std::shared_ptr<TavPresetItem> overwritten = group->itemAtIndex(2);
    EXPECT_EQ(overwritten->name(), QStringLiteral("edited"));
    EXPECT_NE(overwritten, edited);
    EXPECT_EQ(overwritten->storedIdentifier(), QStringLiteral("ident-42"));
    EXPECT_TRUE(overwritten->modified());

    // The group takes no second preset of one name: the overwritten one goes first.
    group->deleteItemAtIndex(2);
    // After the deletion the group is k0, k1. With k0 selected, the new preset goes directly
    // behind it, giving k0, edited, k1 and a count of 3.
    group->selectItem(group->itemAtIndex(0));
    editor.optionsAddCurrentAction();
    ASSERT_EQ(group->count(), 3);
    EXPECT_EQ(group->itemAtIndex(1)->name(), QStringLiteral("edited"));
    EXPECT_NE(group->itemAtIndex(1), edited) << "a copy is added";
}

TEST_F(PresetOptionsTest, RenameGroupRunsTheRenameWindowAndRenamesTheGroupsFile)
{
    OptionsEditorWindow editor(container);
    // The new group becomes the current one and has a file on disk, which the rename needs. An
    // empty optional means that no error occurred.
    ASSERT_EQ(container->createEmptyGroup(), std::nullopt);
    const QString before = container->currentGroup()->url();
    ASSERT_TRUE(QFile::exists(before));
    // Scripts the answer to the next dialog, so it must be called before the entry is triggered.
    // The name is typed in both cases, which lets the cancelled run show that typed text is
    // discarded. The inner lambda copies its values because it runs after this one has returned.
    auto renameTo = [](const QString& name, bool confirm) {
        TLModalRunner::shared().scriptAnswer([name, confirm](QDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            field->setText(name);
            if (confirm) {
                dialog.done(1);
            } else {
                dialog.reject();
            }
        });
    };
    const std::unique_ptr<QMenu> options = editor.optionsMenu();
    renameTo(QStringLiteral("Kept"), false);
    entry(*options, QStringLiteral("Rename Group"))->trigger();
    EXPECT_EQ(container->currentGroup()->url(), before) << "a cancelled rename changes nothing";
    EXPECT_TRUE(QFile::exists(before));

    renameTo(QStringLiteral("Renamed"), true);
    entry(*options, QStringLiteral("Rename Group"))->trigger();
    // The current group follows the rename: its name is new, the old file is gone and its url
    // points to a file that exists.
    EXPECT_EQ(container->currentGroupName(), QStringLiteral("Renamed"));
    EXPECT_FALSE(QFile::exists(before));
    EXPECT_TRUE(QFile::exists(container->currentGroup()->url()));
}

TEST_F(PresetOptionsTest, ImportPrefersTheEditorsOwnLibraryAndAppendOnlySetsTheFlag)
{
    const auto library = RecordingLibrary::create();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Set.tavlora_test"));
    // An empty file will do, because RecordingLibrary notes the path without reading the content.
    QFile(file).open(QIODevice::WriteOnly);
    // One call answers one panel, so it is repeated before each import. The cast relies on the
    // import dialog being a QFileDialog.
    auto choose = [&file] {
        TLModalRunner::shared().scriptAnswer([file](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(file);
            dialog.accept();
        });
    };
    OptionsEditorWindow editor(library);
    const std::unique_ptr<QMenu> options = editor.optionsMenu();
    EXPECT_NE(entry(*options, QStringLiteral("Reset Selected Item")), nullptr) << "brush files store identifiers";
    choose();
    entry(*options, library->importLabel())->trigger();
    choose();
    entry(*options, QStringLiteral("Import and Append"))->trigger();
    // The imports are not expected to be finished when trigger() returns, so the test runs the
    // event loop until both are recorded, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->imports.size() == 2; }, 5000));
    // The records keep the order of the triggers: the plain import passes false, and "Import and
    // Append" passes true for the same file.
    EXPECT_EQ(library->imports[0], std::make_pair(file, false));
    EXPECT_EQ(library->imports[1], std::make_pair(file, true));

    // A panel prefers no library: only the application's libraries are asked, none of which
    // takes this kind of file.
    OptionsPanel panel(library);
    choose();
    panel.optionsImportAction();
    // Gives an import that was put off to the event loop the chance to be recorded before the
    // count is checked. Without this, an unwanted import could go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(library->imports.size(), 2);

    // A cancelled panel imports nothing.
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) { dialog.reject(); });
    editor.optionsImportAction();
    QCoreApplication::processEvents();
    EXPECT_EQ(library->imports.size(), 2);
}

class PresetExportTest : public PresetOptionsTest {
protected:
    // The file is closed when the function returns, so its content is on disk before the caller
    // uses the path. EXPECT_TRUE stands here because a fatal assertion cannot be used in a
    // function that returns a value.
    QString sourceFile(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[]");
        return path;
    }
    // The user cancels the panel, after the test has looked at it.
    void answerCancel(std::function<void(QFileDialog&)> look = {})
    {
        // The callback is copied into the answer, since it runs only when the panel opens, after
        // answerCancel() has returned. Locals that the callback itself captures by reference must
        // live until then.
        TLModalRunner::shared().scriptAnswer([look](QDialog& dialog) {
            if (look) look(static_cast<QFileDialog&>(dialog));
            dialog.reject();
        });
    }
    void answerSaveAs(const QString& path)
    {
        TLModalRunner::shared().scriptAnswer([path](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(path);
            dialog.accept();
        });
    }

    // Holds the source files and the copies, and is removed with them when the fixture is
    // destroyed.
    QTemporaryDir folder;
};

TEST_F(PresetExportTest, TheSavePanelProposesTheFileAndACancelKeepsAGroupFile)
{
    OptionsEditorWindow editor(container);
    // This path hides the fixture's member of the same name for the rest of the test.
    const QString group = sourceFile(QStringLiteral("Brushes.tavlora_brushes"));
    answerCancel([&](QFileDialog& panel) {
        EXPECT_EQ(panel.windowTitle(), QStringLiteral("Export %1").arg(container->name()));
        EXPECT_EQ(panel.labelText(QFileDialog::Accept), QStringLiteral("Export"));
        EXPECT_EQ(panel.labelText(QFileDialog::FileName), QStringLiteral("Export As:"));
        // The filter matches the extension of the file handed over.
        EXPECT_EQ(panel.nameFilters(), QStringList{"*.tavlora_brushes"});
        // Only the file name is compared, so the test does not depend on the folder in which the
        // panel opens.
        EXPECT_EQ(QFileInfo(panel.selectedFiles().value(0)).fileName(), QStringLiteral("Brushes.tavlora_brushes"));
    });
    editor.exportCurrentGroupWithURLDelete(group, false);
    EXPECT_TRUE(QFile::exists(group));

    const QString item = sourceFile(QStringLiteral("Item.json"));
    answerCancel();
    // The second argument says whether the source file is removed afterwards. With false, above,
    // the group's file outlives the cancel; with true it is deleted although nothing was exported.
    editor.exportCurrentGroupWithURLDelete(item, true);
    EXPECT_FALSE(QFile::exists(item)) << "a cancelled item export still removes the temporary file";
}

TEST_F(PresetExportTest, AnExportCopiesTheFileOrTellsWhyItCouldNot)
{
    OptionsEditorWindow editor(container);
    const QString group = sourceFile(QStringLiteral("Mine.json"));
    const QString destination = folder.filePath(QStringLiteral("Copy.json"));
    answerSaveAs(destination);
    editor.exportCurrentGroupWithURLDelete(group, false);
    EXPECT_TRUE(QFile::exists(destination));
    // This also empties the record, so the next count covers the second export alone.
    EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 1) << "the panel only";

    // A destination in a folder that does not exist.
    const QString unwritable = folder.filePath(QStringLiteral("missing/Copy.json"));
    // Two dialogs are expected, so two answers are queued in the order in which they appear: first
    // the panel, then the alert.
    answerSaveAs(unwritable);
    TLModalRunner::shared().scriptAnswer([](QDialog& alert) { alert.accept(); });
    editor.exportCurrentGroupWithURLDelete(group, false);
    const QList<TLModalRunner::Presentation> shown = TLModalRunner::shared().takePresentations();
    // Entry 0 is the panel and entry 1 the alert, whose text must name the full path that could
    // not be written.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].text.contains(unwritable)) << shown[1].text.toStdString();
}

TEST_F(PresetExportTest, ExportSelectedItemWritesTheItemAndRemovesItAfterThePanel)
{
    OptionsEditorWindow editor(container);
    group->selectItem(group->itemAtIndex(1));
    // The one-item file waits in the private temporary folder while the panel is up.
    QString written;
    // The callback is the one moment at which the test can see the temporary file, since it is
    // gone once the action returns. The path found is kept in the local variable for the checks
    // below.
    answerCancel([&](QFileDialog& panel) {
        const QString name = QFileInfo(panel.selectedFiles().value(0)).fileName();
        // The name proposed in the panel is searched for below the temporary folder, subfolders
        // included, so the test need not know where exactly the file lies.
        QDirIterator files(TavDirectoryUtility::temporaryDirectory(), {name}, QDir::Files, QDirIterator::Subdirectories);
        if (files.hasNext()) written = files.next();
    });
    editor.optionsExportSelectedAction();
    // Guards the next check: had the file not been found, the empty path would pass as a file that
    // does not exist.
    ASSERT_FALSE(written.isEmpty());
    EXPECT_FALSE(QFile::exists(written));
    // Clears the first panel from the record, so that the emptiness checked below speaks for the
    // second export alone.
    TLModalRunner::shared().takePresentations();

    group->deselect();
    editor.optionsExportSelectedAction();
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty()) << "no selected item: no panel";
}

}  // namespace
