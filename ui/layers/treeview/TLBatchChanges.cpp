/*
 * Wraps each change in an entity with a type and a row, then either runs its block at once or
 * keeps it until the outermost endUpdates, which sorts the kept entities and runs them. The
 * insert, expand, delete and collapse calls differ only in the type they attach;
 * addBatchChangeEntity makes the choice. The storage is created when the counter leaves zero and
 * dropped when it returns there.
 */
#include "ui/layers/treeview/TLBatchChanges.h"

#include <algorithm>

void TLBatchChanges::beginUpdates()
{
    if (m_batchChangesCounter++ == 0) m_operationsStorage.emplace();
}

void TLBatchChanges::endUpdates()
{
    if (m_batchChangesCounter <= 0) return;
    if (--m_batchChangesCounter > 0) return;
    // The list is moved out and the counter is already 0 before a block runs, so a change made
    // inside a block runs at once and a batch opened there gets its own storage.
    QList<TLBatchChangeEntity> entities = std::move(*m_operationsStorage);
    m_operationsStorage.reset();
    // Stable, so that changes that compare equal run in the order they were recorded.
    std::stable_sort(entities.begin(), entities.end(), [](const TLBatchChangeEntity& a, const TLBatchChangeEntity& b) { return a.compare(b) < 0; });
    for (const TLBatchChangeEntity& entity : entities)
        if (entity.updatesBlock()) entity.updatesBlock()();
}

void TLBatchChanges::insertItemWithBlockAtIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 index)
{
    addBatchChangeEntity(TLBatchChangeEntity::batchChangeEntityWithBlockTypeRanking(std::move(block), TLBatchChangeEntity::Insert, index));
}

void TLBatchChanges::expandItemWithBlockAtIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 index)
{
    addBatchChangeEntity(TLBatchChangeEntity::batchChangeEntityWithBlockTypeRanking(std::move(block), TLBatchChangeEntity::Expand, index));
}

void TLBatchChanges::deleteItemWithBlockLastIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 lastIndex)
{
    addBatchChangeEntity(TLBatchChangeEntity::batchChangeEntityWithBlockTypeRanking(std::move(block), TLBatchChangeEntity::Delete, lastIndex));
}

void TLBatchChanges::collapseItemWithBlockLastIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 lastIndex)
{
    addBatchChangeEntity(TLBatchChangeEntity::batchChangeEntityWithBlockTypeRanking(std::move(block), TLBatchChangeEntity::Collapse, lastIndex));
}

void TLBatchChanges::addBatchChangeEntity(TLBatchChangeEntity entity)
{
    if (m_batchChangesCounter <= 0) {
        if (entity.updatesBlock()) entity.updatesBlock()();
        return;
    }
    m_operationsStorage->append(std::move(entity));
}
