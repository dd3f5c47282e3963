// The document controller's ways of bringing documents in: the New commands, documents made from
// presets, images and ready pictures, the open panel with the routing of chosen files by kind,
// and the size check that refuses pictures too large for the engine.

#include "model/documentmodel/TLDocumentController.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLDocumentImporter.h"
#include "model/documentmodel/TLMessagePresenter.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documentmodel/TavNewImage.h"
#include "model/documents/TLFileFormat.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QMetaObject>

// ---- New documents ----------------------------------------------------------------------------

void TLDocumentController::newDocument()
{
    // The autosave may finish after the controller is gone, so the callback holds only a weak
    // pointer and does nothing if the lock fails. The autosave's error is not looked at: a failed
    // save of the active document does not stop the new one.
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    autosaveActiveDocumentIfNecessary([weak](const std::optional<TavError>&) {
        if (const auto self = weak.lock()) self->presentNewDocumentWindow();
    });
}

void TLDocumentController::presentNewDocumentWindow()
{
    // True means the application has put up its own dialog, and nothing is created here. The
    // default host answers false, which leads to the direct creation below.
    if (TLDocumentHost::shared().showNewImageController()) return;
    // Without the dialog, the document is made with the values the dialog would start from.
    openUntitledDocumentAndDisplayError(TavNewImage::create()->dictFromPropertiesSizeInPixels(true), true);
}

void TLDocumentController::newDocumentFromClipboard()
{
    // The callback looks the shared controller up when it runs instead of capturing this one, so
    // it carries no pointer that could go stale during the autosave.
    autosaveActiveDocumentIfNecessary([](const std::optional<TavError>&) { sharedDocumentController()->openDocumentFromClipboard(); });
}

void TLDocumentController::openDocumentFromClipboard()
{
    TLPasteboardController::sharedInstance().copyImageAsDocumentFromPasteboard();
}

void TLDocumentController::newDocumentInCurrentSize()
{
    autosaveActiveDocumentIfNecessary([](const std::optional<TavError>&) { sharedDocumentController()->openDocumentInCurrentSize(); });
}

void TLDocumentController::openDocumentInCurrentSize()
{
    // Asked for only now, after the autosave, so the size comes from the image active at this
    // moment. Without an active image the command ends with no document and no message.
    const auto image = activeImage();
    if (!image) return;
    std::optional<TavError> error;
    openUntitledDocumentAndDisplayError(TLDocument::presetsForTavImage(*image), true, &error);
    if (error) TLDocumentHost::shared().presentError(*error);
}

void TLDocumentController::openAndShowDocumentFromSelectedLayersOfImage(const std::shared_ptr<TavImage3>& image)
{
    // Must come before the progress sheet goes up: returning later would leave the sheet on screen
    // with no new document whose save could take it down.
    if (!image) return;
    // Taken down by the new document's first save.
    TLDocumentHost::shared().showProgressAlertWithTitleDesc(QStringLiteral("Tavlora"), TavLocalization::tr("Alerts", "Opening new document..."));
    // The selected layers are copied into an image of their own at once, before the autosave that
    // precedes the opening. The completion receives null when the new document's first save
    // failed, hence the test.
    openDocumentWithTavImageCompletionHandler(image->layers().duplicateSelectedLayersToNewImage(), [](const DocumentPtr& document) {
        if (document) TLDocumentHost::shared().showDocument(document);
    });
}

// ---- Document creation ------------------------------------------------------------------------

TLDocumentController::DocumentPtr TLDocumentController::createUntitledDocument()
{
    // Gives a document a name but does not register it. The callers fill in its content first and
    // then pass it to addCreatedDocument, so the list of open documents does not receive a
    // half-prepared one.
    DocumentPtr document = TLDocument::create(m_storage);
    document->setUntitledName(nextUntitledName());
    return document;
}

// Common last step of the synchronous ways to open a document: it is listed first, then selected,
// then shown if wanted. With display false it still becomes the selected document. It is handed
// back so that callers can return it directly.
TLDocumentController::DocumentPtr TLDocumentController::addCreatedDocument(const DocumentPtr& document, bool display)
{
    addDocument(document);
    selectDocument(document);
    if (display) TLDocumentHost::shared().showDocument(document);
    return document;
}

TLDocumentController::DocumentPtr TLDocumentController::openUntitledDocumentAndDisplayError(const QVariantMap& presets, bool display,
                                                                                           std::optional<TavError>* error)
{
    // Clears what an earlier call may have left in the caller's variable, so that testing it
    // afterwards concerns this call alone.
    if (error) error->reset();
    const DocumentPtr document = createUntitledDocument();
    document->prepareUntitledDocument(presets);
    return addCreatedDocument(document, display);
}

