#pragma once
// Knows every live storage of the process: hands out identifiers and touch stamps, and keeps all
// RAM pixels and textures within one memory budget by swapping out the least recently touched
// storages. The registry watches storages without owning them: a storage lives while somebody
// holds a reference to it, and leaves the registry when it ends. Main thread only, except the
// one-time creation.

#include "platform/TavGeometry.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TavAuxStorage;
class TavStorage2;

// What the temporary phase holds under a name: a storage, or the null placeholder of a layer
// whose data was empty.
struct TavTempStorage {
    std::shared_ptr<TavStorage2> storage;
    bool isNullPlaceholder() const { return !storage; }
};

// Builds a storage from an importer's description and pixel data; answers null when it cannot.
using TavTempStorageFactory = std::function<std::shared_ptr<TavStorage2>(const QVariantMap&, const QByteArray&)>;
using TavTempDataBlock = std::function<void(const QVariantMap&, const QByteArray&)>;

class TavStorageManager {
public:
    static constexpr size_t kPacketCapacity = 5000;
    static constexpr size_t kSizePoolLimit = 10;

    static TavStorageManager& sharedInstance();

    // Workers of the parallel loops: active processors, at most 16.
    int32_t cpuCores() const;
    uint64_t maxImageSize() const { return 16384; }
    uint64_t maxImagePixels() const { return m_maxImagePixels; }
    // Lets tests meet the pixel limit with small pictures.
    void setMaxImagePixelsForTesting(uint64_t pixels) { m_maxImagePixels = pixels; }
    uint64_t totalMemory() const { return m_totalMemory; }
    uint64_t usedRAMMemory() const { return m_usedRAMMemory; }
    // Lets tests work against a small budget.
    void setTotalMemoryForTesting(uint64_t bytes) { m_totalMemory = bytes; }

    // --- Registry --------------------------------------------------------------------------
    void registerStorage(const std::shared_ptr<TavStorage2>& storage);
    void unregisterStorage(TavStorage2& storage);
    // The storage while somebody still holds it; none once it was cleaned up or released.
    std::shared_ptr<TavStorage2> storageByIdentifier(int64_t identifier);
    // The live storages among the identifiers; unknown identifiers contribute nothing.
    std::set<std::shared_ptr<TavStorage2>> storagesByIdentifiers(const std::vector<int64_t>& identifiers);
    int64_t nextTouchCounter();

    // --- Budget ----------------------------------------------------------------------------
    void freeMemory(uint64_t bytes);
    void swapTheOldestItemsIfNecessary();
    std::shared_ptr<TavStorage2> oldestNotSwappedStorage() const;

    void storageWillAlloc(const TavStorage2& storage);
    void storageWillRealloc(const TavStorage2& storage);
    void storageWillTexAlloc(const TavStorage2& storage);
    void storageWillCleanup(const TavStorage2& storage);
    void storageWillTexCleanup(const TavStorage2& storage);
    void storageWillUnswap(const TavStorage2& storage);

    // Memory held outside storages.
    void reserveMemory(uint64_t bytes);
    void reserveAddMemory(uint64_t bytes);
    void reserveSubtractMemory(uint64_t bytes);
    void unreserveMemory();
    uint64_t reserved() const { return m_reserved; }

    // --- Scratch storages ------------------------------------------------------------------
    // A free 512 x 512 scratch storage of the format; the borrower aux-locks it at once.
    std::shared_ptr<TavAuxStorage> getUnlockedAuxStorageWithFormat(int64_t format);
    // A free scratch storage of exactly that size and format, on the GPU or in RAM.
    std::shared_ptr<TavAuxStorage> getUnlockedSizeStorageWithFormatSizeVram(int64_t format, TavSize size, bool vram);
    void deleteUnusedSizeStorages();
    // The shared transparent 512 x 512 storage; users only read it.
    std::shared_ptr<TavStorage2> getClearReadOnlyStorage();

