/*
 * Drives the main window's menu bar through Google Test and checks which commands are enabled, how
 * their titles and shortcuts read, and what choosing them does to the document, clipboard, disk
 * and dialogs. A test usually finds an item by its action name, validates it, triggers it, then
 * compares state in the controller, image or undo manager. The window, controller, host and
 * helpers such as item, validate, trigger and tick are inherited; the fixtures here add lookups
 * and a start without a document. Dialogs are read back from the shared TLModalRunner, so answers
 * are scripted before the call that asks, and several tests empty its record before the step they
 * count. The editing and modal flags on the host must be put back by the test that sets them.
 */
#include "tests/app/shell/MainWindowFixture.h"

#include "engine/canvasview/TLCanvasView.h"
#include "ui/controls/TLTextView.h"

#include "app/shell/TLLinks.h"
#include "ui/dialogs/TLFAQWindowController.h"
#include "app/shell/TLPicturesLibrary.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TLDocument.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLMacMenu.h"
#include "app/shell/TLMenuCommands.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "util/TavErrorAdditions.h"
#include "platform/TavError.h"
#include "platform/TavLocalization.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QDialog>
#include <QFileDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextEdit>
#include <QUrl>
#include <QKeySequence>
#include <QVBoxLayout>

// Takes the addresses the application opens, in place of the desktop's browser.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, because the help test compares the whole list with the order in
    // which it triggered the items.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot through the string "open" and not through a pointer, so a
    // rename still compiles but the addresses stop arriving. It has to stay a slot that takes one
    // QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