TLDocumentController::DocumentPtr TLDocumentController::openDocumentImageImageDataNameOriginalNameExifAndDisplayError(
    const QVariantMap& presets, const QImage& image, const QByteArray& imageData, const QString& name, const QString& originalName,
    const std::optional<QVariantMap>& exif, bool display, std::optional<TavError>* error)
{
    if (error) error->reset();
    const DocumentPtr document = createUntitledDocument();
    // Unlike the shorter variant below, this one also hands over the original name and the
    // optional EXIF properties of the picture.
    document->prepareDocumentImageImageDataNamedOriginalNameExif(presets, image, imageData, name, originalName, exif);
    return addCreatedDocument(document, display);
}

TLDocumentController::DocumentPtr TLDocumentController::openDocumentImageImageDataNameAndDisplayError(const QVariantMap& presets,
                                                                                                     const QImage& image,
                                                                                                     const QByteArray& imageData,
                                                                                                     const QString& name, bool display,
                                                                                                     std::optional<TavError>* error)
{
    if (error) error->reset();
    const DocumentPtr document = createUntitledDocument();
    document->prepareDocumentImageImageDataNamed(presets, image, imageData, name);
    return addCreatedDocument(document, display);
}

TLDocumentController::DocumentPtr TLDocumentController::openDocumentAndDisplayError(std::shared_ptr<TavImage3> image, bool display,
                                                                                   std::optional<TavError>* error)
{
    if (error) error->reset();
    const DocumentPtr document = createUntitledDocument();
    // The ready image becomes the document's content as it is, so no presets are needed here. The
    // shared pointer is moved on, and the parameter must not be used after this line.
    document->setImage(std::move(image));
    return addCreatedDocument(document, display);
}

// ---- Asynchronous creation from images --------------------------------------------------------

void TLDocumentController::openDocumentWithImageCompletionHandler(const QImage& image, DocumentCompletion completion)
{
    // An empty name means that the document keeps its untitled name; see
    // finishCreatingDocumentWithImageNamedCompletionHandler.
    openDocumentWithImageNamedCompletionHandler(image, QString(), std::move(completion));
}

void TLDocumentController::openDocumentWithImageNamedCompletionHandler(const QImage& image, const QString& name, DocumentCompletion completion)
{
    // A plain image comes without encoded data, original name or properties, so the presets are
    // later derived with no properties to go by.
    openDocumentWithImageImageDataNamedOriginalNamePropertiesCompletionHandler(image, QByteArray(), name, QString(), std::nullopt,
                                                                               std::move(completion));
}

void TLDocumentController::openDocumentWithImageImageDataNamedOriginalNamePropertiesCompletionHandler(
    const QImage& image, const QByteArray& imageData, const QString& name, const QString& originalName,
    const std::optional<QVariantMap>& properties, DocumentCompletion completion)
{
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    // Captures by value because the reference parameters may be gone when the autosave ends. If
    // the controller is gone by then, the completion is not called at all, so callers cannot count
    // on it in that case.
    autosaveActiveDocumentIfNecessary([=](const std::optional<TavError>&) {
        if (const auto self = weak.lock()) self->openDocumentWithImageAfterAutosave(image, imageData, name, originalName, properties, completion);
    });
}

void TLDocumentController::openDocumentWithImageAfterAutosave(const QImage& image, const QByteArray& imageData, const QString& name,
                                                              const QString& originalName, const std::optional<QVariantMap>& properties,
                                                              DocumentCompletion completion)
{
    // The check runs before a document exists, so a refusal leaves nothing to undo. canImportImage
    // has already told the user why; the caller only learns of it through the null document.
    if (!canImportImage(image.size())) {
        if (completion) completion(nullptr);
        return;
    }
    // The same properties are used twice: for deriving the presets and, below, as the EXIF data of
    // the document.
    const QVariantMap presets = TLDocument::presetsForImageProperties(image, properties);
    const DocumentPtr document =
        openDocumentImageImageDataNameOriginalNameExifAndDisplayError(presets, image, imageData, name, originalName, properties, true);
    finishCreatingDocumentWithImageNamedCompletionHandler(document, name, std::move(completion));
}

void TLDocumentController::openDocumentWithTavImageCompletionHandler(std::shared_ptr<TavImage3> image, DocumentCompletion completion)
{
    openDocumentWithTavImageNamedCompletionHandler(std::move(image), QString(), std::move(completion));
}

