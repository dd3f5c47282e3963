/*
 * Runs the application controller with its main window, documents, editors, progress sheets and
 * settings as one application on a virtual clock. The AppControllerTest fixture loads the
 * interface, shows and activates its window, and gives the tests tick(), which processes events on
 * both sides of advancing the clock, so that delayed work happens at a chosen moment. The
 * controllers, the preset manager and the modal runner are shared between tests, so TearDown()
 * empties what a test left in them. Tests of a relaunch store state, drop the documents with
 * endTheRun() and restore them, so that settings and files carry the state across.
 */
#include "app/shell/TLAppController.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasTouchController.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvasview/TLScrollerView.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentAutosaver.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLSaveOperation.h"
#include "model/documents/TLFileFormat.h"
#include "model/documentmodel/TLModalRunner.h"
#include "app/shell/TLAppDelegate.h"
#include "app/shell/TLApplication.h"
#include "app/shell/TLCanvasSpaceController.h"
#include "app/shell/TLCommandLine.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLMainWindowController.h"
#include "app/shell/TLMainWindowHost.h"
#include "app/shell/TLNewImageController.h"
#include "app/shell/TLRootDockController.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavTool.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavSettingsStore.h"
#include "platform/TavUndoManager.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/EventsUntil.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/support/TemporarySettings.h"
#include "ui/dock/TLDockConfiguration.h"
#include "ui/controls/TLBrushButton.h"
#include "ui/controls/TLColorButton.h"
#include "ui/presets/TLAreaSlider.h"
#include "ui/presets/TLBrushEditorController.h"
#include "ui/presets/TLColorEditorController.h"
#include "engine/values/TavGradientPresetItem.h"
#include "ui/presets/TLGradientEditorController.h"
#include "ui/presets/TLMultiSlider.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "tests/engine/properties/TavPropertiesTestSupport.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLPatternButton.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/values/TavPatternPresetItem.h"
#include "ui/presets/TLPatternEditorController.h"
#include "ui/dialogs/TLProgressController.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavRequests.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The pointer entering the widget and moving to its centre, handed over as the window system
// delivers them, through the event filters that forward them. QTest's move warps the X pointer
// instead, whose events may come after the check.
void movePointerOver(QWidget* widget)
{
    const QPointF local = QRectF(widget->rect()).center();
    // The local point also stands in for the scene position; a handler that reads the global
    // position gets the real one from mapToGlobal().
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers before it returns, so a caller can check the effect without a tick.
    QApplication::sendEvent(widget, &move);
}

// The application as main() builds it, with a virtual clock; documents are small new pictures.
class AppControllerTest : public ::testing::Test {
protected:
    // The clock is installed before the interface is loaded, because loading schedules delayed
    // work, such as the first dock layout and the menu clean-up, which has to land on the virtual
    // clock for tick() to reach it.
    void SetUp() override
    {
        TavTimerService::install(clock);
        interface = TLMainInterface::load();
        window = &interface->mainWindow();
        // A new document takes its size from these settings. Other tests rely on 320 × 240, for
        // example for the picture's centre at (160, 120).
        TLSettings::setIntegerForKey(320, TLSettingNewImageWidth);
        TLSettings::setIntegerForKey(240, TLSettingNewImageHeight);
        window->resize(900, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        // Key status decides whether time is counted and when the dock configuration is stored, so
        // a test must not begin before the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The docks are laid out 0.01 s after loading; 0.05 s takes the window past that, so tests
        // find the final geometry.
        tick(0.05);
        // Drops what the runner recorded up to here, so that a test's own count of dialogs starts
        // at zero.
        TLModalRunner::shared().takePresentations();
    }
    // Processing is finished first, while the clock can still be advanced. The sheets and
    // documents go while the interface exists, and the virtual clock is taken out last.
    void TearDown() override
    {
        // A processing pass left running would hold back the next test's first press.
        for (int ticks = 0; ticks < kMaxTicksToProcess && TavProcessingManager::sharedInstance().isProcessing(); ++ticks) tick(0.02);
        // The wait above is bounded, so a pass that does not end is reported here instead of
        // hanging the run.
        EXPECT_FALSE(TavProcessingManager::sharedInstance().isProcessing());
        while (!app->progressSheets().isEmpty()) app->hideProgressAlert();
        for (const auto& document : documents->documents()) documents->removeDocument(document);
        // The document controller is shared, so an active document left behind would be found by
        // the next test.
        documents->setActiveDocument(nullptr);
        // The window belongs to the interface, so the plain pointer is cleared before the
        // interface goes.
        window = nullptr;
        interface.reset();
        TLModalRunner::shared().takePresentations();
        TavTimerService::install(nullptr);
    }
    // The events processed first let waiting work start its timers before the clock moves; those
    // processed afterwards deliver what the fired timers posted.
    void tick(double seconds)
    {
        QCoreApplication::processEvents();
        clock->advance(seconds);
        QCoreApplication::processEvents();
    }
    // New, confirmed in the new-image sheet as it opens.
    std::shared_ptr<TLDocument> newDocument()
    {
        // The answer has to be scripted before newDocument(), which runs the sheet modally;
        // without an answer the dialog is cancelled and no document is made. The cast to a
        // reference throws if another kind of dialog turns up.
        TLModalRunner::shared().scriptAnswer([](QDialog& dialog) { dynamic_cast<TLNewImageController&>(dialog).applyClicked(); });
        documents->newDocument();
        // Checks that one dialog was shown and also empties the record, so that a test does not
        // see this sheet among its own presentations.
        EXPECT_EQ(TLModalRunner::shared().takePresentations().size(), 1);
        tick(0.05);
        return documents->activeDocument();
    }
    std::shared_ptr<TavPresetTool> activeTool() const { return TavPresetManager::sharedInstance().toolsContainer()->activeTool(); }
    // A hidden label reads as an empty string. An active document is required, since its
    // controller is used without a check.
    QString infoText() const
    {
        const auto controller = documents->activeDocument()->controller();
        return controller->infoLabel()->isVisible() ? controller->infoLabel()->text() : QString();
    }
    // The canvas dock is replaced when another document is shown, so this looks the view up at
    // each call; a view kept across a switch would be the old one.
    QWidget* slotView() const { return app->rootDockController()->canvasDock()->view(); }
    // The run ends with none of its code running any more (as after the quit's own saving, or a
    // kill): the documents are gone and the settings keep what the run stored.
    void endTheRun()
    {
        // The host is taken away first so that the removals do not reach the application through
        // it. A new host for the same window goes in at the end, for the relaunch that the tests
        // play next.
        TLDocumentHost::setShared(nullptr);
        for (const auto& document : documents->documents()) documents->removeDocument(document);
        documents->setActiveDocument(nullptr);
        TLDocumentHost::setShared(std::make_shared<TLMainWindowHost>(window));
    }
    // The canvas area of the root row in a content view of the size: right of the 41-point tool
    // bar, below the 33-point options bar, left of the 252-point panels column and its gap.
    static QRect canvasAreaIn(const QSize& content) { return {41, 33, content.width() - 41 - 4 - 252, content.height() - 33}; }

    // At 0.02 s a tick this bounds a wait to 500 × 0.02 = 10 virtual seconds.
    static constexpr int kMaxTicksToProcess = 500;
    // Autosaves, drafts and the replacement journal go to this test's own data folder.
    ScopedDataHome dataHome;
    // Declared ahead of the objects below: members are built in this order and destroyed in
    // reverse, so the temporary settings outlast them.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TLDocumentController> documents = TLDocumentController::sharedDocumentController();
    // The shared controller is asked for before SetUp() loads an interface; loading connects this
    // same object to the new window.
    const std::shared_ptr<TLAppController>& app = TLAppController::sharedInstance();
    // A test that loads again replaces the interface and with it the window, so it has to fetch
    // the window pointer anew.
    std::unique_ptr<TLMainInterface> interface;
    TLMainWindow* window = nullptr;
};

// Covers the state right after SetUp(), before a document exists: the slot, the geometry,
// autosaving, undo and a restore that has nothing stored.
TEST_F(AppControllerTest, StartsWithTheEmptyCanvasSpaceAndNoDocument)
{
    EXPECT_TRUE(documents->documents().isEmpty());
    EXPECT_EQ(app->mainWindow(), window);
    // The type of the dock tells the empty canvas space from a document's controller, which takes
    // the same slot.
    EXPECT_TRUE(std::dynamic_pointer_cast<TLCanvasSpaceController>(app->rootDockController()->canvasDock()));
    EXPECT_TRUE(window->isAncestorOf(slotView()) && slotView()->isVisible());
    // The root view fills the content view once the delayed layout ran, the canvas space its canvas area.
    EXPECT_EQ(app->rootDockController()->view()->geometry(), window->contentView()->rect());
    // With a content view of 900 × 700 this would be 900 − 41 − 4 − 252 = 603 wide and 700 − 33 =
    // 667 high, at (41, 33).
    EXPECT_EQ(slotView()->geometry(), canvasAreaIn(window->contentView()->size()));
    EXPECT_EQ(documents->autosavingDelay(), TLDocumentController::kAutosavingDelay);

    // Without an active document Undo has nothing to take back.
    const auto undoManager = app->windowWillReturnUndoManager();
    ASSERT_TRUE(undoManager);
    EXPECT_FALSE(undoManager->canUndo());
    // Without a document each of the two calls gives a new manager, so nothing registered on one
    // shows up in the other. The first is still held here, so its address cannot have been used
    // again.
    EXPECT_NE(undoManager, app->windowWillReturnUndoManager());

    // A relaunch with nothing to restore shows nothing and makes nothing.
    interface->restoreDocuments();
    tick(0.05);
    EXPECT_TRUE(documents->documents().isEmpty());
}

TEST_F(AppControllerTest, MenuCleanUpRemovesTheDocumentCommandsOfTheSecondMenuAfterASecond)
{
    // Loads again because SetUp() has already used up part of the first interface's second. The
    // delay starts anew with this load, and the items below go into the new window's menu.
    interface = TLMainInterface::load();
    window = &interface->mainWindow();
    QMenu* second = window->menuBar()->actions().at(1)->menu();
    ASSERT_TRUE(second);
    // The count is taken before the two commands are added, so the test does not depend on what
    // else the menu holds.
    const int before = second->actions().size();
    second->addAction(QStringLiteral("Rename…"));
    second->addAction(QStringLiteral("Duplicate"));
    // 0.9 s is short of the second and 0.9 + 0.2 = 1.1 s is past it, so the two checks bracket the
    // moment of the clean-up.
    tick(0.9);
    EXPECT_EQ(second->actions().size(), before + 2);
    tick(0.2);
    EXPECT_EQ(second->actions().size(), before);
}

// Works on a delegate alone, without the fixture: the outcome is read from the settings, and no
// window is needed.
TEST(AppDelegateFirstLaunch, SetsTheCursorShapeAndVideoQualityOnceOnly)
{
    TemporarySettings settings;
    {
        // The inner scope ends the first delegate before the relaunch, so the second can know of
        // the first launch through the settings alone.
        TLAppDelegate delegate;
        delegate.applicationDidFinishLaunching();
    }
    EXPECT_EQ(TLSettings::integerForKey(TLSettingCursorShapeKey), 1);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingVideoRecordingQualityKey), 0);
    // Both flags read false once the first launch has done its set-up.
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingFirstLaunch223Key));
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingFirstLaunch41Key));
    // These differ from the first-launch values 1 and 0, so a second set-up that overwrote the
    // user's choice would show.
    TLSettings::setIntegerForKey(3, TLSettingCursorShapeKey);
    TLSettings::setIntegerForKey(2, TLSettingVideoRecordingQualityKey);

    // The settings are reopened between the launches, as a new run would open them.
    settings.reopen();
    TLAppDelegate relaunched;
    relaunched.applicationDidFinishLaunching();
    EXPECT_EQ(TLSettings::integerForKey(TLSettingCursorShapeKey), 3);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingVideoRecordingQualityKey), 2);
}

