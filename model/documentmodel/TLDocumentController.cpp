#include "model/documentmodel/TLDocumentController.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentAutosaver.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentLayerPasteboard.h"
#include "model/documentmodel/TLDocumentStorage.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "model/documents/TLDocumentZipArchive.h"
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLItemReplacement.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoHooks.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>

namespace {
// The path with links and "." or ".." resolved; the cleaned absolute path for a file that does not exist.
QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
}  // namespace

std::shared_ptr<TLDocumentController> TLDocumentController::sharedDocumentController()
{
    static const std::shared_ptr<TLDocumentController> controller = [] {
        std::shared_ptr<TLDocumentController> created(new TLDocumentController);
        created->m_storage = TLDocumentStorage::createPackageStorage();
        created->m_undoHooks = TavUndoHooks::create();
        TLItemReplacement().recoverInterruptedReplacements();
        TavDocumentControllerInterface::setSharedDocumentController(created);
        created->registerApplicationNotifications();
        return created;
    }();
    return controller;
}

TLDocumentController::TLDocumentController() : m_layerPasteboard(std::make_unique<TLDocumentLayerPasteboard>()) {}

TLDocumentController::~TLDocumentController()
{
    unregisterApplicationNotifications();
}

void TLDocumentController::registerApplicationNotifications()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || m_applicationStateConnection) return;
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    m_applicationStateConnection =
        QObject::connect(application, &QGuiApplication::applicationStateChanged, application, [weak](Qt::ApplicationState state) {
            const auto self = weak.lock();
            if (!self) return;
            if (state == Qt::ApplicationActive)
                self->applicationWillBecomeActive();
            else
                self->applicationWillResignActive();
        });
}

void TLDocumentController::unregisterApplicationNotifications()
{
    QObject::disconnect(m_applicationStateConnection);
    m_applicationStateConnection = {};
}

TLDocumentLayerPasteboard& TLDocumentController::layerPasteboard()
{
    return *m_layerPasteboard;
}

// ---- Active document --------------------------------------------------------------------------

void TLDocumentController::setActiveDocument(const DocumentPtr& document)
{
    const DocumentPtr active = activeDocument();
    if (active && active == document) return;
    const auto center = TavNotificationCenter::defaultCenter();
    // New documents take their guide, grid, perspective and symmetry settings from the ones stored here.
    const auto storeBasicSettings = [&document] {
        if (document && document->image()) document->image()->helpers().storeBasicSettings();
    };
    if (active) {
        storeBasicSettings();
        center->postNotificationNameObject(TLDocumentWillResignActiveNotification, active);
    }
    m_activeDocument = document;
    if (document) {
        storeBasicSettings();
        center->postNotificationNameObject(TLDocumentDidBecomeActiveNotification, document);
        center->postNotificationName(TavColorProfileChangedNotification);
    }
}

std::shared_ptr<TavImage3> TLDocumentController::activeImage() const
{
    const DocumentPtr active = activeDocument();
    return active ? active->image() : nullptr;
}

std::shared_ptr<TavNotificationCenter> TLDocumentController::activeCenter() const
{
    const DocumentPtr active = activeDocument();
    return active ? active->notificationCenter() : nullptr;
}

std::shared_ptr<TavCanvas> TLDocumentController::activeCanvas() const
{
    const DocumentPtr active = activeDocument();
    return active ? active->canvas() : nullptr;
}

QString TLDocumentController::activeDocumentFileURL() const
{
    const DocumentPtr document = activeDocument();
    return document ? document->fileURL() : QString();
}

TavRect TLDocumentController::activeDocumentVisibleRect() const
{
    const DocumentPtr active = activeDocument();
    return active ? active->visibleRect() : TavRect::zero();
}

bool TLDocumentController::activeDocumentIsUsingTempUndoManager() const
{
    const DocumentPtr active = activeDocument();
    return active && active->isUsingTempUndoManager();
}

