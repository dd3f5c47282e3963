// Saving and autosaving: the state table of document state × operation × modal window, the draft
// rule of untitled documents, explicit saves waiting for a dialog, failed writes, progress texts,
// change counting through the undo manager, the saves of a close (failing, under a dialog, at
// quit) and the kind a Save As takes from the chosen name.

#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "platform/TavUndoManager.h"

#include <QDir>

using namespace doctest;

namespace {

// The starting points that documentIn() can build. Draft is a document with a file plus the draft
// flag, and ImportedUntitled has no file.
enum class State { Untitled, WithFile, Draft, ImportedUntitled };

// One row of the state table: the first fields set up the save, the last four are the expected
// results. When fileURLIsDestination is false, the document must keep the file it had, which for
// an untitled one is none. rememberedAfter tells whether a draft path is kept for a later
// autosave.
struct SaveCase {
    const char* name;
    State state;
    bool modal;
    TLSaveOperation operation;
    bool written;
    bool draftAfter;
    bool fileURLIsDestination;
    bool rememberedAfter;
};
}  // namespace

class TLDocumentSaveTest : public DocumentFixture {
protected:
    // Puts a document into the state by setting its properties directly, without a save, so the
    // storage has recorded no write when the test begins.
    std::shared_ptr<TLDocument> documentIn(State state)
    {
        auto document = addDocument();
        // Every state starts edited, so there is a change to save and a test can see whether the
        // save cleared it.
        document->updateChangeCount(TLDocument::ChangeKind::Done);
        if (state == State::WithFile || state == State::Draft) {
            document->setFileURL(dataHome.filePath(QStringLiteral("Old.tavlora")));
            document->setFileType(kPackageType);
        }
        if (state == State::Draft) document->setDraft(true);
        if (state == State::ImportedUntitled) document->setImported(true);
        return document;
    }
    QString destination() const { return dataHome.filePath(QStringLiteral("X.tavlora")); }

    // Saves and answers whether the completion came, with the error it got.
    std::pair<bool, std::optional<TavError>> save(const std::shared_ptr<TLDocument>& document, TLSaveOperation operation, const QString& path)
    {
        std::pair<bool, std::optional<TavError>> result{false, std::nullopt};
        document->saveToURLOfTypeForSaveOperationCompletionHandler(path, kPackageType, operation, [&](const std::optional<TavError>& error) {
            result = {true, error};
        });
        return result;
    }
};