    // --- Save, load and temporary phases ---------------------------------------------------
    void startSaving() { m_savedStoragesArray = QStringList(); }
    void endSaving() { m_savedStoragesArray.reset(); }
    bool isSaving() const { return m_savedStoragesArray.has_value(); }
    bool isStorageAlreadySaved(const QString& contentKey) const;
    void markStorageSaved(const QString& contentKey);

    void startLoading() { m_loadedStoragesDict = QHash<QString, std::shared_ptr<TavStorage2>>(); }
    void endLoading() { m_loadedStoragesDict.reset(); }
    bool isLoading() const { return m_loadedStoragesDict.has_value(); }
    std::shared_ptr<TavStorage2> loadedStorage(const QString& contentKey) const;
    void addStorageToLoadedMd5Ext(const std::shared_ptr<TavStorage2>& storage, const QString& contentKey);

    void startTemp() { m_tempStoragesDict = QHash<QString, std::shared_ptr<TavStorage2>>(); }
    bool isTemp() const { return m_tempStoragesDict.has_value(); }
    TavTempDataBlock tempDataBlock();
    void addTempStoragWithDictAndData(const QVariantMap& dict, const QByteArray& data);
    std::optional<TavTempStorage> tempStorageWithName(const QString& name) const;
    void endTemp();
    // How imported pattern and layered-document data become storages. The layered-document reader
    // is built in; the pattern reader registers itself.
    void setPatternStorageFactory(TavTempStorageFactory factory) { m_patternFactory = std::move(factory); }
    void setPhotoshopStorageFactory(TavTempStorageFactory factory) { m_photoshopFactory = std::move(factory); }
    static TavTempStorageFactory defaultPhotoshopStorageFactory();

    // --- Start-up housekeeping -------------------------------------------------------------
    // Empties the private temporary root, keeping "reference_image" and the folders of running
    // instances.
    void deleteTempFiles();
    // Removes item-replacement folders ("Tavlora" and a digit in the name) of this instance.
    void deleteReplacementDirectories();

    TavStorageManager(const TavStorageManager&) = delete;
    TavStorageManager& operator=(const TavStorageManager&) = delete;

private:
    TavStorageManager();
    // A registered storage: its address identifies the entry until the storage unregisters in its
    // last moments; the weak reference answers whether anybody still holds it.
    struct Entry {
        TavStorage2* storage;
        std::weak_ptr<TavStorage2> owner;
    };
    using Packet = std::vector<Entry>;

    std::shared_ptr<TavStorage2> oldestSwapCandidate(const std::set<const TavStorage2*>& excluded) const;
    std::shared_ptr<TavStorage2> findInPacket(int packet, int64_t identifier) const;
    void charge(uint64_t bytes);
    void release(uint64_t bytes);

    std::vector<Packet> m_storagesArrayPackets;
    std::vector<std::shared_ptr<TavAuxStorage>> m_auxStoragesArray;
    std::vector<std::shared_ptr<TavAuxStorage>> m_sizeStoragesArray;
    int m_sizeStorageCounter = 0;
    std::shared_ptr<TavStorage2> m_clearStorage;
    uint64_t m_reserved = 0;
    std::optional<QStringList> m_savedStoragesArray;
    std::optional<QHash<QString, std::shared_ptr<TavStorage2>>> m_loadedStoragesDict;
    // A null storage is the placeholder of a layer whose data was empty.
    std::optional<QHash<QString, std::shared_ptr<TavStorage2>>> m_tempStoragesDict;
    TavTempStorageFactory m_patternFactory;
    TavTempStorageFactory m_photoshopFactory;
    int m_lastPacketToByIdentifier = -1;
    int64_t m_nextIdentifier = 1;
    int64_t m_nextTouchCounter = 0;
    uint64_t m_totalMemory = 0;
    uint64_t m_maxImagePixels = 268435456;
    uint64_t m_usedRAMMemory = 0;
};
