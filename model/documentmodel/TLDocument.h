#pragma once
// One open picture: its image document, canvas model and private notification centre, its file
// (URL, type, draft flag), change counting, and the save, autosave, draft, open, revert and close
// sequences. All documents share the one main window. Main thread only.
//
// Saving follows one rule set whatever asked for it. An untitled document that was never saved
// (a discardable non-draft) does not create a draft on the first draft-creating autosave: it
// only remembers the destination, and the next autosave writes the draft there. While a modal
// window is up, autosaves are skipped (reported as done) and explicit saves and the saves of a
// close wait for the window to close. A failed write leaves the previous file and the document's
// edited state as they were; a failed autosave is tried again after the next period, and the
// first failure of an autosave nobody waits for is presented. An autosave of the package form
// captures the picture and leaves the writing to a worker, so the user paints on meanwhile; edits
// made during the write stay unsaved, and any save that starts meanwhile waits for it.

#include "model/documentmodel/TLDocumentAutosaver.h"
#include "model/documentmodel/TLDocumentAutosaverProtocol.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentStorage.h"
#include "model/documentmodel/TLSaveOperation.h"
#include "model/documents/TLDocumentThumbnailCache.h"
#include "model/documents/TLFileFormat.h"
#include "platform/TavError.h"
#include "platform/TavGeometry.h"
#include "util/TLVersion.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TLCanvas2Controller;
class TLDocumentVersionWindowController;
class TavCanvas;
class TavImage3;
class TavNotification;
class TavNotificationCenter;
class TavTimer;
class TavUndoManager;
class TLVideoManager;

class TLDocument : public TLDocumentAutosaverProtocol, public std::enable_shared_from_this<TLDocument> {
public:
    static inline const QString TLDocumentWillLoadTavImageNotification = QStringLiteral("TLDocumentWillLoadTavImageNotification");
    static inline const QString TLDocumentDidLoadTavImageNotification = QStringLiteral("TLDocumentDidLoadTavImageNotification");
    static inline const QString TLDocumentWillCloseNotification = QStringLiteral("TLDocumentWillCloseNotification");
    static inline const QString TLDocumentDidCloseNotification = QStringLiteral("TLDocumentDidCloseNotification");

    // The kinds of change the document counts.
    enum class ChangeKind { Done, Undone, Redone, Cleared, Autosaved };

    using SaveCompletion = std::function<void(const std::optional<TavError>& error)>;
    using SavedCompletion = std::function<void(bool saved)>;
    using CloseCompletion = std::function<void(bool shouldClose)>;

    // The error of a save the user cancelled in the save panel: nothing to report.
    static constexpr int kUserCancelledErrorCode = 3072;
    static bool isUserCancelled(const std::optional<TavError>& error) { return error && error->code == kUserCancelledErrorCode; }

    static std::shared_ptr<TLDocument> create(std::shared_ptr<TLDocumentStorage> storage = TLDocumentStorage::createPackageStorage());
    ~TLDocument() override;

    // --- Contents -------------------------------------------------------------------------------
    const std::shared_ptr<TavImage3>& image() const { return m_image; }
    void setImage(std::shared_ptr<TavImage3> image);
    const std::shared_ptr<TavCanvas>& canvas() const { return m_canvas; }
    const std::shared_ptr<TavNotificationCenter>& notificationCenter() const { return m_notificationCenter; }
    // The image's undo manager, or the temporary one a tool switched to.
    const std::shared_ptr<TavUndoManager>& undoManager() const { return m_undoManager; }
    // The format version the picture's layer tree was written in; 0.0.0 without a picture.
    TLVersion documentFormatVersion() const;
    // Names the document's time-lapse working folder; never saved.
    const QString& runtimeIdentifier() const { return m_runtimeIdentifier; }
    // Releases the picture and the canvas.
    void cleanup();
    // The canvas controller that shows the document, made on its first show and kept for the
    // later ones; disabled while another document is active.
    const std::shared_ptr<TLCanvas2Controller>& controller() const { return m_controller; }
    // The controller also serves the picture as its colour-profile and pending-stroke delegate.
    void setController(std::shared_ptr<TLCanvas2Controller> controller);