// Goes through the three states of the options file: missing, unreadable as JSON, and a readable
// object.
TEST(AppDelegateCrashLog, StartsOnlyWithReadableOptions)
{
    QTemporaryDir folder;
    const QString options = QDir(folder.path()).filePath(QStringLiteral("CrashReporter.json"));
    // The file does not exist yet; a missing file is answered with false.
    EXPECT_FALSE(TLAppDelegate::configureCrashReporter(options));
    QFile file(options);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The array is cut off, so this is not valid JSON.
    file.write("[1, 2");
    // Closing writes out the buffered text. The options are read through the path, and an
    // unflushed file would look empty.
    file.close();
    EXPECT_FALSE(TLAppDelegate::configureCrashReporter(options));
    // Truncating removes the broken text, so the file holds nothing but the object.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"log\": true}");
    file.close();
    EXPECT_TRUE(TLAppDelegate::configureCrashReporter(options));
}

// Below 700 x 449 the docks keep their layout inside the resized root view.
TEST_F(AppControllerTest, DocksAreLaidOutAgainFrom700By449On)
{
    newDocument();
    struct Case {
        QSize content;
        bool laidOut;
    };
    // The first case sets a layout to start from. The next two miss the limit by one point, in
    // width and then in height, and the last meets both limits exactly, which shows that the limit
    // itself is included.
    const Case cases[] = {{{800, 600}, true}, {{699, 600}, false}, {{700, 448}, false}, {{700, 449}, true}};
    for (const Case& c : cases) {
        // Packs the size into one number for the failure message: 699 × 600 reads as 699600.
        SCOPED_TRACE(c.content.width() * 1000 + c.content.height());
        // Read before the resize, because below the limit the slot has to keep this geometry. For
        // 699 × 600 that is the slot of the 800 × 600 case, 503 wide and 567 high.
        const QRect slotBefore = slotView()->geometry();
        window->contentView()->resize(c.content);
        // The root view takes the new size on both sides of the limit; it is the docks inside that
        // may stay as they were.
        EXPECT_EQ(app->rootDockController()->view()->geometry(), QRect(QPoint(), c.content));
        EXPECT_EQ(slotView()->geometry(), c.laidOut ? canvasAreaIn(c.content) : slotBefore);
    }
}

TEST_F(AppControllerTest, TheDockConfigurationIsSavedWhenTheMainWindowLosesKeyStatus)
{
    TLRootDockController& root = *app->rootDockController();
    const QList<QRect> gaps = root.separatorRects();
    // The row has a single gap, the one beside the panels column, so front() is the separator to
    // drag.
    ASSERT_EQ(gaps.size(), 1);
    root.separatorWillStartDraggingAtPoint(gaps.front().center());
    // Dragging left widens the column. From 252 the offset would give 752, well past its widest,
    // so the stored width also shows the limit at work.
    root.separatorDraggedByOffset(QPointF(-500, 0));
    // Nothing is stored while the window stays key.
    EXPECT_EQ(TLDockConfiguration::storedConfiguration()->at(3).toMap().value("width").toInt(), 252);

    QWidget other;
    other.show();
    other.activateWindow();
    // The save hangs on the main window losing key status, and activation arrives through the
    // window system, so the test waits for the other window to become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const auto stored = TLDockConfiguration::storedConfiguration();
    ASSERT_TRUE(stored);
    // The column stops at its widest; the groups and tabs are those of the window.
    const QVariantMap column = stored->at(3).toMap();
    // The column was stopped at 350 and not at 252 + 500 = 752.
    EXPECT_EQ(column.value("width").toInt(), 350);
    const QVariantList groups = column.value("array").toList();
    EXPECT_EQ(groups.at(0).toMap().value("height").toInt(), 300);
    // The second group's height is compared with the live dock, so the stored value has to match
    // what the window shows.
    EXPECT_EQ(groups.at(1).toMap().value("height").toInt(), root.getDockByClassName("TLPanelsGroupController")->childDocks()[1]->height());
}

// The options bars find their value buttons through the application controller.
TEST(AppControllerEditorsTest, ValueButtonsAreRecognisedByKindSubclassesIncluded)
{
    const auto& app = TLAppController::sharedInstance();
    // The options bars ask the installed object for editors, and this has to be the shared
    // controller itself.
    ASSERT_EQ(TLToolOptionsEditors::installed(), app.get());
    TLColorButton colorButton;
    TLGradientButton gradientButton;
    TLPatternButton patternButton;
    TLImageButton imageButton;
    QWidget plain;
    const struct {
        const QWidget* widget;
        TLEditorKind kind;
    } buttons[] = {{&colorButton, TLEditorKind::Color}, {&gradientButton, TLEditorKind::Gradient}, {&patternButton, TLEditorKind::Pattern}};
    for (const auto& button : buttons) {
        // Each button is asked for four kinds and may answer yes to its own alone: 3 × 4 = 12
        // checks, of which three expect true.
        for (TLEditorKind kind : {TLEditorKind::Gradient, TLEditorKind::Color, TLEditorKind::Brush, TLEditorKind::Pattern})
            EXPECT_EQ(app->isValueButtonOfKind(*button.widget, kind), kind == button.kind) << int(kind);
    }
    // An image button is the base of the pattern button, not one itself.
    EXPECT_FALSE(app->isValueButtonOfKind(imageButton, TLEditorKind::Pattern));
    EXPECT_FALSE(app->isValueButtonOfKind(plain, TLEditorKind::Color));
}

