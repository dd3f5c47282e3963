/*
 * Holds a copy as identifiers, never as pixels or layer pointers: copying notes the source
 * document's runtime identifier and its selected layers' identifiers. Each later check or paste
 * looks that document up again through the shared controller. Menu titles for copying follow the
 * active image's current selection, while the paste title is fixed when the copy is made.
 */
#include "model/documentmodel/TLDocumentLayerPasteboard.h"

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "platform/TavLocalization.h"

namespace {
QString menuTitle(const char* key) { return TavLocalization::tr("Menu", key); }
}  // namespace

// The number of selected layers decides first: none, several or no active image all give Layers.
// Only a single selection is asked whether it is a group, and a missing last selected layer then
// counts as a plain Layer.
TLDocumentLayerPasteboard::SelectionKind TLDocumentLayerPasteboard::activeSelectionKind()
{
    const auto image = TLDocumentController::sharedDocumentController()->activeImage();
    const auto selected = image ? image->selectedLayers() : QList<std::shared_ptr<TavMerger>>();
    if (selected.size() != 1) return SelectionKind::Layers;
    return image->layers().lastSelectedLayer() && image->layers().lastSelectedLayer()->isGroupMergerType() ? SelectionKind::Group : SelectionKind::Layer;
}

bool TLDocumentLayerPasteboard::canCopySelectedLayers() const
{
    const auto image = TLDocumentController::sharedDocumentController()->activeImage();
    return image && !image->selectedLayers().isEmpty();
}

QString TLDocumentLayerPasteboard::copyMenuTitle() const
{
    switch (activeSelectionKind()) {
    case SelectionKind::Group:
        return menuTitle("Copy Group");
    case SelectionKind::Layer:
        return menuTitle("Copy Layer");
    case SelectionKind::Layers:
        break;
    }
    return menuTitle("Copy Layers");
}

void TLDocumentLayerPasteboard::copySelectedLayers()
{
    // Cleared before the early return, so copying with nothing selected empties the pasteboard
    // instead of keeping the previous copy. The old paste title may stay, since pasteMenuTitle
    // ignores it while canPasteLayers is false.
    m_sourceLayersIdentifiers.clear();
    m_sourceDocumentRuntimeIdentifier.clear();
    const auto controller = TLDocumentController::sharedDocumentController();
    const auto document = controller->activeDocument();
    const auto image = controller->activeImage();
    if (!document || !image || image->selectedLayers().isEmpty()) return;
    m_sourceLayersIdentifiers = image->selectedLayersIdentifiers();
    m_sourceDocumentRuntimeIdentifier = document->runtimeIdentifier();
    // Chosen now because the selection, and even the active document, may differ by the time of
    // pasting.
    switch (activeSelectionKind()) {
    case SelectionKind::Group:
        m_pasteMenuTitle = menuTitle("Paste Group");
        break;
    case SelectionKind::Layer:
        m_pasteMenuTitle = menuTitle("Paste Layer");
        break;
    case SelectionKind::Layers:
        m_pasteMenuTitle = menuTitle("Paste Layers");
        break;
    }
}

bool TLDocumentLayerPasteboard::canPasteLayers() const
{
    if (m_sourceDocumentRuntimeIdentifier.isEmpty()) return false;
    const auto source = TLDocumentController::sharedDocumentController()->documentForRuntimeIdentifier(m_sourceDocumentRuntimeIdentifier);
    return source && source->image() && source->image()->layers().doLayersExistWithIdentifiers(m_sourceLayersIdentifiers);
}

QString TLDocumentLayerPasteboard::pasteMenuTitle() const
{
    return canPasteLayers() && !m_pasteMenuTitle.isEmpty() ? m_pasteMenuTitle : menuTitle("Paste Layers");
}

void TLDocumentLayerPasteboard::pasteLayers()
{
    const auto controller = TLDocumentController::sharedDocumentController();
    const auto source = controller->documentForRuntimeIdentifier(m_sourceDocumentRuntimeIdentifier);
    const auto image = controller->activeImage();
    if (!source || !image) return;
    // Source and target may be the same image, as nothing here requires two documents.
    image->layers().pasteLayersWithIdentifiersAndSourceImage(m_sourceLayersIdentifiers, source->image());
}