    // --- File -----------------------------------------------------------------------------------
    // An absolute path; empty for an untitled document.
    const QString& fileURL() const { return m_fileURL; }
    void setFileURL(const QString& path) { m_fileURL = path; }
    const QString& fileType() const { return m_fileType; }
    void setFileType(const QString& type) { m_fileType = type; }
    // The file name without extension, or the untitled name the controller gave.
    QString displayName() const;
    void setUntitledName(const QString& name) { m_untitledName = name; }
    bool isDraft() const { return m_draft; }
    // While an untitled document creates its draft, the request is taken as NO.
    void setDraft(bool draft);
    bool isDiscardableNonDraft() const { return !m_draft && m_fileURL.isEmpty(); }
    // Where an untitled document was last autosaved.
    const QString& autosavedContentsFileURL() const { return m_autosavedContentsFileURL; }
    // An untitled document read back from its autosave: named as the autosave is, and autosaved
    // there from now on.
    void adoptAutosavedContentsFileURL(const QString& path);

    // --- Change counting ------------------------------------------------------------------------
    void updateChangeCount(ChangeKind kind);
    void markForAutosaving() { updateChangeCount(ChangeKind::Done); }
    bool isDocumentEdited() const { return m_changeCount != 0; }
    bool hasUnautosavedChanges() const { return m_unautosavedChanges; }

    // --- State ------------------------------------------------------------------------------------
    bool imported() const { return m_imported; }
    void setImported(bool imported) { m_imported = imported; }
    bool beingClosed() const { return m_beingClosed; }
    void setBeingClosed(bool beingClosed) { m_beingClosed = beingClosed; }
    const QString& autosavedDraftFileURL() const { return m_autosavedDraftFileURL; }
    TLSaveOperation currentSaveOperation() const { return m_currentSaveOperation; }
    TLDocumentAutosaver& documentAutosaver() { return *m_autosaver; }
    bool isIdle() const { return !m_autosaver->isDocumentInProgress(); }
    bool videoProcessingInProgress() const { return m_videoProcessingInProgress; }
    void setVideoProcessingInProgress(bool inProgress) { m_videoProcessingInProgress = inProgress; }

    // --- Preparing new documents (TLDocumentPreparation.cpp) ------------------------------------
    // Keys of a new document's presets (numbers).
    static inline const QString TLDocumentPresetWidth = QStringLiteral("TLDocumentPresetWidth");
    static inline const QString TLDocumentPresetHeight = QStringLiteral("TLDocumentPresetHeight");
    static inline const QString TLDocumentPresetResolution = QStringLiteral("TLDocumentPresetResolution");
    static inline const QString TLDocumentPresetBackground = QStringLiteral("TLDocumentPresetBackground");
    static inline const QString TLDocumentPresetColorProfile = QStringLiteral("TLDocumentPresetColorProfile");
    // The document's name ("Preset" in presets) and the unit its sizes are typed in.
    static inline const QString TLDocumentPresetName = QStringLiteral("TLDocumentPresetName");
    static inline const QString TLDocumentPresetUnit = QStringLiteral("TLDocumentPresetUnit");
    static constexpr int kDefaultBackground = 5;
    // A picture of the presets' size (100 for a missing side) and resolution becomes the image.
    void prepareTavImage(const QVariantMap& presets);
    // The picture with the layers of the background number and the colour profile, no undo step.
    void prepareUntitledDocument(const QVariantMap& presets);
    // The picture with one layer holding the image, named when a name is given.
    void prepareDocumentImageImageDataNamed(const QVariantMap& presets, const QImage& image, const QByteArray& imageData, const QString& name);
    // The same for an opened file, with its EXIF data and colour profile; a GIF's bytes (or no image)
    // give a white "Background" layer and one layer per frame.
    void prepareDocumentImageImageDataNamedOriginalNameExif(const QVariantMap& presets, const QImage& image, const QByteArray& imageData,
                                                            const QString& name, const QString& originalName,
                                                            const std::optional<QVariantMap>& exif);
    static QVariantMap presetsForImageProperties(const QImage& image, const std::optional<QVariantMap>& properties);
    static QVariantMap presetsForTavImage(const TavImage3& image);

