/*
 * Keeps one checkable item per document, found in two ways: a hash leads from the document to its
 * item, and a property on the item leads back to the document. Both hold only the address, so a
 * document has to be removed here when it closes. Titles and check marks are refreshed each time
 * the menu is about to show.
 */
#include "app/shell/TLMainWindowMenu.h"

#include "app/shell/TLAppController.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLMenuLabel.h"

#include <algorithm>

namespace {
// The identity of the document an item stands for; the item never owns the document.
constexpr const char* kRepresentedDocumentProperty = "TLRepresentedDocument";

// The address serves as a number to compare and is never turned back into a pointer.
quintptr identityOf(const TLDocument* document) { return reinterpret_cast<quintptr>(document); }

quintptr representedIdentity(const QAction& item)
{
    const QVariant value = item.property(kRepresentedDocumentProperty);
    // Items without the property, such as separators, give 0, which no live document has as its
    // address.
    return value.isValid() ? value.value<quintptr>() : 0;
}
}  // namespace

TLMainWindowMenu::TLMainWindowMenu(std::shared_ptr<TLDocumentController> documents, QWidget* parent)
    : QMenu(TavLocalization::tr("Menu", "Window"), parent), m_documents(std::move(documents))
{
    connect(this, &QMenu::aboutToShow, this, [this] { updateItems(); });
}

void TLMainWindowMenu::addDocumentToWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    // A second add of the same document changes nothing, so it never gets two items.
    if (!document || m_items.contains(document.get())) return;
    addSeparatorItemIfNecessary();
    QAction* item = addAction(menuLabel(document->displayName()));
    item->setCheckable(true);
    item->setProperty(kRepresentedDocumentProperty, QVariant::fromValue(identityOf(document.get())));
    // The lambda may hold the raw item because the item is the sender: deleting it ends the
    // connection.
    connect(item, &QAction::triggered, this, [item] {
        if (const auto app = TLAppController::sharedInstance()) app->selectDocumentFromWindowMenu(*item);
    });
    m_items.insert(document.get(), item);
}

void TLMainWindowMenu::removeDocumentFromWindowMenu(const std::shared_ptr<TLDocument>& document)
{
    // Takes the entry out of the hash and gives null for a document that was never added.
    QAction* item = m_items.take(document.get());
    if (!item) return;
    removeAction(item);
    delete item;
}

QAction* TLMainWindowMenu::actionForDocument(const std::shared_ptr<TLDocument>& document) const
{
    return m_items.value(document.get());
}

bool TLMainWindowMenu::isMenuItemRepresentingActiveDocument(const QAction& item) const
{
    const auto active = m_documents->activeDocument();
    // The null test matters: without an active document its identity would be 0 and would equal
    // that of a plain item.
    return active && representedIdentity(item) == identityOf(active.get());
}

std::shared_ptr<TLDocument> TLMainWindowMenu::findDocumentRepresentedByMenuItem(const QAction& item) const
{
    const quintptr wanted = representedIdentity(item);
    if (!wanted) return nullptr;
    for (const auto& document : m_documents->documents())
        if (identityOf(document.get()) == wanted) return document;
    return nullptr;
}

void TLMainWindowMenu::addSeparatorItemIfNecessary()
{
    const QList<QAction*> items = actions();
    if (std::none_of(items.cbegin(), items.cend(), [](const QAction* item) { return item->isSeparator(); })) addSeparator();
}

void TLMainWindowMenu::updateItems()
{
    const auto active = m_documents->activeDocument();
    for (const auto& document : m_documents->documents()) {
        // Open documents that were never added to the menu have no item and are passed over.
        if (QAction* item = m_items.value(document.get())) {
            item->setText(menuLabel(document->displayName()));
            item->setChecked(document == active);
        }
    }
}
