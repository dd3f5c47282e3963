#pragma once
// The one document controller: the ordered list of open documents, the active one (held weakly)
// and through it the active image, canvas model and notification centre; opening by type,
// untitled creation, lookup by canonical path, the interaction-based autosave, close-all, reopen
// at launch and the choice of the next active document when one is removed. Main thread only.

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TavError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TLDocument;
class TLDocumentStorage;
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

    // The one controller, created and installed as the engine's document controller on first use;
    // creating it finishes any package replacement an earlier run left half done.
    static std::shared_ptr<TLDocumentController> sharedDocumentController();

    // --- Active document ----------------------------------------------------------------------
    DocumentPtr activeDocument() const { return m_activeDocument.lock(); }
    void setActiveDocument(const DocumentPtr& document);
    std::shared_ptr<TavImage3> activeImage() const override;
    std::shared_ptr<TavNotificationCenter> activeCenter() const override;
    std::shared_ptr<TavCanvas> activeCanvas() const override;
    TavRect activeDocumentVisibleRect() const override;
    // -1 without an active document.
    int activeDocumentIndex() const;
    DocumentPtr nextDocument() const;
    DocumentPtr previousDocument() const;
    DocumentPtr selectDocument(const DocumentPtr& document);
    // Nothing happens for an index out of range.
    DocumentPtr selectDocumentAtIndex(int index);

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
    // A new untitled document ("Untitled", "Untitled 2", …) holding the image, added and active.
    DocumentPtr openUntitledDocumentWithTavImage(std::shared_ptr<TavImage3> image);
    // The document of the file: the open one, else read by its type, added and made active.
    void openDocumentWithContentsOfURL(const QString& path, OpenCompletion completion);
    // An untitled copy of the document, added, made active and shown; nothing on failure.
    DocumentPtr duplicateDocument(const DocumentPtr& document, std::optional<TavError>* error = nullptr);
    // The type of a file by its name: the package or the zipped document; empty for others.
    static QString typeForContentsOfURL(const QString& path);

    // --- Autosave -------------------------------------------------------------------------------
    bool applicationInactive() const { return m_applicationInactive; }
    void setApplicationInactive(bool inactive) { m_applicationInactive = inactive; }
    bool shouldAutosaveWhenAppBecomesInactive() const;
    // Saves the active document before the action that leaves it; the action runs either way.
    void autosaveActiveDocumentIfNecessary(ErrorBlock then);

    // --- Closing and reopening --------------------------------------------------------------------
    // Asks the last document, then the one before, … until one refuses; quitting turns untitled
    // documents into drafts instead of asking.
    void closeAllDocumentsWithDelegate(DidCloseAll didCloseAll, bool quitting = false);
    void closeAllDocuments() { closeAllDocumentsWithDelegate(nullptr); }
    // A document's answer in its close sequence: closes it on YES, then tells the document's caller.
    void documentShouldCloseContextInfo(const DocumentPtr& document, bool shouldClose, const CloseCompletion& completion);
    // A reopen that never completed last time is skipped once.
    void reopenDocumentForURL(const QString& path, OpenCompletion completion);

private:
    TLDocumentController() = default;
    QString nextUntitledName() const;

    QList<DocumentPtr> m_documents;
    std::weak_ptr<TLDocument> m_activeDocument;
    std::shared_ptr<TLDocumentStorage> m_storage;
    QString m_lastActiveDocumentURL;
    bool m_applicationInactive = false;
};