void TLDocumentController::activeDocumentStartUsingTempUndoManager(const std::shared_ptr<TavUndoManager>& undoManager)
{
    if (const DocumentPtr active = activeDocument()) active->startUsingTempUndoManager(undoManager);
}

void TLDocumentController::activeDocumentEndUsingTempUndoManager()
{
    if (const DocumentPtr active = activeDocument()) active->endUsingTempUndoManager();
}

int TLDocumentController::activeDocumentIndex() const
{
    const DocumentPtr active = activeDocument();
    return active ? int(m_documents.indexOf(active)) : -1;
}

TLDocumentController::DocumentPtr TLDocumentController::nextDocument() const
{
    if (m_documents.isEmpty()) return nullptr;
    const int index = activeDocumentIndex();
    return m_documents.at(index < 0 ? 0 : (index + 1) % m_documents.size());
}

TLDocumentController::DocumentPtr TLDocumentController::previousDocument() const
{
    if (m_documents.isEmpty()) return nullptr;
    const int index = activeDocumentIndex();
    return m_documents.at(index <= 0 ? m_documents.size() - 1 : index - 1);
}

TLDocumentController::DocumentPtr TLDocumentController::selectDocument(const DocumentPtr& document)
{
    const int index = int(m_documents.indexOf(document));
    return index < 0 ? nullptr : selectDocumentAtIndex(index);
}

TLDocumentController::DocumentPtr TLDocumentController::selectDocumentAtIndex(int index)
{
    if (index < 0 || index >= m_documents.size()) return nullptr;
    DocumentPtr document = m_documents.at(index);
    setActiveDocument(document);
    return document;
}

void TLDocumentController::selectAndShowDocumentAfterAutosave(const DocumentPtr& document)
{
    if (!document || document == activeDocument()) return;
    std::weak_ptr<TLDocument> chosen = document;
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    autosaveActiveDocumentIfNecessary([weak, chosen](const std::optional<TavError>&) {
        const auto self = weak.lock();
        const auto document = chosen.lock();
        if (self && document && self->selectDocument(document)) TLDocumentHost::shared().showDocument(document);
    });
}

// ---- List -------------------------------------------------------------------------------------

void TLDocumentController::addDocument(const DocumentPtr& document)
{
    if (!document || m_documents.contains(document)) return;
    m_documents.append(document);
    TLDocumentHost::shared().addDocumentToWindowMenu(document);
    announceOpenDocumentsChange();
}

void TLDocumentController::announceOpenDocumentsChange()
{
    if (!m_reopeningAtLaunch) TLDocumentHost::shared().openDocumentsDidChange();
}

void TLDocumentController::removeDocument(const DocumentPtr& document)
{
    const int active = activeDocumentIndex();
    const int removed = int(m_documents.indexOf(document));
    if (removed < 0) return;
    if (document->controller()) document->controller()->cleanup();
    TLDocumentHost::shared().removeDocumentFromWindowMenu(document);
    m_documents.removeAt(removed);
    if (m_documents.isEmpty())
        setActiveDocument(nullptr);
    else if (active == removed)
        selectDocumentAtIndex(active == 0 ? 0 : active - 1);
    announceOpenDocumentsChange();
}

TLDocumentController::DocumentPtr TLDocumentController::documentForURL(const QString& path) const
{
    if (path.isEmpty()) return nullptr;
    const QString wanted = canonicalPath(path);
    for (const DocumentPtr& document : m_documents) {
        if (!document->fileURL().isEmpty() && canonicalPath(document->fileURL()) == wanted) return document;
    }
    return nullptr;
}

TLDocumentController::DocumentPtr TLDocumentController::failsafeDocumentForURL(const QString& path) const
{
    if (DocumentPtr document = documentForURL(path)) return document;
    return m_documents.isEmpty() ? nullptr : m_documents.last();
}

TLDocumentController::DocumentPtr TLDocumentController::documentForTavImage(const std::shared_ptr<TavImage3>& image) const
{
    for (const DocumentPtr& document : m_documents) {
        if (document->image() == image) return document;
    }
    return nullptr;
}

