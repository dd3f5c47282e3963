// The document controller: the active document and its notifications, the choice of the next
// active document, lookup by canonical path, the interaction-based autosave, close and close-all,
// and the reopen guard.

#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasView.h"
#include "model/documents/TLVideoDirectory.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "platform/TLSettings.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

using namespace doctest;

namespace {
// The order matters: besides choosing what a recorder listens to, the list is compared as a whole
// with the names received during a switch. Reordering it would make a correct switch fail.
const QStringList kActivityNames{TLDocumentController::TLDocumentWillResignActiveNotification,
                                 TLDocumentController::TLDocumentDidBecomeActiveNotification,
                                 TLDocumentController::TavColorProfileChangedNotification};
}

using TLDocumentControllerTest = DocumentFixture;

// Every lookup has to answer null on an empty list rather than fail. The static accessor of the
// interface is checked beside the controller's own, since both have to follow the same active
// document.
TEST_F(TLDocumentControllerTest, WithoutDocumentsNothingIsActive)
{
    EXPECT_EQ(controller()->activeDocument(), nullptr);
    EXPECT_EQ(controller()->activeImage(), nullptr);
    EXPECT_EQ(controller()->activeCanvas(), nullptr);
    EXPECT_EQ(controller()->activeCenter(), nullptr);
    EXPECT_EQ(controller()->nextDocument(), nullptr);
    EXPECT_EQ(controller()->previousDocument(), nullptr);
    EXPECT_EQ(TavDocumentControllerInterface::currentActiveImage(), nullptr);

    // With documents but none active: next is the first, previous the last.
    const auto a = addDocument();
    const auto b = addDocument();
    // Adding documents does not make one active, so this still tests the case without an active
    // document.
    EXPECT_EQ(controller()->nextDocument(), a);
    EXPECT_EQ(controller()->previousDocument(), b);
    controller()->setActiveDocument(b);
    // With b active, the last of two, next wraps round to the first. Previous is the same
    // document, so both directions answer a.
    EXPECT_EQ(controller()->nextDocument(), a);
    EXPECT_EQ(controller()->previousDocument(), a);
    EXPECT_EQ(TavDocumentControllerInterface::currentActiveImage(), b->image());
    EXPECT_EQ(controller()->activeCenter(), b->notificationCenter());
}

TEST_F(TLDocumentControllerTest, SwitchingPostsResignBecomeAndProfileInOrder)
{
    const auto a = addDocument();
    const auto b = addDocument();
    controller()->setActiveDocument(a);
    // Created after a became active, so that only the notifications of the switch to b are
    // recorded.
    NotificationRecorder recorder(kActivityNames);

    controller()->setActiveDocument(b);
    EXPECT_EQ(recorder.names, kActivityNames);
    // Runs parallel to the names: a resigns, b becomes active, and the profile notification
    // carries no document.
    EXPECT_EQ(recorder.objects, (QList<std::shared_ptr<TLDocument>>{a, b, nullptr}));

    recorder.clear();
    // Activating the document that is already active is no switch and must post nothing, not even
    // a resign and become pair for the same document.
    controller()->setActiveDocument(b);
    EXPECT_TRUE(recorder.names.isEmpty());

    // With no successor only the resign is posted. The value(0) below gives null on an empty list,
    // so a missing notification shows up as a failed check instead of an access out of range.
    controller()->setActiveDocument(nullptr);
    EXPECT_EQ(recorder.names, QStringList{TLDocumentController::TLDocumentWillResignActiveNotification});
    EXPECT_EQ(recorder.objects.value(0), b);
}

// The document that becomes active stores its guide, grid, perspective and symmetry settings,
// which new documents then start from.
TEST_F(TLDocumentControllerTest, ActivationStoresTheBasicSettings)
{
    const auto a = addDocument();
    // Without this, settings already stored would let the last check pass even if activation
    // stored nothing. The assertion below confirms the clean start.
    TLSettings::removeObjectForKey(TLSettings::kBasicSettingsShowHelpersKey);
    ASSERT_FALSE(a->image()->helpers().hasStoredBasicSettings());
    controller()->setActiveDocument(a);
    EXPECT_TRUE(a->image()->helpers().hasStoredBasicSettings());
}

