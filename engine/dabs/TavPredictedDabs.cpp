/*
 * Tracks provisional dabs across batches through two flags, a saved stroke number and a growing
 * dirty rectangle, with the tile copies left to the backup. A batch runs restoreBeforeBatch,
 * startBatch, the per-dab calls and then finishBatch; each start decides whether the next
 * predicted batch will restore.
 */
#include "engine/dabs/TavPredictedDabs.h"

TavPredictedDabs::TavPredictedDabs(int tileSize, int64_t format, std::optional<TavColor> colorForCreatedStorages,
                                   std::shared_ptr<TavOperation2> copyOperation)
    : m_backup(tileSize, format, colorForCreatedStorages, std::move(copyOperation))
{
}

bool TavPredictedDabs::restoreBeforeBatch(bool predicted, int& strokeNumber)
{
    if ((predicted && !m_restorePredicted) || !m_backup.hasBackups()) return false;
    strokeNumber = m_strokeNumberBak;
    // This also empties the backups, which lets startBatch recognize a new prediction by its zero
    // tile count.
    m_backup.restoreBelowPredictiveStoragesIfNecessary();
    return true;
}

bool TavPredictedDabs::startBatch(bool predicted, bool displayed, bool canSavePredicted, int strokeNumber)
{
    // A displayed prediction is replaced by the next batch, predicted or not.
    m_restorePredicted = displayed && (predicted || m_drawingPredicted);
    // Must follow the line above, which still reads the previous batch's flag.
    m_drawingPredicted = predicted;
    if (!canSavePredicted) m_drawingPredicted = m_restorePredicted = false;
    const bool startsPrediction = m_drawingPredicted && m_backup.backedUpTileCount() == 0;
    if (startsPrediction) m_strokeNumberBak = strokeNumber;
    return startsPrediction;
}

void TavPredictedDabs::addDabBound(const TavRect& bound)
{
    if (m_drawingPredicted) m_dirtyPredictedRect = m_dirtyPredictedRect.unionWith(bound);
}

void TavPredictedDabs::saveStorageBeforePredictedDrawIfNecessary(const StorageRef& tile)
{
    if (m_drawingPredicted) m_backup.saveStorageBeforePredictedDrawIfNecessary(tile);
}

TavRect TavPredictedDabs::finishBatch(bool predicted, const TavRect& batchDirtyRect)
{
    const TavRect dirty = batchDirtyRect.unionWith(m_dirtyPredictedRect);
    // Predicted batches keep adding to the rectangle; a real batch reports it once more, then
    // resets it.
    if (!predicted) m_dirtyPredictedRect = TavRect::null();
    return dirty;
}

// The dirty rectangle is kept, so the next finishBatch still covers the forgotten dabs.
void TavPredictedDabs::cleanPredictive()
{
    m_restorePredicted = false;
    m_backup.forgetBackups();
}