TEST_F(TLDocumentSaveTest, StateTable)
{
    using Op = TLSaveOperation;
    // A plain untitled document puts off its draft and remembers the path, while an imported one
    // writes its draft at once. An open dialog holds back the autosaves here, but not the Save As
    // of an imported document. Only Save As and the autosaves in place or as a draft move the
    // document to the destination; SaveTo and AutosaveElsewhere leave its file alone.
    const SaveCase cases[] = {
        {"untitled draft creation only remembers", State::Untitled, false, Op::AutosaveAs, false, false, false, true},
        {"untitled autosave elsewhere", State::Untitled, false, Op::AutosaveElsewhere, true, false, false, false},
        {"untitled save as", State::Untitled, false, Op::SaveAs, true, false, true, false},
        {"untitled autosave under a dialog", State::Untitled, true, Op::AutosaveElsewhere, false, false, false, true},
        {"file autosave in place", State::WithFile, false, Op::AutosaveInPlace, true, false, true, false},
        {"file autosave under a dialog", State::WithFile, true, Op::AutosaveInPlace, false, false, false, true},
        {"file save to", State::WithFile, false, Op::SaveTo, true, false, false, false},
        {"draft autosave in place", State::Draft, false, Op::AutosaveInPlace, true, true, true, false},
        {"draft save as", State::Draft, false, Op::SaveAs, true, false, true, false},
        {"imported under a dialog", State::ImportedUntitled, true, Op::SaveAs, true, false, true, false},
        {"imported draft creation", State::ImportedUntitled, false, Op::AutosaveAs, true, true, true, false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The storage is shared by all rows, and the count below is that of a single save.
        storage->writes.clear();
        host->modal = c.modal;
        const auto document = documentIn(c.state);
        // Taken before the save, since the rows that do not move the document are compared with
        // it. It is empty for the untitled states.
        const QString previousFile = document->fileURL();

        const auto [completed, error] = save(document, c.operation, destination());
        // A skipped save also completes without an error, so a completion alone does not prove
        // that anything was written.
        EXPECT_TRUE(completed);
        EXPECT_FALSE(error.has_value());
        EXPECT_EQ(storage->writes.size(), c.written ? 1 : 0);
        if (c.written && !storage->writes.isEmpty()) {
            EXPECT_EQ(storage->writes.first().destination, destination());
        }
        EXPECT_EQ(document->isDraft(), c.draftAfter);
        EXPECT_EQ(document->fileURL(), c.fileURLIsDestination ? destination() : previousFile);
        EXPECT_EQ(document->autosavedDraftFileURL().isEmpty(), !c.rememberedAfter);
        // The imported mark does not outlast the save, which the two imported rows rely on.
        EXPECT_FALSE(document->imported());
        EXPECT_EQ(document->currentSaveOperation(), TLSaveOperation::None);
        // Taken out of the controller so that the next row does not start with this document still
        // open.
        controller()->removeDocument(document);
    }
}

TEST_F(TLDocumentSaveTest, SkippedDraftCreationIsWrittenByTheNextAutosave)
{
    const auto document = documentIn(State::Untitled);
    const QString draft = dataHome.filePath(QStringLiteral("Drafts/Untitled.tavlora"));
    EXPECT_TRUE(save(document, TLSaveOperation::AutosaveAs, draft).first);
    EXPECT_TRUE(storage->writes.isEmpty());
    EXPECT_EQ(document->autosavedDraftFileURL(), draft);

    // The periodic autosave of an untitled document goes elsewhere, and is redirected.
    TLSaveOperation during = TLSaveOperation::None;
    // The call asks for AutosaveElsewhere at another path, but the remembered draft path wins and
    // the operation becomes AutosaveAs. The operation is read inside the completion because it is
    // back to None once the save is over, as StateTable checks.
    document->saveToURLOfTypeForSaveOperationCompletionHandler(
        dataHome.filePath(QStringLiteral("Autosave Information/Untitled.tavlora")), kPackageType, TLSaveOperation::AutosaveElsewhere,
        [&](const std::optional<TavError>&) { during = document->currentSaveOperation(); });
    EXPECT_EQ(during, TLSaveOperation::AutosaveAs);
    ASSERT_EQ(storage->writes.size(), 1);
    EXPECT_EQ(storage->writes.first().destination, draft);
    EXPECT_TRUE(document->isDraft());
    EXPECT_EQ(document->fileURL(), draft);
    // The remembered path is used up by the write. The document now has it as its file.
    EXPECT_TRUE(document->autosavedDraftFileURL().isEmpty());
    EXPECT_FALSE(document->hasUnautosavedChanges());
    // The host records the title and the text of a progress display joined by a bar.
    EXPECT_EQ(host->progress, QStringList{QStringLiteral("Autosaving|Autosaving \"Untitled\"...")});
    EXPECT_EQ(host->hideCount, 1);
}

TEST_F(TLDocumentSaveTest, ExplicitSaveUnderADialogWritesWhenItCloses)
{
    const auto document = documentIn(State::WithFile);
    host->modal = true;
    const auto [completed, error] = save(document, TLSaveOperation::Save, document->fileURL());
    // Unlike the autosaves in StateTable, which complete at once without writing, an explicit save
    // under a dialog is held back, and its completion with it.
    EXPECT_FALSE(completed);
    EXPECT_TRUE(storage->writes.isEmpty());
    EXPECT_TRUE(document->isDocumentEdited());

    bool laterCompleted = false;
    document->saveToURLOfTypeForSaveOperationCompletionHandler(document->fileURL(), kPackageType, TLSaveOperation::Save,
                                                               [&](const std::optional<TavError>& e) { laterCompleted = !e; });
    // Closing the dialog runs both waiting saves. They are not merged into one, hence the two
    // writes below.
    host->closeModalWindow();
    EXPECT_TRUE(laterCompleted);
    EXPECT_EQ(storage->writes.size(), 2);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(TLDocumentSaveTest, FailedWriteReportsItAndKeepsTheDocumentEdited)
{
    storage->failWrites = true;
    const auto document = documentIn(State::WithFile);
    const QString file = document->fileURL();
    const auto [completed, error] = save(document, TLSaveOperation::Save, file);
    EXPECT_TRUE(completed);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 100);
    // A failed write must leave both kinds of change standing, or the next save or close would
    // take the document as already stored.
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->hasUnautosavedChanges());
    EXPECT_EQ(document->fileURL(), file);
    // The progress display is taken down after a failure too.
    EXPECT_EQ(host->hideCount, 1);

    // An imported document shows no progress, and is no longer imported even after a failure.
    host->progress.clear();
    // The storage still fails, so this save is refused as well. StateTable shows the same
    // operation moving the document to the destination when it succeeds.
    const auto imported = documentIn(State::ImportedUntitled);
    EXPECT_TRUE(save(imported, TLSaveOperation::SaveAs, destination()).second.has_value());
    EXPECT_TRUE(host->progress.isEmpty());
    EXPECT_FALSE(imported->imported());
    EXPECT_TRUE(imported->fileURL().isEmpty());
    EXPECT_FALSE(imported->isDraft());
}

