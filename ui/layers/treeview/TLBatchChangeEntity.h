#pragma once
// One recorded change of a tree: what it does to the rows, the row it refers to, and the callback
// that performs it.

#include <QtGlobal>

#include <functional>

class TLBatchChangeEntity {
public:
    // Insert and expand add rows at `ranking`; delete and collapse take rows away up to `ranking`.
    enum Type : qint64 { Insert = 0, Expand = 1, Delete = 2, Collapse = 3 };
    using UpdatesBlock = std::function<void()>;

    static TLBatchChangeEntity batchChangeEntityWithBlockTypeRanking(UpdatesBlock block, qint64 type, qint64 ranking);

    bool constructiveOperation() const { return m_type == Insert || m_type == Expand; }
    bool destructiveOperation() const { return m_type == Delete || m_type == Collapse; }
    // Negative when this change runs first: the ones taking rows away, from the bottom up, then
    // the ones adding rows, from the top down. Equal rankings of one group compare equal.
    int compare(const TLBatchChangeEntity& other) const;

    qint64 type() const { return m_type; }
    qint64 ranking() const { return m_ranking; }
    const UpdatesBlock& updatesBlock() const { return m_updatesBlock; }

private:
    TLBatchChangeEntity(UpdatesBlock block, qint64 type, qint64 ranking) : m_updatesBlock(std::move(block)), m_type(type), m_ranking(ranking) {}

    UpdatesBlock m_updatesBlock;
    qint64 m_type = Insert;
    qint64 m_ranking = 0;
};