namespace {

class MacMenuTest : public MenuBarTest {
protected:
    // Matches the exact title and returns null when no top-level menu has it. One test relies on
    // that null to show that a menu does not exist.
    QMenu* topLevelMenu(const QString& title) const
    {
        for (QAction* top : window->menuBar()->actions()) {
            if (top->menu() && top->menu()->title() == title) return top->menu();
        }
        return nullptr;
    }
    QAction* toolItem(const QString& className) const
    {
        // An item without the tool property reads as an empty string, so ordinary commands cannot
        // match a real class name. The first match wins.
        for (QAction* candidate : menu().commandItems()) {
            if (candidate->property(TLMacMenu::kToolClassNameProperty).toString() == className) return candidate;
        }
        return nullptr;
    }
    static QString activeToolClassName()
    {
        const auto tool = TavPresetManager::sharedInstance().toolsContainer()->activeTool();
        // With no active tool this is an empty string, so a comparison with a class name fails as
        // a normal expectation and dereferences nothing.
        return tool ? tool->itemClass().name() : QString();
    }
    // Gives two entries, undo first and redo second, with an empty string for a step that is not
    // available.
    QStringList undoTitles() const
    {
        QStringList titles;
        const auto manager = controller->activeDocument()->undoManager();
        // updateUndoRedoMenuItem rewrites the item's text as well as telling whether a step
        // exists. The condition is evaluated first, so the text read after it is the updated one.
        titles.append(menu().updateUndoRedoMenuItem(item(QStringLiteral("undo"))) ? item(QStringLiteral("undo")).text() : QString());
        titles.append(menu().updateUndoRedoMenuItem(item(QStringLiteral("redo"))) ? item(QStringLiteral("redo")).text() : QString());
        return titles;
    }
};

// The desktop's user folders name a Pictures folder of the test's own while this lives.
class MacMenuPicturesFolder {
public:
    // The old value has to be read before the body replaces it; the destructor has nothing else to
    // restore from.
    MacMenuPicturesFolder() : m_savedConfigHome(qgetenv("XDG_CONFIG_HOME"))
    {
        // On Linux QStandardPaths looks up the user folders in user-dirs.dirs inside the config
        // folder. The file is written first, and only then does the variable point there.
        QFile dirs(m_config.filePath(QStringLiteral("user-dirs.dirs")));
        // The entry holds a quoted absolute path: for a temporary folder /tmp/x the line reads
        // XDG_PICTURES_DIR="/tmp/x/Pictures".
        if (dirs.open(QIODevice::WriteOnly)) dirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(path()) + "\"\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }
    // Runs before the members are destroyed, so the variable stops naming the temporary folder
    // before that folder is deleted. A variable that was unset comes back empty, which Qt treats
    // like unset when it looks for the config folder.
    ~MacMenuPicturesFolder() { qputenv("XDG_CONFIG_HOME", m_savedConfigHome); }
    // Only names the folder and does not create it, so an export also has to make the folder
    // itself.
    QString path() const { return m_config.filePath(QStringLiteral("Pictures")); }

private:
    // Deletes its folder when destroyed, and with it the pictures exported into it.
    QTemporaryDir m_config;
    QByteArray m_savedConfigHome;
};

class MacMenuWithoutDocumentTest : public MacMenuTest {
protected:
    // Tests on this fixture run with a null activeDocument(), so undoTitles(), which reads the
    // active document's undo manager, must not be called from them.
    bool startsWithDocument() const override { return false; }
};

TEST_F(MacMenuTest, MenuBarHasTheComparedTitlesAndEveryItemHasNoRole)
{
    QStringList titles;
    // Relies on each action of the bar carrying a menu. A plain action placed directly in the bar
    // would be a null dereference here.
    for (QAction* top : window->menuBar()->actions()) titles.append(top->menu()->title());
    for (const QString& title : {QStringLiteral("Edit"), QStringLiteral("Layer"), QStringLiteral("View"), QStringLiteral("Window"), QStringLiteral("Help")})
        EXPECT_TRUE(titles.contains(title)) << title.toStdString();
    // On macOS Qt may move an item into the application menu because of its role or its text.
    // NoRole keeps it where the code put it.
    for (QAction* candidate : menu().commandItems()) EXPECT_EQ(candidate->menuRole(), QAction::NoRole);
    // Every row of the command tables has its item.
    for (const auto rows : {menu_commands::editMenuCommands(), menu_commands::imageMenuCommands()}) {
        for (const TLImageMenuCommand& row : rows) EXPECT_TRUE(menu().itemForAction(QString::fromLatin1(row.action))) << row.action;
    }
    // An ampersand in a title shows as written, not as the mark of a mnemonic.
    const QAction* blackAndWhite = menu().itemForAction(QStringLiteral("adjustBlackAndWhite"));
    // Stops the test here when the item is missing, since the next lines dereference it.
    ASSERT_TRUE(blackAndWhite);
    EXPECT_EQ(blackAndWhite->iconText(), QStringLiteral("Black & White"));  // Qt strips the ellipsis here
    // In Qt a single ampersand marks the next character as the mnemonic and a doubled one shows as
    // one ampersand. An empty sequence shows that the text carries no such mark.
    EXPECT_TRUE(QKeySequence::mnemonic(blackAndWhite->text()).isEmpty());
}

// Without a document only the application and Help menus, the five system-important commands and the File
// menu's own commands (the document layer's) may act; the View menu is closed.
TEST_F(MacMenuWithoutDocumentTest, OnlySystemImportantAndApplicationItemsAreEnabledWithoutADocument)
{
    ASSERT_FALSE(controller->activeDocument());
    // Paste and Paste without formatting must validate below even though the clipboard is empty,
    // so their state here does not depend on its content.
    QGuiApplication::clipboard()->clear();
    const QStringList systemImportant{QStringLiteral("copy"), QStringLiteral("cut"), QStringLiteral("paste"), QStringLiteral("pasteWithoutFormat"),
                                      QStringLiteral("selectAll")};
    for (QAction* candidate : menu().commandItems()) {
        const QString action = candidate->data().toString();
        SCOPED_TRACE(action.toStdString());
        // This test has to come before the File menu one. Quit sits in the File menu but counts as
        // an application item, and the next branch would expect it to be disabled.
        if (TLMacMenu::isItemInTavloraMenu(*candidate) || TLMacMenu::isItemInHelpMenu(*candidate) || systemImportant.contains(action)) {
            EXPECT_TRUE(menu().validateMenuItem(*candidate));
        } else if (candidate->associatedObjects().contains(window->fileMenu())) {
            // Compares in both directions: New and Open must be enabled, and the other File
            // commands that reach this branch, such as the exports, must be disabled.
            EXPECT_EQ(menu().validateMenuItem(*candidate), action == QStringLiteral("newDocument") || action == QStringLiteral("openDocument"));
        } else {
            EXPECT_FALSE(menu().validateMenuItem(*candidate));
        }
    }
    // New stays available: the File menu is how a first document is made.
    EXPECT_TRUE(validate(QStringLiteral("newDocument")));
    EXPECT_EQ(item(QStringLiteral("undo")).text(), QStringLiteral("Undo"));
}

TEST_F(MacMenuTest, AToolGestureClosesTheWholeViewMenuAndBlocksTheOthers)
{
    // Both commands are shown to work before the gesture, so their later refusal can be put down
    // to the gesture.
    EXPECT_TRUE(validate(QStringLiteral("zoomIn")));
    EXPECT_TRUE(validate(QStringLiteral("fillWithWhite")));
    // The manager is shared by the whole process, so a gesture left running would block commands
    // outside this test too. resetAllGestures below ends it.
    auto& processing = TavProcessingManager::sharedInstance();
    processing.toolGestureStarted();
    // Walks the menu's own actions and not the command items, so separators and other entries
    // without a command must be refused as well.
    for (QAction* candidate : topLevelMenu(QStringLiteral("View"))->actions()) EXPECT_FALSE(menu().validateMenuItem(*candidate));
    EXPECT_FALSE(validate(QStringLiteral("fillWithWhite")));
    // Copy belongs to the system-important commands, which stay enabled while the document's own
    // commands wait.
    EXPECT_TRUE(validate(QStringLiteral("copy")));
    processing.resetAllGestures();
    EXPECT_TRUE(validate(QStringLiteral("zoomIn")));
}

TEST_F(MacMenuTest, UndoAndRedoCarryTheTitleOfTheStep)
{
    EXPECT_FALSE(validate(QStringLiteral("undo")));
    EXPECT_EQ(item(QStringLiteral("undo")).text(), QStringLiteral("Undo"));
    trigger(QStringLiteral("fillWithWhite"));
    // The menu follows the undo manager at once, so the shortcut's item reads right while closed.
    EXPECT_EQ(item(QStringLiteral("undo")).text(), QStringLiteral("Undo Fill With White"));
    EXPECT_TRUE(validate(QStringLiteral("undo")));
    EXPECT_FALSE(validate(QStringLiteral("redo")));
    // The step changes sides: its name leaves the Undo item, which falls back to the bare title,
    // and appears after Redo.
    trigger(QStringLiteral("undo"));
    EXPECT_EQ(item(QStringLiteral("redo")).text(), QStringLiteral("Redo Fill With White"));
    EXPECT_EQ(item(QStringLiteral("undo")).text(), QStringLiteral("Undo"));
    EXPECT_TRUE(validate(QStringLiteral("redo")));
    trigger(QStringLiteral("redo"));
    EXPECT_EQ(item(QStringLiteral("undo")).text(), QStringLiteral("Undo Fill With White"));
}

// A tool's unfinished edit keeps Undo and Redo on its own undo manager while the other commands wait.
TEST_F(MacMenuTest, ATemporaryUndoManagerKeepsUndoWorkingWhileCommandsAreBlocked)
{
    const auto document = controller->activeDocument();
    const auto temporary = TavUndoManager::create();
    int undone = 0;
    // The handler only counts its runs, so the test can tell that Undo reached this manager and
    // ran the step once.
    temporary->registerUndoWithTargetHandler(TavObjectRef(window), [&undone](const std::shared_ptr<void>&) { ++undone; });
    temporary->setActionName(QStringLiteral("Lasso Point"));
    host->editing = true;
    // Blocked commands with no temporary manager in place leave Undo disabled, which makes the
    // change after the next line visible.
    EXPECT_FALSE(validate(QStringLiteral("undo")));
    document->startUsingTempUndoManager(temporary);
    EXPECT_TRUE(validate(QStringLiteral("undo")));
    EXPECT_EQ(item(QStringLiteral("undo")).text(), QStringLiteral("Undo Lasso Point"));
    EXPECT_FALSE(validate(QStringLiteral("fillWithWhite")));
    trigger(QStringLiteral("undo"));
    EXPECT_EQ(undone, 1);
    // The handler holds a reference to the local counter, so the temporary manager has to leave
    // the document before this scope ends.
    document->endUsingTempUndoManager();
    host->editing = false;
}

TEST_F(MacMenuTest, BackspaceClearsTheSelectionOrDeletesTheLayers)
{
    QAction& clear = item(QStringLiteral("clear"));
    QAction& remove = item(QStringLiteral("deleteLayer"));
    const QKeySequence backspace(Qt::Key_Backspace);
    // The checks look for Backspace within the list of shortcuts because an item may hold several:
    // Delete Layer starts with both Backspace and Delete.
    EXPECT_FALSE(clear.shortcuts().contains(backspace));
    EXPECT_TRUE(remove.shortcuts().contains(backspace));
    image()->select()->selectAll();
    // The key has to leave one item when the other gets it. Qt treats a shortcut shared by two
    // enabled actions of a window as ambiguous and triggers neither.
    EXPECT_TRUE(clear.shortcuts().contains(backspace));
    EXPECT_FALSE(remove.shortcuts().contains(backspace));
    // The Delete key stays with the layers.
    EXPECT_TRUE(remove.shortcuts().contains(QKeySequence(QKeySequence::Delete)));
    image()->select()->deselect();
    EXPECT_FALSE(clear.shortcuts().contains(backspace));
    EXPECT_TRUE(remove.shortcuts().contains(backspace));

    // Another document without a selection takes Backspace back to Delete at once.
    image()->select()->selectAll();
    const auto selected = controller->activeDocument();
    controller->newDocument();
    tick(0.25);
    // The rest means something only if the new document really became the active one, so the test
    // stops here otherwise.
    ASSERT_NE(controller->activeDocument(), selected);
    EXPECT_TRUE(remove.shortcuts().contains(backspace));
    // Nothing is selected or deselected at this point. Changing the active document alone must
    // move the key, as the selection belongs to each document.
    controller->setActiveDocument(selected);
    EXPECT_TRUE(clear.shortcuts().contains(backspace));

    // Backspace on the window clears the selected pixels.
    settle();
    // Counted before the key press: an unchanged number afterwards shows that Backspace did not
    // reach Delete Layer.
    const int layers = image()->layers().allLayers().size();
    QTest::keyClick(window, Qt::Key_Backspace);
    EXPECT_EQ(image()->layers().allLayers().size(), layers);
    EXPECT_EQ(undoTitles().first(), QStringLiteral("Undo Clear"));

    // While an edit runs, Backspace is a plain key for the focused widget, not Clear.
    const auto overrideIsTaken = [this] {
        // Qt sends ShortcutOverride before it looks for a matching shortcut. A widget that accepts
        // it gets the key as an ordinary key press, and the menu's shortcut does not fire.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Backspace, Qt::NoModifier);
        // The event starts out as not accepted, so a true result can only come from a receiver
        // that accepted it.
        override.ignore();
        QCoreApplication::sendEvent(window->canvasController()->canvasView(), &override);
        return override.isAccepted();
    };
    EXPECT_FALSE(overrideIsTaken());
    host->editing = true;
    EXPECT_TRUE(overrideIsTaken());
    host->editing = false;

    // A menu without its Clear item leaves the keys as they are.
    topLevelMenu(QStringLiteral("Edit"))->removeAction(&clear);
    // Deselecting gave Backspace back to Delete Layer earlier in this test. With Clear gone from
    // the Edit menu the exchange is skipped, so the key stays where the selection had put it.
    image()->select()->deselect();
    EXPECT_TRUE(clear.shortcuts().contains(backspace));
    EXPECT_FALSE(remove.shortcuts().contains(backspace));
}

TEST_F(MacMenuTest, ToolItemsActivateTheirToolAndShowWhichIsActive)
{
    QAction* eraser = toolItem(QStringLiteral("TavEraserTool"));
    QAction* paint = toolItem(QStringLiteral("TavPaintTool"));
    ASSERT_TRUE(eraser && paint);
    eraser->trigger();
    EXPECT_EQ(activeToolClassName(), QStringLiteral("TavEraserTool"));
    // Validation also refreshes the check mark, so it has to run before isChecked is read.
    EXPECT_TRUE(menu().validateMenuItem(*eraser));
    EXPECT_TRUE(eraser->isChecked());
    // Passes when the paint item is disabled or unchecked. The left side runs first and refreshes
    // the mark that the right side reads.
    EXPECT_FALSE(menu().validateMenuItem(*paint) && paint->isChecked());
    // Choosing the checked item again changes nothing.
    eraser->trigger();
    EXPECT_EQ(activeToolClassName(), QStringLiteral("TavEraserTool"));
    // Triggering a checkable QAction outside an exclusive group flips its mark, so the second
    // choice would clear it unless the menu sets it again.
    EXPECT_TRUE(eraser->isChecked());

    // A class the library does not know makes its first tool active.
    eraser->setProperty(TLMacMenu::kToolClassNameProperty, QStringLiteral("TavNoSuchTool"));
    // The class name is read from the property when the item is triggered, so changing the
    // property is enough to redirect an existing item.
    eraser->trigger();
    const auto tools = TavPresetManager::sharedInstance().toolsContainer()->tools();
    EXPECT_EQ(activeToolClassName(), tools.first()->itemClass().name());
    // Put back because the loop below expects each item to activate the class in its property, and
    // the unknown name would activate the first tool instead.
    eraser->setProperty(TLMacMenu::kToolClassNameProperty, QStringLiteral("TavEraserTool"));

    // Every tool the menu lists is one the library can make active.
    for (QAction* candidate : menu().commandItems()) {
        const QString className = candidate->property(TLMacMenu::kToolClassNameProperty).toString();
        if (className.isEmpty()) continue;
        candidate->trigger();
        EXPECT_EQ(activeToolClassName(), className);
    }
}

// Every Edit and Image row is enabled by its image question, and blocked with the document's commands.
TEST_F(MacMenuTest, EditAndImageRowsFollowTheirImageQuestions)
{
    // Takes the name of the image's state only for the failure trace. The image is read anew on
    // each call, so the same check serves before and after the selection.
    const auto check = [this](const char* state) {
        SCOPED_TRACE(state);
        for (const auto rows : {menu_commands::editMenuCommands(), menu_commands::imageMenuCommands()}) {
            for (const TLImageMenuCommand& row : rows) {
                // A row without a canPerform function counts as enabled. Otherwise the row's own
                // question, put to the live image, must agree with the menu.
                EXPECT_EQ(validate(QString::fromLatin1(row.action)), !row.canPerform || row.canPerform(*image())) << row.action;
            }
        }
    };
    check("no selection");
    // Pins one row to a fixed answer, false without a selection and true with one. Comparing the
    // menu with the table alone would not notice a question that gives the wrong answer.
    EXPECT_FALSE(validate(QStringLiteral("imageCropToSelection")));
    image()->select()->selectAll();
    check("selection");
    EXPECT_TRUE(validate(QStringLiteral("imageCropToSelection")));
    host->editing = true;
    for (const auto rows : {menu_commands::editMenuCommands(), menu_commands::imageMenuCommands()}) {
        // While an edit runs only rows with a standardAction stay enabled; those are the ones that
        // can be handed to a focused text field.
        for (const TLImageMenuCommand& row : rows)
            EXPECT_EQ(validate(QString::fromLatin1(row.action)), row.standardAction != nullptr) << row.action;
    }
    host->editing = false;
}

// Each row runs its own operation once: one undo step of the operation's title.
TEST_F(MacMenuTest, EditAndImageRowsRunTheirOperationOnce)
{
    settle();
    struct Case {
        const char* action;
        const char* undoTitle;
        bool needsSelection;
    };
    // The cases share one image and each command is redone before the next, so the order matters.
    // The crop comes last, which is why the final size is that of its selection.
    const Case cases[] = {
        {"fillWithWhite", "Fill With White", false},
        {"fillWithBlack", "Fill With Black", false},
        {"fillWithGray", "Fill With 50% Gray", false},
        {"clear", "Clear", true},
        {"transformRotate90Right", "Rotate 90° Right", false},
        {"imageRotate90Right", "Transform Image", false},
        {"imageFlipHorizontal", "Transform Image", false},
        {"imageRevealAll", "Reveal All", false},
        {"imageCropToSelection", "Crop Image To Selection", true},
    };
    const auto manager = controller->activeDocument()->undoManager();
    // Gives an empty string when nothing can be undone, so the state before a first step can be
    // compared like any other.
    const auto topTitle = [&manager] { return manager->canUndo() ? details::undoTitle(*manager) : QString(); };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.action);
        // The rectangle is 200 by 100 image points. The last case crops to it, and the size check
        // after the loop expects exactly these numbers.
        if (test.needsSelection) image()->select()->selectable()->selectRectangleBlurCorners(TavRect(10, 10, 200, 100), 0, 0);
        // Each command in its own turn of the event loop, as the user gives them: one undo group each.
        tick(0.05);
        // Read after the selection is made, so a step the selection may have left counts as the
        // state before the command and not as part of it.
        const QString before = topTitle();
        trigger(QString::fromLatin1(test.action));
        settle();
        // toStdString gives UTF-8, so titles with a degree sign are compared byte by byte with the
        // literals above.
        EXPECT_EQ(topTitle().toStdString(), test.undoTitle);
        // One undo takes the whole command back.
        trigger(QStringLiteral("undo"));
        tick(0.05);
        // If the command had left a second step with another title, one undo would uncover that
        // title here and not the earlier one.
        EXPECT_EQ(topTitle().toStdString(), before.toStdString());
        trigger(QStringLiteral("redo"));
        settle();
        // Dropped so that the following cases, which are marked as needing no selection, work
        // without one.
        if (test.needsSelection) image()->select()->deselect();
    }
    // The image turned a quarter (1024 x 768 became 768 x 1024), then was cropped to the selection.
    EXPECT_EQ(image()->size(), TavSize(200, 100));
}

