/*
 * Orders recorded changes: deletes at 2 and 5 run as 5, 2, so that the first does not shift the
 * row of the second, and then inserts at 4 and 1 run as 1, 4.
 */
#include "ui/layers/treeview/TLBatchChangeEntity.h"

TLBatchChangeEntity TLBatchChangeEntity::batchChangeEntityWithBlockTypeRanking(UpdatesBlock block, qint64 type, qint64 ranking)
{
    return TLBatchChangeEntity(std::move(block), type, ranking);
}

int TLBatchChangeEntity::compare(const TLBatchChangeEntity& other) const
{
    const bool destructive = destructiveOperation();
    if (destructive != other.destructiveOperation()) return destructive ? -1 : 1;
    if (m_ranking == other.m_ranking) return 0;
    const bool earlier = destructive ? m_ranking > other.m_ranking : m_ranking < other.m_ranking;
    return earlier ? -1 : 1;
}