// A plain colour button opens the one standalone editor above the main window, which stays the
// active window; the editor edits the button's colour live and the options bars hide, reopen and
// refresh it.
TEST_F(AppControllerTest, AColourButtonOpensTheSharedEditorWhichEditsItsColourLive)
{
    // The owner holds the slots and the set ties them to controls, so the test can watch a value
    // arrive without a real tool's options bar.
    const auto owner = std::make_shared<proptest::Owner>();
    const auto set = owner->makeSet();
    owner->colorItem = TavColorPresetItem::createWithRedGreenBlue(0, 0, 1);
    // The window owns the button as its parent. Being a child also puts it inside the view that
    // configureObjectView() is given below.
    auto* button = new TLColorButton(window);
    // The name has to be set before configureObjectView(), since it says which slot the button
    // stands for.
    button->setPropertyName(QStringLiteral("colorItem"));
    set->configureObjectView(window);
    button->click();
    TLColorEditorController* editor = app->colorEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->standalone());
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->editedColor(), owner->colorItem);
    // The delegate is the way back: what the editor changes reaches the slot through the button.
    EXPECT_EQ(editor->delegate(), button);
    // Activation is settled by the window system some time after the show, so this waits up to two
    // real seconds instead of checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 2000)) << "the main window stays the active one";

    // Hue mode: the square's x is saturation, its y value; half-way down the left edge is grey.
    editor->changeSlidersModeTo(TLColorEditorController::Hue);
    TLAreaSlider& square = *editor->squareSlider();
    // The left end of the track lies at the margin, where saturation is 0, so the hue does not
    // matter. Half the height is a value of 0.5, and 0.5 × 255 rounds to 128 in each channel.
    QTest::mousePress(&square, Qt::LeftButton, {}, QPoint(int(TLColorEditorController::kSliderMargin), square.height() / 2));
    QTest::mouseRelease(&square, Qt::LeftButton, {}, QPoint(int(TLColorEditorController::kSliderMargin), square.height() / 2));
    EXPECT_EQ(button->shownColor(), QColor(128, 128, 128)) << "the button repaints with the live edit";

    app->autoHideEditor(TLEditorKind::Color);
    EXPECT_FALSE(editor->window()->isVisible());
    // Hiding notes that the editor was open; autoShowEditor() goes by that note when the options
    // bar comes back.
    EXPECT_TRUE(editor->autoShow());
    const auto other = TavColorPresetItem::createWithRedGreenBlue(1, 0, 0);
    // Reopening also hands over the item, which may be another one than before the hide.
    app->autoShowEditor(TLEditorKind::Color, button, other);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->editedColor(), other);
    const auto third = TavColorPresetItem::createWithRedGreenBlue(0, 1, 0);
    app->updateEditor(TLEditorKind::Color, third);
    EXPECT_EQ(editor->editedColor(), third);
    // From here the editor is closed, and the update that follows must not change what it last
    // held.
    editor->window()->close();
    app->updateEditor(TLEditorKind::Color, other);
    EXPECT_EQ(editor->editedColor(), third) << "a closed editor is left alone";

    // The button goes first: the editor forgets it.
    delete button;
    // The shared editor outlives the button, so a delegate that was not cleared would point to a
    // deleted object.
    EXPECT_EQ(editor->delegate(), nullptr);
}

// A plain gradient button opens the one standalone gradient editor above the main window; a drag
// of a colour stop edits the button's gradient live and the button repaints; the options bars
// hide, reopen and refresh the editor.
TEST_F(AppControllerTest, AGradientButtonOpensTheSharedEditorWhoseStopDragsRepaintTheButton)
{
    const auto owner = std::make_shared<proptest::Owner>();
    const auto set = owner->makeSet();
    // Any object slot does: the button shows whatever gradient it holds.
    const auto gradient = TavGradientPresetItem::createWithColor1AndColor2(TavColorPresetItem::createWithRedGreenBlue(1, 0, 0),
                                                                           TavColorPresetItem::createWithRedGreenBlue(0, 0, 1));
    owner->colorItem = gradient;
    auto* button = new TLGradientButton(window);
    // The size is fixed because the check further down reads a pixel at (45, 10), which is 45 / 60
    // = 0.75 of the way along the gradient.
    button->resize(60, 30);
    button->setPropertyName(QStringLiteral("colorItem"));
    set->configureObjectView(window);
    // Chooses the stored view before the click, so that the editor opens in the view with the
    // colour stops.
    TLSettings::setIntegerForKey(TLGradientEditorController::Editor, TLSettingGradientEditorViewKey);
    button->click();
    TLGradientEditorController* editor = app->gradientEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->standalone());
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->editedGradient(), gradient);
    EXPECT_EQ(editor->delegate(), button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 2000)) << "the main window stays the active one";

    // The blue stop dragged from the right end to a fifth of the track.
    TLMultiSlider& colors = *editor->colorMultiSlider();
    const TavRect track = colors.trackRect();
    // Maps a stop position from 0 to 1 onto the track, which may be inset from the control's
    // edges: the left end plus the share of the width, at half the height.
    const auto at = [&](double value) { return QPoint(int(std::lround(track.minX() + value * track.width())), colors.height() / 2); };
    // Kept from before the drag, as the image to compare the repainted button with.
    const TavBitmapImage before = button->shownImage();
    // The blue stop sits at position 1, so the press has to land on the right end of the track to
    // take hold of it.
    QTest::mousePress(&colors, Qt::LeftButton, {}, at(1));
    // The move is built by hand so that it carries the held left button and arrives between press
    // and release.
    QMouseEvent move(QEvent::MouseMove, at(0.2), colors.mapToGlobal(QPointF(at(0.2))), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&colors, &move);
    QTest::mouseRelease(&colors, Qt::LeftButton, {}, at(0.2));
    // The pointer works in whole pixels, so the stop can land slightly beside 0.2; the tolerance
    // allows for that.
    EXPECT_NEAR(gradient->colorStops().last()->position(), 0.2, 0.01);
    EXPECT_FALSE(button->shownImage().isSameImage(before)) << "the button repaints with the live edit";
    // At 0.75 the button is now past the blue stop at 0.2, so hardly any red is left. Before the
    // drag red still had about a quarter of its strength there, roughly 64.
    EXPECT_LT(button->shownImage().bitmap().pixelColor(45, 10).red(), 15);

    app->autoHideEditor(TLEditorKind::Gradient);
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_TRUE(editor->autoShow());
    const auto other = TavGradientPresetItem::defaultGradient();
    app->autoShowEditor(TLEditorKind::Gradient, button, other);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->editedGradient(), other);
    // The checks compare pointers, so they tell which object the editor holds and not whether two
    // gradients look alike.
    const auto third = TavGradientPresetItem::defaultGradient();
    app->updateEditor(TLEditorKind::Gradient, third);
    EXPECT_EQ(editor->editedGradient(), third);
    editor->window()->close();
    app->updateEditor(TLEditorKind::Gradient, other);
    EXPECT_EQ(editor->editedGradient(), third) << "a closed editor is left alone";

}

// The progress sheets shown while it watches, by their descriptions.
class ShownProgressSheets : public QObject {
public:
    // A filter on the application object sees events of widgets that are made later, so a sheet
    // that comes and goes within a single call is caught too.
    ShownProgressSheets() { qApp->installEventFilter(this); }
    ~ShownProgressSheets() override { qApp->removeEventFilter(this); }
    QStringList descriptions;

protected:
    // Notes a sheet as its show event arrives, so the description must have been set before the
    // sheet is shown.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (const auto* sheet = dynamic_cast<const TLProgressController*>(watched)) descriptions.append(sheet->progressDescription());
        // False passes the event on, so watching does not change how the sheets behave.
        return false;
    }
};

// The first opening of an editor loads its library behind a sheet with the editor's own text; an
// opening with the library loaded, or of an editor already open, shows none and leaves the window
// where it is.
TEST_F(AppControllerTest, AnEditorLoadsItsLibraryBehindItsOwnSheetOnlyOnce)
{
    // Libraries as a new run has them, none loaded (earlier tests loaded the gradients).
    TavPresetManager::sharedInstance().removeAllContainersForTesting();
    const auto gradients = TavPresetManager::sharedInstance().gradientsContainer();
    ASSERT_NE(gradients, nullptr);
    // Loading happens once per library, so the test means something only if the gradients are not
    // loaded yet.
    ASSERT_FALSE(gradients->isCurrentGroupLoaded());
    // The watcher has to exist before the editor is opened, because the sheet is already gone when
    // showGradientEditor() returns.
    ShownProgressSheets shown;
    // Neither a button nor an item is passed, as when the editor is opened on its own.
    TLGradientEditorController* editor = app->showGradientEditor(nullptr, nullptr);
    EXPECT_EQ(shown.descriptions, QStringList{QStringLiteral("Loading gradients...")});
    EXPECT_TRUE(gradients->isCurrentGroupLoaded());
    EXPECT_TRUE(app->progressSheets().isEmpty());
    ASSERT_TRUE(editor->window()->isVisible());

    // Moves the editor away from where it opened, so that a second placement would show as a
    // changed position.
    editor->window()->move(editor->window()->pos() + QPoint(30, 20));
    const QPoint placed = editor->window()->pos();
    const auto other = TavGradientPresetItem::defaultGradient();
    EXPECT_EQ(app->showGradientEditor(nullptr, other), editor);
    EXPECT_EQ(editor->editedGradient(), other);
    EXPECT_EQ(editor->window()->pos(), placed) << "an open editor only changes its item";
    editor->window()->close();
    app->showGradientEditor(nullptr, nullptr);
    // The count covers all three openings: the first one loaded, the second found the editor open,
    // the third reopened it after a close.
    EXPECT_EQ(shown.descriptions.size(), 1) << "no sheet once the gradients are loaded";
    EXPECT_TRUE(editor->window()->isVisible()) << "with no current gradient the editor still opens";
}