    // --- Reading ----------------------------------------------------------------------------------
    // Reads a package or a zipped document. A picture read with problems opens after the problem
    // is presented; no picture, an unknown type or a failed unpacking is error 259 over the cause.
    std::optional<TavError> readFromURLOfTypeError(const QString& path, const QString& type);
    // The picture read again from the path, without undo. From the document's own file the
    // document is then unedited; from another package (a kept version) it is edited, since it
    // differs from its file.
    std::optional<TavError> revertToContentsOfURLOfTypeError(const QString& path, const QString& type);
    // A new untitled document (not yet in the controller's list) holding the picture as it stands,
    // read back from a copy written into a fresh temporary folder; nothing on failure.
    std::shared_ptr<TLDocument> duplicateAndReturnError(std::optional<TavError>* error = nullptr);

    // --- Versions (TLDocumentVersions.cpp) ------------------------------------------------------
    // A document in viewing mode shows an earlier version of another while that one's versions
    // are browsed: reading a kept version gives only its preview, and its window is a version
    // window instead of the main window.
    bool isInViewingMode() const { return m_inViewingMode; }
    void setInViewingMode(bool viewing) { m_inViewingMode = viewing; }
    // Set only while a version in viewing mode is read whole, to be restored.
    bool restoringCopyFromVersionBrowser() const { return m_restoringCopyFromVersionBrowser; }
    // The version's full-size preview, read in viewing mode.
    const QImage& preview() const { return m_preview; }
    // Whether the path lies in the store of kept versions.
    static bool isInVersionStore(const QString& path);
    // In viewing mode: the version window, its preview loading. Whoever shows it takes it as a
    // child; the document closes and deletes it when it closes.
    void makeWindowControllers();
    const QList<QPointer<TLDocumentVersionWindowController>>& versionWindowControllers() const { return m_versionWindowControllers; }
    void closeDocumentVersionWindowIfNecessary();
    // The package the user last saved or opened: the document's file, or the newest kept version
    // once an autosave has written over the file; empty without one (untitled, drafts).
    QString lastSavedVersionURL() const;
    // Something to revert to: the document differs from the last saved package / it has kept
    // versions.
    bool canRevertDocumentToSaved() const;
    bool canBrowseDocumentVersions() const;
    // Asks first, then reads the last saved package in place of the picture.
    void revertDocumentToSaved();
    // The version (a document in viewing mode) read whole becomes the picture, as the one undo
    // step "Restore Version"; nothing changes when it cannot be read.
    std::optional<TavError> replaceContentsWithVersion(TLDocument& version);

    // --- Saving -----------------------------------------------------------------------------------
    // A save that starts while a package is being written in the background first waits for that
    // write to end: one package is never written by two at once.
    void saveToURLOfTypeForSaveOperationCompletionHandler(const QString& path, const QString& type, TLSaveOperation operation,
                                                          SaveCompletion completion);
    // Whether the save may capture the picture and write the package on a worker, its completion
    // coming back through the event loop: autosaves of the package form only, and none that a
    // close waits on. A picture the capture cannot take is then still written at once.
    bool canAsynchronouslyWriteToURLOfTypeForSaveOperation(const QString& path, const QString& type, TLSaveOperation operation) const;
    // Blocks until the background save (and any its completion started) has ended, its
    // completion called.
    void waitForAsynchronousSave();
    // Save with a file; Save As through the save panel for untitled documents and drafts.
    void saveDocumentWithCompletion(SaveCompletion completion);
    // The picture at the path in the type's form (the zipped document, else the package), every
    // layer encoded: nothing is carried over from an earlier file. A copy leaves the document's
    // layers marked as changed.
    std::optional<TavError> writeToURLOfTypeError(const QString& path, const QString& type,
                                                  TLDocumentStorage::WriteKind kind = TLDocumentStorage::WriteKind::Copy);
    // The kind follows the chosen file's own name: "….tavlora.zip" is the zipped document, any
    // other name the package, given the extension ".tavlora" when it lacks it.
    void saveDocumentAsWithCompletion(SaveCompletion completion);
    static QString saveAsDestinationForChosenPath(const QString& path);
    static QString determineSaveAlertTitleForSaveOperation(TLSaveOperation operation);
    static QString determineSaveAlertDescriptionForSaveOperation(const QString& name, TLSaveOperation operation);

