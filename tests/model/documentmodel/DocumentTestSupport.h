/*
 * Replaces the application and the file writer that documents talk to with objects that only take
 * notes, so a test can drive document code without real windows. DocumentFixture installs one host
 * and one storage in the process-wide host and controller before each test and takes them out
 * afterwards, because both outlive the test. A test sets the public fields that decide the
 * answers, acts on a document, and then reads the lists and counters. NotificationRecorder works
 * beside them and listens for as long as it lives.
 */
#pragma once
// What the document tests share: a host that records what documents ask of the application and
// answers as told, a storage that records writes and fails on request, and a fixture that gives
// each test an empty document controller, fresh settings and its own application-data folder.

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentStorage.h"
#include "engine/image/TavImage3.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavErrorAdditions.h"

#include <QFile>

#include <gtest/gtest.h>

namespace doctest {

// The document types as stored files name them.
inline const QString kPackageType = QStringLiteral("com.quorvane.tavlora");
inline const QString kZipType = QStringLiteral("com.quorvane.tavlora.zip");

// Answers at once from its fields and never blocks. The defaults are the refusing answers, such as
// Cancel for closing and false for reverting, so a test has to opt in to anything more.
class RecordingHost : public TLDocumentHost {
public:
    bool isPresentingModalWindowControllers() const override { return modal; }
    bool isMenuOrModalLoopRunning() const override { return menuOpen; }
    bool activeToolAllowsSaving() const override { return toolAllowsSaving; }
    bool isEditingInProgress() const override { return editing; }
    // Runs the action on the spot when no modal window is open, otherwise queues it. Setting modal
    // to false by hand does not run the queue; only closeModalWindow does.
    void performWhenModalWindowsClose(std::function<void()> action) override
    {
        if (modal)
            deferred.append(std::move(action));
        else
            action();
    }
    // The modal window closes: what waited for it runs.
    void closeModalWindow()
    {
        // Cleared first, so an action that asks again from inside the loop runs at once instead of
        // being queued.
        modal = false;
        // The queue is emptied before the actions run. An action that opens a modal window and
        // defers more work adds to the fresh list, not to the one being walked.
        for (const auto& action : std::exchange(deferred, {})) action();
    }
    // Title and description are joined with a bar, so a test compares one string, such as
    // "Title|Text".
    void showProgressAlertWithTitleDesc(const QString& title, const QString& description) override { progress.append(title + QLatin1Char('|') + description); }
    void hideProgressAlert() override { ++hideCount; }
    void showProgressBarAlertWithTitleDesc(const QString& title, const QString& description) override
    {
        progressBars.append(title + QLatin1Char('|') + description);
    }
    void exportVideo(const QString& movie) override { exportedVideos.append(movie); }
    void openInDefaultApplication(const QString& path) override { openedFiles.append(path); }
    void presentError(const TavError& error) override { alerts.append(error); }
    void showInformationAlertWithTitleDesc(const QString& title, const QString& description) override
    {
        informationAlerts.append(title + QLatin1Char('|') + description);
    }
    // Notes the path and always declines.
    bool askToLoadDenoisedRAW(const QString& path) override
    {
        rawQuestions.append(path);
        return false;
    }
    // Shares closeAnswer with the question after a failed save, but is counted apart: here in
    // questionCount, there by the errors in failedSaveQuestions.
    CloseAnswer askToSaveChangesOfDocument(const TLDocument&) override
    {
        ++questionCount;
        return closeAnswer;
    }
    CloseAnswer askToSaveChangesOfDocumentAfterFailedSave(const TLDocument&, const TavError& error) override
    {
        failedSaveQuestions.append(error);
        return closeAnswer;
    }
    bool askToRevertDocumentToSaved(const TLDocument&) override
    {
        ++revertQuestionCount;
        return revertAnswer;
    }
    QString runSavePanelForDocument(const TLDocument&) override { return savePanelAnswer; }
    // Notes the proposed name, such as "A.png" for a document shown as A and the extension png.
    // The answer does not depend on it.
    QString runExportPanelForDocument(const TLDocument& document, const QString& extension) override
    {
        exportPanels.append(document.displayName() + QLatin1Char('.') + extension);
        return exportPanelAnswer;
    }
    // The list holds shared pointers, so a document shown here stays alive at least as long as the
    // host keeps the entry.
    void showDocument(const std::shared_ptr<TLDocument>& document) override { shown.append(document); }
    void reloadDocumentStrip() override { ++stripReloads; }
    void closeMainWindow() override { ++mainWindowCloses; }
    void addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document) override { windowMenu.append(document); }
    // Removes one entry only, so a document added twice remains in the list and the test can see
    // it.
    void removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document) override { windowMenu.removeOne(document); }
    void runPrintPanelForPicture(const QImage& picture, const QString& title) override
    {
        printed = picture;
        printTitle = title;
    }

    bool modal = false;
    bool menuOpen = false;
    bool toolAllowsSaving = true;
    bool editing = false;
    QList<std::function<void()>> deferred;
    QStringList progress;
    QStringList progressBars;
    int hideCount = 0;
    QStringList exportedVideos;
    QStringList openedFiles;
    QList<TavError> alerts;
    QStringList informationAlerts;
    QStringList rawQuestions;
    CloseAnswer closeAnswer = CloseAnswer::Cancel;
    int questionCount = 0;
    QList<TavError> failedSaveQuestions;
    bool revertAnswer = false;
    int revertQuestionCount = 0;
    QString savePanelAnswer;
    // The proposed names of the export panels shown, and the destination they answer.
    QStringList exportPanels;
    QString exportPanelAnswer;
    QList<std::shared_ptr<TLDocument>> shown;
    int stripReloads = 0;
    int mainWindowCloses = 0;
    QList<std::shared_ptr<TLDocument>> windowMenu;
    QImage printed;
    QString printTitle;
};