TLDocumentController::DocumentPtr TLDocumentController::documentForUndoManager(const std::shared_ptr<TavUndoManager>& undoManager) const
{
    for (const DocumentPtr& document : m_documents) {
        if (document->undoManager() == undoManager) return document;
    }
    return nullptr;
}

TLDocumentController::DocumentPtr TLDocumentController::documentForRuntimeIdentifier(const QString& identifier) const
{
    for (const DocumentPtr& document : m_documents) {
        if (document->runtimeIdentifier() == identifier) return document;
    }
    return nullptr;
}

QStringList TLDocumentController::documentURLs() const
{
    QStringList urls;
    for (const DocumentPtr& document : m_documents) {
        if (!document->fileURL().isEmpty()) urls.append(document->fileURL());
    }
    return urls;
}

// ---- Creating and opening ---------------------------------------------------------------------

QString TLDocumentController::nextUntitledName() const
{
    QStringList names;
    for (const DocumentPtr& document : m_documents) names.append(document->displayName());
    QString name = TLFileFormatTavloraFileDraftName;
    for (int counter = 2; names.contains(name); ++counter) name = TLFileFormatTavloraFileDraftName + QLatin1Char(' ') + QString::number(counter);
    return name;
}

TLDocumentController::DocumentPtr TLDocumentController::duplicateDocumentWithContentsOfURLCopyingDisplayNameError(const DocumentPtr& document,
                                                                                                           std::optional<TavError>* error)
{
    DocumentPtr duplicate = document->duplicateAndReturnError(error);
    if (!duplicate) return nullptr;
    duplicate->setUntitledName(nextUntitledName());
    addDocument(duplicate);
    selectDocument(duplicate);
    TLDocumentHost::shared().showDocument(duplicate);
    return duplicate;
}

TLDocumentController::DocumentPtr TLDocumentController::duplicateDocumentWithContentsOfURLCopyingDisplayNameError(
    const QString& path, bool copying, const QString& displayName, std::optional<TavError>* error)
{
    const QString file = canonicalPath(path);
    const QString type = typeForContentsOfURL(file);
    std::optional<TavError> failure = type.isEmpty() ? std::optional<TavError>(tlerror::unsupportedFileError(259)) : std::nullopt;
    DocumentPtr document = TLDocument::create(m_storage);
    if (!failure) failure = document->readFromURLOfTypeError(file, type);
    if (error) *error = failure;
    if (failure) return nullptr;
    if (copying) {
        document->setUntitledName(displayName.isEmpty() ? nextUntitledName() : displayName);
        document->markForAutosaving();
    } else {
        document->setFileURL(file);
        document->setFileType(type);
    }
    addDocument(document);
    selectDocument(document);
    TLDocumentHost::shared().showDocument(document);
    return document;
}

TLDocumentController::DocumentPtr TLDocumentController::makeDocumentForViewingVersionAtURL(const QString& path) const
{
    DocumentPtr version = TLDocument::create(m_storage);
    version->setInViewingMode(true);
    version->setFileURL(path);
    version->setFileType(typeForContentsOfURL(path));
    // A version that cannot be read is still shown: its window finds what preview there is.
    version->readFromURLOfTypeError(path, version->fileType());
    version->makeWindowControllers();
    return version;
}

QString TLDocumentController::typeForContentsOfURL(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && TLFileFormat::isTavloraFile(QUrl::fromLocalFile(path))) return TLFileFormatTavloraFileUTI;
    if (info.isFile() && TLDocumentZipArchive::isDocumentInZipFormat(path)) return TLFileFormatTavloraFileZipUTI;
    return {};
}

void TLDocumentController::openDocumentWithContentsOfURLDisplayCompletionHandler(const QString& path, bool display, OpenCompletion completion)
{
    openDocumentForURLWithContentsOfURLDisplayCompletionHandler(path, path, display, std::move(completion));
}