void TLDocumentController::openDocumentWithTavImageNamedCompletionHandler(std::shared_ptr<TavImage3> image, const QString& name,
                                                                          DocumentCompletion completion)
{
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    // As with plain images, the active document is saved first and everything is captured by
    // value. The lambda shares ownership of the image, which keeps it alive through the wait.
    autosaveActiveDocumentIfNecessary([=](const std::optional<TavError>&) {
        if (const auto self = weak.lock()) self->openDocumentWithTavImageAfterAutosave(image, name, completion);
    });
}

void TLDocumentController::openDocumentWithTavImageAfterAutosave(std::shared_ptr<TavImage3> image, const QString& name,
                                                                 DocumentCompletion completion)
{
    // No size check on this path: the image is already one of the engine's own. The document is
    // displayed before its first save starts, and the completion follows only after that save.
    finishCreatingDocumentWithImageNamedCompletionHandler(openDocumentAndDisplayError(std::move(image), true), name, std::move(completion));
}

// Names the document, marks it as imported and starts its first autosave. The completion is called
// once that save has ended, with the document on success and with null on an error. A failed save
// does not close the document here; it stays open although the caller gets null.
void TLDocumentController::finishCreatingDocumentWithImageNamedCompletionHandler(const DocumentPtr& document, const QString& name,
                                                                                 DocumentCompletion completion)
{
    if (!document) {
        if (completion) completion(nullptr);
        return;
    }
    // Made unique among the open documents, since two pictures of the same name may be opened one
    // after the other.
    if (!name.isEmpty()) document->setUntitledName(uniqueNameWithinDocuments(name));
    document->setImported(true);
    document->markForAutosaving();
    // The lambda holds the document itself, which keeps it alive until the save reports back even
    // if it is closed meanwhile.
    document->autosaveWithImplicitCancellabilityCompletionHandler(false, [document, completion](const std::optional<TavError>& error) {
        if (completion) completion(error ? nullptr : document);
    });
}

// Compares with the display names of the open documents only, not with files on disk. Documents
// without a name are left out of the comparison.
QString TLDocumentController::uniqueNameWithinDocuments(const QString& name) const
{
    QStringList names;
    for (const DocumentPtr& document : m_documents) {
        if (!document->displayName().isEmpty()) names.append(document->displayName());
    }
    return replace::uniqueFilenameWithinFilenames(name, names);
}

// ---- Opening files ----------------------------------------------------------------------------

void TLDocumentController::beginOpenPanel()
{
    const QStringList chosen = TLDocumentHost::shared().runOpenPanel();
    if (!chosen.isEmpty()) openDocumentsAndShowTheLastOne(chosen);
}

void TLDocumentController::openDocumentsAndShowTheLastOne(const QStringList& paths)
{
    if (paths.isEmpty()) return;
    // State shared by the completions of one call, owned by them jointly, so it lives until the
    // last file has reported. A file stays in pending until its completion has run.
    struct Batch {
        QStringList pending;
        QString last;
        DocumentPtr lastDocument;
    };
    // The pending list is filled with all paths before the loop starts. Otherwise a file that
    // completes at once would find the list empty and end the batch while others had not even
    // begun.
    const auto batch = std::make_shared<Batch>(Batch{paths, paths.last(), nullptr});
    std::weak_ptr<TLDocumentController> weak = weak_from_this();
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (TLFileFormat::isRAWFile(url)) TLRAWFileImporter::sharedInstance().showRAWAlertWithURLJpgAllowedCompletion(path, true, nullptr);
        // Whatever the order the files complete in, the last file's document is shown once all did.
        auto completion = [weak, batch, path](const DocumentPtr& document, const std::optional<TavError>& error) {
            // Takes out a single entry, so a path chosen twice is counted twice. For the files a
            // and b with b finishing first, pending becomes [a] and b's document is kept; when a
            // finishes, pending is empty and b is shown.
            batch->pending.removeOne(path);
            if (path == batch->last) batch->lastDocument = document;
            if (error) TLDocumentHost::shared().presentError(*error);
            const auto self = weak.lock();
            if (!self || !batch->pending.isEmpty()) return;
            // If the last file brought no document, one already open for its path is taken. If
            // there is none either, the selection stays as it is.
            const DocumentPtr shown = batch->lastDocument ? batch->lastDocument : self->documentForURL(batch->last);
            // The document may have been closed while other files were still loading, and one no
            // longer in the list must not be selected.
            if (shown && self->m_documents.contains(shown)) {
                self->selectDocument(shown);
                TLDocumentHost::shared().showDocument(shown);
            }
        };
        // A file that is already open is not loaded again: its document counts as the result,
        // without a progress sheet. The completion must still run, or the batch would never
        // finish.
        if (const DocumentPtr open = documentForURL(path)) {
            completion(open, std::nullopt);
            continue;
        }
        const QString name = urlexport::filename(url);
        TLDocumentHost::shared().showProgressAlertWithTitleDesc(name, TavLocalization::tr("Alerts", "Opening \"%1\"...").arg(name));
        // Found out before routing, because the callback gets only the document and the error and
        // could not tell a native file from an imported one.
        const bool native = !typeForContentsOfURL(path).isEmpty();
        routeFileForOpening(path, [completion, native](const DocumentPtr& document, const std::optional<TavError>& error) {
            // The sheet goes away first, so that it does not cover the mask warning or the error
            // presented by the completion.
            TLDocumentHost::shared().hideProgressAlert();
            if (native && !error) TLMessagePresenter::showMaskConversionWarningForDocument(document);
            completion(document, error);
        });
    }
}

