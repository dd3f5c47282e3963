// The Layer menu on the loaded main window: its rows, their questions and check marks, the titles
// that follow the selection, and adding layers from picture files.

#include "tests/app/shell/MainWindowFixture.h"

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocumentLayerPasteboard.h"
#include "app/shell/TLMacMenu.h"
#include "app/shell/TLMenuCommands.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/layers/TavMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/tools/TavTransformTool.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavErrorAdditions.h"

#include <QDataStream>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// Triggers Layer menu rows on the loaded window by their action names and checks the picture, the
// undo stack and the alerts afterwards. This function strings the six command tables together in
// menu order, so the tests can hold the menu against the tables row by row. A row's enabled state,
// title and check mark are brought up to date by validateMenuItem, which is why a test calls it
// after changing the selection and before reading them. Dialogs, the pixel limit, the active tool
// and the clipboard are shared beyond one test, so the fixture or the test itself clears or
// restores them.
std::vector<std::span<const TLImageMenuCommand>> layerRows()
{
    return {menu_commands::layerMenuCommands(), menu_commands::layerAlignCommands(), menu_commands::layerVisibilityCommands(),
            menu_commands::layerMaskCommands(), menu_commands::layerEffectsCommands(), menu_commands::layerStateCommands()};
}

class LayerMenuTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MenuBarTest::SetUp();
        // Drops what the window presented while it was starting, so the counts in a test begin at
        // zero.
        TLModalRunner::shared().takePresentations();
    }
    void TearDown() override
    {
        // The storage manager is a singleton and would carry a lowered limit into the next test.
        // Doing this here also covers a test that stopped at a failed ASSERT.
        TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(kMaxImagePixels);
        TLModalRunner::shared().takePresentations();
        MenuBarTest::TearDown();
    }
    // The actions of the Layer menu in the order shown, submenus in place.
    QStringList layerMenuActions() const
    {
        QStringList actions;
        // A std::function, because the lambda has to call itself for submenus. A submenu's own
        // entry is not listed, only what it holds, and separators are left out.
        std::function<void(const QMenu&)> collect = [&](const QMenu& menu) {
            for (const QAction* entry : menu.actions()) {
                if (entry->menu()) collect(*entry->menu());
                else if (!entry->isSeparator()) actions.append(entry->data().toString());
            }
        };
        for (const QAction* top : window->menuBar()->actions()) {
            // The menu is found by its title; if none matches, the list stays empty and the
            // comparison with the rows fails.
            if (top->menu() && top->menu()->title() == TLMacMenu::kLayerMenuTitle) collect(*top->menu());
        }
        return actions;
    }
    // Counts groups as well as layers, so wrapping one layer in a group raises the number by one.
    int layerCount() const { return int(image()->layers().allMergers().size()); }
    int undoSteps() const { return controller->activeDocument()->undoManager()->undoStepCount(); }
    QString undoTitle() const
    {
        const auto manager = controller->activeDocument()->undoManager();
        // An empty undo stack gives an empty title, and the manager is asked for a title only when
        // there is a step to name.
        return manager->canUndo() ? details::undoTitle(*manager) : QString();
    }
    void selectLayers(const QList<std::shared_ptr<TavMerger>>& layers) const
    {
        // Clears the old selection first, so exactly the given layers end up selected; an empty
        // list leaves none.
        image()->layers().deselectLayers();
        for (const auto& layer : layers) layer->select();
    }
    // The information alerts shown since the last call, as title and text.
    QStringList alertTexts() const { return std::exchange(host->informationAlerts, {}); }
    QString writePicture(const QString& name, int width, int height) const
    {
        QImage picture(width, height, QImage::Format_RGBA8888);
        picture.fill(Qt::red);
        const QString path = folder.filePath(name);
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return nothing.
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // A TIFF that is only a header: its size can be read, its pixels are not there.
    QString writeTiffHeader(const QString& name, quint32 width, quint32 height) const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        // Written raw, because streaming a char pointer would put a length in front. These 4 bytes
        // and the next number make 8, which is the offset where the directory starts.
        out.writeRawData("II*\0", 4);
        out << quint32(8);
        const std::pair<quint16, quint32> entries[] = {{256, width}, {257, height}, {258, 8}, {259, 1}, {262, 1},
                                                       {273, 8},     {277, 1},      {278, height}, {279, 0}};
        // The count is derived from the table, so an added entry cannot leave it wrong.
        out << quint16(std::size(entries));
        // Each entry takes 2 + 2 + 4 + 4 = 12 bytes, with its value stored in place. The nine
        // entries, their count, the closing zero and the header make a file of 122 bytes, whatever
        // picture size it claims.
        for (const auto& [tag, value] : entries) out << tag << quint16(4) << quint32(1) << value;
        out << quint32(0);
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Title and message joined by a bar, the form in which alertTexts() returns an alert.
    static QString importError(const QString& name, const QString& reason)
    {
        return QStringLiteral("Import Error|Failed to import \"%1\": %2").arg(name, reason);
    }

    // 16384 times 16384. TearDown puts this value back, and the size test uses it as the real
    // limit.
    static constexpr quint64 kMaxImagePixels = 268435456;
    QTemporaryDir folder;
};

