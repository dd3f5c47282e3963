#pragma once
// The strip of open documents above the canvas: one tab per document of the controller's list, in
// list order, titled with its display name (marked while it has unsaved changes), the active document's tab current. Choosing a tab
// saves the active document first when the interaction-based autosave asks for it, then makes the
// chosen one active and shows it; a tab's close button runs that document's close sequence.

#include <QTabBar>

#include <memory>

class TLDocument;
class TLDocumentController;

class TLDocumentMenuViewController : public QTabBar {
public:
    explicit TLDocumentMenuViewController(std::shared_ptr<TLDocumentController> documents, QWidget* parent = nullptr);

    // Rebuilds the strip from the controller's list.
    void reloadData();
    static QString tabTitleForDocument(const TLDocument& document);

private:
    void tabChosen(int index);
    void closeTab(int index);

    std::shared_ptr<TLDocumentController> m_documents;
    // While the strip is rebuilt, tab changes are not the user's.
    bool m_reloading = false;
};
