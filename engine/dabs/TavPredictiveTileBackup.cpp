/*
 * Saves tiles into pooled storages before provisional dabs change them, and copies them back on
 * request. Three records describe the current prediction: the tiles already saved, the pool
 * entries in use, and the tile each entry belongs to. They are filled together by a save and
 * cleared together by forgetBackups, while the pool itself lasts until cleanup. Both directions go
 * through copyTile and the one copy operation.
 */
#include "engine/dabs/TavPredictiveTileBackup.h"

#include "engine/storage/TavStorage2.h"

#include <algorithm>
#include <stdexcept>

TavPredictiveTileBackup::TavPredictiveTileBackup(int tileSize, int64_t format,
                                                 std::optional<TavColor> colorForCreatedStorages,
                                                 std::shared_ptr<TavOperation2> copyOperation)
    : m_tileSize(tileSize)
    , m_format(format)
    , m_colorForCreatedStorages(colorForCreatedStorages)
    , m_copyOperation(std::move(copyOperation))
{
    if (!m_copyOperation) throw std::logic_error("predictive tile backup needs a copy operation");
}

TavPredictiveTileBackup::~TavPredictiveTileBackup()
{
    cleanup();
}

// The new storage joins the pool as free; the saving method marks it used.
TavPredictiveTileBackup::StorageRef TavPredictiveTileBackup::addBelowPredictiveStorage()
{
    StorageRef storage =
        TavStorage2::createWithSizeColorFormat(TavSize(m_tileSize, m_tileSize), m_colorForCreatedStorages, m_format);
    m_belowPredictiveStorages.push_back(storage);
    return storage;
}

bool TavPredictiveTileBackup::isUsed(int64_t poolIdentifier) const
{
    return std::find(m_belowPredictiveUsedIdentifiers.begin(), m_belowPredictiveUsedIdentifiers.end(),
                     poolIdentifier) != m_belowPredictiveUsedIdentifiers.end();
}

void TavPredictiveTileBackup::saveStorageBeforePredictedDrawIfNecessary(const StorageRef& tile)
{
    const int64_t tileIdentifier = tile->identifier();
    // A second save would overwrite the clean copy with a tile that already holds provisional
    // dabs.
    if (std::find(m_belowPredictiveIdentifiers.begin(), m_belowPredictiveIdentifiers.end(), tileIdentifier) !=
        m_belowPredictiveIdentifiers.end())
        return;
    m_belowPredictiveIdentifiers.push_back(tileIdentifier);

    StorageRef backup;
    // Takes the first free pool entry. With two entries and one in use, the second is taken; a
    // third tile makes the pool grow.
    for (const StorageRef& candidate : m_belowPredictiveStorages)
        if (!isUsed(candidate->identifier())) {
            backup = candidate;
            break;
        }
    if (!backup) backup = addBelowPredictiveStorage();

    m_belowPredictiveUsedIdentifiers.push_back(backup->identifier());
    // The map shares ownership of the tile, keeping it alive until the backup is restored or
    // forgotten.
    m_belowPredictivePairs[backup->identifier()] = tile;
    copyTile(tile, backup);
}

void TavPredictiveTileBackup::restoreBelowPredictiveStoragesIfNecessary()
{
    if (!hasBackups()) return;
    for (const StorageRef& backup : m_belowPredictiveStorages) {
        auto pair = m_belowPredictivePairs.find(backup->identifier());
        // Entries left over from a larger, earlier prediction have no tile now and are skipped.
        if (pair == m_belowPredictivePairs.end()) continue;
        copyTile(backup, pair->second);
    }
    // Without this, a later restore would put the old pixels back over newer dabs.
    forgetBackups();
}

void TavPredictiveTileBackup::forgetBackups()
{
    m_belowPredictiveIdentifiers.clear();
    m_belowPredictiveUsedIdentifiers.clear();
    m_belowPredictivePairs.clear();
}

void TavPredictiveTileBackup::cleanup()
{
    forgetBackups();
    for (const StorageRef& storage : m_belowPredictiveStorages) storage->cleanup();
    m_belowPredictiveStorages.clear();
}

void TavPredictiveTileBackup::copyTile(const StorageRef& source, const StorageRef& destination)
{
    // The flag is read before it is cleared, then given to both storages after the copy. A backup
    // thus remembers its tile's packing, and restoring brings that packing back along with the
    // texels.
    const bool packed = source->halfPacked();
    source->setHalfPacked(false);
    destination->setHalfPacked(false);
    TavOperation2& copy = *m_copyOperation;
    copy.setInputStorage1(source);
    copy.setOutputStorage(destination);
    copy.setInputRect(TavRect(TavPoint(0, 0), source->size()));
    copy.setOutputRect(TavRect(TavPoint(0, 0), destination->size()));
    copy.process();
    // The copy operation is shared with the drawable: it must not keep the tiles alive.
    copy.setInputStorage1(nullptr);
    copy.setOutputStorage(nullptr);
    source->setHalfPacked(packed);
    destination->setHalfPacked(packed);
}