// While a modal window is up, Copy, Select All and Paste without formatting serve its text fields.
TEST_F(MacMenuTest, BlockedClipboardCommandsGoToTheFocusedTextField)
{
    QGuiApplication::clipboard()->clear();
    // The dialog owns the layout and both fields. Being a local, it is gone before the fixture's
    // window, its parent.
    QDialog dialog(window);
    auto* layout = new QVBoxLayout(&dialog);
    auto* line = new QLineEdit(QStringLiteral("typed name"), &dialog);
    auto* text = new QTextEdit(&dialog);
    layout->addWidget(line);
    layout->addWidget(text);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // QApplication::focusWidget only names a widget in the active window, and the blocked commands
    // go to that widget, so the dialog has to be active before focus is set.
    QApplication::setActiveWindow(&dialog);
    line->setFocus();
    line->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), line);
    host->modal = true;
    ASSERT_FALSE(controller->activeDocument()->canShowMenu());
    // Compared again at the end: none of the text commands may leave a step in the document's undo
    // manager.
    const int steps = controller->activeDocument()->undoManager()->undoStepCount();
    trigger(QStringLiteral("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("typed name"));
    // The image's copy did not run: the clipboard holds the text, not a picture.
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    // Select All selects the field's text, not the picture.
    line->deselect();
    trigger(QStringLiteral("selectAll"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("typed name"));
    EXPECT_FALSE(image()->select()->hasSelection());

    // The clipboard takes ownership in setMimeData, so this object is created on the heap and not
    // deleted here.
    auto* rich = new QMimeData;
    // Both a formatted and a plain version are offered. A QTextEdit takes the formatted one on an
    // ordinary paste, so the command has to pick the plain text itself.
    rich->setHtml(QStringLiteral("<b>bold</b>"));
    rich->setText(QStringLiteral("bold"));
    QGuiApplication::clipboard()->setMimeData(rich);
    text->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), text);
    trigger(QStringLiteral("pasteWithoutFormat"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("bold"));
    EXPECT_FALSE(text->toHtml().contains(QStringLiteral("<b>")));
    EXPECT_EQ(controller->activeDocument()->undoManager()->undoStepCount(), steps);
    host->modal = false;
}

// While the text tool types, the clipboard commands of the Edit menu serve its canvas editor.
TEST_F(MacMenuTest, ClipboardCommandsWhileTypingGoToTheCanvasTextEditor)
{
    settle();
    TavPresetManager::sharedInstance().toolsContainer()->setActiveToolWithClass(QStringLiteral("TavTextTool"));
    tick(0.1);
    TLCanvasView* view = window->canvasController()->canvasView();
    // The click is meant for image point (300, 300), while QTest::mouseClick wants whole pixels of
    // the view, hence the conversion and the casts.
    const TavPoint at = viewPointOf({300, 300});
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(int(at.x), int(at.y)));
    tick(0.3);
    // The editor is created by the click as a child of the canvas view, so it is looked up only
    // after the event loop has run.
    TLTextView* editor = view->findChild<TLTextView*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    // The application's host answers from the image's sessions; the recording one is told.
    ASSERT_TRUE(image()->sessions().isEditingInProgress());
    host->editing = true;
    ASSERT_FALSE(controller->activeDocument()->canShowMenu()) << "typing blocks the image's own commands";
    // Counted once the editor is open, so a layer the text tool may have added is already included
    // and only a pasted one would change the number.
    const auto layers = image()->layers().allLayers().size();

    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>plain words</b>"));
    rich->setText(QStringLiteral("plain words"));
    QGuiApplication::clipboard()->setMimeData(rich);
    // Selecting everything first makes the paste replace whatever the editor held, so the exact
    // comparison below does not depend on its starting content.
    trigger(QStringLiteral("selectAll"));
    trigger(QStringLiteral("pasteWithoutFormat"));
    EXPECT_EQ(editor->attributedString().string(), QStringLiteral("plain words"));
    EXPECT_EQ(image()->layers().allLayers().size(), layers) << "no pasted layer";

    // Select All, Cut and Paste, each from the menu.
    trigger(QStringLiteral("selectAll"));
    trigger(QStringLiteral("cut"));
    EXPECT_EQ(editor->attributedString().string(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("plain words"));
    trigger(QStringLiteral("paste"));
    trigger(QStringLiteral("paste"));
    // Each paste leaves the cursor behind the inserted text, so two pastes join "plain words" to
    // itself with no space between.
    EXPECT_EQ(editor->attributedString().string(), QStringLiteral("plain wordsplain words"));
    // The range is a start and a length: 0 and 5 cover "plain", the first five characters of the
    // text.
    editor->setSelectedRange({0, 5});
    trigger(QStringLiteral("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("plain"));
    // Closes the editor without committing the typed text before the host stops reporting an edit.
    editor->textEditCancel();
    host->editing = false;
    tick(0.1);
}

TEST_F(MacMenuTest, ImportErrorShowsOneInformationAlert)
{
    // Empties the record first, so the count of one below covers only the alert of this test.
    TLModalRunner::shared().takePresentations();
    const TavError error = tlerror::documentErrorWithCodeAndInfo(106, {{QStringLiteral("maxPixels"), TavImageLayers::maxImportPixels()}});
    // The title stays fixed. The second argument appears in quotes in the body, followed by the
    // error's own description.
    TLMacMenu::showAlertWithErrorDuringDocumentImport(error, QStringLiteral("image from clipboard"));
    const auto alerts = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Import Error"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Failed to import \"image from clipboard\": Sorry, the image size exceeds max canvas "
                                                        "size for your device (268 megapixels)"));
    EXPECT_EQ(alerts[0].buttons, QStringList{QStringLiteral("OK")});
}

TEST_F(MacMenuWithoutDocumentTest, HelpItemsOpenTheMakersPagesWithoutADocument)
{
    OpenedAddresses opened;
    // While this is set, Qt passes https addresses to the receiver and starts no browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    for (const QString& action : {QStringLiteral("openQuorvaneCom"), QStringLiteral("openForum"), QStringLiteral("openFacebook"),
                                  QStringLiteral("openTwitter"), QStringLiteral("openTavloraForIOS"), QStringLiteral("reviewOnTheAppStore")}) {
        EXPECT_TRUE(TLMacMenu::isItemInHelpMenu(item(action))) << action.toStdString();
        EXPECT_TRUE(validate(action)) << action.toStdString();
        trigger(action);
    }
    // The receiver is a local object, so the handler is removed before it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(opened.urls, (QList<QUrl>{links::urlNamed(links::kMakerWebPage), links::urlNamed(links::kForum), links::urlNamed(links::kFacebookPage),
                                        links::urlNamed(links::kTwitterPage), links::urlNamed(links::kTabletEditionPage),
                                        links::urlNamed(links::kReviewPage)}));
    // Both lists come from the same table of links, so their equality says nothing about the form
    // of an address. This checks scheme and host separately.
    for (const QUrl& url : opened.urls) EXPECT_TRUE(url.scheme() == QStringLiteral("https") && !url.host().isEmpty()) << url.toString().toStdString();
    // The review item was the last one triggered in the loop, and choosing it sets this key.
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingWriteReviewKey)) << "the visit from the menu is recorded";
}