    // --- Autosaving -------------------------------------------------------------------------------
    static bool autosavesInPlace() { return true; }
    void autosaveConditionallyWithCompletionHandler(SavedCompletion completion);
    void autosaveImmediatelyWithCompletionHandler(SavedCompletion completion);
    // An implicitly cancellable autosave is one nobody waits for (the periodic one, the one as the
    // user switches away): its first failure since the last successful save is presented here.
    void autosaveWithImplicitCancellabilityCompletionHandler(bool implicitlyCancellable, SaveCompletion completion);
    // TLDocumentAutosaverProtocol: one tick of the periodic autosaver's retries.
    void documentShouldAutosave() override { autosaveConditionallyWithCompletionHandler(nullptr); }
    bool isDocumentApplyingAnEffectInProgress() const override;
    bool isDocumentVideoProcessingInProgress() const override { return m_videoProcessingInProgress; }
    // The period setting changed (the preferences call it for every open document).
    void updatePeriodicAutosavingProperties() { m_autosaver->periodicAutosavingDelayDidChange(); }
    // In place for a document with a file, else elsewhere ("Autosave Information").
    TLSaveOperation autosavingOperation() const;
    // The name of an untitled document's draft: "Untitled".
    static QString defaultDraftName() { return TLFileFormatTavloraFileDraftName; }
    // The untitled document's draft: "Drafts"/"Untitled.tavlora", made unique.
    static QString draftDestinationForName(const QString& name);
    // The draft a quit turns an untitled document into: named as the document is ("Sketch" in
    // "Drafts"/"Sketch.tavlora"), so that it is reopened under its name.
    QString quitDraftDestination() const;
    static QString autosaveInformationDirectory();
    static QString draftsDirectory();

    // Hands a file to export: the document's own file, or a copy saved into a new temporary folder
    // for an untitled document; an empty path when that copy failed.
    void prepareForExport(std::function<void(const QString& path)> handler);

    // --- Closing ----------------------------------------------------------------------------------
    // Asks whether the document may close: unedited documents close; an edited document with a
    // file autosaves in place first; an edited untitled one gets the Save / Don't Save / Cancel
    // question. While quitting, an edited untitled document goes into a draft instead. When that
    // save fails, the user chooses between Save As, Don't Save and Cancel.
    void canCloseDocumentWithCompletionHandler(CloseCompletion completion, bool quitting = false);
    void close();

    // --- Gates and view state ---------------------------------------------------------------------
    bool canShowMenu() const;
    bool canShowViewMenu() const;
    static inline const QString kRevertDocumentToSavedAction = QStringLiteral("revertDocumentToSaved");
    static inline const QString kBrowseDocumentVersionsAction = QStringLiteral("browseDocumentVersions");
    // Menu commands reach the document only while it may act on menus; the revert commands also
    // need something to revert to.
    bool validateMenuItem(const QString& action) const;
    TavRect visibleRect() const { return visibleRectWithUntrimmed(false); }
    TavRect visibleRectWithUntrimmed(bool untrimmed) const;
    float zoom() const;
    float angle() const;
    bool mirror() const;
    float mipmapZoom() const;

    // --- Printing and export ------------------------------------------------------------------
    // The flattened picture at its pixel size.
    QImage exportAsOSImage() const;
    // The print panel for the flattened picture, fitted to the page.
    void printDocument();

    // --- Thumbnails -------------------------------------------------------------------------------
    QImage thumbnailOfSize(const TavSize& size);
    void invalidateThumbnails() { m_thumbnailCache.invalidateThumbnails(); }
    void precacheDefaultThumbnail() { thumbnailOfSize(TavSize(40, 40)); }
    TLDocumentThumbnailCache& thumbnailCache() { return m_thumbnailCache; }