void TLDocumentController::openDocumentForURLWithContentsOfURLDisplayCompletionHandler(const QString& path, const QString& contentsPath,
                                                                                        bool display, OpenCompletion completion)
{
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    autosaveActiveDocumentIfNecessary([weak, path, contentsPath, display, completion](const std::optional<TavError>&) {
        const auto self = weak.lock();
        if (!self) return;
        if (DocumentPtr open = self->documentForURL(path)) {
            self->selectDocument(open);
            if (display) TLDocumentHost::shared().showDocument(open);
            if (completion) completion(open, true, std::nullopt);
            return;
        }
        const QString file = path.isEmpty() ? QString() : canonicalPath(path);
        const QString contents = canonicalPath(contentsPath);
        const QString type = typeForContentsOfURL(contents);
        DocumentPtr document = TLDocument::create(self->m_storage);
        if (const auto error = document->readFromURLOfTypeError(contents, type)) {
            if (completion) completion(nullptr, false, error);
            return;
        }
        document->setFileURL(file);
        document->setFileType(type);
        // An untitled document comes back under the name its autosave was written with, and goes
        // on autosaving there.
        if (file.isEmpty()) document->adoptAutosavedContentsFileURL(contents);
        // Contents read from elsewhere (an autosave) are not in the file yet.
        if (contents != file) document->updateChangeCount(TLDocument::ChangeKind::Done);
        self->addDocument(document);
        // The strip lists the new document beside the one that was active.
        self->reloadDocumentMenuIfNecessary(document);
        self->selectDocument(document);
        if (display) TLDocumentHost::shared().showDocument(document);
        if (completion) completion(document, false, std::nullopt);
    });
}

// ---- Menus ------------------------------------------------------------------------------------

bool TLDocumentController::validateMenuItem(const QString& action) const
{
    const DocumentPtr active = activeDocument();
    if (active && !active->canShowMenu()) return false;
    if (action == kNewDocumentFromClipboardAction) return TLPasteboardController::sharedInstance().canCopyFromPasteboard();
    if (action == kNewDocumentInCurrentSizeAction) return active != nullptr;
    return true;
}

// ---- Autosave ---------------------------------------------------------------------------------

bool TLDocumentController::shouldAutosaveWhenAppBecomesInactive() const
{
    return TLSettings::boolForKey(TLSettingDocumentAutosavingInteractionBased) || !m_applicationInactive;
}

void TLDocumentController::autosaveActiveDocumentIfNecessary(ErrorBlock then)
{
    const DocumentPtr active = activeDocument();
    if (TLSettings::boolForKey(TLSettingDocumentAutosavingInteractionBased) && active && active->hasUnautosavedChanges()) {
        active->autosaveWithImplicitCancellabilityCompletionHandler(true, [then](const std::optional<TavError>& error) {
            if (then) then(error);
        });
        // The user leaves the document: what follows (opening its file again, say) finds it written.
        active->waitForAsynchronousSave();
        return;
    }
    if (then) then(std::nullopt);
}

// ---- Closing and reopening --------------------------------------------------------------------

void TLDocumentController::closeAllDocumentsWithDelegateDidCloseAllSelectorContextInfo(DidCloseAll didCloseAll, bool quitting)
{
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    auto finish = [weak, didCloseAll](bool closedAll) {
        if (didCloseAll)
            didCloseAll(closedAll);
        else if (const auto self = weak.lock())
            self->documentControllerDidCloseAllContextInfo(closedAll);
    };
    if (m_documents.isEmpty()) {
        finish(true);
        return;
    }
    m_documents.last()->canCloseDocumentWithCompletionHandler(
        [weak, didCloseAll, quitting, finish](bool shouldClose) {
            const auto self = weak.lock();
            if (!self) return;
            if (shouldClose)
                self->closeAllDocumentsWithDelegateDidCloseAllSelectorContextInfo(didCloseAll, quitting);
            else
                finish(false);
        },
        quitting);
}

void TLDocumentController::documentControllerDidCloseAllContextInfo(bool didCloseAll)
{
    TLDocumentHost& host = TLDocumentHost::shared();
    if (didCloseAll) {
        host.closeMainWindow();
        return;
    }
    host.reloadDocumentStrip();
    if (const DocumentPtr active = activeDocument()) host.showDocument(active);
}