// The same window and menu but with no document open, so helpers that go through the picture or
// the active document have nothing to work on here.
class LayerMenuWithoutDocumentTest : public LayerMenuTest {
protected:
    bool startsWithDocument() const override { return false; }
};

TEST_F(LayerMenuTest, TheMenuShowsEveryRowInOrderAndValidatesItByItsQuestion)
{
    QStringList rowActions;
    for (const auto rows : layerRows()) {
        for (const TLImageMenuCommand& row : rows) rowActions.append(QString::fromLatin1(row.action));
    }
    // The fixed number catches a row lost from the tables and the menu alike, which comparing the
    // two lists would not notice.
    EXPECT_EQ(rowActions.size(), 60);
    EXPECT_EQ(layerMenuActions(), rowActions);
    EXPECT_EQ(item(QStringLiteral("newLayer")).shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EXPECT_TRUE(item(QStringLiteral("deleteLayer")).shortcuts().contains(QKeySequence(Qt::Key_Delete)));

    const auto check = [this](const char* state) {
        SCOPED_TRACE(state);
        for (const auto rows : layerRows()) {
            for (const TLImageMenuCommand& row : rows) {
                QAction& entry = item(QString::fromLatin1(row.action));
                // Must come before the check mark is read, since validating also refreshes the
                // mark. The expected answer is asked of the row's own function on the same picture
                // state.
                EXPECT_EQ(menu().validateMenuItem(entry), row.canPerform(*image())) << row.action;
                // A row without an isChecked function must not be checkable at all; the null test
                // below keeps that missing function from being called.
                EXPECT_EQ(entry.isCheckable(), row.isChecked != nullptr) << row.action;
                if (row.isChecked) {
                    EXPECT_EQ(entry.isChecked(), row.isChecked(*image())) << row.action;
                }
            }
        }
    };
    // The states build on one another. The pixel selection is taken back before the next state,
    // but the lock stays, so the last two states still contain a locked layer.
    check("the new picture");
    image()->select()->selectAll();
    check("a pixel selection");
    image()->select()->deselect();
    image()->layers().lockTransparency();
    check("a locked layer");
    selectLayers(image()->layers().allLayers());
    check("two layers");
    image()->layers().deselectLayers();
    check("no layer selected");
}

TEST_F(LayerMenuWithoutDocumentTest, WithoutAPictureEveryItemIsDisabledAndUnchecked)
{
    for (const auto rows : layerRows()) {
        for (const TLImageMenuCommand& row : rows) {
            QAction& entry = item(QString::fromLatin1(row.action));
            // Without a picture the rows' own questions cannot be asked, since they take one by
            // reference, so the expected answer is simply no.
            EXPECT_FALSE(menu().validateMenuItem(entry)) << row.action;
            EXPECT_FALSE(entry.isChecked()) << row.action;
        }
    }
}

// Each command runs its image operation once, as one undo step.
TEST_F(LayerMenuTest, RowsRunTheirOperationOnce)
{
    settle();
    struct Case {
        // layersAdded is the net change in layers and groups together; done is an extra question
        // to the picture and stays empty where the counts say enough.
        const char* action;
        int layersAdded;
        std::function<bool(const TavImage3&)> done;
    };
    // The order is part of the test, since each row works on what the one before left. groupLayers
    // wraps the selected layer and adds one; deleteLayer then removes that group with the layer
    // inside, hence -2.
    const Case cases[] = {
        {"newLayer", 1, {}},
        {"duplicateLayer", 1, {}},
        {"hideLayers", 0, [](const TavImage3& i) { return i.layers().canEnableLayers() && !i.layers().canDisableLayers(); }},
        {"lockUnlockTransparency", 0, [](const TavImage3& i) { return i.layers().canUnlockTransparency(); }},
        {"groupLayers", 1, [](const TavImage3& i) { return i.layers().canUngroupLayers(); }},
        {"deleteLayer", -2, {}},
        {"newGroup", 1, [](const TavImage3& i) { return i.activeLayer()->isGroupMergerType(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.action);
        tick(0.05);
        const int layers = layerCount();
        const int steps = undoSteps();
        trigger(QString::fromLatin1(test.action));
        settle();
        EXPECT_EQ(layerCount(), layers + test.layersAdded);
        // One step per command, also where the command changes several things, as with the group
        // and its layer.
        EXPECT_EQ(undoSteps(), steps + 1);
        // Calling an empty std::function would throw.
        if (test.done) {
            EXPECT_TRUE(test.done(*image()));
        }
    }
}

TEST_F(LayerMenuTest, NewLayerGoesAboveTheActiveLayerAndUndoTakesItBack)
{
    const auto below = image()->layers().allLayers().first();
    // Activates a known layer, so the test can say where the new one belongs instead of relying on
    // what was active after loading.
    image()->layers().activateMerger(below);
    // Kept for two checks: the root list must grow by exactly one, and undo must bring back the
    // same layers in the same order.
    const auto root = image()->rootLayers()->mergersArray();
    trigger(QStringLiteral("newLayer"));
    tick(0.05);
    const auto added = image()->activeLayer();
    // Stops if the active layer did not change, because the positions compared below would then be
    // those of a single layer.
    ASSERT_NE(added, below);
    const auto after = image()->rootLayers()->mergersArray();
    ASSERT_EQ(after.size(), root.size() + 1);
    // A later place in the root list is higher in the stack. With the old layer at index 0 the new
    // one must be at 1, even if other layers follow.
    EXPECT_EQ(after.indexOf(added), after.indexOf(below) + 1);
    trigger(QStringLiteral("undo"));
    tick(0.05);
    EXPECT_EQ(image()->rootLayers()->mergersArray(), root);
}

TEST_F(LayerMenuTest, ShowHideCopyAndPasteTitlesFollowTheSelection)
{
    const auto layers = image()->layers().allLayers();
    ASSERT_EQ(layers.size(), 2);
    QAction& showHide = item(QStringLiteral("showHideLayers"));
    QAction& copy = item(QStringLiteral("copyLayers"));
    QAction& paste = item(QStringLiteral("pasteLayers"));

    // One visible layer is selected, so the row offers to hide it; once it is hidden, the same
    // selection must offer "Show".
    selectLayers({layers.last()});
    EXPECT_TRUE(menu().validateMenuItem(showHide));
    EXPECT_EQ(showHide.text(), QStringLiteral("Hide"));
    EXPECT_TRUE(menu().validateMenuItem(copy));
    EXPECT_EQ(copy.text(), QStringLiteral("Copy Layer"));
    trigger(QStringLiteral("showHideLayers"));
    EXPECT_TRUE(menu().validateMenuItem(showHide));
    EXPECT_EQ(showHide.text(), QStringLiteral("Show"));
    // One visible layer among the selected ones is enough to hide.
    selectLayers(layers);
    menu().validateMenuItem(showHide);
    EXPECT_EQ(showHide.text(), QStringLiteral("Hide"));
    menu().validateMenuItem(copy);
    EXPECT_EQ(copy.text(), QStringLiteral("Copy Layers"));
    image()->layers().deselectLayers();
    EXPECT_FALSE(menu().validateMenuItem(showHide));
    // With nothing selected there is no state to name, so the row goes back to its neutral title
    // and is disabled.
    EXPECT_EQ(showHide.text(), QStringLiteral("Show/Hide"));
    EXPECT_FALSE(menu().validateMenuItem(copy));

    selectLayers({layers.last()});
    // The new group is what is selected after grouping, so the copy title speaks of a group
    // although a single layer was chosen.
    image()->layers().groupLayers();
    menu().validateMenuItem(copy);
    EXPECT_EQ(copy.text(), QStringLiteral("Copy Group"));
    // Nothing has been copied in this test yet: the row is disabled and shows its default title,
    // which the copy below changes to name what was copied.
    EXPECT_FALSE(menu().validateMenuItem(paste));
    EXPECT_EQ(paste.text(), QStringLiteral("Paste Layers"));
    trigger(QStringLiteral("copyLayers"));
    EXPECT_TRUE(menu().validateMenuItem(paste));
    EXPECT_EQ(paste.text(), QStringLiteral("Paste Group"));
    // The copied group gone, nothing is left to paste.
    trigger(QStringLiteral("deleteLayer"));
    EXPECT_FALSE(menu().validateMenuItem(paste));
    EXPECT_EQ(paste.text(), QStringLiteral("Paste Layers"));
}

TEST_F(LayerMenuTest, LockMarksShowWhatTheCommandTakesAway)
{
    const auto layers = image()->layers().allLayers();
    selectLayers({layers.last()});
    image()->layers().lockTransparency();
    QAction& lock = item(QStringLiteral("lockUnlockTransparency"));
    EXPECT_TRUE(menu().validateMenuItem(lock));
    // The mark means that the selection is locked and that the command would unlock it. The row is
    // enabled in this state too, since it works both ways.
    EXPECT_TRUE(lock.isChecked());
    trigger(QStringLiteral("lockUnlockTransparency"));
    EXPECT_FALSE(image()->layers().canUnlockTransparency());
    menu().validateMenuItem(lock);
    EXPECT_FALSE(lock.isChecked());
    // A mixed selection can neither lock nor unlock, and shows no mark.
    image()->layers().lockTransparency();
    // Only the last layer was locked, so selecting both gives the mixed case. The expected values
    // come from the picture's own questions, which ties the row and its mark to them.
    selectLayers(layers);
    EXPECT_EQ(menu().validateMenuItem(lock), image()->layers().canLockUnlockTransparency());
    EXPECT_EQ(lock.isChecked(), image()->layers().canUnlockTransparency());
}

TEST_F(LayerMenuTest, AlwaysVisibleFlipsTheRootLayersPropertyAndIsOffInsideAGroup)
{
    const auto layer = image()->layers().allLayers().last();
    selectLayers({layer});
    const QString key = QStringLiteral("animationAlwaysVisible");
    // Read and not assumed, so the test holds whichever value a new layer starts with.
    const bool before = layer->properties()->boolForKey(key);
    // Serves as the counter and as the observer's identity. The lambda holds its own reference,
    // and the subscription is limited to this one property of this one layer.
    auto counter = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(counter), [counter](const TavNotification&) { ++*counter; }, TavPropertyValueChangedNotification,
        TavObjectRef(layer->properties()->propertyForKey(key)));
    QAction& alwaysVisible = item(QStringLiteral("alwaysVisibleSettingDidChange"));
    EXPECT_TRUE(menu().validateMenuItem(alwaysVisible));
    EXPECT_EQ(alwaysVisible.isChecked(), before);
    trigger(QStringLiteral("alwaysVisibleSettingDidChange"));
    EXPECT_EQ(layer->properties()->boolForKey(key), !before);
    menu().validateMenuItem(alwaysVisible);
    EXPECT_EQ(alwaysVisible.isChecked(), !before);
    trigger(QStringLiteral("alwaysVisibleSettingDidChange"));
    EXPECT_EQ(layer->properties()->boolForKey(key), before);
    // Two commands, two notices: a command that wrote the property twice would show here even
    // though the final value is right.
    EXPECT_EQ(*counter, 2);
    // Removed before the property is written directly below, and before the test ends, because the
    // centre is shared.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(counter));

    // Set to true first, so that the missing mark inside the group comes from the group and not
    // from the value being off.
    layer->properties()->setBoolForKey(true, key);
    image()->layers().groupLayers();
    // Grouping leaves the group selected; the question here is about the layer inside it.
    image()->layers().activateMerger(layer);
    EXPECT_FALSE(menu().validateMenuItem(alwaysVisible));
    EXPECT_FALSE(alwaysVisible.isChecked());
}

TEST_F(LayerMenuTest, AddLayerFromFileRunsThePanelAndAddsTheChosenPicture)
{
    // Off for the first part, so an import leaves the active tool alone; the second part switches
    // it on and expects the transform tool.
    TLSettings::setBoolForKey(false, TLSettingActivateTransformingAfterPhotoImport);
    const int layers = layerCount();
    // The answer has to be scripted before the trigger, because the panel is modal and the command
    // does not return until it is closed.
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) { dialog.reject(); });
    trigger(QStringLiteral("addLayerFromOther"));
    EXPECT_EQ(layerCount(), layers);
    // Taking the presentations also empties the list, so the count of one further down belongs to
    // the second run alone.
    auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].className, QStringLiteral("QFileDialog"));

    const QString path = writePicture(QStringLiteral("photo.png"), 16, 8);
    TLModalRunner::shared().scriptAnswer([path](QDialog& dialog) {
        // The cast relies on the class name checked in the first run.
        auto& panel = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(panel.fileMode(), QFileDialog::ExistingFile);
        EXPECT_TRUE(panel.nameFilters().join(' ').contains(QStringLiteral("*.png")));
        panel.selectFile(path);
        // QFileDialog makes accept() protected, but it is public in QDialog. The call is virtual,
        // so the file panel's own version still runs and hands over the chosen file.
        static_cast<QDialog&>(panel).accept();
    });
    trigger(QStringLiteral("addLayerFromOther"));
    settle();
    EXPECT_EQ(layerCount(), layers + 1);
    EXPECT_EQ(undoTitle(), QStringLiteral("Import Photo"));
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto previous = tools->activeTool();
    ASSERT_TRUE(previous);
    // With the setting off the import must not have switched to the transform tool; otherwise the
    // check after the second import would prove nothing.
    EXPECT_FALSE(std::dynamic_pointer_cast<TavTransformTool>(previous));
    EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 1);

    TLSettings::setBoolForKey(true, TLSettingActivateTransformingAfterPhotoImport);
    // Called directly with a path, past the panel, since only the effect of the setting is of
    // interest here.
    TLMacMenu::addLayersFromFiles({path});
    EXPECT_EQ(layerCount(), layers + 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavTransformTool>(tools->activeTool()));
    // The tools belong to a shared manager, so the earlier tool is put back for the tests that
    // follow.
    tools->setActiveToolWithClass(previous->itemClass().name());
}

