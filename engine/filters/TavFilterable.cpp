#include "engine/filters/TavFilterable.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/storage/TavMipmapBuffer.h"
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
    std::optional<TavUndoStepGuard> step;
    if (owner->undoManager()) step.emplace(owner, "-[TavFilterable applyFilter]");
    layer->addFullUndo();
    applyFilterToTiledBuffer(tiles);
    layer->dirtyAllMipmapNodesInRect(TavRect::infinite());
    node->dirtyAll();
    layer->changed();
    if (step) step->finalizeWithTitleAuxData(description());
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