// When the active document goes, the one before it takes over, or the new first one if it was
// itself the first. Removing another document leaves the active one as it is, even when its index
// shifts.
TEST_F(TLDocumentControllerTest, RemovingADocumentChoosesTheNextActiveOne)
{
    struct Case {
        int active;
        int removed;
        int expected;  // index in the original list; -1 for none
    };
    // In the first case documents 0, 1, 2 lose the active 0 and 1 takes over; in the second and
    // third the removed 2 and 1 hand over to 1 and 0. In Case{2, 0, 2} the active document moves
    // from index 2 to 1 in the controller, but is still documents[2] here.
    for (const Case& c : {Case{0, 0, 1}, Case{2, 2, 1}, Case{1, 1, 0}, Case{2, 0, 2}, Case{0, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", removed " << c.removed);
        // This list keeps the original order and holds the removed document alive, so the expected
        // index is independent of what the controller does to its own list.
        QList<std::shared_ptr<TLDocument>> documents{addDocument(), addDocument(), addDocument()};
        controller()->selectDocumentAtIndex(c.active);
        controller()->removeDocument(documents[c.removed]);
        EXPECT_EQ(controller()->activeDocument(), documents[c.expected]);
        EXPECT_EQ(controller()->documents().size(), 2);
        // Each case needs an empty controller: documents left from the case before would break
        // both the selection by index and the count of 2. The rebuild after the last case also
        // makes the document added below the only one.
        TearDown();
        SetUp();
    }

    const auto only = addDocument();
    controller()->setActiveDocument(only);
    controller()->removeDocument(only);
    EXPECT_EQ(controller()->activeDocument(), nullptr);
    EXPECT_TRUE(controller()->documents().isEmpty());
}

// A failed selection returns null, and it must neither clear the active document nor post
// anything. The three documents have indices 0 to 2, so 5 and -1 lie beyond either end.
TEST_F(TLDocumentControllerTest, SelectingOutOfRangeChangesNothing)
{
    const auto a = addDocument();
    addDocument();
    addDocument();
    controller()->setActiveDocument(a);
    NotificationRecorder recorder(kActivityNames);
    EXPECT_EQ(controller()->selectDocumentAtIndex(5), nullptr);
    EXPECT_EQ(controller()->selectDocumentAtIndex(-1), nullptr);
    // A document that was made but never added to the list is refused in the same way as a bad
    // index.
    EXPECT_EQ(controller()->selectDocument(makeDocument()), nullptr);
    EXPECT_EQ(controller()->activeDocument(), a);
    EXPECT_TRUE(recorder.names.isEmpty());
}

TEST_F(TLDocumentControllerTest, ActiveDocumentIsHeldWeakly)
{
    {
        // The document is not added to the list, so this local is its only owner. When the scope
        // ends it is destroyed, and the controller has to answer null instead of keeping it alive
        // or returning a dangling pointer.
        const auto transient = makeDocument();
        controller()->setActiveDocument(transient);
        EXPECT_EQ(controller()->activeDocument(), transient);
    }
    EXPECT_EQ(controller()->activeDocument(), nullptr);
    EXPECT_EQ(controller()->activeImage(), nullptr);
}

TEST_F(TLDocumentControllerTest, DocumentsAreFoundByCanonicalPath)
{
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Work.tavlora"));
    // The package is a real folder, and the link to it a real link, because links can only be
    // resolved for paths that exist on disk.
    ASSERT_TRUE(QDir().mkpath(package));
    ASSERT_TRUE(QFile::link(package, folder.filePath(QStringLiteral("Link.tavlora"))));
    const auto document = addDocument();
    document->setFileURL(package);
    // This second document has no file. It serves the checks below: it must not be matched by an
    // empty path, adds nothing to the list of URLs, and is the last document, which the failsafe
    // lookup falls back to.
    addDocument();

    // The folder x does not exist, so "x/.." has to be collapsed in the text of the path; a plain
    // POSIX lookup through it would fail. The link has to be followed to reach the same package.
    for (const QString& path : {package, folder.path() + QStringLiteral("/./Work.tavlora"), folder.path() + QStringLiteral("/x/../Work.tavlora"),
                                folder.filePath(QStringLiteral("Link.tavlora"))})
        EXPECT_EQ(controller()->documentForURL(path), document) << path.toStdString();
    EXPECT_EQ(controller()->documentForURL(folder.filePath(QStringLiteral("Other.tavlora"))), nullptr);
    EXPECT_EQ(controller()->documentForURL(QString()), nullptr);
    // Where the plain lookup gives null for an unknown path, this one gives the last document in
    // the list.
    EXPECT_EQ(controller()->failsafeDocumentForURL(folder.filePath(QStringLiteral("Other.tavlora"))), controller()->documents().last());
    EXPECT_EQ(controller()->documentURLs(), QStringList{package});
    EXPECT_EQ(controller()->documentForRuntimeIdentifier(document->runtimeIdentifier()), document);
    EXPECT_EQ(controller()->documentForUndoManager(document->undoManager()), document);
    EXPECT_EQ(controller()->documentForTavImage(document->image()), document);
}

// An autosave takes both the setting and a change to write. The completion runs without an error
// in every case, also when nothing is written, so a caller that continues from it is never left
// waiting.
TEST_F(TLDocumentControllerTest, InteractionBasedAutosaveRunsOnlyWhenOnAndNeeded)
{
    struct Case {
        bool setting;
        bool edited;
        int writes;
    };
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", edited " << c.edited);
        // The storage is shared by the cases; the write of the first would otherwise be counted in
        // the second, which expects 0.
        storage->writes.clear();
        TLSettings::setBoolForKey(c.setting, TLSettingDocumentAutosavingInteractionBased);
        const auto document = addDocument();
        document->setFileURL(dataHome.filePath(QStringLiteral("A.tavlora")));
        document->setFileType(QStringLiteral("com.quorvane.tavlora"));
        if (c.edited) document->updateChangeCount(TLDocument::ChangeKind::Done);
        controller()->setActiveDocument(document);
        bool ran = false;
        controller()->autosaveActiveDocumentIfNecessary([&](const std::optional<TavError>& error) {
            ran = true;
            EXPECT_FALSE(error.has_value());
        });
        // Checked without running the event loop: here the completion comes before the call
        // returns.
        EXPECT_TRUE(ran);
        EXPECT_EQ(storage->writes.size(), c.writes);
    }
}

