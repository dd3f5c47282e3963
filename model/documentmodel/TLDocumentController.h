#pragma once
// The one document controller: the ordered list of open documents, the active one (held weakly)
// and through it the active image, canvas model and notification centre; opening by type,
// untitled creation, lookup by canonical path, the interaction-based autosave, close-all, reopen
// at launch and the choice of the next active document when one is removed. Main thread only.

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TavError.h"

#include <QImage>
#include <QMetaObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TLDocument;
class TLDocumentLayerPasteboard;
class TLDocumentStorage;
class TavUndoHooks;
class TavUndoManager;

class TLDocumentController : public TavDocumentControllerInterface, public std::enable_shared_from_this<TLDocumentController> {
public:
    static inline const QString TLDocumentWillResignActiveNotification = QStringLiteral("TLDocumentWillResignActiveNotification");
    static inline const QString TLDocumentDidBecomeActiveNotification = QStringLiteral("TLDocumentDidBecomeActiveNotification");
    static inline const QString TavColorProfileChangedNotification = QStringLiteral("TavColorProfileChangedNotification");

    using DocumentPtr = std::shared_ptr<TLDocument>;
    using OpenCompletion = std::function<void(const DocumentPtr& document, bool alreadyOpen, const std::optional<TavError>& error)>;
    using ErrorBlock = std::function<void(const std::optional<TavError>& error)>;
    using CloseCompletion = std::function<void(bool shouldClose)>;
    // Told at the end of a close-all whether every document closed.
    using DidCloseAll = std::function<void(bool didCloseAll)>;
    // Told the new document, or nothing when it was refused or its first autosave failed.
    using DocumentCompletion = std::function<void(const DocumentPtr& document)>;
    // Told the document of a file (nothing on failure) and what went wrong.
    using ImportCompletion = std::function<void(const DocumentPtr& document, const std::optional<TavError>& error)>;

    // The one controller, created and installed as the engine's document controller on first use;
    // creating it finishes any package replacement an earlier run left half done.
    static std::shared_ptr<TLDocumentController> sharedDocumentController();
    ~TLDocumentController() override;

    // --- Active document ----------------------------------------------------------------------
    DocumentPtr activeDocument() const { return m_activeDocument.lock(); }
    void setActiveDocument(const DocumentPtr& document);
    std::shared_ptr<TavImage3> activeImage() const override;
    std::shared_ptr<TavNotificationCenter> activeCenter() const override;
    std::shared_ptr<TavCanvas> activeCanvas() const override;
    TavRect activeDocumentVisibleRect() const override;
    QString activeDocumentFileURL() const override;
    bool activeDocumentIsUsingTempUndoManager() const override;
    void activeDocumentStartUsingTempUndoManager(const std::shared_ptr<TavUndoManager>& undoManager) override;
    void activeDocumentEndUsingTempUndoManager() override;
    // -1 without an active document.
    int activeDocumentIndex() const;
    DocumentPtr nextDocument() const;
    DocumentPtr previousDocument() const;
    DocumentPtr selectDocument(const DocumentPtr& document);
    // Nothing happens for an index out of range.
    DocumentPtr selectDocumentAtIndex(int index);
    // The user switches documents (strip, Window menu): the interaction-based autosave of the
    // active document, then the document is selected and shown.
    void selectAndShowDocumentAfterAutosave(const DocumentPtr& document);

    // --- List ---------------------------------------------------------------------------------
    const QList<DocumentPtr>& documents() const { return m_documents; }
    void addDocument(const DocumentPtr& document);
    void removeDocument(const DocumentPtr& document);
    // The open document of the file, compared by canonical path (links and "." resolved).
    DocumentPtr documentForURL(const QString& path) const;
    DocumentPtr failsafeDocumentForURL(const QString& path) const;
    DocumentPtr documentForTavImage(const std::shared_ptr<TavImage3>& image) const;
    DocumentPtr documentForUndoManager(const std::shared_ptr<TavUndoManager>& undoManager) const;
    DocumentPtr documentForRuntimeIdentifier(const QString& identifier) const;
    bool isDocumentOpenWithRuntimeIdentifier(const QString& identifier) const { return documentForRuntimeIdentifier(identifier) != nullptr; }
    QStringList documentURLs() const;
    const QString& lastActiveDocumentURL() const { return m_lastActiveDocumentURL; }
    void setLastActiveDocumentURL(const QString& path) { m_lastActiveDocumentURL = path; }
    DocumentPtr lastActiveDraft() const { return failsafeDocumentForURL(m_lastActiveDocumentURL); }

