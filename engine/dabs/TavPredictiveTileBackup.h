#pragma once
// The tiles under provisional dabs drawn ahead of the pen. Before such a dab first changes a tile,
// the tile is copied into a backup storage; restoring copies every backup back, so the real dabs
// are drawn onto the picture as it was before the prediction. Backup storages come from a pool
// that only grows (to the most tiles one prediction touched) and is reused by later predictions.

#include "engine/gpu/TavOperation2.h"
#include "platform/TavColor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TavStorage2;

class TavPredictiveTileBackup {
public:
    using StorageRef = std::shared_ptr<TavStorage2>;

    // Backups are tileSize x tileSize in the content buffer's format, made with its colour for
    // created storages; copyOperation copies input 1 into the output texel for texel.
    TavPredictiveTileBackup(int tileSize, int64_t format, std::optional<TavColor> colorForCreatedStorages,
                            std::shared_ptr<TavOperation2> copyOperation);
    ~TavPredictiveTileBackup();
    TavPredictiveTileBackup(const TavPredictiveTileBackup&) = delete;
    TavPredictiveTileBackup& operator=(const TavPredictiveTileBackup&) = delete;

    // Backs the tile up unless this prediction already did.
    void saveStorageBeforePredictedDrawIfNecessary(const StorageRef& tile);
    // Copies every backup back into its tile and forgets them; the pool stays.
    void restoreBelowPredictiveStoragesIfNecessary();
    // Forgets every backup without restoring it: what is drawn now stays.
    void forgetBackups();
    // Releases the pool's storages (the drawable's cleanup).
    void cleanup();

    bool hasBackups() const { return !m_belowPredictiveUsedIdentifiers.empty(); }
    size_t backedUpTileCount() const { return m_belowPredictiveIdentifiers.size(); }
    const std::vector<StorageRef>& belowPredictiveStorages() const { return m_belowPredictiveStorages; }

    StorageRef addBelowPredictiveStorage();

private:
    // Copies source into destination whole, texels as stored: neither is half-unpacked during the
    // copy, and afterwards both carry the source's packing.
    void copyTile(const StorageRef& source, const StorageRef& destination);
    bool isUsed(int64_t poolIdentifier) const;

    int m_tileSize;
    int64_t m_format;
    std::optional<TavColor> m_colorForCreatedStorages;
    std::shared_ptr<TavOperation2> m_copyOperation;

    std::vector<StorageRef> m_belowPredictiveStorages;
    std::vector<int64_t> m_belowPredictiveIdentifiers;
    std::vector<int64_t> m_belowPredictiveUsedIdentifiers;
    std::map<int64_t, StorageRef> m_belowPredictivePairs;
};