// A brush button opens the one standalone brush editor on its slot's brush object itself, so the
// editor's edits are live in the slot, and a brush picked in the editor goes into the slot.
TEST_F(AppControllerTest, ABrushButtonOpensTheSharedBrushEditorOnItsSlotsOwnBrush)
{
    const auto owner = std::make_shared<proptest::Owner>();
    const auto set = owner->makeSet();
    auto* button = new TLBrushButton(window);
    button->setPropertyName(QStringLiteral("brush"));
    set->configureObjectView(window);
    EXPECT_TRUE(app->isValueButtonOfKind(*button, TLEditorKind::Brush));
    // The slot holds its object under a general type, so the cast also checks that it is a brush.
    const auto held = std::dynamic_pointer_cast<TavBrushPresetItem>(owner->brush);
    ASSERT_NE(held, nullptr);

    button->click();
    TLBrushEditorController* editor = app->brushEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->standalone());
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->editedBrush(), held) << "the object itself, not a copy";
    EXPECT_EQ(editor->delegate(), button);
    // Sets the diameter through the editor and reads it back through the pointer taken from the
    // slot earlier; a copy would still show the old diameter.
    editor->editedBrush()->stamp()->properties()->setFloatForKey(33, QStringLiteral("diameter"));
    EXPECT_FLOAT_EQ(held->stamp()->properties()->floatForKey(QStringLiteral("diameter")), 33);

    const auto picked = TavBrushPresetItem::defaultBrush();
    editor->didTapPresetItem(picked);
    // The slot is compared with the editor's brush and not with the picked one, because a pick
    // puts a copy into the slot and leaves the library's brush alone.
    EXPECT_EQ(owner->brush, editor->editedBrush()) << "the picked brush's copy went into the slot";

    app->autoHideEditor(TLEditorKind::Brush);
    EXPECT_FALSE(editor->window()->isVisible());
    const auto other = TavBrushPresetItem::defaultBrush();
    app->autoShowEditor(TLEditorKind::Brush, button, other);
    EXPECT_TRUE(editor->window()->isVisible()) << "it was open when the bar hid it";
    EXPECT_EQ(editor->editedBrush(), other);
    const auto third = TavBrushPresetItem::defaultBrush();
    app->updateEditor(TLEditorKind::Brush, third);
    EXPECT_EQ(editor->editedBrush(), third);
    editor->window()->close();
    app->updateEditor(TLEditorKind::Brush, other);
    EXPECT_EQ(editor->editedBrush(), third) << "a closed editor is left alone";
    delete button;
    // As with the other editors, the shared brush editor drops its delegate when the button is
    // deleted.
    EXPECT_EQ(editor->delegate(), nullptr);
}

TEST_F(AppControllerTest, TimeIsCountedOnlyWhileTheMainWindowIsKey)
{
    // No active picture: nothing to count on, nothing fails.
    tick(1.0);
    const auto image = newDocument()->image();
    // Making the document has already advanced the clock, so the checks count from this value and
    // not from zero.
    const double before = image->timeSpent();
    tick(3.0);
    // Three seconds with the main window active add exactly three.
    EXPECT_DOUBLE_EQ(image->timeSpent(), before + 3);

    QWidget other;
    other.show();
    other.activateWindow();
    // The main window stops being key once the other window is active; from then on the same three
    // seconds add nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    tick(3.0);
    EXPECT_DOUBLE_EQ(image->timeSpent(), before + 3);
}

TEST_F(AppControllerTest, ShowingDocumentsFitsThemOnceAndSwitchingKeepsTheirZoom)
{
    const auto a = newDocument();
    ASSERT_TRUE(a && a->controller());
    EXPECT_TRUE(a->controller()->enabled());
    EXPECT_EQ(app->rootDockController()->canvasDock(), a->controller());
    // The first showing has fitted the picture; this is the zoom to compare with.
    const float fitted = a->canvas()->canvasZoom();
    // Twice the fitted zoom is a value that another fit would not give, so the last comparison
    // shows whether switching back fitted again.
    a->canvas()->scaleTo(fitted * 2);
    tick(0.05);

    const auto b = newDocument();
    EXPECT_EQ(app->rootDockController()->canvasDock(), b->controller());
    // One canvas fills the slot at a time, so showing the second document hides the first one's
    // view.
    EXPECT_FALSE(a->controller()->canvasView()->isVisible());
    app->selectAndShowDocument(a);
    tick(0.05);
    EXPECT_EQ(app->rootDockController()->canvasDock(), a->controller());
    EXPECT_TRUE(a->controller()->canvasView()->isVisible());
    EXPECT_FLOAT_EQ(a->canvas()->canvasZoom(), fitted * 2);

    // The resign deactivates the tool and empties the slot; the next active document gets the default tool.
    ASSERT_EQ(activeTool()->type(), TavToolsPresetContainer::kPaintType);
    documents->setActiveDocument(nullptr);
    EXPECT_EQ(activeTool()->type(), TavToolsPresetContainer::kNullType);
    EXPECT_TRUE(std::dynamic_pointer_cast<TLCanvasSpaceController>(app->rootDockController()->canvasDock()));
    // Picking a document through the controller both activates it and puts its canvas back into
    // the slot.
    app->selectAndShowDocument(b);
    EXPECT_EQ(activeTool()->type(), TavToolsPresetContainer::kPaintType);
    EXPECT_EQ(app->rootDockController()->canvasDock(), b->controller());
}

// Showing a new document leaves its coarsest mipmap level to be built after the canvas's first
// frame, which it would hold up; it is built in the turns that follow.
TEST_F(AppControllerTest, ShowingANewDocumentLeavesItsCoarsestLevelForLater)
{
    // Does what the fixture's newDocument() does but without its tick, because that tick would
    // already give the level time to be built.
    TLModalRunner::shared().scriptAnswer([](QDialog& dialog) { dynamic_cast<TLNewImageController&>(dialog).applyClicked(); });
    documents->newDocument();
    TLModalRunner::shared().takePresentations();
    const auto document = documents->activeDocument();
    ASSERT_TRUE(document && document->controller());
    // The check is on level 4, which the code treats as the coarsest of the display node.
    const auto coarsest = document->image()->displayNode()->mipmapBuffer()->bufferInLevel(4);
    ASSERT_TRUE(coarsest);
    // Built means that there are tiles and none is dirty. The test for an empty list matters,
    // since none_of() is true for an empty range.
    const auto built = [&coarsest] {
        const auto tiles = coarsest->allStorages();
        return !tiles.empty() && std::none_of(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->dirty(); });
    };
    // No time has passed since the document was shown, so the level must still be waiting.
    EXPECT_FALSE(built());
    // Allows up to 40 × 0.05 = 2 virtual seconds and stops as soon as the level is ready.
    for (int i = 0; i < 40 && !built(); ++i) tick(0.05);
    EXPECT_TRUE(built());
}

TEST_F(AppControllerTest, CyclingWrapsAndSelectionFallsBackToTheLastDocument)
{
    const auto a = newDocument();
    // A single document leaves nothing to cycle to.
    EXPECT_FALSE(app->canCycleDocuments());
    const auto b = newDocument();
    const auto c = newDocument();
    EXPECT_TRUE(app->canCycleDocuments());
    // The document made last is active, so going forward from the end of the list wraps to the
    // first, and going back from there wraps to the last.
    app->cycleDocumentsReversed(false);
    EXPECT_EQ(documents->activeDocument(), a);
    EXPECT_EQ(app->rootDockController()->canvasDock(), a->controller());
    app->cycleDocumentsReversed(true);
    EXPECT_EQ(documents->activeDocument(), c);

    app->selectAndShowDocumentAtIndex(0);
    // With three documents index 5 is out of range; the call is ignored and the first stays
    // active.
    app->selectAndShowDocumentAtIndex(5);
    EXPECT_EQ(documents->activeDocument(), a);
    // An empty path is ignored, unlike a path that names no open document, which selects the last
    // one.
    app->selectAndShowDocumentAtPath(QString());
    EXPECT_EQ(documents->activeDocument(), a);
    app->selectAndShowDocumentAtPath(QDir(dataHome.path()).filePath(QStringLiteral("Not open.tavlora")));
    EXPECT_EQ(documents->activeDocument(), c);
    EXPECT_EQ(app->rootDockController()->canvasDock(), c->controller());
}