    // --- Creating and opening -----------------------------------------------------------------
    // The storage new documents read and write through (the native package code by default).
    void setDocumentStorage(std::shared_ptr<TLDocumentStorage> storage) { m_storage = std::move(storage); }
    // The document of the file: the open one, else read by its type, added and made active; shown
    // when display is YES.
    void openDocumentWithContentsOfURLDisplayCompletionHandler(const QString& path, bool display, OpenCompletion completion);
    // An untitled copy of the document, added, made active and shown; nothing on failure.
    DocumentPtr duplicateDocumentWithContentsOfURLCopyingDisplayNameError(const DocumentPtr& document, std::optional<TavError>* error = nullptr);
    // The document in the file opened as a new one: with copying an untitled document under the
    // display name, edited; else the file's own document. Nothing, with error 259, for a file of
    // no document type, and nothing with the read's error for one that cannot be read.
    DocumentPtr duplicateDocumentWithContentsOfURLCopyingDisplayNameError(const QString& path, bool copying, const QString& displayName,
                                                                          std::optional<TavError>* error = nullptr);
    // A document in viewing mode for the kept version at the path, its preview read and its
    // version window made; it joins no list of documents.
    DocumentPtr makeDocumentForViewingVersionAtURL(const QString& path) const;
    // The type of a file by its name: the package or the zipped document; empty for others.
    static QString typeForContentsOfURL(const QString& path);
    // Queues a reload of the document strip when another document than the given one is active.
    void reloadDocumentMenuIfNecessary(const DocumentPtr& document);

    // --- New documents (TLDocumentControllerOpening.cpp) -------------------------------------
    // Each runs the interaction-based autosave of the active document first.
    void newDocument();
    void presentNewDocumentWindow();
    void newDocumentFromClipboard();
    void openDocumentFromClipboard();
    void newDocumentInCurrentSize();
    void openDocumentInCurrentSize();
    void openAndShowDocumentFromSelectedLayersOfImage(const std::shared_ptr<TavImage3>& image);

    // Untitled documents prepared from presets, an image or a ready picture; added, made active
    // and shown when display is YES.
    DocumentPtr openUntitledDocumentAndDisplayError(const QVariantMap& presets, bool display, std::optional<TavError>* error = nullptr);
    DocumentPtr openDocumentImageImageDataNameOriginalNameExifAndDisplayError(const QVariantMap& presets, const QImage& image,
                                                                            const QByteArray& imageData, const QString& name,
                                                                            const QString& originalName,
                                                                            const std::optional<QVariantMap>& exif, bool display,
                                                                            std::optional<TavError>* error = nullptr);
    DocumentPtr openDocumentImageImageDataNameAndDisplayError(const QVariantMap& presets, const QImage& image, const QByteArray& imageData,
                                                              const QString& name, bool display, std::optional<TavError>* error = nullptr);
    DocumentPtr openDocumentAndDisplayError(std::shared_ptr<TavImage3> image, bool display, std::optional<TavError>* error = nullptr);

    // New documents from images: refused (nothing) when too large, else marked imported and edited
    // and autosaved at once; the completion gets the document, or nothing when that autosave failed
    // (the document stays open).
    void openDocumentWithImageCompletionHandler(const QImage& image, DocumentCompletion completion);
    void openDocumentWithImageNamedCompletionHandler(const QImage& image, const QString& name, DocumentCompletion completion);
    void openDocumentWithImageImageDataNamedOriginalNamePropertiesCompletionHandler(const QImage& image, const QByteArray& imageData,
                                                                                   const QString& name, const QString& originalName,
                                                                                   const std::optional<QVariantMap>& properties,
                                                                                   DocumentCompletion completion);
    void openDocumentWithTavImageCompletionHandler(std::shared_ptr<TavImage3> image, DocumentCompletion completion);
    void openDocumentWithTavImageNamedCompletionHandler(std::shared_ptr<TavImage3> image, const QString& name, DocumentCompletion completion);
    void finishCreatingDocumentWithImageNamedCompletionHandler(const DocumentPtr& document, const QString& name, DocumentCompletion completion);
    // The name made unique among the display names of the open documents.
    QString uniqueNameWithinDocuments(const QString& name) const;

    // --- Opening files ------------------------------------------------------------------------
    // The open panel (package folders, zipped documents and images); the chosen files go to
    // openDocumentsAndShowTheLastOne.
    void beginOpenPanel();
    // Routes every file by kind (native, image, Photoshop, PDF) and selects the document of the
    // last one once all completed. A file of no known kind completes at once with error 259.
    void openDocumentsAndShowTheLastOne(const QStringList& paths);

    // --- Import checks --------------------------------------------------------------------------
    // NO (with the "Import Error" alert) for more pixels than the engine holds, or a side longer
    // than the engine's longest.
    bool canImportImage(const QSize& size, std::optional<TavError>* refusal = nullptr);
    void showAlertWithErrorDuringDocumentImport(const TavError& error, const QString& description);

    // --- Layer pasteboard -------------------------------------------------------------------------
    TLDocumentLayerPasteboard& layerPasteboard();

