#pragma once
// The application delegate: the launch set-up in its fixed order (stale temporary files, settings
// defaults, autosave), the crash log, the first-launch handlers, and showing the document that was
// active when the application last quit once the documents of that run are reopened; and the
// files handed over from outside (the command line, a second launch, a drop on the empty window),
// queued and opened one at a time, each routed by its kind to the documents, an importer or the
// preset libraries. It never makes an untitled document by itself. Main thread only.

#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/TavError.h"

class TLDocument;
class TavTimer;

class TLAppDelegate {
public:
    // The crash log's options, read at launch; without them no crash log starts.
    static inline const QString kCrashReporterOptionsPath = QStringLiteral(":/resources/CrashReporter.json");

    // Launch set-up, in this order: the temporary files of earlier runs and the leftover
    // replacement folders go, the settings defaults are registered (TLSettings, then TavSettings),
    // the documents' autosave is switched on, and the queue of files to open starts empty.
    TLAppDelegate();

    void setWindow(QWidget* window) { m_window = window; }
    QWidget* window() const { return m_window; }
    const QStringList& filesToBeOpened() const { return m_filesToBeOpened; }
    // Files to open once the documents of the last run are back, as one batch.
    void openFilesAfterRestoring(const QStringList& paths) { m_filesAfterRestoring += paths; }

    // Starts the crash log when its options can be read.
    void applicationWillFinishLaunching() { configureCrashReporter(kCrashReporterOptionsPath); }
    // Runs the version-keyed first-launch handlers.
    void applicationDidFinishLaunching();
    void applicationDidFinishRestoringWindows() { handleDocumentRestoration(); }
    bool applicationShouldOpenUntitledFile() const { return false; }
    // A second launch without files: the window comes back as the key window when hidden.
    bool applicationShouldHandleReopenHasVisibleWindows(bool hasVisibleWindows);

    // Shows the active document, else the remembered last active one (else the last of the list),
    // then opens the files waiting since the launch as one batch.
    void handleDocumentRestoration();
    void displayUntitledDocument(const std::shared_ptr<TLDocument>& document);

    // --- Files handed over from outside (TLAppDelegateOpening.cpp) ----------------------------
    // Seconds that gather requests into one batch.
    static constexpr double kFileOpeningBatchDelay = 0.2;

    // A batch: queued, and started after the delay unless a chain is already running (which then
    // reaches the new files itself). The batch ends with its last document file in front.
    void applicationOpenFiles(const QStringList& paths) { scheduleFileOpeningWithFiles(paths); }
    // One file at once, without the delay, even while a batch is being opened; answers whether
    // its opening started.
    bool applicationOpenFile(const QString& path);
    void scheduleFileOpeningWithFiles(const QStringList& paths);
    // Starts the chain on the first queued file.
    void openFiles();
    // Routes one file by its kind; answers NO when nothing takes files of its name (the file then
    // ended as failed). The show path is the document brought to the front once the queue is empty.
    bool applicationOpenFileShowFile(const QString& path, const QString& showPath);
    // Ends one file (its error, if any, is told once by the reply) and routes the next.
    void applicationDidOpenFileSuccessfullyShouldShowFile(const QString& path, bool success, const QString& showPath,
                                                          const std::optional<TavError>& error = std::nullopt);
    // On failure a document file gets one more try through the document controller, whose error
    // is presented; any other file has its own error presented.
    void applicationReplyToFileOpenSuccess(const QString& path, bool success, const std::optional<TavError>& error);
    // The file's opening sheet goes, unless a picture or Photoshop file became a document: the
    // document controller takes it down once that document's first save has finished.
    void dismissProgressAlertIfNecessarySuccess(const QString& path, bool success);
    // The last path of the list that names a document file; empty when none does.
    static QString findLastTavloraDocumentCandidate(const QStringList& paths);

    // Reads the options (a JSON object); with options, the breadcrumb log starts and a last
    // breadcrumb is written should the process terminate on an uncaught exception. Answers whether
    // it started.
    static bool configureCrashReporter(const QString& optionsPath);

    // Video memory, when the GL context reports it; nothing in the application asks.
    static quint64 totalVRAM() { return 0; }
    static quint64 currentFreeVRAM();

private:
    // The routes of one file once it is known to be taken.
    void openFileOfKnownKind(const QString& path, const QString& showPath);
    void importPresetFile(const QString& path, const QString& showPath);

    QPointer<QWidget> m_window;
    QStringList m_filesToBeOpened;
    QStringList m_filesAfterRestoring;
    // The files whose routes have started and not yet ended.
    QStringList m_filesInFlight;
    // The files whose opening sheet is up.
    QStringList m_filesShowingSheet;
    std::unique_ptr<TavTimer> m_batchTimer;
    // Guards the completions of routes that outlive the delegate.
    std::shared_ptr<TLAppDelegate*> m_self = std::make_shared<TLAppDelegate*>(this);
};
