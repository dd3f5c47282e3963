/*
 * Ties one open picture to its file: it reads, saves, autosaves, reverts, duplicates and closes
 * it, and counts the changes in between. Saves run through finishing the video, the modal-dialog
 * gate and performSave, which writes at once or captures the picture for a worker; both ways end
 * in didFinishSave. At most one worker write is pending, and methods that depend on its outcome
 * call waitForAsynchronousSave first. Undo notifications drive the change count, and a separate
 * generation number tells whether the picture changed while a write was under way. Continuations
 * that may run later mostly hold the document weakly.
 */
#include "model/documentmodel/TLDocument.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentImagePackage.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLVideoFileOperation.h"
#include "model/documents/TLVideoManager.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/storage/TavPackageLayout.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavErrorAdditions.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUuid>

#include <array>
#include <cmath>
#include <future>

namespace {
std::optional<TavError> unsupportedFormatOver(const std::optional<TavError>& cause)
{
    return tlerror::attachUnderlyingError(tlerror::unsupportedFileError(259), cause);
}

QString appDataSubdirectory(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

// The first free "<name>.tavlora" (then "<name> 2.tavlora", …) in the folder.
QString uniquePackagePath(const QString& name, const QString& folder)
{
    const QUrl url = urlexport::uniqueLocalFileURLWithExtensionParentDirectoryIsDirectory(name, TLFileFormatTavloraFileExtension,
                                                                                QUrl::fromLocalFile(folder), true);
    // The URL is that of a directory and may end in a slash, after which QFileInfo would find an
    // empty file name.
    QString path = url.toLocalFile();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// What a zipped version is unpacked up to when only its preview is read.
const QString kPreviewFileName = TavPackageLayout::previewBaseName + QLatin1Char('.') + TLFileFormatPNGFileExtension;

// The temporary folder an unpacked zipped document lies in (the package may be nested one deeper).
QString unpackFolderOfPackage(const QString& package)
{
    // The result gets deleted recursively, so it must be the unpack folder and nothing above it.
    // Both "X/Pic.tavlora" and "X/Pic-Temporary-Unzipped.tavlora/Pic.tavlora" answer "X".
    const QFileInfo parent(QFileInfo(package).absolutePath());
    if (parent.fileName().endsWith(QStringLiteral("-Temporary-Unzipped.tavlora"))) return parent.absolutePath();
    return parent.absoluteFilePath();
}
}  // namespace

// A save whose package is being written on a worker. The worker holds the pending write only.
struct TLDocument::AsynchronousSave {
    uint64_t number = 0;
    QString path;
    QString type;
    TLSaveOperation operation = TLSaveOperation::None;
    SaveCompletion completion;
    // The value of m_changeGeneration at capture. If the document's value differs when the write
    // ends, the file no longer holds the current picture.
    uint64_t changeGeneration = 0;
    std::shared_ptr<TLDocumentStorage::PendingWrite> write;
    std::future<std::optional<TavError>> result;
};

std::shared_ptr<TLDocument> TLDocument::create(std::shared_ptr<TLDocumentStorage> storage)
{
    // The autosaver and the observers need a shared pointer to the document, which does not exist
    // yet inside the constructor. Documents must therefore be made here.
    std::shared_ptr<TLDocument> document(new TLDocument(std::move(storage)));
    document->m_autosaver = TLDocumentAutosaver::createWithDocument(document);
    const auto center = TavNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(document, &TLDocument::didBecomeActive, TLDocumentController::TLDocumentDidBecomeActiveNotification,
                                          TavObjectRef(document));
    center->addObserverSelectorNameObject(document, &TLDocument::willResignActive, TLDocumentController::TLDocumentWillResignActiveNotification,
                                          TavObjectRef(document));
    return document;
}

TLDocument::TLDocument(std::shared_ptr<TLDocumentStorage> storage)
    : m_storage(std::move(storage)),
      m_canvas(TavCanvas::create()),
      m_notificationCenter(TavNotificationCenter::create()),
      m_undoObserver(std::make_shared<int>(0)),
      m_runtimeIdentifier(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
}

// The weak references held by queued completions have expired by now, so finishAsynchronousSave
// can no longer run for this document. The destructor waits on the future itself, and the save's
// completion is not called.
TLDocument::~TLDocument()
{
    closeDocumentVersionWindowIfNecessary();
    unregisterFromUndoManagerNotifications();
    // Nobody waits for the save any more, but its layers and the memory budget learn its outcome.
    if (m_asynchronousSave) m_asynchronousSave->write->finish(m_asynchronousSave->result.get());
}

bool TLDocument::isDocumentApplyingAnEffectInProgress() const
{
    return TLDocumentHost::shared().isEditingInProgress();
}

void TLDocument::cleanup()
{
    // After this the document has no image, undo manager or canvas, which is why other methods
    // test these pointers before use.
    unregisterFromUndoManagerNotifications();
    m_videoManager.reset();
    cleanupVideo();
    m_image.reset();
    m_undoManager.reset();
    m_canvas.reset();
}

// ---- Contents ---------------------------------------------------------------------------------

void TLDocument::setImage(std::shared_ptr<TavImage3> image)
{
    const auto center = TavNotificationCenter::defaultCenter();
    const auto self = shared_from_this();
    // A null image unloads the picture without posting either notification.
    if (image) center->postNotificationNameObject(TLDocumentWillLoadTavImageNotification, self);
    m_image = std::move(image);
    unregisterFromUndoManagerNotifications();
    // The image's own manager replaces whatever was observed before, including a tool's temporary
    // one. Observers are removed before the switch and added after it, so they are never
    // registered twice.
    m_undoManager = m_image ? m_image->undoManager() : nullptr;
    registerForUndoManagerNotifications();
    installCanvasDelegates();
    invalidateThumbnails();
    if (m_image && TLDocumentController::sharedDocumentController()->activeImage() == m_image) m_image->updateActiveLayer();
    if (m_image) center->postNotificationNameObject(TLDocumentDidLoadTavImageNotification, self);
}

void TLDocument::setController(std::shared_ptr<TLCanvas2Controller> controller)
{
    m_controller = std::move(controller);
    installCanvasDelegates();
}

// Called when either the image or the controller is set, so the two may arrive in any order; the
// delegates are installed once both are there.
void TLDocument::installCanvasDelegates()
{
    // A new picture (a revert, say) is served by the canvas that shows the document: a save then
    // takes the stroke still waiting for its display.
    if (!m_image || !m_controller) return;
    m_image->setColorProfileDelegate(m_controller);
    m_image->setPendingStrokeDelegate(m_controller);
}

TLVersion TLDocument::documentFormatVersion() const
{
    // Without an image or root layers the answer is a default-constructed version.
    const auto root = m_image ? m_image->rootLayers() : nullptr;
    return root ? root->documentFormatVersion() : TLVersion();
}

void TLDocument::didBecomeActive(const TavNotification&)
{
    if (m_image) m_image->updateActiveLayer();
    createFirstMovieFrameIfPossible();
}

void TLDocument::willResignActive(const TavNotification&)
{
    // Only the shown document's canvas draws.
    if (m_controller) m_controller->setEnabled(false);
}

void TLDocument::registerForUndoManagerNotifications()
{
    if (!m_undoManager) return;
    const auto center = TavNotificationCenter::defaultCenter();
    // The notification centre keeps the closure, so a strong reference in it would keep the
    // document alive.
    std::weak_ptr<TLDocument> weak = weak_from_this();
    // No object is named, so changes of all undo managers arrive here and undoManagerDidChange
    // sorts them out. That is needed while a temporary manager is in use, because steps on the
    // image's manager must still be counted.
    for (const QString& name : {TavUndoManager::DidUndoChangeNotification, TavUndoManager::DidRedoChangeNotification,
                                TavUndoManager::DidCloseUndoGroupNotification}) {
        center->addObserverSelectorNameObject(
            TavObjectRef(m_undoObserver),
            [weak](const TavNotification& notification) {
                if (const auto document = weak.lock()) document->undoManagerDidChange(notification);
            },
            name);
    }
}

void TLDocument::unregisterFromUndoManagerNotifications()
{
    // m_undoObserver is a token used for these registrations alone. Removing it leaves the
    // observers for becoming active and resigning active, registered under the document itself, in
    // place.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_undoObserver));
}

void TLDocument::undoManagerDidChange(const TavNotification& notification)
{
    const auto manager = notification.object<TavUndoManager>();
    if (!manager) return;
    const bool ofImage = m_image && manager == m_image->undoManager();
    if (ofImage) invalidateThumbnails();
    // The document counts the steps of its image's undo manager, and those of a tool's temporary
    // one while it is in use: the step an edit applies lands on the image's manager meanwhile.
    const bool temporary = !ofImage && manager == m_undoManager;
    if (!ofImage && !temporary) return;
    const ChangeKind kind = notification.name() == TavUndoManager::DidUndoChangeNotification   ? ChangeKind::Undone
                            : notification.name() == TavUndoManager::DidRedoChangeNotification ? ChangeKind::Redone
                                                                                                : ChangeKind::Done;
    // Temporary steps are counted twice, here and in the total, so that endUsingTempUndoManager
    // can take exactly their share out again.
    if (temporary) m_temporaryChangeCount += kind == ChangeKind::Undone ? -1 : 1;
    updateChangeCount(kind);
    createMovieFrameIfPossible();
}

bool TLDocument::isUsingTempUndoManager() const
{
    return m_undoManager != (m_image ? m_image->undoManager() : nullptr);
}

void TLDocument::startUsingTempUndoManager(std::shared_ptr<TavUndoManager> undoManager)
{
    m_undoManager = std::move(undoManager);
    // Announced so that undo menu items refresh; the switch itself is no change of the picture.
    unregisterFromUndoManagerNotifications();
    // Were the document still registered, its own handler would match this post to m_undoManager
    // and count it as a done step.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavUndoManager::DidCloseUndoGroupNotification, m_undoManager);
    registerForUndoManagerNotifications();
}

void TLDocument::endUsingTempUndoManager()
{
    // The temporary steps go with their manager: a cancelled edit leaves the count as it was,
    // an applied one keeps the step it left on the image's manager.
    const bool wasEdited = isDocumentEdited();
    // Say the count was 2 and the tool made 3 temporary steps, giving 5. Cancelling goes back to
    // 2; applying adds one step on the image's manager, so 6 − 3 leaves 3.
    m_changeCount -= m_temporaryChangeCount;
    m_temporaryChangeCount = 0;
    startUsingTempUndoManager(m_image ? m_image->undoManager() : nullptr);
    if (wasEdited != isDocumentEdited()) displayStateDidChange();
}

// ---- File -------------------------------------------------------------------------------------

QString TLDocument::displayName() const
{
    if (!m_fileURL.isEmpty()) {
        const QString name = QFileInfo(m_fileURL).completeBaseName();
        // "Pic.tavlora.zip" is "Pic", as "Pic.tavlora" is.
        return TLFileFormat::isTavloraZIPFile(QUrl::fromLocalFile(m_fileURL)) ? QFileInfo(name).completeBaseName() : name;
    }
    return m_untitledName.isEmpty() ? defaultDraftName() : m_untitledName;
}

void TLDocument::setDraft(bool draft)
{
    // The outcome depends on the save in progress, so didFinishSave has to call this before it
    // resets m_currentSaveOperation.
    m_draft = (isDiscardableNonDraft() && m_currentSaveOperation == TLSaveOperation::AutosaveAs) ? false : draft;
}

void TLDocument::updateChangeCount(ChangeKind kind)
{
    const bool wasEdited = isDocumentEdited();
    if (kind == ChangeKind::Done) m_autosaver->setAutosavingTimer();
    TavProcessingManager::sharedInstance().updateLastInputEvent();
    // The generation only grows: an edit and its undo bring the change count back but still show
    // that the picture moved on since a capture. Cleared and Autosaved do not alter the picture
    // and leave it alone.
    if (kind == ChangeKind::Done || kind == ChangeKind::Undone || kind == ChangeKind::Redone) ++m_changeGeneration;
    switch (kind) {
    case ChangeKind::Done:
    case ChangeKind::Redone:
        ++m_changeCount;
        m_unautosavedChanges = true;
        break;
    case ChangeKind::Undone:
        // Two edits and two undos return the count to where it was, yet the changes stay
        // unautosaved, because an autosave in between may have written the later state.
        --m_changeCount;
        m_unautosavedChanges = true;
        break;
    case ChangeKind::Cleared:
        m_changeCount = 0;
        m_temporaryChangeCount = 0;
        m_unautosavedChanges = false;
        break;
    // The change count is kept: an autosaved copy protects the changes, but the user has not saved
    // them yet.
    case ChangeKind::Autosaved:
        m_unautosavedChanges = false;
        break;
    }
    // The display is told only when the edited state flips, not on each step.
    if (wasEdited != isDocumentEdited()) displayStateDidChange();
}

void TLDocument::displayStateDidChange()
{
    TLDocumentHost::shared().documentDisplayStateDidChange(*this);
}

// ---- Reading ----------------------------------------------------------------------------------

std::optional<TavError> TLDocument::readFromURLOfTypeError(const QString& path, const QString& type)
{
    if (!TLFileFormat::isUTINative(type)) return unsupportedFormatOver(std::nullopt);
    // A version being browsed shows its preview alone, until a restore reads it whole.
    const bool previewOnly = m_inViewingMode && isInVersionStore(path) && !m_restoringCopyFromVersionBrowser;
    QString package = path;
    QString unpackFolder;
    if (type == TLFileFormatTavloraFileZipUTI) {
        std::optional<TavError> unzipError;
        package = previewOnly ? TLDocumentZipArchive::unzipTavloraFileAtURLUntilFileOutError(path, kPreviewFileName, &unzipError)
                              : TLDocumentZipArchive::unzipTavloraFileAtURLOutError(path, &unzipError);
        if (package.isEmpty()) return unsupportedFormatOver(unzipError);
        unpackFolder = unpackFolderOfPackage(package);
    }
    if (previewOnly) {
        // The preview must be loaded before its unpack folder is removed on the next line.
        m_preview = m_storage->readPreview(package);
        if (!unpackFolder.isEmpty()) QDir(unpackFolder).removeRecursively();
        return m_preview.isNull() ? unsupportedFormatOver(std::nullopt) : std::nullopt;
    }
    TLDocumentStorage::Read read = m_storage->readTavImage(package);
    // A failed read sets a null image here as well. revertToContentsOfURLOfTypeError relies on
    // that to notice the loss and put the earlier picture back.
    setImage(read.image);
    if (read.error) TLDocumentHost::shared().presentError(*read.error);
    // Videos are copied out of the package under this document's runtime identifier, which has to
    // happen before the unpack folder goes. A failure is shown to the user but does not fail the
    // read.
    if (const std::optional<TavError> videos = m_storage->readAndCopyVideosWithDocId(package, m_runtimeIdentifier))
        TLDocumentHost::shared().presentError(*videos);
    if (!unpackFolder.isEmpty()) QDir(unpackFolder).removeRecursively();
    if (!m_image) return unsupportedFormatOver(read.error);
    precacheDefaultThumbnail();
    return std::nullopt;
}

std::optional<TavError> TLDocument::revertToContentsOfURLOfTypeError(const QString& path, const QString& type)
{
    waitForAsynchronousSave();
    const std::shared_ptr<TavImage3> current = m_image;
    if (const auto error = readFromURLOfTypeError(path, type)) {
        // A file that no longer reads leaves the picture on screen as it was.
        if (!m_image) setImage(current);
        return error;
    }
    // Contents taken from the document's own file leave nothing to save. Contents from elsewhere,
    // such as an older version, differ from that file and count as an edit.
    updateChangeCount(urlexport::standardisedPath(path) == urlexport::standardisedPath(m_fileURL) ? ChangeKind::Cleared : ChangeKind::Done);
    if (TLDocumentController::sharedDocumentController()->activeDocument() == shared_from_this() && m_canvas) {
        m_canvas->fullRefreshSynchronously();
        m_canvas->updateCanvasFrame();
    }
    TLDocumentHost::shared().reloadDocumentStrip();
    return std::nullopt;
}

std::shared_ptr<TLDocument> TLDocument::duplicateAndReturnError(std::optional<TavError>* error)
{
    // The duplicate is made by writing a complete temporary package and reading it back into a new
    // document, so the two share no picture. The write in progress is settled first.
    waitForAsynchronousSave();
    if (const std::optional<TavError> unread = readVersionWhole()) {
        if (error) *error = unread;
        return nullptr;
    }
    const QString folder = TavDirectoryUtility::uniqueTemporarySubdirectory();
    const QString copy = folder + QLatin1Char('/') + TLFileFormatTavloraFileDraftName + QLatin1Char('.') + TLFileFormatTavloraFileExtension;
    // An empty folder name means no temporary folder could be made, and is reported as a failed
    // write. The write goes straight to the storage path, so this document's file, name and change
    // count stay as they are.
    std::optional<TavError> failure = folder.isEmpty() ? tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed)
                                                       : writeToURLOfTypeForSaveOperationOriginalContentsURLError(
                                                             copy, TLFileFormatTavloraFileUTI, TLSaveOperation::SaveTo,
                                                             originalContentsURL());
    std::shared_ptr<TLDocument> duplicate;
    if (!failure) {
        duplicate = create(m_storage);
        failure = duplicate->readFromURLOfTypeError(copy, TLFileFormatTavloraFileUTI);
        if (failure)
            duplicate.reset();
        else
            duplicate->markForAutosaving();
    }
    if (!folder.isEmpty()) QDir(folder).removeRecursively();
    // On success this also clears an error the caller may have left in the variable.
    if (error) *error = failure;
    return duplicate;
}

// ---- Saving -----------------------------------------------------------------------------------

QString TLDocument::determineSaveAlertTitleForSaveOperation(TLSaveOperation operation)
{
    return isAutosaveOperation(operation) ? TavLocalization::tr("TLDocument", "Autosaving") : TavLocalization::tr("TLDocument", "Saving");
}

QString TLDocument::determineSaveAlertDescriptionForSaveOperation(const QString& name, TLSaveOperation operation)
{
    const QString format = isAutosaveOperation(operation) ? TavLocalization::tr("TLDocument", "Autosaving \"%1\"...")
                                                          : TavLocalization::tr("TLDocument", "Saving \"%1\"...");
    return format.arg(name);
}

void TLDocument::saveToURLOfTypeForSaveOperationCompletionHandler(const QString& path, const QString& type, TLSaveOperation operation,
                                                                  SaveCompletion completion)
{
    waitForAsynchronousSave();
    // The running time-lapse segment is completed first, so that the package gets all of it.
    std::weak_ptr<TLDocument> weak = weak_from_this();
    // The completion may run after the document is gone; the save is then dropped and its
    // completion is not called.
    finishVideoWithCompletion([weak, path, type, operation, completion]() mutable {
        if (const auto document = weak.lock()) document->saveAfterVideoFinished(path, type, operation, std::move(completion));
    });
}

void TLDocument::saveAfterVideoFinished(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion completion)
{
    m_currentSaveOperation = operation;
    TLDocumentHost& host = TLDocumentHost::shared();
    const bool modal = host.isPresentingModalWindowControllers() && !m_imported;
    // An imported document is saved even under a modal dialog. For others a dialog postpones
    // explicit saves and saves during a close, while ordinary autosaves fall through to the branch
    // below.
    if (modal && (!isAutosaveOperation(operation) || m_beingClosed)) {
        // A save the user asked for, or one a close depends on, is never reported done unwritten:
        // it runs once the dialog is gone.
        m_currentSaveOperation = TLSaveOperation::None;
        saveWhenNoModalWindow(path, type, operation, std::move(completion));
        return;
    }
    QString destination = path;
    if (!m_imported && (isDiscardableNonDraft() || modal)) {
        if (modal || operation == TLSaveOperation::AutosaveAs) {
            // The first remembered path is kept. It has to be stored before the completion runs,
            // because when quitting that completion starts the autosave that looks for it.
            if (m_autosavedDraftFileURL.isEmpty()) m_autosavedDraftFileURL = path;
            // Success is reported although nothing was written; only the destination was noted.
            if (completion) completion(std::nullopt);
            m_autosaver->resetAutosavingTimer();
            m_currentSaveOperation = TLSaveOperation::None;
            return;
        }
        // The autosave after the noted destination does the real writing. An AutosaveElsewhere
        // arriving here is redirected to that path and turned into AutosaveAs, so that the
        // document becomes a draft when it succeeds. The path is cleared and so used once.
        if (isAutosaveOperation(operation) && !m_autosavedDraftFileURL.isEmpty()) {
            destination = m_autosavedDraftFileURL;
            operation = TLSaveOperation::AutosaveAs;
            m_currentSaveOperation = operation;
            m_autosavedDraftFileURL.clear();
        }
    }
    performSave(destination, type, operation, std::move(completion));
}

void TLDocument::saveWhenNoModalWindow(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion completion)
{
    // The save starts over from the public entry point, so a worker write or video segment begun
    // while the dialog was open is settled again.
    std::weak_ptr<TLDocument> weak = weak_from_this();
    TLDocumentHost::shared().performWhenModalWindowsClose([weak, path, type, operation, completion]() {
        if (const auto document = weak.lock()) document->saveToURLOfTypeForSaveOperationCompletionHandler(path, type, operation, completion);
    });
}

void TLDocument::performSave(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion completion)
{
    TLDocumentHost& host = TLDocumentHost::shared();
    if (!m_imported) {
        host.showProgressAlertWithTitleDesc(determineSaveAlertTitleForSaveOperation(operation),
                                            determineSaveAlertDescriptionForSaveOperation(QFileInfo(path).completeBaseName(), operation));
    }
    m_autosaver->resetAutosavingTimer();
    // A stroke still waiting for its display is part of what the user sees: it is saved with it.
    if (m_image) m_image->commitPendingStroke();
    // The completion is passed by reference and moved from only when the worker write really
    // starts. If the capture is refused it is still intact for the synchronous write below.
    if (canAsynchronouslyWriteToURLOfTypeForSaveOperation(path, type, operation) && startAsynchronousSave(path, type, operation, completion)) {
        host.hideProgressAlert();
        return;
    }
    const std::optional<TavError> error = writeToURLOfTypeForSaveOperationOriginalContentsURLError(path, type, operation, originalContentsURL());
    host.hideProgressAlert();
    didFinishSave(path, type, operation, error, m_storage->lastWriteWarning(), false, completion);
}

void TLDocument::didFinishSave(const QString& path, const QString& type, TLSaveOperation operation, const std::optional<TavError>& error,
                               const std::optional<TavError>& warning, bool changedSinceCapture, const SaveCompletion& completion)
{
    // The order matters: the file and change state are updated before the completion runs, so it
    // sees the document as saved. m_currentSaveOperation is cleared last, since both the draft
    // test and setDraft read it.
    if (!error) didWriteForSaveOperation(path, type, operation, changedSinceCapture);
    if (!error && warning) TLDocumentHost::shared().presentError(*warning);
    // An import skips the modal gate and the progress alert for its first save only.
    m_imported = false;
    // The changes are still unsaved: the next period tries again.
    if (error && isAutosaveOperation(operation)) m_autosaver->setAutosavingTimer();
    // A successful SaveTo wrote a copy elsewhere and proves nothing about the document's own
    // destination.
    if (!error && operation != TLSaveOperation::SaveTo) m_autosaveFailurePresented = false;
    if (completion) completion(error);
    // A draft exists only once its file was written.
    if (m_currentSaveOperation == TLSaveOperation::AutosaveAs && !error) setDraft(true);
    m_currentSaveOperation = TLSaveOperation::None;
}

std::optional<TavError> TLDocument::writeToURLOfTypeForSaveOperationOriginalContentsURLError(const QString& path, const QString& type,
                                                                                             TLSaveOperation operation, const QString& originalContents)
{
    // SaveTo writes a plain copy; the other operations write the document itself, with or without
    // keeping the file they replace as a version.
    const auto kind = operation == TLSaveOperation::SaveTo        ? TLDocumentStorage::WriteKind::Copy
                      : keepsVersionOfReplacedFile(operation) ? TLDocumentStorage::WriteKind::DocumentKeepingVersion
                                                              : TLDocumentStorage::WriteKind::Document;
    // Only the package carries unchanged layer files over; a zip is always written whole.
    if (type == TLFileFormatTavloraFileZipUTI || originalContents.isEmpty()) return writeToURLOfTypeError(path, type, kind);
    if (!m_image || path.isEmpty()) return tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    return m_storage->writePackage(*m_image, path, originalContents, m_runtimeIdentifier, kind);
}

bool TLDocument::keepsVersionOfReplacedFile(TLSaveOperation operation) const
{
    // Every state the user saved (or opened) is kept once, when a save or the first autosave in
    // place replaces it; the states autosaves wrote in between are not versions.
    if (operation == TLSaveOperation::SaveAs) return true;
    // Take a file just opened: the first autosave in place keeps the opened state and
    // didWriteForSaveOperation then sets the flag, so a second autosave keeps nothing. A Save
    // clears the flag, and the next autosave keeps that saved state.
    return (operation == TLSaveOperation::Save || operation == TLSaveOperation::AutosaveInPlace) && !m_fileHoldsAutosave;
}

bool TLDocument::canAsynchronouslyWriteToURLOfTypeForSaveOperation(const QString& path, const QString& type, TLSaveOperation operation) const
{
    // A zipped document is packed whole; a save the user asked for, and the save a close or quit
    // waits on, end written; without an event loop no completion could come back.
    return isAutosaveOperation(operation) && type == TLFileFormatTavloraFileUTI && !path.isEmpty() && m_image && !m_beingClosed &&
           QCoreApplication::instance();
}

bool TLDocument::startAsynchronousSave(const QString& path, const QString& type, TLSaveOperation operation, SaveCompletion& completion)
{
    // The picture is captured on this thread; the worker gets only the captured write and never
    // touches the live image.
    std::shared_ptr<TLDocumentStorage::PendingWrite> write =
        m_storage->capturePackageWrite(*m_image, path, originalContentsURL(), m_runtimeIdentifier, keepsVersionOfReplacedFile(operation));
    // No capture means the caller writes synchronously, so nothing may have been changed up to
    // this point.
    if (!write) return false;
    auto save = std::make_unique<AsynchronousSave>();
    save->number = ++m_asynchronousSaveCount;
    save->path = path;
    save->type = type;
    save->operation = operation;
    save->completion = std::move(completion);
    save->changeGeneration = m_changeGeneration;
    save->write = write;
    // The thread pool takes a copyable function, and a promise can only be moved, so it is held by
    // a shared pointer.
    auto result = std::make_shared<std::promise<std::optional<TavError>>>();
    save->result = result->get_future();
    QCoreApplication* application = QCoreApplication::instance();
    QThreadPool::globalInstance()->start([write, result, application, weak = weak_from_this(), number = save->number] {
        // The result is set before the completion is queued, so finishAsynchronousSave does not
        // block when called through the event loop. The queued call runs on the application
        // object's thread.
        result->set_value(write->write());
        QMetaObject::invokeMethod(application, [weak, number] {
            if (const auto document = weak.lock()) document->finishAsynchronousSave(number);
        }, Qt::QueuedConnection);
    });
    m_asynchronousSave = std::move(save);
    return true;
}

void TLDocument::finishAsynchronousSave(uint64_t number)
{
    // waitForAsynchronousSave may have finished this save before its queued call arrived. If save
    // 3 was settled that way and save 4 is running, the late call for 3 must not finish 4.
    if (!m_asynchronousSave || m_asynchronousSave->number != number) return;
    // The save is taken out of the member first, because its completion may start another one or
    // call waitForAsynchronousSave again.
    const std::unique_ptr<AsynchronousSave> save = std::move(m_asynchronousSave);
    const std::optional<TavError> error = save->result.get();
    save->write->finish(error);
    didFinishSave(save->path, save->type, save->operation, error, save->write->warning(), save->changeGeneration != m_changeGeneration,
                  save->completion);
}

// Blocks until the worker is done and runs the save's completion before returning. It loops
// because that completion may itself start a new worker write.
void TLDocument::waitForAsynchronousSave()
{
    while (m_asynchronousSave) finishAsynchronousSave(m_asynchronousSave->number);
}

std::optional<TavError> TLDocument::writeToURLOfTypeError(const QString& path, const QString& type, TLDocumentStorage::WriteKind kind)
{
    waitForAsynchronousSave();
    if (!m_image || path.isEmpty()) return tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    if (type == TLFileFormatTavloraFileZipUTI) return m_storage->writeZipped(*m_image, path, m_runtimeIdentifier, kind);
    // The empty original path means no existing package is named to take unchanged layer files
    // from.
    return m_storage->writePackage(*m_image, path, QString(), m_runtimeIdentifier, kind);
}

void TLDocument::adoptAutosavedContentsFileURL(const QString& path)
{
    // The autosaved copy gives the untitled document its name, but m_fileURL stays empty: the
    // document still has no file of its own.
    m_untitledName = QFileInfo(path).completeBaseName();
    m_autosavedContentsFileURL = path;
}

QString TLDocument::originalContentsURL() const
{
    // The autosaved copy of an untitled document holds its latest contents.
    return m_autosavedContentsFileURL.isEmpty() ? m_fileURL : m_autosavedContentsFileURL;
}

void TLDocument::didWriteForSaveOperation(const QString& path, const QString& type, TLSaveOperation operation, bool changedSinceCapture)
{
    // The file holds the picture as it was captured: later edits keep the document edited.
    const auto written = [&](ChangeKind kind) {
        // If the user drew while the worker wrote, the count is left as it is, say at 4 instead of
        // going to 0, and the document stays edited. The file path and type below are updated all
        // the same.
        if (!changedSinceCapture) updateChangeCount(kind);
    };
    switch (operation) {
    case TLSaveOperation::SaveTo:
    case TLSaveOperation::None:
        return;
    case TLSaveOperation::AutosaveElsewhere:
        // The document stays untitled: only the place of its autosaved copy is noted, and the
        // return skips the adoption of the path as its file.
        if (m_autosavedContentsFileURL != path) {
            m_autosavedContentsFileURL = path;
            TLDocumentHost::shared().openDocumentsDidChange();
        }
        written(ChangeKind::Autosaved);
        return;
    case TLSaveOperation::AutosaveAs:
        // The document gains a file here yet keeps its change count, as the user has not saved it.
        written(ChangeKind::Autosaved);
        break;
    case TLSaveOperation::SaveAs:
        m_draft = false;
        written(ChangeKind::Cleared);
        break;
    case TLSaveOperation::Save:
    case TLSaveOperation::AutosaveInPlace:
        written(ChangeKind::Cleared);
        break;
    }
    m_fileHoldsAutosave = isAutosaveOperation(operation);
    // Name and path are remembered before m_fileURL changes, because displayName is derived from
    // it.
    const QString previousName = displayName();
    const QString previousFile = m_fileURL;
    m_fileURL = QFileInfo(path).absoluteFilePath();
    m_fileType = type;
    if (displayName() != previousName) displayStateDidChange();
    if (m_fileURL != previousFile) TLDocumentHost::shared().openDocumentsDidChange();
    // The autosaved copy of an untitled document is superseded by its own file.
    if (!m_autosavedContentsFileURL.isEmpty()) {
        QDir(m_autosavedContentsFileURL).removeRecursively();
        m_autosavedContentsFileURL.clear();
    }
}

void TLDocument::saveDocumentWithCompletion(SaveCompletion completion)
{
    // Where and whether to save follows from the outcome of the write in progress.
    waitForAsynchronousSave();
    // A draft has a file, but the user did not choose its place, so saving one asks for a
    // destination like an untitled document does.
    if (m_fileURL.isEmpty() || m_draft) {
        saveDocumentAsWithCompletion(std::move(completion));
        return;
    }
    saveToURLOfTypeForSaveOperationCompletionHandler(m_fileURL, m_fileType, TLSaveOperation::Save, std::move(completion));
}

void TLDocument::saveDocumentAsWithCompletion(SaveCompletion completion)
{
    const QString chosen = TLDocumentHost::shared().runSavePanelForDocument(*this);
    if (chosen.isEmpty()) {
        // Cancelling is delivered as an error, so callers do not take the document for saved.
        // answerCloseQuestion recognises this code and shows no message for it.
        if (completion) completion(tlerror::unsupportedFileError(kUserCancelledErrorCode));
        return;
    }
    const QString destination = saveAsDestinationForChosenPath(chosen);
    const QString type = TLFileFormat::isTavloraZIPFile(QUrl::fromLocalFile(destination)) ? TLFileFormatTavloraFileZipUTI : TLFileFormatTavloraFileUTI;
    saveToURLOfTypeForSaveOperationCompletionHandler(destination, type, TLSaveOperation::SaveAs, std::move(completion));
}

QString TLDocument::saveAsDestinationForChosenPath(const QString& path)
{
    // A package folder named "picture.zip" would be neither opened as a package nor as a zip.
    if (TLFileFormat::isTavloraFile(QUrl::fromLocalFile(path)) || TLFileFormat::isTavloraZIPFile(QUrl::fromLocalFile(path))) return path;
    return path + QLatin1Char('.') + TLFileFormatTavloraFileExtension;
}

// ---- Autosaving -------------------------------------------------------------------------------

QString TLDocument::autosaveInformationDirectory()
{
    return appDataSubdirectory(QStringLiteral("Autosave Information"));
}

QString TLDocument::draftsDirectory()
{
    return appDataSubdirectory(QStringLiteral("Drafts"));
}

QString TLDocument::draftDestinationForName(const QString& name)
{
    return uniquePackagePath(name, draftsDirectory());
}

QString TLDocument::quitDraftDestination() const
{
    // A name that is no file name (one with a slash) keeps the default one.
    const QString named = draftDestinationForName(displayName());
    return named.isEmpty() ? draftDestinationForName(defaultDraftName()) : named;
}

TLSaveOperation TLDocument::autosavingOperation() const
{
    // A document without a file has no place of its own yet and is autosaved to a separate copy.
    return autosavesInPlace() && !m_fileURL.isEmpty() ? TLSaveOperation::AutosaveInPlace : TLSaveOperation::AutosaveElsewhere;
}

void TLDocument::autosaveConditionallyWithCompletionHandler(SavedCompletion completion)
{
    if (m_autosaver->shouldRetryAutosaveAttempt()) {
        m_autosaver->rescheduleAutosaveAttempt();
        // The attempt is put off, not failed: the completion hears false and the autosaver tries
        // again later.
        if (completion) completion(false);
        return;
    }
    autosaveImmediatelyWithCompletionHandler(std::move(completion));
}

void TLDocument::autosaveImmediatelyWithCompletionHandler(SavedCompletion completion)
{
    if (!hasUnautosavedChanges()) {
        // With nothing left to write the document already counts as saved.
        if (completion) completion(true);
        return;
    }
    autosaveWithImplicitCancellabilityCompletionHandler(true, [completion](const std::optional<TavError>& error) {
        if (completion) completion(!error);
    });
}

void TLDocument::autosaveWithImplicitCancellabilityCompletionHandler(bool implicitlyCancellable, SaveCompletion completion)
{
    // Where and whether to save follows from the outcome of the write in progress.
    waitForAsynchronousSave();
    if (implicitlyCancellable && !TLDocumentController::sharedDocumentController()->shouldAutosaveWhenAppBecomesInactive()) {
        // When such autosaves are not wanted the completion gets no error, though nothing was
        // written. Callers that must have a file on disk pass false for implicitlyCancellable.
        if (completion) completion(std::nullopt);
        return;
    }
    if (implicitlyCancellable) {
        std::weak_ptr<TLDocument> weak = weak_from_this();
        // The lambda captures the caller's completion by value before the variable is overwritten
        // with the wrapper, so it calls the original and not itself.
        completion = [weak, completion](const std::optional<TavError>& error) {
            if (const auto self = weak.lock()) self->presentFirstAutosaveFailure(error);
            if (completion) completion(error);
        };
    }
    const TLSaveOperation operation = autosavingOperation();
    QString destination = m_fileURL;
    // A later autosave goes to the same copy as before; a new unique name is sought only for the
    // first.
    if (operation == TLSaveOperation::AutosaveElsewhere)
        destination = m_autosavedContentsFileURL.isEmpty() ? uniquePackagePath(displayName(), autosaveInformationDirectory()) : m_autosavedContentsFileURL;
    const QString type = m_fileType.isEmpty() ? TLFileFormatTavloraFileUTI : m_fileType;
    saveToURLOfTypeForSaveOperationCompletionHandler(destination, type, operation, std::move(completion));
}

void TLDocument::presentFirstAutosaveFailure(const std::optional<TavError>& error)
{
    // Until a save succeeds again every retry fails the same way: the user hears of it once.
    if (!error || m_autosaveFailurePresented) return;
    m_autosaveFailurePresented = true;
    TLDocumentHost::shared().presentError(*error);
}

void TLDocument::prepareForExport(std::function<void(const QString& path)> handler)
{
    std::weak_ptr<TLDocument> weak = weak_from_this();
    autosaveWithImplicitCancellabilityCompletionHandler(true, [weak, handler](const std::optional<TavError>&) {
        const auto document = weak.lock();
        if (!document) return;
        // A document with a usable file is exported from there, whatever the autosave answered. A
        // discardable one has no file to offer, so a copy is written to a temporary folder, and an
        // empty path tells the handler that this failed.
        if (!document->isDiscardableNonDraft()) {
            handler(document->fileURL());
            return;
        }
        const QString folder = TavDirectoryUtility::uniqueTemporarySubdirectory();
        const QString destination = folder + QLatin1Char('/') + document->displayName() + QLatin1Char('.') + TLFileFormatTavloraFileExtension;
        document->saveToURLOfTypeForSaveOperationCompletionHandler(destination, TLFileFormatTavloraFileUTI, TLSaveOperation::SaveTo,
                                                                   [handler, destination](const std::optional<TavError>& error) {
                                                                       handler(error ? QString() : destination);
                                                                   });
    });
}

// ---- Closing ----------------------------------------------------------------------------------

void TLDocument::canCloseDocumentWithCompletionHandler(CloseCompletion completion, bool quitting)
{
    // Where and whether to save follows from the outcome of the write in progress.
    waitForAsynchronousSave();
    // From here on saves are written synchronously and wait for modal dialogs instead of being
    // skipped, so an answer of true rests on a finished write.
    m_beingClosed = true;
    // The edited state below must include a stroke that was drawn but not yet committed.
    if (m_image) m_image->commitPendingStroke();
    // The callbacks hold the document strongly, so it stays alive until the question of closing is
    // answered.
    const auto self = shared_from_this();
    CloseCompletion answer = [self, completion](bool shouldClose) {
        TLDocumentController::sharedDocumentController()->documentShouldCloseContextInfo(self, shouldClose, completion);
    };
    // A save that cannot be written leaves the choice to the user: another place, or no save.
    auto answerWithSaveResult = [self, answer](const std::optional<TavError>& error) {
        if (!error) {
            answer(true);
            return;
        }
        // This can go round more than once: if the user picks another place, answerCloseQuestion
        // saves there and answers by that result.
        self->answerCloseQuestion(TLDocumentHost::shared().askToSaveChangesOfDocumentAfterFailedSave(*self, *error), answer);
    };
    if (!isDocumentEdited() && !hasUnautosavedChanges()) {
        answer(true);
        return;
    }
    // A saved document is written in place without asking. A draft is treated this way only when
    // quitting, since closing just its window should ask what to do with it.
    if (!m_fileURL.isEmpty() && (!m_draft || quitting)) {
        saveToURLOfTypeForSaveOperationCompletionHandler(m_fileURL, m_fileType, TLSaveOperation::AutosaveInPlace, answerWithSaveResult);
        return;
    }
    if (quitting) {
        // The draft-creating autosave of an untitled document only remembers its destination; the
        // autosave that follows writes the draft there (also when an earlier autosave left nothing
        // unsaved: the draft is what is reopened at launch), so quitting loses nothing.
        saveToURLOfTypeForSaveOperationCompletionHandler(quitDraftDestination(), TLFileFormatTavloraFileUTI,
                                                         TLSaveOperation::AutosaveAs, [self, answerWithSaveResult](const std::optional<TavError>& error) {
                                                             // If the first save was really written, or failed,
                                                             // its result is the answer. Otherwise only the
                                                             // destination was noted and the draft is still to be
                                                             // written.
                                                             if (error || !self->isDiscardableNonDraft()) {
                                                                 answerWithSaveResult(error);
                                                                 return;
                                                             }
                                                             // Passing false keeps the inactivity setting from
                                                             // skipping this write, which would report success
                                                             // and lose the picture.
                                                             self->autosaveWithImplicitCancellabilityCompletionHandler(false, answerWithSaveResult);
                                                         });
        return;
    }
    answerCloseQuestion(TLDocumentHost::shared().askToSaveChangesOfDocument(*this), answer);
}

void TLDocument::answerCloseQuestion(TLDocumentHost::CloseAnswer choice, const CloseCompletion& answer)
{
    switch (choice) {
    case TLDocumentHost::CloseAnswer::Save:
        saveDocumentAsWithCompletion([answer](const std::optional<TavError>& error) {
            // A cancelled panel answers false without a message, so the document simply stays
            // open.
            if (error && !isUserCancelled(error)) TLDocumentHost::shared().presentError(*error);
            answer(!error);
        });
        return;
    case TLDocumentHost::CloseAnswer::DontSave:
        // The changes are given up: so is their autosaved copy.
        if (!m_autosavedContentsFileURL.isEmpty()) QDir(m_autosavedContentsFileURL).removeRecursively();
        answer(true);
        return;
    case TLDocumentHost::CloseAnswer::Cancel:
        answer(false);
        return;
    }
}

void TLDocument::close()
{
    waitForAsynchronousSave();
    // A version's view settings are not the user's.
    if (m_image && !m_inViewingMode) {
        m_image->commitPendingStroke();
        m_image->helpers().storeBasicSettings();
    }
    // Removing the document from the controller may drop the last other reference; this one keeps
    // it alive to the end of the method.
    const auto self = shared_from_this();
    const auto center = TavNotificationCenter::defaultCenter();
    center->postNotificationNameObject(TLDocumentWillCloseNotification, self);
    closeDocumentVersionWindowIfNecessary();
    // A retry timer would otherwise keep asking a document that is gone.
    m_autosaver->invalidate();
    m_videoManager.reset();
    cleanupVideo();
    // The working folder is purged after the video manager has been released and cleanupVideo has
    // run.
    removeVideoTemporaryDirectory();
    TLDocumentController::sharedDocumentController()->removeDocument(self);
    // Posted after the removal, so observers find the controller without this document.
    center->postNotificationNameObject(TLDocumentDidCloseNotification, self);
}

void TLDocument::removeVideoTemporaryDirectory()
{
    // The package holds every saved segment: nothing of the working folder outlives the document.
    TLVideoFileOperation::purgeVideoTemporaryDirectoryWithDocId(m_runtimeIdentifier);
}

// ---- Gates and view state ---------------------------------------------------------------------

bool TLDocument::canShowViewMenu() const
{
    return !TLDocumentHost::shared().isPresentingModalWindowControllers() && !TavProcessingManager::sharedInstance().hasToolGestureStarted();
}

bool TLDocument::canShowMenu() const
{
    const TLDocumentHost& host = TLDocumentHost::shared();
    return canShowViewMenu() && !TavProcessingManager::sharedInstance().hasControlGestureStarted() && !host.isEditingInProgress() &&
           host.activeToolAllowsSaving();
}

TavRect TLDocument::visibleRectWithUntrimmed(bool untrimmed) const
{
    const QWidget* view = m_canvas ? m_canvas->canvasView() : nullptr;
    const double width = view ? view->width() : 0;
    const double height = view ? view->height() : 0;
    const std::array<TavPoint, 4> corners{TavPoint(0, 0), TavPoint(width, 0), TavPoint(0, height), TavPoint(width, height)};
    // A rotated or mirrored canvas moves the corners, so all four are converted and their bounding
    // box is taken. A 100 × 100 view turned by 45° at zoom 1 covers a box about 141 units wide and
    // high.
    TavRect bounds = TavRect::null();
    for (const TavPoint& corner : corners) {
        const TavPoint p = m_canvas ? m_canvas->convertPointToDocumentSpace(corner) : corner;
        bounds = bounds.unionWith(TavRect(p, TavSize()));
    }
    // Trimming comes before the rounding to whole pixels. With untrimmed set, the box may reach
    // beyond the picture.
    if (!untrimmed && m_image) bounds = bounds.intersection(TavRect(TavPoint(), m_image->size()));
    return bounds.integral();
}

float TLDocument::zoom() const
{
    // Zoom, angle and mirroring are read from the active canvas, which may be showing another
    // document. Without one the zoom is 0.
    const auto canvas = TLDocumentController::sharedDocumentController()->activeCanvas();
    return canvas ? canvas->canvasZoom() : 0;
}

float TLDocument::angle() const
{
    const auto canvas = TLDocumentController::sharedDocumentController()->activeCanvas();
    return canvas ? canvas->canvasAngle() : 0;
}

bool TLDocument::mirror() const
{
    const auto canvas = TLDocumentController::sharedDocumentController()->activeCanvas();
    return canvas && canvas->mirror();
}

float TLDocument::mipmapZoom() const
{
    const int level = m_image ? m_image->mipmapLevel() : 1;
    // Each mipmap level above the first doubles the factor: at level 3 a zoom of 0.25 becomes 0.25
    // × 4 = 1. Without an image the level counts as 1 and the zoom is unchanged.
    return zoom() * float(std::pow(2.0, level - 1));
}

// ---- Printing and export ----------------------------------------------------------------------

QImage TLDocument::exportAsOSImage() const
{
    if (!m_image) return {};
    // The picture's own size is the limit and the scale is capped at 1, so the export is not
    // enlarged.
    return TLDocumentImagePackage(m_image, true).getOSImageWithMaxSizeMaxScale(m_image->size(), 1.0);
}

void TLDocument::printDocument()
{
    const QImage picture = exportAsOSImage();
    if (!picture.isNull()) TLDocumentHost::shared().runPrintPanelForPicture(picture, displayName());
}

QImage TLDocument::thumbnailOfSize(const TavSize& size)
{
    if (!m_image) return {};
    TLDocumentImagePackage source(m_image);
    return m_thumbnailCache.thumbnailOfSize(source, size);
}
