#include "app/shell/TLMainWindowMenu.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLMenuLabel.h"

TLMainWindowMenu::TLMainWindowMenu(std::shared_ptr<TLDocumentController> documents, QWidget* parent)
    : QMenu(TavLocalization::tr("Menu", "Window"), parent), m_documents(std::move(documents))
{
    connect(this, &QMenu::aboutToShow, this, [this] { updateItems(); });
}

void TLMainWindowMenu::addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    if (!document || m_items.contains(document.get())) return;
    if (!m_separator) m_separator = addSeparator();
    QAction* item = addAction(menuLabel(document->displayName()));
    item->setCheckable(true);
    std::weak_ptr<TLDocument> weak = document;
    connect(item, &QAction::triggered, this, [this, weak] { m_documents->selectAndShowDocumentAfterAutosave(weak.lock()); });
    m_items.insert(document.get(), item);
}

void TLMainWindowMenu::removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    QAction* item = m_items.take(document.get());
    if (!item) return;
    removeAction(item);
    delete item;
}

QAction* TLMainWindowMenu::actionForDocument(const std::shared_ptr<TLDocument>& document) const
{
    return m_items.value(document.get());
}

void TLMainWindowMenu::updateItems()
{
    const auto active = m_documents->activeDocument();
    for (const auto& document : m_documents->documents()) {
        if (QAction* item = m_items.value(document.get())) {
            item->setText(menuLabel(document->displayName()));
            item->setChecked(document == active);
        }
    }
}