    // --- Time-lapse recording (TLDocumentTimeLapse.cpp) ------------------------------------------
    // While the picture records, every completed edit adds a frame of it to the running segment,
    // taken once the document is idle, the application active and no gesture runs (retried every
    // 0.1 s until then). Converting and encoding happen on the segment writer's worker.
    const std::shared_ptr<TLVideoManager>& videoManager() const { return m_videoManager; }
    bool hasMovieFrameTimer() const { return bool(m_movieFrameTimer); }
    void createMovieFrameIfPossible();
    // Only while the document has no recorded video.
    void createFirstMovieFrameIfPossible();
    void movieFrameTimerAction();
    void invalidateMovieFrameTimer();
    // One frame now, whatever the document is doing; a new frame size finishes the segment and
    // starts the next one 0.2 s later.
    void createMovieFrame();
    QImage createVideoImageWithMaxSize();
    QImage createVideoImageWithSize(TavSize size);
    // Finishes the running segment once; the completion runs when it is complete, or at once when
    // no segment runs or a finish or merge is under way.
    void finishVideoWithCompletion(std::function<void()> completion);
    void cleanupVideo();
    // The "Purge Video?" question, asked when recording is switched off and video exists; "Purge"
    // deletes every segment of the document, saved or new.
    void showCleanAlertController();
    static QColorSpace imageColorSpace() { return QColorSpace(QColorSpace::SRgb); }
    static QString videoCodecType();
    static QString videoCodecTypeH264();
    static QString videoCodecTypeHEVC();
    static QString videoCodecTypeJPEG();

    // --- Time-lapse play and export (TLDocumentTimeLapseExport.cpp) -------------------------------
    // The document is saved (which finishes the running segment), then the merge of the saved
    // segments runs behind a progress sheet. Playing always adds the end credits and opens the
    // movie in the desktop's player; exporting hands it to the application's save panel. Either
    // way the document is idle again afterwards, with a movie or without one.
    void playVideoWithSpeed(float speed);
    void exportVideoWithSpeedIncludeEndCredits(float speed, bool includeEndCredits);
    // Copies the saved segments into the merge folder, writes the opening still (the first
    // recorded frame) and the closing still (the picture now, at the last segment's size), and
    // merges; a failed merge is answered once with the repair pass and a second merge. The
    // completion gets the movie or nothing.
    void prepareForMergingWithSpeedIncludeEndCreditsCompleteBlock(float speed, bool includeEndCredits, std::function<void(const QString& movieURL)> completion);
    // A Photo-JPEG still of the image in the merge folder: "first" for the opening (2 s), a
    // segment name after the copies for the closing (3 s). Nothing without an image.
    void createVideoWithImageEnding(const QImage& image, bool ending);
    // Every 0.1 s while a merge runs: "TLProgressUpdate" with its progress, 1 at the end.
    void updateMergeProgress();
    bool hasExportProgressBarTimer() const;