// Requests of the engine, as its request functions post them.
TEST_F(AppControllerTest, ProgressRequestsStackSheetsAndTypeZeroShowsAnAlert)
{
    auto& runner = TLModalRunner::shared();
    int completions = 0;
    // The work runs before TavShowProgress() returns, as the count below shows, so it can capture
    // the locals by reference.
    TavShowProgress(QStringLiteral("Saving"), QStringLiteral("unused"), 0, false, [&] {
        ++completions;
        // The alert was shown and dismissed before the work runs.
        EXPECT_EQ(runner.takePresentations().size(), 1);
    });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(app->progressSheets().isEmpty());

    TavShowAlert(QStringLiteral("Filter"), QStringLiteral("Cannot apply filter on this layer"));
    // The work above has already taken the first alert out of the record, so exactly this one is
    // left.
    const auto alerts = runner.takePresentations();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].windowTitle, QStringLiteral("Tavlora"));
    EXPECT_EQ(alerts[0].text, QStringLiteral("Filter"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Cannot apply filter on this layer"));
    EXPECT_EQ(alerts[0].buttons, QStringList{QStringLiteral("OK")});

    // Type 1 runs its work while the indeterminate sheet is up; the work may take it down itself.
    TavShowProgress(QStringLiteral("Processing..."), QString(), 1, false, [&] {
        // An ASSERT inside the lambda leaves the lambda alone. If it failed, TavHideProgress()
        // would be skipped and the check for an empty stack would fail as well.
        ASSERT_EQ(app->progressSheets().size(), 1);
        EXPECT_TRUE(app->progressSheets()[0]->isIndeterminate());
        EXPECT_EQ(app->progressSheets()[0]->progressDescription(), QStringLiteral("Processing..."));
        EXPECT_TRUE(app->progressSheets()[0]->isVisible());
        EXPECT_TRUE(app->isPresentingModalWindowControllers());
        TavHideProgress();
    });
    EXPECT_TRUE(app->progressSheets().isEmpty());
    EXPECT_FALSE(app->isPresentingModalWindowControllers());

    // Two in a row: a determinate bar follows the updates; the second goes first.
    TavShowProgress(QStringLiteral("First"), QString(), 1, false, [] {});
    // Work that does nothing leaves its sheet up, so both stay on the stack with the newer one at
    // the end. Type 2 gives the determinate bar.
    TavShowProgress(QStringLiteral("Second"), QString(), 2, false, [] {});
    ASSERT_EQ(app->progressSheets().size(), 2);
    // A QPointer turns null when the sheet is deleted, so the later comparison cannot match a
    // sheet that is gone.
    const QPointer<TLProgressController> first = app->progressSheets()[0];
    // The notification names no sheet; the topmost one takes the new fraction.
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TLProgressUpdate, QVariant(0.25)));
    EXPECT_DOUBLE_EQ(app->progressSheets()[1]->fraction(), 0.25);
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    EXPECT_EQ(first->parentWidget(), window);
    TavHideProgress();
    ASSERT_EQ(app->progressSheets().size(), 1);
    EXPECT_EQ(app->progressSheets()[0], first);
    // This hide empties the stack and the next one finds nothing, which has to be harmless: two
    // sheets, three hides.
    TavHideProgress();
    TavHideProgress();
    EXPECT_TRUE(app->progressSheets().isEmpty());
    // Sheets of types 1 and 2 do not go through the modal runner, so nothing may have been
    // recorded.
    EXPECT_TRUE(runner.takePresentations().isEmpty());
}

TEST_F(AppControllerTest, CancelRunsTheCallersBlockAndRemovesTheTopSheet)
{
    int cancelled = 0;
    // The two sheets differ in the block alone. With a block the sheet has a cancel button; with
    // null it has none and is shorter by the height of that row.
    app->showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Exporting"), 2, [&] { ++cancelled; });
    app->showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Exporting"), 2, nullptr);
    ASSERT_EQ(app->progressSheets().size(), 2);
    const QPointer<TLProgressController> cancellable = app->progressSheets()[0];
    const QPointer<TLProgressController> plain = app->progressSheets()[1];
    // An empty title is replaced by the application's name.
    EXPECT_EQ(cancellable->progressTitle(), QStringLiteral("Tavlora"));
    EXPECT_FALSE(plain->cancelButton()->isVisible());
    EXPECT_EQ(plain->height(), cancellable->height() - TLProgressController::kCancelRowHeight);
    // Takes down the plain sheet, which is on top, so that the cancellable one becomes the top
    // sheet.
    app->hideProgressAlert();

    // The click runs the block once and removes the sheet; the block does not have to hide it.
    cancellable->cancelButton()->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(app->progressSheets().isEmpty());
}

TEST_F(AppControllerTest, InfoBarShowsRequestTextsAndReturnsToTheToolAfterASecond)
{
    // No document: the text goes nowhere.
    TavShowInfoBar(QStringLiteral("nowhere"), true);
    // Passes the second after which an info text goes away, so the return to the tool's text is
    // also tried with no document there.
    tick(1.1);

    newDocument();
    // The start-up's first document gets its tool after the canvas's first frame.
    tick(0.25);
    const auto controller = documents->activeDocument()->controller();
    // Brings the label to the tool's own text, which the rest of the test takes as the resting
    // state.
    controller->updateToolDescription();
    const QString toolDescription = infoText();
    TavShowInfoBar(QStringLiteral("a\nb"), true);
    // The label shows one line, so the line break becomes three spaces.
    EXPECT_EQ(infoText(), QStringLiteral("a   b"));
    tick(0.5);
    // A new text starts the second again. After 0.5 + 0.6 = 1.1 s the first text's time is over,
    // but "c" has been up for 0.6 s and must stay; another 0.5 s brings it to 1.1 s and the tool's
    // text returns.
    TavShowInfoBar(QStringLiteral("c"), true);
    tick(0.6);
    EXPECT_EQ(infoText(), QStringLiteral("c"));
    tick(0.5);
    EXPECT_EQ(infoText(), toolDescription);

    // False means that the text does not go by itself: it outlasts two seconds and leaves with
    // TavHideInfoBar().
    TavShowInfoBar(QStringLiteral("stays"), false);
    tick(2.0);
    EXPECT_EQ(infoText(), QStringLiteral("stays"));
    TavHideInfoBar();
    EXPECT_EQ(infoText(), toolDescription);
}

TEST_F(AppControllerTest, UndoAndRedoAreAnnouncedForTheActiveImageAndTool)
{
    const auto other = newDocument();
    // Gives the first document an edit of its own, to be undone later while the second document is
    // active.
    other->image()->layers().editFillWithBlack();
    const auto document = newDocument();
    document->image()->layers().editFillWithWhite();
    const auto undoManager = document->image()->undoManager();
    ASSERT_TRUE(undoManager->canUndo());

    // No tick separates the undo from the check, so the announcement has to be made during the
    // undo itself.
    undoManager->undo();
    EXPECT_EQ(infoText(), QStringLiteral("Undo Fill With White"));
    undoManager->redo();
    EXPECT_EQ(infoText(), QStringLiteral("Redo Fill With White"));
    // Lets the announcement run out, so that the label shows the tool's text before the other
    // document is undone.
    tick(1.1);
    const QString toolDescription = infoText();

    // Another document's manager is not announced.
    other->image()->undoManager()->undo();
    EXPECT_EQ(infoText(), toolDescription);

    // The active tool's temporary manager is.
    const auto tool = std::dynamic_pointer_cast<TavTool>(activeTool());
    ASSERT_TRUE(tool);
    tool->startTempUndoManager();
    const auto temporary = tool->tempUndoManager();
    // The undo needs a target and a handler, but the announcement is what counts, so the target is
    // a throwaway and the handler does nothing.
    const auto token = std::make_shared<int>(0);
    temporary->registerUndoWithTargetHandler(token, [](const std::shared_ptr<int>&) {});
    // The action name is JSON here, and the announcement shows just its title: "Undo Move Points".
    temporary->setActionName(QStringLiteral("{\"title\":\"Move Points\"}"));
    temporary->undo();
    EXPECT_EQ(infoText(), QStringLiteral("Undo Move Points"));
    // The tool is shared with later tests, so its temporary manager is ended here.
    tool->endTempUndoManager();
}

TEST_F(AppControllerTest, QuitMarksEveryDocumentAndSheetsHoldBackAttentionRequests)
{
    const QList<std::shared_ptr<TLDocument>> open{newDocument(), newDocument(), newDocument()};
    TLApplication::markDocumentsBeingClosed();
    for (const auto& document : open) EXPECT_TRUE(document->beingClosed());

    app->showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Saving"), 1, nullptr);
    // While a sheet is up the request is held back and answers 0; once the stack is empty the same
    // request answers 1.
    EXPECT_EQ(TLApplication::requestUserAttention(window), 0);
    app->hideProgressAlert();
    EXPECT_EQ(TLApplication::requestUserAttention(window), 1);
}

TEST_F(AppControllerTest, DocumentsClosedAtQuitAreReopenedFromTheirDraftsUnderTheirNames)
{
    const auto untitled = newDocument();
    ASSERT_TRUE(untitled->fileURL().isEmpty());
    // Marks the untitled document as edited, so that closing it has something to keep in a draft.
    untitled->updateChangeCount(TLDocument::ChangeKind::Done);
    // A picture opened from outside is named after its file.
    QTemporaryDir folder;
    const QString picture = QDir(folder.path()).filePath(QStringLiteral("Harbour at dusk.png"));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    documents->openDocumentsAndShowTheLastOne({picture});
    // The picture is read on a worker, in real time.
    ASSERT_TRUE(testsupport::eventsUntil([&] {
        tick(0.02);
        return documents->documents().size() >= 2;
    }));
    // The wait above accepts two or more; this checks that the picture was opened once.
    ASSERT_EQ(documents->documents().size(), 2);
    const QStringList names{QStringLiteral("Untitled"), QStringLiteral("Harbour at dusk")};
    // Reads the names anew at each call, so the same check serves before the close and after the
    // relaunch.
    const auto namesOfDocuments = [this] {
        QStringList open;
        for (const auto& document : documents->documents()) open.append(document->displayName());
        return open;
    };
    ASSERT_EQ(namesOfDocuments(), names);

    bool closed = false;
    TLAppController::closeAllDocumentsKeepingRestorableState(*documents, true, [&](bool didCloseAll) { closed = didCloseAll; });
    // Closing spreads over several turns, so the clock is moved on until the completion sets the
    // flag or the limit is reached.
    for (int ticks = 0; ticks < kMaxTicksToProcess && !closed; ++ticks) tick(0.02);
    ASSERT_TRUE(closed);
    // Stored after the close, the list names the drafts the close wrote.
    const QStringList stored = TLAppController::restorableDocumentPaths(*TavSettingsStore::standard());
    ASSERT_EQ(stored.size(), 2);
    // A stored path without a file would bring nothing back, so the drafts have to be on disk
    // before the run ends.
    for (const QString& path : stored) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    // The next launch brings both back under the names they had.
    endTheRun();
    // The same interface stands in for the next launch: with the documents gone, what comes back
    // can be read from the settings and the drafts alone.
    interface->restoreDocuments();
    for (int ticks = 0; ticks < kMaxTicksToProcess && documents->documents().size() < 2; ++ticks) tick(0.02);
    EXPECT_EQ(namesOfDocuments(), names);
}