// The application's state as Qt reports it decides whether an autosave nobody waits for runs:
// behind another application's window only with the interaction-based autosave on. An autosave
// that someone waits for runs whatever the state.
TEST_F(TLDocumentControllerTest, AutosavesNobodyWaitsForFollowTheApplicationsActivity)
{
    // The signal is a member of QGuiApplication, so the test needs the instance as that type in
    // order to emit it.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const auto document = addDocument();
    document->setFileURL(dataHome.filePath(QStringLiteral("A.tavlora")));
    document->setFileType(QStringLiteral("com.quorvane.tavlora"));
    controller()->setActiveDocument(document);
    // Marks the document anew before each autosave, so that a count of 0 means the autosave was
    // held back and not that there was nothing to write. A held back autosave still completes,
    // without an error.
    const auto autosave = [&](bool implicitlyCancellable) {
        storage->writes.clear();
        document->markForAutosaving();
        bool ran = false;
        document->autosaveWithImplicitCancellabilityCompletionHandler(implicitlyCancellable, [&](const std::optional<TavError>& error) {
            ran = true;
            EXPECT_FALSE(error.has_value());
        });
        EXPECT_TRUE(ran);
        return storage->writes.size();
    };

    struct Case {
        bool interactionBased;
        Qt::ApplicationState state;
        bool inactive;
        qsizetype implicitWrites;
    };
    // Hidden counts as inactive too. With the setting off, an inactive application gives 0
    // implicit writes and an active one 1; with the setting on, the inactive one gives 1 as well.
    for (const Case& c : {Case{false, Qt::ApplicationInactive, true, 0}, Case{false, Qt::ApplicationHidden, true, 0},
                          Case{false, Qt::ApplicationActive, false, 1}, Case{true, Qt::ApplicationInactive, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "interaction-based " << c.interactionBased << ", state " << int(c.state));
        TLSettings::setBoolForKey(c.interactionBased, TLSettingDocumentAutosavingInteractionBased);
        // Emitting the signal by hand does not change the state Qt itself holds, so the controller
        // has to go by the state the signal carries.
        Q_EMIT application->applicationStateChanged(c.state);
        EXPECT_EQ(controller()->applicationInactive(), c.inactive);
        // Despite its name, this is also true while the application is active: the third case has
        // the setting off and still expects 1 write.
        EXPECT_EQ(controller()->shouldAutosaveWhenAppBecomesInactive(), c.implicitWrites == 1);
        EXPECT_EQ(autosave(true), c.implicitWrites);
        EXPECT_EQ(autosave(false), 1);
    }
    // The last case left the controller inactive; this puts the active state back.
    Q_EMIT application->applicationStateChanged(Qt::ApplicationActive);
}

// A write that fails must not trap the user in the document: b becomes active all the same.
// Document a keeps its unsaved changes and has its period timer armed.
TEST_F(TLDocumentControllerTest, FailedAutosaveAtSwitchIsPresentedOnceAndTheSwitchGoesOn)
{
    TLSettings::setIntegerForKey(5, TLSettingDocumentAutosavingPeriod);
    const auto a = addDocument();
    const auto b = addDocument();
    a->setFileURL(dataHome.filePath(QStringLiteral("A.tavlora")));
    a->setFileType(QStringLiteral("com.quorvane.tavlora"));
    controller()->setActiveDocument(a);
    a->markForAutosaving();
    storage->failWrites = true;

    controller()->selectAndShowDocumentAfterAutosave(b);
    EXPECT_EQ(controller()->activeDocument(), b);
    EXPECT_EQ(storage->attempts, 1);
    ASSERT_EQ(host->alerts.size(), 1);
    EXPECT_EQ(host->alerts.first().code, 100);
    EXPECT_TRUE(a->hasUnautosavedChanges());
    EXPECT_TRUE(a->documentAutosaver().isPeriodArmed());

    // The same switch again: the write is tried a second time, so attempts go from 1 to 2, but the
    // alerts stay at 1 because the repeated failure is not presented again.
    controller()->setActiveDocument(a);
    controller()->selectAndShowDocumentAfterAutosave(b);
    EXPECT_EQ(storage->attempts, 2);
    EXPECT_EQ(host->alerts.size(), 1);
}

TEST_F(TLDocumentControllerTest, ClosingPostsWillAndDidAndRemovesTheWorkingFolder)
{
    const auto document = addDocument();
    controller()->setActiveDocument(document);
    // The folder is found by the document's runtime identifier. It is created beforehand so that
    // its absence after the close proves that closing removed it.
    const QString working = TLVideoDirectory::createDocumentVideoTemporaryDirectoryWithDocId(document->runtimeIdentifier());
    ASSERT_TRUE(QFileInfo(working).isDir());
    NotificationRecorder recorder({TLDocument::TLDocumentWillCloseNotification, TLDocument::TLDocumentDidCloseNotification});

    bool answer = false;
    document->canCloseDocumentWithCompletionHandler([&](bool shouldClose) { answer = shouldClose; });
    EXPECT_TRUE(answer);
    // The flag is down again once the close has finished. The local pointer keeps the document
    // alive for this check after it has left the list.
    EXPECT_FALSE(document->beingClosed());
    EXPECT_EQ(recorder.names, (QStringList{TLDocument::TLDocumentWillCloseNotification, TLDocument::TLDocumentDidCloseNotification}));
    EXPECT_EQ(recorder.objects, (QList<std::shared_ptr<TLDocument>>{document, document}));
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_TRUE(controller()->documents().isEmpty());
    // Closing the last document by itself leaves the main window open; closing all documents is
    // what closes it.
    EXPECT_EQ(host->mainWindowCloses, 0);
}

TEST_F(TLDocumentControllerTest, CloseAllStopsAtADocumentThatRefuses)
{
    const auto first = addDocument();
    const auto refusing = addDocument();
    const auto last = addDocument();
    // Only this document has a change, so it is the only one that leads to a question.
    refusing->updateChangeCount(TLDocument::ChangeKind::Done);
    controller()->setActiveDocument(last);
    host->closeAnswer = TLDocumentHost::CloseAnswer::Cancel;

    controller()->closeAllDocumentsWithCompletionHandler();
    // The active last document has closed and the edited one refused. The first stays although it
    // has nothing to save, because the refusal ends the whole run before its turn.
    EXPECT_EQ(controller()->documents(), (QList<std::shared_ptr<TLDocument>>{first, refusing}));
    EXPECT_EQ(host->questionCount, 1);
    EXPECT_EQ(host->stripReloads, 1);
    ASSERT_FALSE(host->shown.isEmpty());
    // The document that refused becomes active and is the last one shown, so the window shows the
    // document that stopped the close.
    EXPECT_EQ(host->shown.last(), controller()->activeDocument());
    EXPECT_EQ(controller()->activeDocument(), refusing);
    EXPECT_EQ(host->mainWindowCloses, 0);

    // Don't Save lets it go, and with every document closed the main window goes too.
    host->closeAnswer = TLDocumentHost::CloseAnswer::DontSave;
    bool closedAll = false;
    controller()->closeAllDocumentsWithDelegateDidCloseAllSelectorContextInfo([&](bool all) { closedAll = all; });
    EXPECT_TRUE(closedAll);
    EXPECT_TRUE(controller()->documents().isEmpty());
    // The count was 0 after the refusal, so this call and the one before it together close the
    // main window exactly once.
    controller()->closeAllDocumentsWithCompletionHandler();
    EXPECT_EQ(host->mainWindowCloses, 1);
}

TEST_F(TLDocumentControllerTest, ReopenIsSkippedOnceAfterAnUnfinishedOne)
{
    // The key stands for a reopen that began and never completed. It makes the next reopen give up
    // without a document or an error, so a document that could not be opened is not tried again at
    // once.
    TLSettings::setBoolForKey(true, TLSettingLastActiveDocumentBeingOpenedKey);
    bool called = false;
    const QString path = dataHome.filePath(QStringLiteral("A.tavlora"));
    controller()->reopenDocumentForURLWithContentsOfURLDisplayCompletionHandler(
        path, path, true, [&](const std::shared_ptr<TLDocument>& document, bool alreadyOpen, const std::optional<TavError>& error) {
            called = true;
            EXPECT_EQ(document, nullptr);
            EXPECT_FALSE(alreadyOpen);
            EXPECT_FALSE(error.has_value());
        });
    EXPECT_TRUE(called);
    // Skipping clears the key, which limits the guard to a single skip.
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingLastActiveDocumentBeingOpenedKey));

    // The next reopen runs, and clears the key when it completes (here: nothing to open).
    called = false;
    controller()->reopenDocumentForURLWithContentsOfURLDisplayCompletionHandler(
        path, path, true, [&](const std::shared_ptr<TLDocument>&, bool, const std::optional<TavError>& error) {
            called = true;
            EXPECT_TRUE(error.has_value());
        });
    EXPECT_TRUE(called);
    // The key is cleared after a failed open too. Left set, it would make the following reopen be
    // skipped as well.
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingLastActiveDocumentBeingOpenedKey));
}

