// The delegate's opening of files handed over from outside: requests gather into batches, a batch
// opens one file at a time in its order, each file goes by its kind to the documents, an importer
// or the preset libraries, and the batch ends with its last document in front. The chain moves on
// only from the routes' completions, which arrive on the main thread, possibly later.

#include "app/shell/TLAppDelegate.h"

#include "app/shell/TLAppController.h"
#include "engine/presets/TavPresetManager.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLMessagePresenter.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documents/TLFileFormat.h"
#include "platform/TavClock.h"
#include "platform/TavError.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"

#include <QFileInfo>
#include <QUrl>

namespace {

bool isDocumentFile(const QString& path) { return TLFileFormat::isFileSupported(QUrl::fromLocalFile(path)); }

// A picture scaled down to fit the engine's limit opened all the same: that notice is no failure.
bool isSuccess(const std::optional<TavError>& error)
{
    for (const TavError* e = error ? &*error : nullptr; e; e = e->underlying.get()) {
        if (e->domain == TavError::kDomain && e->code == tlerror::TLDocumentErrorImageScaledDown) return true;
    }
    return !error;
}

}  // namespace

bool TLAppDelegate::applicationOpenFile(const QString& path)
{
    m_filesToBeOpened.append(path);
    return applicationOpenFileShowFile(path, path);
}

void TLAppDelegate::scheduleFileOpeningWithFiles(const QStringList& paths)
{
    const bool wasEmpty = m_filesToBeOpened.isEmpty();
    m_filesToBeOpened += paths;
    if (!wasEmpty || m_filesToBeOpened.isEmpty()) return;
    std::weak_ptr<TLAppDelegate*> weak = m_self;
    m_batchTimer = TavTimerService::shared().scheduleTimer(kFileOpeningBatchDelay, false, [weak] {
        if (const auto self = weak.lock()) (*self)->openFiles();
    });
}

void TLAppDelegate::openFiles()
{
    m_batchTimer.reset();
    if (m_filesToBeOpened.isEmpty()) return;
    // A copy: the queue changes under the route.
    const QString first = m_filesToBeOpened.first();
    applicationOpenFileShowFile(first, findLastTavloraDocumentCandidate(m_filesToBeOpened));
}

QString TLAppDelegate::findLastTavloraDocumentCandidate(const QStringList& paths)
{
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        if (isDocumentFile(*it)) return *it;
    }
    return {};
}

bool TLAppDelegate::applicationOpenFileShowFile(const QString& path, const QString& showPath)
{
    m_filesInFlight.append(path);
    if (!isDocumentFile(path) && !TavPresetManager::sharedInstance().isFileSupported(QFileInfo(path).fileName())) {
        applicationDidOpenFileSuccessfullyShouldShowFile(path, false, showPath);
        return false;
    }
    const auto documents = TLDocumentController::sharedDocumentController();
    if (const auto open = documents->documentForURL(path)) {
        const bool wasActive = documents->activeDocument() == open;
        const auto selected = documents->selectDocument(open);
        if (!wasActive && selected) TLAppController::sharedInstance()->showDocument(selected);
        applicationDidOpenFileSuccessfullyShouldShowFile(path, true, showPath);
        return true;
    }
    const QString name = QFileInfo(path).completeBaseName();
    TLDocumentHost::shared().showProgressAlertWithTitleDesc(name, TavLocalization::tr("Alerts", "Opening \"%1\"...").arg(name));
    m_filesShowingSheet.append(path);
    openFileOfKnownKind(path, showPath);
    return true;
}

void TLAppDelegate::openFileOfKnownKind(const QString& path, const QString& showPath)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (!TLFileFormat::isFileSupported(url)) return importPresetFile(path, showPath);
    if (TLFileFormat::isRAWFile(url)) TLRAWFileImporter::sharedInstance().showRAWAlertWithURLJpgAllowedCompletion(path, true, nullptr);
    std::weak_ptr<TLAppDelegate*> weak = m_self;
    const bool native = TLFileFormat::isFileNative(url);
    TLDocumentController::sharedDocumentController()->routeFileForOpening(
        path, [weak, path, showPath, native](const std::shared_ptr<TLDocument>& document, const std::optional<TavError>& error) {
            if (native && !error) TLMessagePresenter::showMaskConversionWarningForDocument(document);
            const bool success = isSuccess(error);
            if (const auto self = weak.lock())
                (*self)->applicationDidOpenFileSuccessfullyShouldShowFile(path, success, showPath, success ? std::nullopt : error);
        });
}

void TLAppDelegate::importPresetFile(const QString& path, const QString& showPath)
{
    std::weak_ptr<TLAppDelegate*> weak = m_self;
    TavPresetManager::sharedInstance().importFromURLPrefContainerAppendCompletion(
        path, nullptr, false, [weak, path, showPath](const std::optional<TavError>& error) {
            if (const auto self = weak.lock()) (*self)->applicationDidOpenFileSuccessfullyShouldShowFile(path, !error, showPath, error);
        });
}

void TLAppDelegate::applicationDidOpenFileSuccessfullyShouldShowFile(const QString& file, bool success, const QString& shownFile,
                                                                     const std::optional<TavError>& error)
{
    // Copies: the caller's strings may live in the queue this changes.
    const QString path = file, showPath = shownFile;
    m_filesToBeOpened.removeOne(path);
    m_filesInFlight.removeOne(path);
    dismissProgressAlertIfNecessarySuccess(path, success);
    if (!m_filesToBeOpened.isEmpty()) {
        // A single file opened while a batch runs ends before the batch's file: that one is still
        // opening and moves the chain on itself, rather than being opened twice.
        const QString next = m_filesToBeOpened.first();
        if (!m_filesInFlight.contains(next)) applicationOpenFileShowFile(next, showPath);
    } else if (!showPath.isEmpty()) {
        TLAppController::sharedInstance()->selectAndShowDocumentAtPath(showPath);
    }
    applicationReplyToFileOpenSuccess(path, success, error);
}

void TLAppDelegate::dismissProgressAlertIfNecessarySuccess(const QString& path, bool success)
{
    // Only the file's own sheet: one refused before it showed any must not take down another's.
    if (!m_filesShowingSheet.removeOne(path)) return;
    const QUrl url = QUrl::fromLocalFile(path);
    if (success && (TLFileFormat::isImageFile(url) || TLFileFormat::isAdobePSDFile(url))) return;
    TLDocumentHost::shared().hideProgressAlert();
}

void TLAppDelegate::applicationReplyToFileOpenSuccess(const QString& path, bool success, const std::optional<TavError>& error)
{
    if (success || path.isEmpty()) return;
    // Nobody else on this desktop re-routes a refused file: a document file (the zipped one
    // included) is tried once more by the documents' own open, anything else tells its own error.
    const bool documentFile = !TLDocumentController::typeForContentsOfURL(path).isEmpty();
    if (error && !documentFile) return TLDocumentHost::shared().presentError(*error);
    TLDocumentController::sharedDocumentController()->openDocumentWithContentsOfURLDisplayCompletionHandler(
        path, true, [](const std::shared_ptr<TLDocument>&, bool, const std::optional<TavError>& openError) {
            if (openError) TLDocumentHost::shared().presentError(*openError);
        });
}