// The size comes from the file's header and is compared as a whole number: exactly the limit
// passes, one pixel more is refused, and a refusal ends the run.
TEST_F(LayerMenuTest, PicturesAreSizedFromTheirHeaderAndTheFirstRefusalStopsTheRest)
{
    TLSettings::setBoolForKey(false, TLSettingActivateTransformingAfterPhotoImport);
    TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(128);
    // 16 times 8 is 128 pixels, exactly the limit; 43 times 3 is 129, one more.
    const QString fits = writePicture(QStringLiteral("fits.png"), 16, 8);
    const QString over = writePicture(QStringLiteral("over.png"), 43, 3);
    const int layers = layerCount();
    TLMacMenu::addLayersFromFiles({fits});
    EXPECT_EQ(layerCount(), layers + 1);
    EXPECT_TRUE(alertTexts().isEmpty());

    // Built through the same error function with the limit in force, so the test does not repeat
    // the wording of the message.
    const QString tooLarge = tlerror::documentErrorWithCodeAndInfo(106, {{QStringLiteral("maxPixels"), 128}}).message;
    // The picture that fits comes second, so an unchanged layer count shows that it was not
    // reached. The refusal for size uses a fixed name, where an unreadable file is reported under
    // its own.
    TLMacMenu::addLayersFromFiles({over, fits});
    EXPECT_EQ(layerCount(), layers + 1);
    EXPECT_EQ(alertTexts(), QStringList{importError(QStringLiteral("image from clipboard"), tooLarge)});

    // The name ends in .png but the content is text, so the suffix alone must not be enough. This
    // refusal, too, has to stop the picture behind it.
    QFile text(folder.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    TLMacMenu::addLayersFromFiles({text.fileName(), fits});
    EXPECT_EQ(layerCount(), layers + 1);
    EXPECT_EQ(alertTexts(), QStringList{importError(QStringLiteral("notes.png"), QStringLiteral("Could not import file"))});

    // At the engine's own limit a header claiming 17 x 15,790,321 pixels is refused unread.
    TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(kMaxImagePixels);
    // 16384 times 16384 is 268,435,456, exactly the limit, and has to pass.
    EXPECT_TRUE(controller->canImportImage(QSize(16384, 16384)));
    // 17 times 15,790,321 is 268,435,457, one pixel over. A 32-bit float cannot hold that number
    // and would round it down to the limit, so this case fails if the product is ever compared in
    // single precision.
    TLMacMenu::addLayersFromFiles({writeTiffHeader(QStringLiteral("tall.tif"), 17, 15790321)});
    EXPECT_EQ(layerCount(), layers + 1);
    const QString limit = tlerror::documentErrorWithCodeAndInfo(106, {{QStringLiteral("maxPixels"), kMaxImagePixels}}).message;
    EXPECT_EQ(alertTexts(), QStringList{importError(QStringLiteral("image from clipboard"), limit)});
}

TEST_F(LayerMenuTest, LayerFromClipboardAddsThePictureAsAnImportedPhoto)
{
    // The clipboard is shared with whatever ran before, so it is emptied first; otherwise the
    // disabled row could not be relied on.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(validate(QStringLiteral("addLayerFromClipboard")));
    QImage picture(20, 10, QImage::Format_RGBA8888);
    picture.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(picture);
    ASSERT_TRUE(validate(QStringLiteral("addLayerFromClipboard")));
    const int layers = layerCount();
    trigger(QStringLiteral("addLayerFromClipboard"));
    settle();
    EXPECT_EQ(layerCount(), layers + 1);
    // The same title as for a picture from a file: both ways in count as a photo import and leave
    // that title on the undo stack.
    EXPECT_EQ(undoTitle(), QStringLiteral("Import Photo"));
    // Leaves no picture behind that would enable the row in a later test.
    QGuiApplication::clipboard()->clear();
}

}  // namespace