// Every command the help page names is an item of the application's own menu bar.
TEST_F(MacMenuTest, TheHelpPageNamesItemsOfTheMenuBar)
{
    for (const QString& action : TLFAQWindowController::namedMenuActions())
        EXPECT_FALSE(TLFAQWindowController::menuPathOfAction(window->menuBar(), action).isEmpty()) << action.toStdString();
    // The page is built from the live menu bar, so its paths and shortcuts follow the menu when an
    // item is moved or renamed.
    const QString page = TLFAQWindowController::htmlString(window->menuBar());
    EXPECT_TRUE(page.contains(QStringLiteral("Layer > New Layer from File...")));
    EXPECT_TRUE(page.contains(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText)));
}

TEST_F(MacMenuWithoutDocumentTest, APageThatCannotBeOpenedIsToldInAnAlert)
{
    TLModalRunner::shared().takePresentations();
    // An unknown name must both return false to the caller and tell the user, and exactly one
    // alert is expected for it.
    EXPECT_FALSE(links::openPageNamed(QStringLiteral("noSuchPage")));
    const auto alerts = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].text, QStringLiteral("The page could not be opened."));
    EXPECT_EQ(alerts[0].buttons, QStringList{QStringLiteral("OK")});
}

TEST_F(MacMenuWithoutDocumentTest, TheHelpItemOpensTheHelpWindowWhichBlocksNothing)
{
    trigger(QStringLiteral("helpFAQ"));
    QWidget* help = nullptr;
    // The help window is not reachable through the controller here, so it is found among the
    // top-level widgets. Visibility counts too, as a closed window can still be in that list.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("TLFAQWindowController") && widget->isVisible()) help = widget;
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->isModal());
    help->close();
}

