#pragma once
// The application delegate: the launch set-up in its fixed order (stale temporary files, settings
// defaults, autosave), the crash log, the first-launch handlers, and showing the document that was
// active when the application last quit once the documents of that run are reopened; the files
// named on the command line open after them. It never makes an untitled document by itself. Main
// thread only.

#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <memory>

class TLDocument;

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
    // Files to open once the documents of the last run are back (the last one is shown).
    void openFilesAfterRestoring(const QStringList& paths) { m_filesToBeOpened += paths; }
    // The files the command line names: the arguments after the program that are no options,
    // relative ones taken from the current folder.
    static QStringList filesOfCommandLine(const QStringList& arguments);

    // Starts the crash log when its options can be read.
    void applicationWillFinishLaunching() { configureCrashReporter(kCrashReporterOptionsPath); }
    // Runs the version-keyed first-launch handlers.
    void applicationDidFinishLaunching();
    void applicationDidFinishRestoringWindows() { handleDocumentRestoration(); }
    bool applicationShouldOpenUntitledFile() const { return false; }
    // A second launch without files: the window comes back as the key window when hidden.
    bool applicationShouldHandleReopenHasVisibleWindows(bool hasVisibleWindows);

    // Shows the active document, else the remembered last active one (else the last of the list),
    // then opens the files waiting to be opened; the main window is told that restoring has
    // finished in every case.
    void handleDocumentRestoration();
    void displayUntitledDocument(const std::shared_ptr<TLDocument>& document);

    // Reads the options (a JSON object); with options, the breadcrumb log starts and a last
    // breadcrumb is written should the process terminate on an uncaught exception. Answers whether
    // it started.
    static bool configureCrashReporter(const QString& optionsPath);

    // Video memory, when the GL context reports it; nothing in the application asks.
    static quint64 totalVRAM() { return 0; }
    static quint64 currentFreeVRAM();

private:
    QPointer<QWidget> m_window;
    QStringList m_filesToBeOpened;
};