    // --- Undo ---------------------------------------------------------------------------------------
    bool isUsingTempUndoManager() const;
    void startUsingTempUndoManager(std::shared_ptr<TavUndoManager> undoManager);
    void endUsingTempUndoManager();

private:
    explicit TLDocument(std::shared_ptr<TLDocumentStorage> storage);
    void didBecomeActive(const TavNotification& notification);
    void willResignActive(const TavNotification& notification);
    void registerForUndoManagerNotifications();
    void unregisterFromUndoManagerNotifications();
    void undoManagerDidChange(const TavNotification& notification);
    // The save once the running time-lapse segment is complete.
    void saveAfterVideoFinished(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion completion);
    void saveWhenNoModalWindow(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion completion);
    void performSave(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion completion);
    // The end of every save that was written or failed: the document's file and change state, the
    // timers, then the caller's completion. Changes made since the picture was captured stay
    // unsaved.
    void didFinishSave(const QString& path, const QString& type, TLSaveOperation operation, const std::optional<TavError>& error,
                       const std::optional<TavError>& warning, bool changedSinceCapture, const SaveCompletion& completion);
    // A background save: the picture captured now, the package written on a worker; NO when the
    // storage cannot capture it.
    struct AsynchronousSave;
    // Whether the write of the operation keeps the package it replaces as a version.
    bool keepsVersionOfReplacedFile(TLSaveOperation operation) const;
    bool startAsynchronousSave(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion& completion);
    // Back on the main thread: the background save of that number ends, unless a save that waited
    // for it ended it already.
    void finishAsynchronousSave(uint64_t number);
    // The picture at the path; unchanged layer files are carried over from the original contents.
    std::optional<TavError> writeToURLOfTypeForSaveOperationOriginalContentsURLError(const QString& path, const QString& type,
                                                                                     TLSaveOperation operation, const QString& originalContents);
    QString originalContentsURL() const;
    void didWriteForSaveOperation(const QString& path, const QString& type, TLSaveOperation operation, bool changedSinceCapture);
    void removeVideoTemporaryDirectory();
    // The merge of the stills and the saved segments, with the repair pass after a failure.
    void mergeVideoWithClosingImage(const QImage& closing, TavSize finalSize, float speed, bool includeEndCredits,
                                    std::function<void(const QString& movieURL)> completion);
    void startMergeProgressTimer();
    // The timer stops and the bar shows the end.
    void endMergeProgress();
    void installCanvasDelegates();
    void presentFirstAutosaveFailure(const std::optional<TavError>& error);
    // A version in viewing mode read whole, as a restore needs it; nothing to do once read.
    std::optional<TavError> readVersionWhole();
    // Closes on YES, keeps the document on NO; Save runs Save As first.
    void answerCloseQuestion(TLDocumentHost::CloseAnswer choice, const CloseCompletion& answer);
    // The document's title in the window and the strip changed (name or edited state).
    void displayStateDidChange();

    std::shared_ptr<TLDocumentStorage> m_storage;
    std::shared_ptr<TavImage3> m_image;
    std::shared_ptr<TavCanvas> m_canvas;
    std::shared_ptr<TLCanvas2Controller> m_controller;
    std::shared_ptr<TavNotificationCenter> m_notificationCenter;
    std::shared_ptr<TavUndoManager> m_undoManager;
    std::shared_ptr<int> m_undoObserver;
    QString m_runtimeIdentifier;
    QString m_fileURL;
    QString m_fileType;
    QString m_untitledName;
    QString m_autosavedContentsFileURL;
    QString m_autosavedDraftFileURL;
    bool m_draft = false;
    // The file holds what an autosave in place wrote, not what the user saved or opened: the
    // next write over it keeps no version of it.
    bool m_fileHoldsAutosave = false;
    int m_changeCount = 0;
    // The part of the count made on a tool's temporary undo manager, taken back when it ends.
    int m_temporaryChangeCount = 0;
    // Counts every change, undo and redo: a background save compares it to see edits made after
    // its capture.
    uint64_t m_changeGeneration = 0;
    std::unique_ptr<AsynchronousSave> m_asynchronousSave;
    uint64_t m_asynchronousSaveCount = 0;
    bool m_unautosavedChanges = false;
    bool m_imported = false;
    bool m_beingClosed = false;
    bool m_videoProcessingInProgress = false;
    bool m_inViewingMode = false;
    bool m_restoringCopyFromVersionBrowser = false;
    QImage m_preview;
    QList<QPointer<TLDocumentVersionWindowController>> m_versionWindowControllers;
    std::shared_ptr<TLVideoManager> m_videoManager;
    std::unique_ptr<TavTimer> m_movieFrameTimer;
    std::unique_ptr<TavTimer> m_exportProgressBarTimer;
    // A failed background autosave was presented; cleared by the next successful save.
    bool m_autosaveFailurePresented = false;
    TLSaveOperation m_currentSaveOperation = TLSaveOperation::None;
    std::shared_ptr<TLDocumentAutosaver> m_autosaver;
    TLDocumentThumbnailCache m_thumbnailCache;
};