TEST_F(MacMenuTest, RecordingOffersPlayAndExportAndTheMovieIsSavedWhereTheUserChooses)
{
    const auto document = controller->activeDocument();
    ASSERT_TRUE(document);
    // Starts from a known state, since the checks below need a document that has no video.
    document->image()->setVideoRecording(false);
    EXPECT_FALSE(validate(QStringLiteral("playVideo")));
    EXPECT_FALSE(validate(QStringLiteral("exportVideo")));
    // Switching recording on takes the first frame: there is a video from then on.
    trigger(QStringLiteral("recording"));
    EXPECT_TRUE(document->image()->videoRecording());
    EXPECT_TRUE(document->hasUnautosavedChanges()) << "marked for autosaving";
    // Validated first, because that is when the item's check mark is brought in line with the
    // document.
    EXPECT_TRUE(validate(QStringLiteral("recording")));
    EXPECT_TRUE(item(QStringLiteral("recording")).isChecked());
    EXPECT_TRUE(validate(QStringLiteral("playVideo")));
    EXPECT_TRUE(validate(QStringLiteral("exportVideo")));
    // Has to be in place before the trigger: the dialog is run and finished within that call.
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) { dialog.reject(); });
    trigger(QStringLiteral("exportVideo"));
    // Taking the presentations also empties the record, so the counts further down start from
    // zero.
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].windowTitle, QStringLiteral("Export Video"));

    // The save panel offers the movie's kind; the movie is copied where the user chose, with its extension.
    QTemporaryDir folder;
    const QString movie = folder.filePath(QStringLiteral("Tavlora_7_3_2025.mov"));
    const QString chosen = folder.filePath(QStringLiteral("Mine.mov"));
    {
        // The inner block closes the file at its end, which writes the data out before the export
        // copies it.
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("movie");
    }
    TLModalRunner::shared().scriptAnswer([&](QDialog& dialog) {
        auto& panel = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(panel.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(panel.nameFilters().join(' ').contains(QStringLiteral("*.mov")));
        // The name is given without an extension, yet the file checked afterwards is Mine.mov, so
        // the panel has to add the extension.
        panel.selectFile(folder.filePath(QStringLiteral("Mine")));
        dialog.accept();
    });
    // Called directly with a finished file, so this part tests the choice of place and the copy
    // but not the making of a movie.
    TLAppController::sharedInstance()->exportVideo(movie);
    ASSERT_EQ(TLModalRunner::shared().takePresentations().size(), 1);
    const auto contents = [](const QString& path) {
        QFile file(path);
        // A missing file reads as empty, so a copy that never happened fails the comparison with
        // "movie".
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(contents(chosen), QByteArray("movie"));

    // Onto the same name again: the file there is replaced.
    // The user confirms replacing the file (the panel's own question, answered here).
    const auto chooseMine = [&](QDialog& dialog) {
        auto& panel = static_cast<QFileDialog&>(dialog);
        // Without this option QFileDialog would open its own question about the existing file and
        // wait for an answer.
        panel.setOption(QFileDialog::DontConfirmOverwrite);
        panel.selectFile(chosen);
        dialog.accept();
    };
    {
        QFile file(movie);
        // WriteOnly truncates the file, so it holds only the new text and a replaced copy can be
        // told from the old one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("second take");
    }
    TLModalRunner::shared().scriptAnswer(chooseMine);
    TLAppController::sharedInstance()->exportVideo(movie);
    EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 1);
    EXPECT_EQ(contents(chosen), QByteArray("second take"));
    // A copy that fails (the movie went away) keeps the file there and says so.
    QFile::remove(movie);
    TLModalRunner::shared().scriptAnswer(chooseMine);
    TLAppController::sharedInstance()->exportVideo(movie);
    const auto failed = TLModalRunner::shared().takePresentations();
    // The save panel is the first presentation and the alert the second. The alert must name the
    // path that could not be written.
    ASSERT_EQ(failed.size(), 2);
    EXPECT_TRUE(failed[1].text.contains(chosen)) << failed[1].text.toStdString();
    // The earlier copy has to survive a failed one, so an export must not remove the target before
    // the new data is known to be there.
    EXPECT_EQ(contents(chosen), QByteArray("second take"));
    // An empty path ends the export before the save panel opens.
    TLAppController::sharedInstance()->exportVideo(QString());
    EXPECT_TRUE(TLModalRunner::shared().takePresentations().isEmpty());
    // Switching off with a video asks whether to purge it.
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) {
        // The answer is given by clicking the button with this text, so changing the button's
        // title in the application also means changing it here.
        for (QAbstractButton* button : static_cast<QMessageBox&>(dialog).buttons())
            if (button->text() == QStringLiteral("Don't Purge")) button->click();
    });
    trigger(QStringLiteral("recording"));
    // Keeping the video does not keep the recording on: the answer decides about the frames and
    // not about the switch.
    EXPECT_FALSE(document->image()->videoRecording());
    const auto purge = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(purge.size(), 1);
    EXPECT_EQ(purge[0].text, QStringLiteral("Purge Video?"));
    // The recording of this test stays out of the next one.
    document->cleanupVideo();
    document->image()->setVideoRecording(false);
}

