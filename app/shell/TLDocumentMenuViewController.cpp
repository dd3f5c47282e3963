#include "app/shell/TLDocumentMenuViewController.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"

TLDocumentMenuViewController::TLDocumentMenuViewController(std::shared_ptr<TLDocumentController> documents, QWidget* parent)
    : QTabBar(parent), m_documents(std::move(documents))
{
    setTabsClosable(true);
    setExpanding(false);
    setDocumentMode(true);
    connect(this, &QTabBar::currentChanged, this, [this](int index) { tabChosen(index); });
    connect(this, &QTabBar::tabCloseRequested, this, [this](int index) { closeTab(index); });
}

void TLDocumentMenuViewController::reloadData()
{
    m_reloading = true;
    const auto& documents = m_documents->documents();
    while (count() > documents.size()) removeTab(count() - 1);
    for (int index = 0; index < documents.size(); ++index) {
        const QString title = tabTitleForDocument(*documents.at(index));
        if (index < count())
            setTabText(index, title);
        else
            addTab(title);
    }
    setCurrentIndex(m_documents->activeDocumentIndex());
    m_reloading = false;
}

QString TLDocumentMenuViewController::tabTitleForDocument(const TLDocument& document)
{
    // Marked like the window title while the document has unsaved changes.
    return document.isDocumentEdited() ? document.displayName() + QLatin1Char('*') : document.displayName();
}

void TLDocumentMenuViewController::tabChosen(int index)
{
    if (m_reloading || index < 0 || index >= m_documents->documents().size()) return;
    m_documents->selectAndShowDocumentAfterAutosave(m_documents->documents().at(index));
    // The strip follows the active document, also when the switch did not happen.
    reloadData();
}

void TLDocumentMenuViewController::closeTab(int index)
{
    if (index < 0 || index >= m_documents->documents().size()) return;
    m_documents->documents().at(index)->canCloseDocumentWithCompletionHandler(nullptr);
}