TEST_F(TLDocumentSaveTest, ProgressTextsNameTheDestination)
{
    const auto document = documentIn(State::Untitled);
    // The answer has to be in place before the call, because the untitled document asks the save
    // panel for a path during it.
    host->savePanelAnswer = destination();
    bool saved = false;
    document->saveDocumentWithCompletion([&](const std::optional<TavError>& error) { saved = !error; });
    EXPECT_TRUE(saved);
    // The text names the chosen file without its ending, not the "Untitled" the document was
    // called until then.
    EXPECT_EQ(host->progress, QStringList{QStringLiteral("Saving|Saving \"X\"...")});
    EXPECT_EQ(document->displayName(), QStringLiteral("X"));
    EXPECT_FALSE(document->isDocumentEdited());

    // A cancelled save panel writes nothing and is not reported as saved.
    const auto untitled = documentIn(State::Untitled);
    host->savePanelAnswer.clear();
    // Set to true beforehand, so the false below proves that the completion ran and was given an
    // error.
    saved = true;
    untitled->saveDocumentWithCompletion([&](const std::optional<TavError>& error) { saved = !error; });
    EXPECT_FALSE(saved);
    // The single write is the one of the first document.
    EXPECT_EQ(storage->writes.size(), 1);
}

TEST_F(TLDocumentSaveTest, ExportGetsTheFileOrACopyOfAnUntitledDocument)
{
    const auto withFile = documentIn(State::WithFile);
    QString handed;
    withFile->prepareForExport([&](const QString& path) { handed = path; });
    // A document with a file hands out that file itself, after saving its changes into it.
    EXPECT_EQ(handed, withFile->fileURL());
    ASSERT_EQ(storage->writes.size(), 1);
    // An autosave in place: the first one over the file keeps what the file held as a version.
    EXPECT_EQ(storage->writes[0].kind, TLDocumentStorage::WriteKind::DocumentKeepingVersion);

    // The untitled document is autosaved elsewhere first, then copied for the export.
    const auto untitled = documentIn(State::Untitled);
    // Emptied so that the path of the first export cannot satisfy the checks below.
    handed.clear();
    untitled->prepareForExport([&](const QString& path) { handed = path; });
    // One write for the document with a file, then two for the untitled one: its autosave and the
    // copy that is handed out.
    ASSERT_EQ(storage->writes.size(), 3);
    EXPECT_EQ(storage->writes[2].destination, handed);
    EXPECT_EQ(storage->writes[2].kind, TLDocumentStorage::WriteKind::Copy);
    EXPECT_TRUE(handed.endsWith(QStringLiteral("/Untitled.tavlora")));
    // Neither the autosave nor the copy becomes the document's file, so the export leaves it
    // untitled and edited.
    EXPECT_TRUE(untitled->fileURL().isEmpty());
    EXPECT_TRUE(untitled->isDocumentEdited());
}

TEST_F(TLDocumentSaveTest, UndoStepsCountAsChanges)
{
    // The check below that the periodic autosave is armed needs a period to be set.
    TLSettings::setIntegerForKey(5, TLSettingDocumentAutosavingPeriod);
    const auto document = makeDocument();
    const auto undo = document->undoManager();
    ASSERT_NE(undo, nullptr);
    auto target = std::make_shared<int>(0);
    // A change whose inverse registers the change again, so that it can be redone.
    std::function<void(const std::shared_ptr<int>&)> change = [&](const std::shared_ptr<int>& t) {
        // Run by an undo, this registration becomes the redo step, and run by a redo, the next
        // undo step. The function refers to itself through the variable, which must therefore live
        // as long as steps are run.
        undo->registerUndoWithTargetHandler(t, change);
    };
    // The grouping makes the change a single step, so one undo takes the change count back to
    // where it started: 1 after the change, 0 after the undo, 1 after the redo.
    undo->beginUndoGrouping();
    change(target);
    undo->endUndoGrouping();
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->hasUnautosavedChanges());
    EXPECT_TRUE(document->documentAutosaver().isPeriodArmed());
    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo->redo();
    EXPECT_TRUE(document->isDocumentEdited());

    // Switching to a tool's temporary undo manager and back is no change.
    document->updateChangeCount(TLDocument::ChangeKind::Cleared);
    // The redo left the document edited, so the count was cleared first. Otherwise a change
    // counted by the switch would not show.
    document->startUsingTempUndoManager(TavUndoManager::create());
    EXPECT_TRUE(document->isUsingTempUndoManager());
    document->endUsingTempUndoManager();
    EXPECT_FALSE(document->isUsingTempUndoManager());
    EXPECT_FALSE(document->isDocumentEdited());

    // Another document's steps are not counted.
    const auto other = makeDocument();
    // The same target is used on purpose: steps must be told apart by their undo manager, not by
    // the object they act on.
    other->undoManager()->beginUndoGrouping();
    other->undoManager()->registerUndoWithTargetHandler(target, [](const std::shared_ptr<int>&) {});
    other->undoManager()->endUndoGrouping();
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(other->isDocumentEdited());
}