// Each document keeps the canvas controller that shows it: disabled when another document becomes
// active, cleaned up when the document leaves the list. The Window menu follows the list.
TEST_F(TLDocumentControllerTest, CanvasControllersAndWindowMenuFollowTheDocuments)
{
    const auto a = addDocument();
    const auto b = addDocument();
    EXPECT_EQ(host->windowMenu, (QList<std::shared_ptr<TLDocument>>{a, b}));
    controller()->setActiveDocument(a);
    a->setController(TLCanvas2Controller::createWithDocumentCenter(a->notificationCenter()));
    a->controller()->setEnabled(true);
    // At this point b has no controller yet, so activation has to cope with a document without one
    // while it disables the controller of a.
    controller()->setActiveDocument(b);
    b->setController(TLCanvas2Controller::createWithDocumentCenter(b->notificationCenter()));
    b->controller()->setEnabled(true);
    EXPECT_FALSE(a->controller()->enabled());
    EXPECT_TRUE(b->controller()->enabled());

    // Showing a document again reuses its controller: only enabling runs again.
    const auto aController = a->controller();
    controller()->setActiveDocument(a);
    a->controller()->setEnabled(true);
    EXPECT_EQ(a->controller(), aController);
    EXPECT_FALSE(b->controller()->enabled());

    // Removal cleans the controller up: no ticks or ants timer any more.
    const auto bController = b->controller();
    controller()->removeDocument(b);
    EXPECT_EQ(host->windowMenu, (QList<std::shared_ptr<TLDocument>>{a}));
    EXPECT_FALSE(bController->hasTickSource());
}

