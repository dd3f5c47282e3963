#pragma once
// Browsing a document's kept versions, where the desktop offers no browser of its own: the list of
// the document's versions, newest first with the time each was saved, beside the window of the
// version chosen (a document in viewing mode). Restore puts the version's picture into the
// document as one undo step; Restore a Copy opens it as a new untitled document. The browser
// ends once a version is restored, on Done, or when the document closes, and the version shown
// closes with it. Main thread only.

#include "model/documents/TLDocumentVersionStore.h"

#include <QDialog>
#include <QList>

#include <memory>

class QListWidget;
class QPushButton;
class QVBoxLayout;
class TLDocument;

class TLDocumentVersionsBrowser : public QDialog {
public:
    explicit TLDocumentVersionsBrowser(std::shared_ptr<TLDocument> document, QWidget* parent = nullptr);
    ~TLDocumentVersionsBrowser() override;

    // One row per version, the current one first; empty until the listing has arrived.
    QListWidget* versionsList() const { return m_versionsList; }
    const QList<TLDocumentVersionStore::Version>& versions() const { return m_versions; }
    // The document of the version chosen; none while the current version is chosen.
    const std::shared_ptr<TLDocument>& shownVersion() const { return m_shownVersion; }
    QPushButton* restoreButton() const { return m_restoreButton; }
    QPushButton* restoreCopyButton() const { return m_restoreCopyButton; }

    void restore();
    void restoreCopy();
    // Every way out ends the browsing: the version shown closes.
    void done(int result) override;

private:
    void showVersions(const QList<TLDocumentVersionStore::Version>& versions);
    void showVersionAtRow(int row);
    void closeShownVersion();

    std::shared_ptr<TLDocument> m_document;
    std::shared_ptr<TLDocument> m_shownVersion;
    QList<TLDocumentVersionStore::Version> m_versions;
    QListWidget* m_versionsList = nullptr;
    QVBoxLayout* m_versionPane = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_restoreCopyButton = nullptr;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
