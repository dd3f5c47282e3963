#pragma once
// The Window menu: after a separator, one item per open document, titled with its display name,
// that makes it the active document (saving the one it leaves first when the interaction-based
// autosave asks for it). The active document's item is checked.

#include <QHash>
#include <QMenu>

#include <memory>

class QAction;
class TLDocument;
class TLDocumentController;

class TLMainWindowMenu : public QMenu {
public:
    explicit TLMainWindowMenu(std::shared_ptr<TLDocumentController> documents, QWidget* parent = nullptr);

    void addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document);
    void removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document);
    // The item of a document; none when it has none.
    QAction* actionForDocument(const std::shared_ptr<TLDocument>& document) const;
    // Titles and the check mark as the documents stand now (also before the menu shows).
    void updateItems();

private:
    std::shared_ptr<TLDocumentController> m_documents;
    QAction* m_separator = nullptr;
    QHash<const TLDocument*, QAction*> m_items;
};