void TLDocumentController::documentShouldCloseContextInfo(const DocumentPtr& document, bool shouldClose, const CloseCompletion& completion)
{
    document->setBeingClosed(false);
    if (shouldClose) {
        document->close();
        if (!m_documents.isEmpty()) {
            std::weak_ptr<TLDocumentController> weak = weak_from_this();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak] {
                    const auto self = weak.lock();
                    if (const DocumentPtr active = self ? self->activeDocument() : nullptr) TLDocumentHost::shared().showDocument(active);
                },
                Qt::QueuedConnection);
        }
    }
    if (completion) completion(shouldClose);
}

void TLDocumentController::reopenDocumentForURLWithContentsOfURLDisplayCompletionHandler(const QString& path, const QString& contentsPath,
                                                                                          bool display, OpenCompletion completion)
{
    if (TLSettings::boolForKey(TLSettingLastActiveDocumentBeingOpenedKey)) {
        TLSettings::setBoolForKey(false, TLSettingLastActiveDocumentBeingOpenedKey);
        if (completion) completion(nullptr, false, std::nullopt);
        return;
    }
    TLSettings::setBoolForKey(true, TLSettingLastActiveDocumentBeingOpenedKey);
    openDocumentForURLWithContentsOfURLDisplayCompletionHandler(
        path, contentsPath, display, [completion](const DocumentPtr& document, bool alreadyOpen, const std::optional<TavError>& error) {
            TLSettings::setBoolForKey(false, TLSettingLastActiveDocumentBeingOpenedKey);
            if (completion) completion(document, alreadyOpen, error);
        });
}

void TLDocumentController::enableAutosaving(bool enable)
{
    TLDocumentAutosaver::setSwitchedOn(enable);
}

double TLDocumentController::autosavingDelay() const
{
    return TLDocumentAutosaver::isSwitchedOn() ? kAutosavingDelay : 0.0;
}

namespace {
// The documents of the last run, reopened one after the other: each open may finish later, and
// the list keeps the order of the last run. Each step holds the chain until its open completes.
struct LaunchReopening : std::enable_shared_from_this<LaunchReopening> {
    // A document's file (empty for an untitled one) and where its contents are read from.
    struct Entry {
        QString path;
        QString contentsPath;
    };
    std::weak_ptr<TLDocumentController> controller;
    QList<Entry> entries;
    std::function<void()> didFinish;
    qsizetype next = 0;

    void reopenNext()
    {
        const auto documents = controller.lock();
        if (!documents || next == entries.size()) {
            if (didFinish) didFinish();
            return;
        }
        const Entry entry = entries.at(next++);
        documents->reopenDocumentForURLWithContentsOfURLDisplayCompletionHandler(
            entry.path, entry.contentsPath, false,
            [self = shared_from_this()](const TLDocumentController::DocumentPtr&, bool, const std::optional<TavError>&) { self->reopenNext(); });
    }
};

}  // namespace

void TLDocumentController::reopenDocumentsAtLaunch(const QStringList& paths, const QStringList& untitledAutosaves,
                                                   std::function<void()> didFinishReopening)
{
    const auto reopening = std::make_shared<LaunchReopening>();
    reopening->controller = weak_from_this();
    for (const QString& path : paths) {
        if (QFileInfo::exists(path)) reopening->entries.append({path, path});
    }
    for (const QString& autosave : untitledAutosaves) {
        if (QFileInfo::exists(autosave)) reopening->entries.append({QString(), autosave});
    }
    m_reopeningAtLaunch = true;
    // Stored once the caller has chosen the document to show, which the list remembers too.
    reopening->didFinish = [weak = weak_from_this(), didFinishReopening = std::move(didFinishReopening)] {
        if (didFinishReopening) didFinishReopening();
        if (const auto self = weak.lock()) {
            self->m_reopeningAtLaunch = false;
            self->announceOpenDocumentsChange();
        }
    };
    reopening->reopenNext();
}
