#include "engine/filters/TavFilterable.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"

std::shared_ptr<TavNode3> TavFilterable::mergeInputNode2()
{
    const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger());
    return layer ? layer->firstMipmapNode() : nullptr;
}

void TavFilterable::applyFilter()
{
    m_applying = true;
    applyToLayer();
}

void TavFilterable::applyFilterWithCompletionHandler(std::function<void()> handler)
{
    m_applying = true;
    applyToLayer();
    if (handler) handler();
}

void TavFilterable::applyToLayer()
{
    const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger());
    const auto owner = image();
    const auto node = layer ? layer->contentNode() : nullptr;
    const auto tiles = node && node->mipmapBuffer() ? node->mipmapBuffer()->bufferInLevel(1) : nullptr;
    if (!tiles || !owner) return;
    const auto& undoManager = owner->undoManager();
    owner->prepareToUndo();
    if (undoManager) undoManager->beginUndoGrouping();
    layer->addFullUndo();
    applyFilterToTiledBuffer(tiles);
    layer->dirtyAllMipmapNodesInRect(TavRect::infinite());
    node->dirtyAll();
    layer->changed();
    owner->finalizeUndoWithTitleAuxData(description(), std::nullopt);
    if (undoManager) {
        TavBreadcrumbs::leave(QStringLiteral("endUndoGrouping from: -[TavFilterable applyFilter]"));
        undoManager->endUndoGrouping();
    }
}

bool TavFilterable::addDict(const QVariantMap& row)
{
    table().append(row);
    return true;
}

QList<QVariantMap>& TavFilterable::table()
{
    static QList<QVariantMap> rows;
    return rows;
}