TEST_F(TLDocumentControllerTest, MenuValidation)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard belongs to the whole application, so its content is cleared at the start and
    // again at the end to keep the result independent of what was there.
    clipboard->clear();
    const QString newFromClipboard = TLDocumentController::kNewDocumentFromClipboardAction;
    const QString newInCurrentSize = TLDocumentController::kNewDocumentInCurrentSizeAction;
    const QString other = QStringLiteral("newDocument");
    // The two items depend on different things: one on a picture in the clipboard, the other on an
    // active document. Any other item is enabled even with no document at all.
    EXPECT_FALSE(controller()->validateMenuItem(newFromClipboard));
    EXPECT_FALSE(controller()->validateMenuItem(newInCurrentSize));
    EXPECT_TRUE(controller()->validateMenuItem(other));

    QImage picture(4, 4, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    clipboard->setImage(picture);
    const auto document = addDocument();
    controller()->setActiveDocument(document);
    EXPECT_TRUE(controller()->validateMenuItem(newFromClipboard));
    EXPECT_TRUE(controller()->validateMenuItem(newInCurrentSize));
    EXPECT_TRUE(document->validateMenuItem(QStringLiteral("saveDocument")));

    // A document that may not act on menus disables every item: a dialog, an edit or a tool that
    // does not let the document save.
    for (bool RecordingHost::*gate : {&RecordingHost::modal, &RecordingHost::editing}) {
        // The loop runs over pointers to members to put both flags through the same checks. The
        // raw pointer is needed because standard smart pointers do not offer the ->* operator.
        host.get()->*gate = true;
        // The picture and the active document are still there, so only the raised flag can be what
        // disables these items.
        EXPECT_FALSE(controller()->validateMenuItem(newFromClipboard));
        EXPECT_FALSE(controller()->validateMenuItem(newInCurrentSize));
        EXPECT_FALSE(controller()->validateMenuItem(other));
        EXPECT_FALSE(document->validateMenuItem(QStringLiteral("saveDocument")));
        // Lowered again so that the next flag is tested alone.
        host.get()->*gate = false;
    }
    host->toolAllowsSaving = false;
    EXPECT_FALSE(controller()->validateMenuItem(other));
    host->toolAllowsSaving = true;
    clipboard->clear();
}