TEST_F(TLDocumentSaveTest, QuittingTurnsAnEditedUntitledDocumentIntoADraft)
{
    const auto document = documentIn(State::Untitled);
    bool closed = false;
    // The second argument says that the application is quitting. The edited document is then
    // stored as a draft instead of the user being asked.
    document->canCloseDocumentWithCompletionHandler([&](bool shouldClose) { closed = shouldClose; }, true);
    EXPECT_TRUE(closed);
    EXPECT_EQ(host->questionCount, 0);
    ASSERT_EQ(storage->writes.size(), 1);
    EXPECT_EQ(storage->writes.first().destination, TLDocument::draftsDirectory() + QStringLiteral("/Untitled.tavlora"));
    EXPECT_TRUE(document->isDraft());
}

TEST_F(TLDocumentSaveTest, TheDraftOfAQuitIsNamedAsTheDocument)
{
    struct Case {
        const char* name;
        const char* draft;
    };
    // A name that is no file name keeps the default one.
    for (const Case& c : {Case{"Harbour at dusk", "Harbour at dusk.tavlora"}, Case{"a/b", "Untitled.tavlora"}}) {
        SCOPED_TRACE(c.name);
        storage->writes.clear();
        const auto document = documentIn(State::Untitled);
        // The name is given without a file, so the document is still untitled and needs a draft.
        document->setUntitledName(QString::fromUtf8(c.name));
        bool closed = false;
        document->canCloseDocumentWithCompletionHandler([&](bool shouldClose) { closed = shouldClose; }, true);
        EXPECT_TRUE(closed);
        ASSERT_FALSE(storage->writes.isEmpty());
        // A usable name gets the ending appended, so "Harbour at dusk" becomes "Harbour at
        // dusk.tavlora". "a/b" holds a path separator and would point into another folder, so
        // "Untitled" is used.
        EXPECT_EQ(storage->writes.first().destination, TLDocument::draftsDirectory() + QLatin1Char('/') + QString::fromUtf8(c.draft));
    }
}

TEST_F(TLDocumentSaveTest, QuittingAfterAnAutosaveStillWritesTheDraft)
{
    const auto document = documentIn(State::Untitled);
    // An untitled document without a remembered draft path is autosaved elsewhere, which gives it
    // neither a file nor the draft state.
    document->autosaveWithImplicitCancellabilityCompletionHandler(false, nullptr);
    ASSERT_EQ(storage->writes.size(), 1);
    // With nothing left to autosave, the quit cannot go by this flag alone: the document is still
    // no draft and has to be written as one.
    ASSERT_FALSE(document->hasUnautosavedChanges());

    bool closed = false;
    document->canCloseDocumentWithCompletionHandler([&](bool shouldClose) { closed = shouldClose; }, true);
    EXPECT_TRUE(closed);
    ASSERT_EQ(storage->writes.size(), 2);
    EXPECT_EQ(storage->writes.last().destination, TLDocument::draftsDirectory() + QStringLiteral("/Untitled.tavlora"));
    EXPECT_EQ(storage->writes.last().base, storage->writes.first().destination) << "the autosaved copy is the draft's base";
    EXPECT_TRUE(document->isDraft());
}

