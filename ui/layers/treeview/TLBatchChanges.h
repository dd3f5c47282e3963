#pragma once
// Records the changes a client makes to several rows of a tree at once and runs them when the
// outermost batch ends, in an order that keeps the recorded rows valid while they are applied.
// Outside a batch a change runs at once. An endUpdates without its beginUpdates does nothing.

#include "ui/layers/treeview/TLBatchChangeEntity.h"

#include <QList>

#include <optional>

class TLBatchChanges {
public:
    void beginUpdates();
    void endUpdates();

    void insertItemWithBlockAtIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 index);
    void expandItemWithBlockAtIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 index);
    void deleteItemWithBlockLastIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 lastIndex);
    void collapseItemWithBlockLastIndex(TLBatchChangeEntity::UpdatesBlock block, qint64 lastIndex);
    void addBatchChangeEntity(TLBatchChangeEntity entity);

    // Nothing outside a batch.
    const std::optional<QList<TLBatchChangeEntity>>& operationsStorage() const { return m_operationsStorage; }
    qint64 batchChangesCounter() const { return m_batchChangesCounter; }

private:
    std::optional<QList<TLBatchChangeEntity>> m_operationsStorage;
    qint64 m_batchChangesCounter = 0;
};