// Writes nothing to disk: a destination recorded here does not come into being as a file. Reads
// give empty results, and copying videos reports success.
class RecordingStorage : public TLDocumentStorage {
public:
    // Filled by position in the two write methods, so the order of the fields matters.
    struct Write {
        QString destination;
        QString base;
        bool zipped = false;
        WriteKind kind = WriteKind::Document;
    };
    Read readTavImage(const QString&) override { return {}; }
    QImage readPreview(const QString&) override { return {}; }
    std::optional<TavError> readAndCopyVideosWithDocId(const QString&, const QString&) override { return std::nullopt; }
    std::optional<TavError> writePackage(TavImage3&, const QString& destination, const QString& base, const QString&, WriteKind kind) override
    {
        return record({destination, base, false, kind});
    }
    // A zipped write has no base, which stays empty in the record.
    std::optional<TavError> writeZipped(TavImage3&, const QString& destination, const QString&, WriteKind kind) override
    {
        return record({destination, {}, true, kind});
    }

    // Successful writes; every write tried counts in attempts.
    QList<Write> writes;
    // Less the size of writes, this is the number of failed tries: two failures and one success
    // give 3 attempts and 1 write. Clearing writes does not reset it.
    int attempts = 0;
    bool failWrites = false;
    // Writes to this destination fail (a full disk or a folder made read-only).
    QString failingDestination;

private:
    // The one place where both kinds of write are counted, failed or recorded. The count goes up
    // before the failure test, so refused writes are seen too.
    std::optional<TavError> record(const Write& write)
    {
        ++attempts;
        // The destination is compared as text, so it must be spelled just as the document passes
        // it.
        if (failWrites || write.destination == failingDestination) return tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
        writes.append(write);
        return std::nullopt;
    }
};

// Names (and objects, as documents) of the notifications of interest on the default centre.
class NotificationRecorder {
public:
    // Registers one observer per name. The callbacks keep a pointer to this object, so it must
    // stay where it was built until its destructor removes them.
    explicit NotificationRecorder(const QStringList& watched)
    {
        for (const QString& name : watched) {
            TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
                TavObjectRef(m_token),
                [this](const TavNotification& n) {
                    names.append(n.name());
                    // Added together with the name, so the same index in both lists belongs to one
                    // notification. The entry also keeps the document alive until clear or the end
                    // of the recorder.
                    objects.append(n.object<TLDocument>());
                },
                name);
        }
    }
    ~NotificationRecorder() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }
    void clear()
    {
        names.clear();
        objects.clear();
    }
    QStringList names;
    QList<std::shared_ptr<TLDocument>> objects;

private:
    // Serves only as an identity for adding and removing the observers; the number in it is not
    // read.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

class DocumentFixture : public ::testing::Test {
protected:
    // The members are built before this runs, so the temporary settings and data folder are in
    // place when the first setting is written.
    void SetUp() override
    {
        TLSettings::setBoolForKey(true, TLSettingDocumentAutosavingInteractionBased);
        TLDocumentHost::setShared(host);
        controller()->setDocumentStorage(storage);
        // The controller is shared by all tests, so its state is set outright and not assumed.
        controller()->setApplicationInactive(false);
    }
    void TearDown() override
    {
        // Documents left in the shared controller would turn up in the next test.
        for (const auto& document : controller()->documents()) controller()->removeDocument(document);
        controller()->setActiveDocument(nullptr);
        // Puts the package storage back, so the controller does not go on using this test's
        // recorder.
        controller()->setDocumentStorage(TLDocumentStorage::createPackageStorage());
        TLDocumentHost::setShared(nullptr);
    }
    static std::shared_ptr<TLDocumentController> controller() { return TLDocumentController::sharedDocumentController(); }

    // A document holding a small picture, not in the controller's list.
    std::shared_ptr<TLDocument> makeDocument(std::shared_ptr<TLDocumentStorage> withStorage = nullptr)
    {
        auto document = TLDocument::create(withStorage ? withStorage : storage);
        document->setImage(TavImage3::createWithSize(TavSize(8, 8)));
        return document;
    }
    // A document added to the controller's list.
    std::shared_ptr<TLDocument> addDocument()
    {
        auto document = makeDocument();
        controller()->addDocument(document);
        return document;
    }

    // A file of these bytes in this test's own data folder.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dataHome.filePath(name);
        QFile file(path);
        // A failed open marks the test as failed but does not stop it, and the path is returned
        // all the same. The file closes on return, so the caller can read it at once.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Autosaves, drafts and the replacement journal go to this test's own data folder.
    ScopedDataHome dataHome;
    TemporarySettings settings;
    // Kept here by its concrete type, so tests can reach the fields while the code under test sees
    // only the interface.
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
};

}  // namespace doctest
