#pragma once
// The batch bookkeeping of provisional dabs drawn ahead of the pen. The stroke drawable calls it
// at fixed points of drawing a batch; it decides when the tiles under earlier provisional dabs
// are restored, keeps the dab counter from before the prediction, and grows the refresh area
// over every provisional dab, so a real batch starts from the picture as it was before the
// prediction and the canvas refreshes where the provisional dabs were.

#include "engine/dabs/TavPredictiveTileBackup.h"
#include "platform/TavGeometry.h"

class TavPredictedDabs {
public:
    using StorageRef = TavPredictiveTileBackup::StorageRef;

    TavPredictedDabs(int tileSize, int64_t format, std::optional<TavColor> colorForCreatedStorages,
                     std::shared_ptr<TavOperation2> copyOperation);

    // First step of a batch: a real batch, or one after a displayed prediction, restores the
    // tiles and sets strokeNumber back. YES when it did, and the drawable then restores its own
    // state besides pixels.
    bool restoreBeforeBatch(bool predicted, int& strokeNumber);
    // Second step, once the drawable knows whether it can undo a prediction of its own state
    // (NO draws the batch as real dabs). YES when this batch starts a new prediction: the
    // drawable then saves its own state with the first prepared dab.
    bool startBatch(bool predicted, bool displayed, bool canSavePredicted, int strokeNumber);

    // While the dabs are drawn: each dab's bound, and each tile before a dab changes it.
    void addDabBound(const TavRect& bound);
    void saveStorageBeforePredictedDrawIfNecessary(const StorageRef& tile);
    // Last step: the area to mark dirty for the batch's own dirty rectangle.
    TavRect finishBatch(bool predicted, const TavRect& batchDirtyRect);

    // A commit keeps what is drawn; a clear forgets the prediction altogether.
    void forgetBackupsAfterCommit() { m_backup.forgetBackups(); }
    void cleanPredictive();
    void cleanup() { m_backup.cleanup(); }

    bool drawingPredicted() const { return m_drawingPredicted; }
    bool restorePredicted() const { return m_restorePredicted; }
    const TavRect& dirtyPredictedRect() const { return m_dirtyPredictedRect; }
    int strokeNumberBak() const { return m_strokeNumberBak; }
    const TavPredictiveTileBackup& backup() const { return m_backup; }

private:
    TavPredictiveTileBackup m_backup;
    bool m_drawingPredicted = false;
    bool m_restorePredicted = false;
    TavRect m_dirtyPredictedRect = TavRect::null();
    int m_strokeNumberBak = 0;
};