    // --- Menus ----------------------------------------------------------------------------------
    // The actions of the menu items the controller validates, by their command names.
    static inline const QString kNewDocumentFromClipboardAction = QStringLiteral("newDocumentFromClipboard");
    static inline const QString kNewDocumentInCurrentSizeAction = QStringLiteral("newDocumentInCurrentSize");
    // NO for every item while the active document may not act on menus; New from Clipboard needs a
    // picture on the clipboard and New in Current Size an active document; the rest are enabled.
    bool validateMenuItem(const QString& action) const;

    // --- Autosave -------------------------------------------------------------------------------
    bool applicationInactive() const { return m_applicationInactive; }
    void setApplicationInactive(bool inactive) { m_applicationInactive = inactive; }
    // Follow the application's activity: inactive from leaving it until coming back.
    void registerApplicationNotifications();
    void unregisterApplicationNotifications();
    void applicationWillResignActive() { setApplicationInactive(true); }
    void applicationWillBecomeActive() { setApplicationInactive(false); }
    // YES with the interaction-based autosave on, else only while the application is active: an
    // autosave nobody waits for does not run behind another application's window.
    bool shouldAutosaveWhenAppBecomesInactive() const;
    // The application's autosave switch: the documents' own periodic autosave (its period a
    // setting) runs only while it is on. Reported to the platform as a delay of 1800 s.
    static constexpr double kAutosavingDelay = 1800.0;
    void enableAutosaving(bool enable);
    double autosavingDelay() const;
    // Saves the active document before the action that leaves it; the action runs either way.
    void autosaveActiveDocumentIfNecessary(ErrorBlock then);

    // --- Closing and reopening --------------------------------------------------------------------
    // Asks the last document, then the one before, … until one refuses; quitting turns untitled
    // documents into drafts instead of asking. Without a delegate the end is
    // documentControllerDidCloseAllContextInfo.
    void closeAllDocumentsWithDelegateDidCloseAllSelectorContextInfo(DidCloseAll didCloseAll, bool quitting = false);
    // The Close All command.
    void closeAllDocumentsWithCompletionHandler() { closeAllDocumentsWithDelegateDidCloseAllSelectorContextInfo(nullptr); }
    // The end of a close-all of the controller's own: the main window closes when all documents
    // did; otherwise the strip is reloaded and the active document shown.
    void documentControllerDidCloseAllContextInfo(bool didCloseAll);
    // A document's answer in its close sequence: closes it on YES, then tells the document's caller.
    void documentShouldCloseContextInfo(const DocumentPtr& document, bool shouldClose, const CloseCompletion& completion);
    // Reopens the document of the file at launch, its contents read from contentsPath (an
    // autosave, which leaves the document edited; the file itself when they are the same path).
    // Without a file it is the untitled document that autosave belongs to.
    // A reopen that never completed last time is skipped once.
    void reopenDocumentForURLWithContentsOfURLDisplayCompletionHandler(const QString& path, const QString& contentsPath, bool display,
                                                                       OpenCompletion completion);

    // Reopens the documents of the last run (the files that still exist, in the list's order, then
    // the untitled documents from the autosaves that still exist, which only a run that ended
    // uncleanly leaves listed; none shown), then tells that the reopening has finished.
    void reopenDocumentsAtLaunch(const QStringList& paths, const QStringList& untitledAutosaves, std::function<void()> didFinishReopening);
    // One document, picture, Photoshop or PDF file read by the route of its kind, completing with
    // what it became (error 259 for a file of no such kind).
    void routeFileForOpening(const QString& path, ImportCompletion completion);

private:
    TLDocumentController();
    QString nextUntitledName() const;
    void announceOpenDocumentsChange();
    // The open document of the file, else one read from contentsPath that names the file.
    void openDocumentForURLWithContentsOfURLDisplayCompletionHandler(const QString& path, const QString& contentsPath, bool display,
                                                                     OpenCompletion completion);
    // Adds a prepared document, makes it active and shows it when asked.
    DocumentPtr addCreatedDocument(const DocumentPtr& document, bool display);
    DocumentPtr createUntitledDocument();
    void openDocumentWithImageAfterAutosave(const QImage& image, const QByteArray& imageData, const QString& name,
                                            const QString& originalName, const std::optional<QVariantMap>& properties,
                                            DocumentCompletion completion);
    void openDocumentWithTavImageAfterAutosave(std::shared_ptr<TavImage3> image, const QString& name, DocumentCompletion completion);
    QList<DocumentPtr> m_documents;
    std::weak_ptr<TLDocument> m_activeDocument;
    std::shared_ptr<TLDocumentStorage> m_storage;
    std::unique_ptr<TLDocumentLayerPasteboard> m_layerPasteboard;
    // Restores the layer selection and expansion of every undo and redo of the active document.
    std::shared_ptr<TavUndoHooks> m_undoHooks;
    QString m_lastActiveDocumentURL;
    bool m_applicationInactive = false;
    // While the last run's documents come back, the list stored for the next launch stays as it
    // was: a reopen that brings the application down must find the rest still listed.
    bool m_reopeningAtLaunch = false;
    QMetaObject::Connection m_applicationStateConnection;
};