// The flattened picture lands in the Pictures folder as a new file named after the document; a
// write that fails is reported and takes the progress sheet along.
TEST_F(MacMenuTest, ExportToPicturesWritesANewFileAndReportsAFailedWrite)
{
    // Has to be a named object that lives through the whole test, because its destructor puts the
    // environment back.
    const MacMenuPicturesFolder folderOfTheTest;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ASSERT_EQ(pictures, folderOfTheTest.path()) << "never the user's own folder";
    // Deletes the folder with everything in it, so the check above must come first. The export
    // then has to create the folder again.
    QDir(pictures).removeRecursively();
    const auto document = controller->activeDocument();
    const QString name = document->displayName();
    // QImage treats pictures of different formats as unequal, so both sides are converted to
    // RGBA8888 before they are compared.
    const QImage flattened = document->exportAsOSImage().convertToFormat(QImage::Format_RGBA8888);
    trigger(QStringLiteral("exportPNGToPhotos"));
    trigger(QStringLiteral("exportPNGToPhotos"));
    trigger(QStringLiteral("exportJPEGToPhotos"));
    const QDir folder(pictures);
    // A taken name gets a number, while the JPEG keeps the plain one because its extension makes
    // it a different file. For a document "A" the sorted list is "A 2.png", "A.jpg", "A.png", as a
    // space sorts before a dot.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), (QStringList{name + QStringLiteral(" 2.png"), name + QStringLiteral(".jpg"), name + QStringLiteral(".png")}));
    EXPECT_EQ(QImage(folder.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGBA8888), flattened);
    // JPEG is lossy, so only the size can be compared and not the pixels.
    EXPECT_EQ(QImage(folder.filePath(name + QStringLiteral(".jpg"))).size(), flattened.size());
    EXPECT_TRUE(host->alerts.isEmpty());
    EXPECT_FALSE(TLAppController::sharedInstance()->isPresentingProgressSheets());

    // A name that would hide the file or leave the folder is cleaned first.
    const QString fileURL = document->fileURL();
    // The exported name comes from the document's file. Here ".hidden" loses its leading dot,
    // which would hide the file on Unix, and becomes hidden.png.
    document->setFileURL(dataHome.filePath(QStringLiteral(".hidden.tavlora")));
    trigger(QStringLiteral("exportPNGToPhotos"));
    document->setFileURL(fileURL);
    EXPECT_TRUE(folder.exists(QStringLiteral("hidden.png")));
    // The leading dots and the slashes go and the letters stay, so "../a/b" becomes "ab". From
    // ".." nothing is left, so "Untitled" takes its place.
    EXPECT_EQ(pictures_library::cleanedPictureName(QStringLiteral("../a/b")), QStringLiteral("ab"));
    EXPECT_EQ(pictures_library::cleanedPictureName(QStringLiteral("..")), QStringLiteral("Untitled"));

    // The folder cannot be made (a file has its name): an alert, no sheet left, nothing written.
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    {
        // An empty file takes the folder's name, so a folder of that name cannot be created and
        // the write has to fail.
        QFile blocker(pictures);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    trigger(QStringLiteral("exportPNGToPhotos"));
    // The list was checked to be empty above, so this one alert belongs to the failed write.
    EXPECT_EQ(host->alerts.size(), 1);
    EXPECT_FALSE(TLAppController::sharedInstance()->isPresentingProgressSheets());
}

TEST_F(MacMenuTest, FileInformationAlertDescribesTheActiveDocument)
{
    TLModalRunner::shared().takePresentations();
    trigger(QStringLiteral("showFileInformation"));
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    const auto document = controller->activeDocument();
    EXPECT_EQ(shown[0].windowTitle, QStringLiteral("Tavlora"));
    EXPECT_EQ(shown[0].text, document->displayName());
    EXPECT_EQ(shown[0].informativeText, TLMacMenu::fileInformationStringForDocument(*document));
    // The line above compares the alert with the function that builds the text. This one pins the
    // first lines to fixed values for the fixture's document: 1024 x 768 px, 72 ppi and two
    // layers.
    EXPECT_TRUE(shown[0].informativeText.startsWith(QStringLiteral("Size: 1024 x 768 px\nResolution: 72 ppi\nLayers: 2\n")));
}

// One item per document in opening order after one separator, matched by identity; choosing the
// active document's item only raises the window, another's saves the active one first.
TEST_F(MacMenuTest, WindowMenuListsTheDocumentsAndShowsTheChosenOne)
{
    TLMainWindowMenu& menu = *window->windowMenu();
    const auto separators = [&menu] {
        const QList<QAction*> items = menu.actions();
        return std::count_if(items.cbegin(), items.cend(), [](const QAction* item) { return item->isSeparator(); });
    };
    const auto documentItems = [&menu] {
        QList<std::shared_ptr<TLDocument>> shown;
        for (QAction* item : menu.actions())
            if (const auto document = menu.findDocumentRepresentedByMenuItem(*item)) shown.append(document);
        return shown;
    };
    const auto before = separators();
    const auto first = controller->activeDocument();
    controller->newDocument();
    tick(0.25);
    const auto second = controller->activeDocument();
    controller->newDocument();
    tick(0.25);
    const auto third = controller->activeDocument();
    EXPECT_EQ(separators(), before) << "the menu's separator serves";
    EXPECT_EQ(documentItems(), (QList<std::shared_ptr<TLDocument>>{first, second, third}));
    TLMainWindowMenu bare(controller);
    bare.addDocumentToWindowMenu(first);
    bare.addDocumentToWindowMenu(second);
    ASSERT_EQ(bare.actions().size(), 3);
    EXPECT_TRUE(bare.actions().at(0)->isSeparator());

    controller->removeDocument(second);
    EXPECT_EQ(documentItems(), (QList<std::shared_ptr<TLDocument>>{first, third}));
    EXPECT_EQ(menu.findDocumentRepresentedByMenuItem(*bare.actions().at(2)), nullptr) << "a closed document is not found";

    // The title and the check mark follow at the next validation.
    const QString fileURL = first->fileURL();
    first->setFileURL(dataHome.filePath(QStringLiteral("Renamed.tavlora")));
    menu.updateItems();
    EXPECT_EQ(menu.actionForDocument(first)->text(), QStringLiteral("Renamed"));
    first->setFileURL(fileURL);
    EXPECT_TRUE(menu.actionForDocument(third)->isChecked());
    EXPECT_FALSE(menu.actionForDocument(first)->isChecked());

    TLSettings::setBoolForKey(true, TLSettingDocumentAutosavingInteractionBased);
    third->markForAutosaving();
    menu.actionForDocument(third)->trigger();
    tick(0.25);
    EXPECT_EQ(controller->activeDocument(), third);
    EXPECT_TRUE(third->hasUnautosavedChanges()) << "the active document's item saves nothing";
    menu.actionForDocument(first)->trigger();
    tick(0.25);
    EXPECT_FALSE(third->hasUnautosavedChanges());
    EXPECT_EQ(controller->activeDocument(), first);
    menu.updateItems();
    EXPECT_TRUE(menu.actionForDocument(first)->isChecked());
}

// The menu bar starts with File; the application's own commands are where desktops put them:
// Quit last in File, Preferences in Edit, About in Help, each enabled without a document, and
// every shortcut reads with the desktop's key names.
TEST_F(MacMenuWithoutDocumentTest, ApplicationCommandsSitInFileEditAndHelp)
{
    const QList<QAction*> tops = window->menuBar()->actions();
    ASSERT_FALSE(tops.isEmpty());
    EXPECT_EQ(tops.first()->menu()->title(), QStringLiteral("File"));
    const auto lastItemOf = [&](const QString& title) {
        QMenu* top = topLevelMenu(title);
        return top ? top->actions().last() : nullptr;
    };
    struct Case {
        const char* menu;
        const char* action;
        const char* title;
        const char* shortcut;
    };
    for (const Case& c : {Case{"File", "terminate", "Quit", "Ctrl+Q"}, Case{"Edit", "showPreferencesWindow", "Preferences...", "Ctrl+,"},
                          Case{"Help", "showAboutPanel", "About Tavlora", ""}}) {
        SCOPED_TRACE(c.action);
        QAction* last = lastItemOf(QString::fromLatin1(c.menu));
        ASSERT_TRUE(last);
        EXPECT_EQ(last, &item(QString::fromLatin1(c.action)));
        EXPECT_EQ(last->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(last->shortcut().toString(QKeySequence::NativeText), QString::fromLatin1(c.shortcut));
        EXPECT_TRUE(TLMacMenu::isItemInTavloraMenu(*last));
        EXPECT_TRUE(menu().validateMenuItem(*last));
    }
    EXPECT_FALSE(topLevelMenu(QStringLiteral("Tavlora")));
    static const QRegularExpression otherKeyNames(QStringLiteral("[⌘⌥⇧⌃]|Meta|Cmd|Option"));
    for (QAction* candidate : menu().commandItems()) {
        for (const QKeySequence& shortcut : candidate->shortcuts())
            EXPECT_FALSE(shortcut.toString(QKeySequence::NativeText).contains(otherKeyNames)) << candidate->data().toString().toStdString();
    }

    TLModalRunner::shared().takePresentations();
    item(QStringLiteral("showAboutPanel")).trigger();
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().windowTitle, QStringLiteral("About Tavlora"));
    EXPECT_TRUE(shown.first().text.contains(QStringLiteral("Tavlora")));
    EXPECT_EQ(shown.first().buttons, QStringList{QStringLiteral("OK")});
}

// Edit > Preferences runs the preferences window modally, on its first pane the first time.
TEST_F(MacMenuTest, PreferencesItemRunsThePreferencesWindow)
{
    EXPECT_TRUE(TLMacMenu::isItemInTavloraMenu(item(QStringLiteral("showPreferencesWindow"))));
    TLModalRunner::shared().takePresentations();
    item(QStringLiteral("showPreferencesWindow")).trigger();
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().windowTitle, QStringLiteral("General"));
}

}  // namespace

#include "TLMacMenuTest.moc"