TEST_F(TLDocumentSaveTest, FailedSaveAtCloseOffersSaveAsDontSaveAndCancel)
{
    struct Case {
        const char* name;
        bool quitting;
        TLDocumentHost::CloseAnswer answer;
        const char* savePanel;
        bool closed;
    };
    using Answer = TLDocumentHost::CloseAnswer;
    // The first save of each row fails, and the answer then decides. Only a Save As that gets a
    // path, or giving up the changes, closes the document; a cancelled panel counts as a cancelled
    // close.
    const Case cases[] = {
        {"save as elsewhere", false, Answer::Save, "Elsewhere.tavlora", true},
        {"save as, panel cancelled", false, Answer::Save, "", false},
        {"don't save", false, Answer::DontSave, "", true},
        {"cancel", false, Answer::Cancel, "", false},
        {"don't save while quitting", true, Answer::DontSave, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->failedSaveQuestions.clear();
        host->closeAnswer = c.answer;
        // An empty entry has to stay an empty answer, which stands for a cancelled panel. Passed
        // through filePath() it would turn into the path of the folder.
        host->savePanelAnswer = *c.savePanel ? dataHome.filePath(QString::fromUtf8(c.savePanel)) : QString();
        storage->writes.clear();
        const auto document = documentIn(State::WithFile);
        // Only the document's own file fails, so the Save As to another name can succeed.
        storage->failingDestination = document->fileURL();
        // The optional tells a completion that did not come from one that answered false.
        std::optional<bool> closed;
        document->canCloseDocumentWithCompletionHandler([&](bool shouldClose) { closed = shouldClose; }, c.quitting);
        ASSERT_TRUE(closed.has_value());
        EXPECT_EQ(*closed, c.closed);
        // Each close asks once. Cancelling the panel ends the close and does not bring the
        // question back.
        ASSERT_EQ(host->failedSaveQuestions.size(), 1);
        EXPECT_EQ(host->failedSaveQuestions.first().code, 100);
        EXPECT_EQ(controller()->documents().contains(document), !c.closed);
        // The failed attempt is not among the recorded writes, so only the successful Save As
        // counts.
        EXPECT_EQ(storage->writes.size(), c.answer == Answer::Save && c.closed ? 1 : 0);
        EXPECT_TRUE(host->alerts.isEmpty()) << "the question says it all";
        // A document that did close has already left the controller.
        if (!c.closed) controller()->removeDocument(document);
    }
}

TEST_F(TLDocumentSaveTest, CloseUnderADialogWaitsForItAndSaves)
{
    const auto document = documentIn(State::WithFile);
    host->modal = true;
    std::optional<bool> closed;
    document->canCloseDocumentWithCompletionHandler([&](bool shouldClose) { closed = shouldClose; });
    // The close has not been answered at all yet, neither with yes nor with no, and the document
    // stays open meanwhile.
    EXPECT_FALSE(closed.has_value());
    EXPECT_TRUE(storage->writes.isEmpty());
    EXPECT_TRUE(controller()->documents().contains(document));

    // Closing the dialog lets the waiting close go on: it saves into the document's own file,
    // answers, and removes the document from the controller.
    host->closeModalWindow();
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(*closed);
    ASSERT_EQ(storage->writes.size(), 1);
    EXPECT_EQ(storage->writes.first().destination, dataHome.filePath(QStringLiteral("Old.tavlora")));
    EXPECT_FALSE(controller()->documents().contains(document));
}

TEST_F(TLDocumentSaveTest, SaveAsDecidesTheKindByTheChosenNameAlone)
{
    struct Case {
        const char* chosen;
        const char* written;
        bool zipped;
        const char* displayName;
    };
    // The folder must exist for the last case. Its name contains "tavlora" to show that the path
    // before the file name has no say in the kind.
    QDir(dataHome.path()).mkpath(QStringLiteral("tavlora-work"));
    // Only the ending ".tavlora.zip" gives a zipped document. A plain ".zip" is taken as part of
    // the name, so "picture.zip" gets ".tavlora" appended and is still shown as "picture.zip". The
    // ending is recognised in capitals too and kept as typed.
    const Case cases[] = {
        {"picture.zip", "picture.zip.tavlora", false, "picture.zip"},
        {"Pic.tavlora.zip", "Pic.tavlora.zip", true, "Pic"},
        {"Pic.TAVLORA", "Pic.TAVLORA", false, "Pic"},
        {"tavlora-work/a.zip", "tavlora-work/a.zip.tavlora", false, "a.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        storage->writes.clear();
        host->savePanelAnswer = dataHome.filePath(QString::fromUtf8(c.chosen));
        const auto document = documentIn(State::Untitled);
        document->saveDocumentAsWithCompletion(nullptr);
        ASSERT_EQ(storage->writes.size(), 1);
        EXPECT_EQ(storage->writes.first().destination, dataHome.filePath(QString::fromUtf8(c.written)));
        EXPECT_EQ(storage->writes.first().zipped, c.zipped);
        // The file type has to follow the same decision as the write, or later saves would use the
        // wrong kind.
        EXPECT_EQ(document->fileType(), c.zipped ? QStringLiteral("com.quorvane.tavlora.zip") : kPackageType);
        EXPECT_EQ(document->displayName(), QString::fromUtf8(c.displayName));
        controller()->removeDocument(document);
    }
}