// A run killed while its documents are edited leaves their autosaves and the settings as last
// written; the next launch brings back the untitled document from its autosave, under its name and
// edited, and the saved one from its file, each with the edit.
TEST_F(AppControllerTest, AfterAnUncleanEndTheNextLaunchBringsBackTheAutosavedDocuments)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Harbour.tavlora"));
    const auto saved = newDocument();
    bool written = false;
    saved->saveToURLOfTypeForSaveOperationCompletionHandler(path, TLFileFormatTavloraFileUTI, TLSaveOperation::SaveAs,
                                                            [&](const std::optional<TavError>& error) { written = !error; });
    // The save has finished when the call returns, so the flag can be checked without a tick.
    ASSERT_TRUE(written);
    // Made after the saved document, so it is the second of the two and is expected at index 1
    // after the restore.
    const auto untitled = newDocument();
    ASSERT_EQ(untitled->displayName(), QStringLiteral("Untitled"));
    // Both documents are made from the same settings and start with the same number of layers, so
    // this count serves for both checks at the end.
    const qsizetype layers = untitled->image()->layers().allLayers().size();
    for (const auto& document : {saved, untitled}) {
        // One added layer is the edit to look for: a document restored without it would have the
        // old count.
        document->image()->layers().addLayerWithColor(TavColor());
        ASSERT_TRUE(document->hasUnautosavedChanges());
        bool autosaved = false;
        document->autosaveWithImplicitCancellabilityCompletionHandler(false, [&](const std::optional<TavError>& error) { autosaved = !error; });
        // The completion writes to a local of this loop turn, so the save has to be over before
        // the turn ends, and before the flag is checked.
        document->waitForAsynchronousSave();
        ASSERT_TRUE(autosaved);
    }
    // Taken while the document exists; after the restart it is compared with the place of the
    // restored document. The autosave is a package and therefore a folder.
    const QString autosave = untitled->autosavedContentsFileURL();
    ASSERT_TRUE(QFileInfo(autosave).isDir());

    // Killed: the settings are what their file holds.
    endTheRun();
    // Goes back to what the settings file holds, so a value that was set but not yet written is
    // lost, as in a kill.
    settings.reopenAsAfterAKill();
    // Defaults are registered by each run, so the relaunch has to do it again before the documents
    // are restored.
    TLSettings::registerDefaults();

    interface->restoreDocuments();
    for (int ticks = 0; ticks < kMaxTicksToProcess && documents->documents().size() < 2; ++ticks) tick(0.02);
    ASSERT_EQ(documents->documents().size(), 2);
    const auto file = documents->documents()[0];
    // Canonical paths resolve symbolic links, so a temporary folder reached by two spellings still
    // compares equal.
    EXPECT_EQ(QFileInfo(file->fileURL()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_EQ(file->image()->layers().allLayers().size(), layers + 1);
    const auto back = documents->documents()[1];
    EXPECT_TRUE(back->fileURL().isEmpty());
    EXPECT_EQ(back->displayName(), QStringLiteral("Untitled"));
    // The untitled document has no file of its own, so it must come back as edited; otherwise it
    // could be closed without a question about saving.
    EXPECT_TRUE(back->isDocumentEdited());
    EXPECT_EQ(back->image()->layers().allLayers().size(), layers + 1);
    // It goes on autosaving into the same place.
    EXPECT_EQ(back->autosavedContentsFileURL(), QFileInfo(autosave).canonicalFilePath());
}

// An edit of a library reaches its file within one autosave period, not only when the
// application quits.
TEST_F(AppControllerTest, LibraryEditsAreWrittenWithinTheAutosavePeriod)
{
    const double period = TLDocumentAutosaver::autosavingDelay();
    ASSERT_GT(period, 0);
    const auto colors = TavPresetManager::sharedInstance().colorsContainer();
    // The library may already hold colours, so the checks count from here.
    const qsizetype before = colors->currentGroup()->count();
    ASSERT_TRUE(colors->currentGroup()->addItem(TavColorPresetItem::createWithRedGreenBlue(0.1, 0.7, 0.3)));
    // Reads the group's file into a separate object; the group in memory has the new colour at
    // once and would say nothing about the disk.
    const auto countOnDisk = [&] {
        const auto read = TavPresetGroup::createWithURLWithItemClass(colors->currentGroup()->url(), colors->itemClass());
        const qsizetype count = read->count();
        read->cleanup();
        return count;
    };
    // Stops one second short of the period and then goes one second past it. The 0.05 s already
    // spent in SetUp() lies well inside that margin.
    tick(period - 1);
    EXPECT_EQ(countOnDisk(), before);
    tick(2);
    EXPECT_EQ(countOnDisk(), before + 1);
}

TEST_F(AppControllerTest, FilesNamedOnTheCommandLineOpenAfterTheDocumentsOfTheLastRun)
{
    const QString here = QDir::currentPath();
    // The program's name, the option and the empty argument are left out. A relative name is
    // completed with the current folder and an absolute one is kept.
    EXPECT_EQ(TLCommandLine({"tavlora", "painting.tavlora", "--new-instance", "/pictures/b.png", ""}).files(),
              (QStringList{here + QStringLiteral("/painting.tavlora"), QStringLiteral("/pictures/b.png")}));

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("painting.tavlora"));
    const auto document = newDocument();
    bool saved = false;
    document->saveToURLOfTypeForSaveOperationCompletionHandler(path, TLFileFormatTavloraFileUTI, TLSaveOperation::SaveAs,
                                                               [&](const std::optional<TavError>& error) { saved = !error; });
    ASSERT_TRUE(saved);
    // Closes the document again, so that an active document later can come from the command line's
    // file alone.
    documents->removeDocument(document);
    documents->setActiveDocument(nullptr);

    // The file is handed over before the restore and waits in the delegate's list, to be opened
    // once the restore is done.
    interface->delegate().openFilesAfterRestoring({path});
    interface->restoreDocuments();
    for (int ticks = 0; ticks < kMaxTicksToProcess && !documents->activeDocument(); ++ticks) tick(0.02);
    ASSERT_TRUE(documents->activeDocument());
    EXPECT_EQ(QFileInfo(documents->activeDocument()->fileURL()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    // The list has to be empty after the opening, or the file would be opened again.
    EXPECT_TRUE(interface->delegate().filesToBeOpened().isEmpty());
}

TEST_F(AppControllerTest, TheActiveDocumentOfTheLastRunIsShownFirstAfterARelaunch)
{
    QTemporaryDir folder;
    QList<QString> paths;
    for (const char* name : {"A.tavlora", "B.tavlora", "C.tavlora"}) {
        const auto document = newDocument();
        paths.append(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        std::optional<TavError> error;
        bool saved = false;
        document->saveToURLOfTypeForSaveOperationCompletionHandler(paths.last(), TLFileFormatTavloraFileUTI, TLSaveOperation::SaveAs,
                                                                   [&](const std::optional<TavError>& e) {
            error = e;
            saved = true;
        });
        // The completion has run by now: the save reports before it returns, with or without an
        // error.
        ASSERT_TRUE(saved && !error);
    }
    // Picks the middle document. Neither the first nor the last reopened would be B, so the order
    // of reopening cannot give the right answer by chance.
    app->selectAndShowDocumentAtPath(paths[1]);
    app->storeRestorableState();

    // The next launch: nothing open, the documents of the last run reopened, B shown first.
    endTheRun();
    // Clears the value in memory, so that the one checked below has to come from the stored
    // settings.
    documents->setLastActiveDocumentURL(QString());
    interface->restoreDocuments();
    tick(0.05);
    ASSERT_EQ(documents->documents().size(), 3);
    EXPECT_EQ(documents->lastActiveDocumentURL(), QFileInfo(paths[1]).absoluteFilePath());
    ASSERT_TRUE(documents->activeDocument());
    EXPECT_EQ(QFileInfo(documents->activeDocument()->fileURL()).canonicalFilePath(), QFileInfo(paths[1]).canonicalFilePath());
    // Being active is not enough: the document's canvas has to be in the slot as well.
    EXPECT_EQ(app->rootDockController()->canvasDock(), documents->activeDocument()->controller());

    // A stored value that names no existing file restores no URL.
    const auto state = TavSettingsStore::standard();
    // The three values are a full path to a missing file, a bare name without its folder, and a
    // number. The first also has to clear the URL of B that was set by the restore.
    for (const QVariant& stored : {QVariant(QDir(folder.path()).filePath(QStringLiteral("Gone.tavlora"))), QVariant(QStringLiteral("B.tavlora")),
                                   QVariant(42)}) {
        state->setObjectForKey(stored, TLAppController::TLMainWindowRestorationActiveDocumentURLKey);
        app->windowDidDecodeRestorableState(*state);
        EXPECT_TRUE(documents->lastActiveDocumentURL().isEmpty()) << stored.toString().toStdString();
    }
}

// The interface makes every object and connects it before any wakes; the delegate's set-up (stale
// folders gone, autosaving on) is done by then, and the window wakes before the controller.
TEST_F(AppControllerTest, StartUpCreatesAndConnectsEverythingBeforeWakingInAFixedOrder)
{
    // Stands for a folder left by a save that was cut short, which start-up is expected to remove.
    const QString leftover = QDir(TavDirectoryUtility::temporaryItemsDirectory()).filePath(QStringLiteral("(A Document Being Saved By Tavlora 2)"));
    ASSERT_TRUE(QDir().mkpath(leftover));
    // Autosaving is turned off so that finding the usual delay later shows that this load turned
    // it on.
    documents->enableAutosaving(false);
    QStringList wakes;
    TLMainWindow* waking = nullptr;
    // The observer is called during load(), at the two moments of waking, so it can see states
    // that are gone when load() returns.
    TavBreadcrumbs::setObserver([&](const QString& line) {
        // Other breadcrumbs are passed over; the order of the two wakes is what the test records.
        if (line != TLMainInterface::kMainWindowAwakeBreadcrumb && line != TLMainInterface::kApplicationControllerAwakeBreadcrumb) return;
        wakes.append(line);
        waking = app->mainWindow();
        SCOPED_TRACE(line.toStdString());
        // Created and connected: the controller's outlets name the new window and its root dock.
        ASSERT_TRUE(waking);
        // At this moment window still points to the previous interface's window, which lives until
        // the result of load() is assigned, so the two can be told apart.
        EXPECT_NE(waking, window);
        EXPECT_EQ(app->rootDockController(), waking->rootDockController());
        EXPECT_EQ(waking->objectName(), TLAppController::TLMainWindowIdentifier) << "the window controller wakes as it makes the window";
        EXPECT_FALSE(QFileInfo::exists(leftover));
        // Start-up has already undone the enableAutosaving(false) from above.
        EXPECT_EQ(documents->autosavingDelay(), TLDocumentController::kAutosavingDelay);
        // The controller has not woken: the root dock is not in the window yet.
        EXPECT_FALSE(waking->contentView()->isAncestorOf(waking->rootDockController()->view()));
        // The window woke before the controller.
        EXPECT_EQ(waking->acceptDrops(), line == TLMainInterface::kApplicationControllerAwakeBreadcrumb);
    });
    const auto first = app;
    interface = TLMainInterface::load();
    // The observer refers to locals of this test, so it is taken out as soon as the load is over.
    TavBreadcrumbs::setObserver({});
    window = &interface->mainWindow();
    EXPECT_EQ(wakes, (QStringList{TLMainInterface::kMainWindowAwakeBreadcrumb, TLMainInterface::kApplicationControllerAwakeBreadcrumb}));
    EXPECT_EQ(waking, window);
    EXPECT_EQ(TLAppController::sharedInstance(), first) << "one controller, however often it is asked for";
    EXPECT_TRUE(window->contentView()->isAncestorOf(app->rootDockController()->view()));
    // The docks are laid out 0.01 s later.
    window->resize(900, 700);
    QCoreApplication::processEvents();
    // Wipes the geometry after the resize has been handled, so that the timed layout is what has
    // to bring it back. The clock has not moved since the load.
    app->rootDockController()->view()->setGeometry(QRect());
    tick(0.02);
    EXPECT_EQ(app->rootDockController()->view()->geometry(), window->contentView()->rect());
}

TEST_F(AppControllerTest, TheMainWindowComesBackWithItsFrameAndOnlyForItsIdentifier)
{
    const auto state = TavSettingsStore::standard();
    window->resize(760, 540);
    // Lets the resize take effect before the frame is saved.
    QCoreApplication::processEvents();
    interface->saveWindowGeometry();
    EXPECT_FALSE(state->objectForKey(TLAppController::TLMainWindowIdentifier).toByteArray().isEmpty());

    // The next launch.
    interface = TLMainInterface::load();
    window = &interface->mainWindow();
    // Loading gives the window its first size; the stored frame comes back with showMainWindow().
    EXPECT_EQ(window->size(), QSize(TLMainWindowController::kInitialWindowWidth, TLMainWindowController::kInitialWindowHeight));
    interface->showMainWindow();
    EXPECT_EQ(window->size(), QSize(760, 540));

    // Only the main window's identifier is answered, with the controller's main window.
    QList<QWidget*> answers;
    for (const QString& identifier : {TLAppController::TLMainWindowIdentifier, QStringLiteral("TLOtherWindow"), QString()})
        TLMainWindowController::restoreWindowWithIdentifier(identifier, [&](QWidget* restored) { answers.append(restored); });
    // One answer for three identifiers: for the foreign and the empty one the callback is not
    // called at all, not even with null.
    EXPECT_EQ(answers, QList<QWidget*>{window});

    // A stored value that is no frame gives the first size.
    for (const QVariant& stored : {QVariant(QByteArray("not a frame")), QVariant(42), QVariant()}) {
        // Tries bytes that are no frame, a value of another type, and no value.
        state->setObjectForKey(stored, TLAppController::TLMainWindowIdentifier);
        // A size unlike the first one, so a restore that did nothing would not pass.
        window->resize(500, 500);
        TLMainWindowController::restoreWindowState(*window, *state);
        EXPECT_EQ(window->size(), QSize(TLMainWindowController::kInitialWindowWidth, TLMainWindowController::kInitialWindowHeight))
            << stored.toString().toStdString();
    }
    window->resize(900, 700);
}

// Moves reach the controller from the window: over a shown scroller the tool's cursor stays off.
TEST_F(AppControllerTest, PointerOverAShownScrollerKeepsTheCanvasCursorOff)
{
    // Nothing happens without a document.
    app->mouseMoved(window->mapToGlobal(QPointF(400, 300)));
    // Both calls come before a document exists and must return without needing one.
    app->cursorUpdate();

    const auto document = newDocument();
    const auto controller = document->controller();
    // The canvas gives its touch controller under a general type; the navigation and the
    // scrollers' state belong to this kind.
    auto* touch = dynamic_cast<TLCanvasTouchController*>(document->canvas()->canvasTouchController().get());
    ASSERT_TRUE(touch);
    // At eight times its size the 320 × 240 picture no longer fits the canvas area, which is what
    // makes the scrollers appear.
    touch->navigation().scaleTo(8.0f);
    controller->updateScrollValueFromLocation();
    // Leaves time for the scroller to become fully opaque, as the exact check of 1.0 requires.
    tick(0.5);
    ASSERT_FALSE(touch->navigation().documentFullyVisible());
    TLScrollerView* scroller = controller->verticalScroller();
    ASSERT_DOUBLE_EQ(scroller->alphaValue(), 1.0);

    movePointerOver(scroller);
    EXPECT_TRUE(touch->scrollersActive());
    TLCanvasView* canvas = controller->canvasView();
    // Moving on to the canvas has to take the state back, or the tool's cursor would stay off.
    movePointerOver(canvas);
    EXPECT_FALSE(touch->scrollersActive());
    EXPECT_TRUE(controller->topMousePointer()->isVisible()) << "the rulers' markers follow the pointer";

    // With the whole picture in view the scroller does not count.
    touch->navigation().scaleToFit();
    ASSERT_TRUE(touch->navigation().documentFullyVisible());
    // The same spot as before, given in global coordinates: now that the picture fits, the place
    // alone must not turn the cursor off.
    app->mouseMoved(scroller->mapToGlobal(QPointF(scroller->rect().center())));
    EXPECT_FALSE(touch->scrollersActive());
}

TEST_F(AppControllerTest, FullScreenGoesThroughTheControllerAndLeavingCentresTheCanvas)
{
    const auto document = newDocument();
    auto* touch = dynamic_cast<TLCanvasTouchController*>(document->canvas()->canvasTouchController().get());
    ASSERT_TRUE(touch);
    // (160, 120) is the centre of the 320 × 240 picture, so following where it lands on the canvas
    // tells whether the picture is centred.
    const auto centreOnScreen = [&] { return document->canvas()->convertPointFromDocumentSpaceToOpenGL({160, 120}); };
    const TavPoint centred = centreOnScreen();

    window->showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->accessoryViewController().fullScreenMinHeight(), TLMainWindow::toolbarHeight());
    EXPECT_TRUE(window->titleBackgroundViewFullScreen()->isVisibleTo(window));
    // Shifts the picture while in full screen, so that leaving has something to put right.
    touch->navigation().offsetBy({120, 80});
    // Without a real shift the comparison at the end would hold even if nothing had been centred.
    ASSERT_NE(centreOnScreen().x, centred.x);

    window->showNormal();
    // Back to the starting size, because the centre on screen can be compared with the earlier one
    // only in a window of the same size.
    window->resize(900, 700);
    tick(0.05);
    EXPECT_EQ(window->accessoryViewController().fullScreenMinHeight(), TLTitlebarAccessoryViewController::kWindowHeight);
    EXPECT_FALSE(window->titleBackgroundViewFullScreen()->isVisibleTo(window));
    // Allows one point for rounding in the layout.
    EXPECT_NEAR(centreOnScreen().x, centred.x, 1.0);
    EXPECT_NEAR(centreOnScreen().y, centred.y, 1.0);
}

TEST_F(AppControllerTest, TheEventIgnoringOverlayCoversTheMainWindowOnceStarted)
{
    EXPECT_FALSE(app->ignoringEventWindow());
    // Laying out without an overlay has to do nothing; dock layouts run whether or not events are
    // being ignored.
    app->layoutIgnoringWindow();
    app->startIgnoringEvents();
    // The QPointer lets the test see at the end that the overlay was deleted and not just hidden.
    QPointer<QWidget> overlay = app->ignoringEventWindow();
    ASSERT_TRUE(overlay);
    app->startIgnoringEvents();
    EXPECT_EQ(app->ignoringEventWindow(), overlay) << "made once";
    EXPECT_TRUE(overlay->isWindow() && overlay->isVisible());
    EXPECT_EQ(overlay->parentWidget(), window);
    EXPECT_TRUE(overlay->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(overlay->palette().color(QPalette::Window), TLAppController::kIgnoringEventWindowColor);
    EXPECT_EQ(overlay->geometry(), window->geometry());
    // A dock layout lays it out again.
    window->resize(1000, 760);
    // The dock layout is delayed, so the overlay follows the resize after a tick.
    tick(0.05);
    EXPECT_EQ(overlay->geometry(), window->geometry());
    app->endIgnoringEvents();
    // No events are processed in between, so the overlay is deleted before endIgnoringEvents()
    // returns.
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(app->ignoringEventWindow());
    window->resize(900, 700);
}

TEST_F(AppControllerTest, TestProgressDrivesTheTopSheetsBarToTheEndAndTakesItDown)
{
    app->showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Demonstration"), TLAppController::kDeterminateProgress, nullptr);
    const QPointer<TLProgressController> sheet = app->progressSheets().last();
    app->testProgress();
    // Nothing has moved yet: the bar advances with the clock and not with the call.
    EXPECT_DOUBLE_EQ(sheet->fraction(), 0.0);
    // The steps come 60 times a second. Half a period beyond the tenth step keeps rounding from
    // deciding whether nine, ten or eleven have run.
    tick(10.5 / 60.0);
    EXPECT_NEAR(sheet->fraction(), 10 * TLAppController::kTestProgressStep, 1e-9);
    // Another 4 × 60 = 240 periods take the bar to its end, where the sheet is removed without a
    // hide from the test.
    tick(4.0);
    EXPECT_TRUE(app->progressSheets().isEmpty());
}

// The documents' progress goes on the controller's stack; their extra hides never take down a
// sheet that someone else showed.
TEST_F(AppControllerTest, DocumentProgressIsASheetOnTheStackAndItsExtraHidesLeaveOtherSheets)
{
    TLDocumentHost& host = TLDocumentHost::shared();
    host.showProgressAlertWithTitleDesc(QStringLiteral("Saving"), QStringLiteral("Saving \"A\"..."));
    ASSERT_EQ(app->progressSheets().size(), 1);
    // Held through a QPointer, since the sheet is taken down further on.
    const QPointer<TLProgressController> saving = app->progressSheets().last();
    EXPECT_EQ(saving->progressTitle(), QStringLiteral("Saving"));
    EXPECT_EQ(saving->progressDescription(), QStringLiteral("Saving \"A\"..."));
    EXPECT_TRUE(saving->isIndeterminate());
    EXPECT_FALSE(saving->cancelButton()->isVisible());
    EXPECT_EQ(saving->parentWidget(), window);
    // This hide belongs to the sheet that the host showed, so it takes that sheet down.
    host.hideProgressAlert();
    EXPECT_TRUE(app->progressSheets().isEmpty());

    // Put up directly on the controller and not through the host, so it counts as someone else's
    // sheet.
    app->showProgressAlertWithTitleDescProgressCancel(QString(), QStringLiteral("Exporting"), TLAppController::kDeterminateProgress, nullptr);
    const QPointer<TLProgressController> exporting = app->progressSheets().last();
    // The host has no sheet of its own now, so the extra hide must leave the other one on the
    // stack.
    host.hideProgressAlert();
    ASSERT_EQ(app->progressSheets().size(), 1);
    EXPECT_EQ(app->progressSheets().last(), exporting);

    // A clipboard picture opened as a document: its opening and its first save both take the
    // opening's sheet down.
    QImage picture(6, 4, QImage::Format_RGBA8888);
    picture.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(picture);
    documents->newDocumentFromClipboard();
    tick(0.05);
    // The clipboard is shared with other tests, so the picture is removed once it has been read.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(documents->activeDocument());
    // The size of 6 × 4 shows that the document was made from the clipboard's picture and not from
    // the new-image settings.
    EXPECT_EQ(documents->activeDocument()->image()->size(), TavSize(6, 4));
    ASSERT_EQ(app->progressSheets().size(), 1);
    // The opening's sheet has come and gone, and its second hide has not reached the sheet below.
    EXPECT_EQ(app->progressSheets().last(), exporting);
    app->hideProgressAlert();
}

// A plain pattern button opens the one standalone pattern editor above the main window on the
// slot's item; picks land in the slot, the first opening uses two of the drag-hint showings, and
// the options bars hide, reopen and refresh it.
TEST_F(AppControllerTest, APatternButtonOpensTheSharedPatternEditorOnItsItem)
{
    const auto owner = std::make_shared<proptest::Owner>();
    const auto set = owner->makeSet();
    QImage paper(8, 8, QImage::Format_RGBA8888);
    paper.fill(Qt::white);
    const auto slotItem = TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(paper);
    owner->colorItem = slotItem;
    auto* button = new TLPatternButton(window);
    button->setPropertyName(QStringLiteral("colorItem"));
    set->configureObjectView(window);
    // Starts the count at 5, so that two showings used up leave 3.
    TLSettings::setIntegerForKey(5, TLSettingCountDraggingInfoKey);
    button->click();
    TLPatternEditorController* editor = app->patternEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->standalone());
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->window()->windowTitle(), QStringLiteral("Patterns"));
    EXPECT_EQ(editor->editedImage(), slotItem);
    EXPECT_EQ(editor->delegate(), button);
    EXPECT_EQ(editor->droppablePresetContainer(), TavPresetManager::sharedInstance().patternsContainer());
    EXPECT_EQ(TLSettings::integerForKey(TLSettingCountDraggingInfoKey), 3) << "its own loading step and the opening";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 2000)) << "the main window stays the active one";

    const auto picked = TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(paper);
    // Calls the delegate as a pick in the editor would, without going through the editor's list.
    editor->delegate()->imageObjectChanged(picked);
    // The slot takes the picked object itself here, unlike the brush editor, where a copy goes
    // into the slot.
    EXPECT_EQ(owner->colorItem, picked);

    app->autoHideEditor(TLEditorKind::Pattern);
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_TRUE(editor->autoShow());
    app->autoShowEditor(TLEditorKind::Pattern, button, slotItem);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->editedImage(), slotItem);
    app->updateEditor(TLEditorKind::Pattern, picked);
    EXPECT_EQ(editor->editedImage(), picked);
    editor->window()->close();
    app->updateEditor(TLEditorKind::Pattern, slotItem);
    EXPECT_EQ(editor->editedImage(), picked) << "a closed editor is left alone";
    // This hide finds the editor closed and notes that, so the next autoShowEditor() does not open
    // it. Without the note a window that the user closed would come back.
    app->autoHideEditor(TLEditorKind::Pattern);
    EXPECT_FALSE(editor->autoShow());
    app->autoShowEditor(TLEditorKind::Pattern, button, slotItem);
    EXPECT_FALSE(editor->window()->isVisible()) << "closed at the last auto-hide: stays closed";

    // Without an item: a copy of the library's selected pattern.
    const auto group = TavPresetManager::sharedInstance().patternsContainer()->currentGroup();
    ASSERT_NE(group, nullptr);
    // Selection is switched on before an item is selected, so that the group can report a selected
    // pattern.
    group->setSupportsItemsSelection(true);
    group->addItemQuiet(picked);
    group->selectItem(picked);
    // The name makes the copy recognisable: it has to be another object than the picked one and
    // still carry this name.
    picked->setNameQuiet(QStringLiteral("Picked"));
    // With neither a button nor an item the editor falls back to the library's selection.
    app->showPatternEditor(nullptr, nullptr);
    ASSERT_NE(editor->editedImage(), nullptr);
    EXPECT_NE(editor->editedImage(), picked);
    EXPECT_EQ(editor->editedImage()->name(), QStringLiteral("Picked"));
    editor->window()->close();
    delete button;
    EXPECT_EQ(editor->delegate(), nullptr);
}

}  // namespace