// Picks the one loader for a file and passes it the completion. The native type is tested first
// and so wins over the image, PSD and PDF tests. Only one branch runs, which is why several of
// them may move the same completion.
void TLDocumentController::routeFileForOpening(const QString& path, ImportCompletion completion)
{
    const QUrl url = QUrl::fromLocalFile(path);
    TLDocumentImporter& importer = TLDocumentImporter::sharedDocumentImporter();
    if (!typeForContentsOfURL(path).isEmpty()) {
        // Adapts the signatures: opening a native document reports an extra flag between document
        // and error, which an import completion has no place for.
        const auto opened = [completion](const DocumentPtr& document, bool, const std::optional<TavError>& error) { completion(document, error); };
        openDocumentWithContentsOfURLDisplayCompletionHandler(path, true, opened);
    } else if (TLFileFormat::isImageFile(url)) {
        importer.importImageAtURLCompletion(path, std::move(completion));
    } else if (TLFileFormat::isAdobePSDFile(url)) {
        importer.importPSDFileAtURLCompletion(path, std::move(completion));
    } else if (TLFileFormat::isPDFFile(url)) {
        importer.importPDFFileAtURLCompletion(path, std::move(completion));
    } else {
        // No route: completing at once keeps the last file's selection from waiting for ever.
        completion(nullptr, tlerror::unsupportedFileError(259));
    }
}

// Does nothing without an active document or when the given document is the active one.
void TLDocumentController::reloadDocumentMenuIfNecessary(const DocumentPtr& document)
{
    const DocumentPtr active = activeDocument();
    if (!active || active == document) return;
    // Queued, so the strip is rebuilt when control returns to the event loop, not in the middle of
    // the caller's change. The lambda captures nothing and cannot outlive anything it needs.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { TLDocumentHost::shared().reloadDocumentStrip(); }, Qt::QueuedConnection);
}

// ---- Import checks ----------------------------------------------------------------------------

bool TLDocumentController::canImportImage(const QSize& size, std::optional<TavError>* refusal)
{
    // Both limits must hold. Supposing a side limit of 4096 and a pixel limit of 16777216, a
    // picture of 8192 by 1024 has 8388608 pixels and passes the count, yet is refused for its
    // width. The product is taken in 64 bits because two large sides would overflow an int.
    const TavStorageManager& storage = TavStorageManager::sharedInstance();
    const qint64 limit = qint64(storage.maxImagePixels());
    const qint64 side = qint64(storage.maxImageSize());
    // A longer side than the engine's would be cut silently by the layers, whatever the pixel count.
    if (qint64(size.width()) * qint64(size.height()) <= limit && size.width() <= side && size.height() <= side) return true;
    const TavError error = tlerror::documentErrorWithCodeAndInfo(tlerror::TLDocumentErrorImageTooLarge, {{QStringLiteral("maxPixels"), limit}});
    // The alert appears whether or not the caller asked for the refusal, so a caller that receives
    // the error should not present it again.
    showAlertWithErrorDuringDocumentImport(error, TavLocalization::tr("Alerts", "image from clipboard"));
    if (refusal) *refusal = error;
    return false;
}

// Both texts are filled in by one call of arg, so a "%2" that happens to occur in the description
// is left alone and not replaced by the message.
void TLDocumentController::showAlertWithErrorDuringDocumentImport(const TavError& error, const QString& description)
{
    TLDocumentHost::shared().showInformationAlertWithTitleDesc(TavLocalization::tr("Alerts", "Import Error"),
                                                              TavLocalization::tr("Alerts", "Failed to import \"%1\": %2").arg(description, error.message));
}
