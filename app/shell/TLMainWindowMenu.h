#pragma once
// The Window menu: after a separator (the menu's own, when it has one), one item per open document
// in the order the documents were added, titled with its display name; choosing one goes to the
// application controller's selectDocumentFromWindowMenu. An item refers to its document without
// keeping it alive and is matched to it by identity. The active document's item is checked.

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
    bool isMenuItemRepresentingActiveDocument(const QAction& item) const;
    // The first open document, in the controller's order, that the item stands for; none when no
    // open document matches (a plain item, or one whose document is gone).
    std::shared_ptr<TLDocument> findDocumentRepresentedByMenuItem(const QAction& item) const;
    // One separator before the document items, unless the menu has one anywhere already.
    void addSeparatorItemIfNecessary();
    // Titles and the check mark as the documents stand now (also before the menu shows).
    void updateItems();

private:
    std::shared_ptr<TLDocumentController> m_documents;
    QHash<const TLDocument*, QAction*> m_items;
};
