#include "engine/storage/TavStorageManager.h"

#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStoragePSD.h"
#include "platform/TavMainThread.h"
#include "platform/TavParallel.h"
#include "util/TavDirectoryUtility.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

TavStorageManager& TavStorageManager::sharedInstance()
{
    // Never destroyed: storages still registered at exit must not touch GL after the context is gone.
    static TavStorageManager* const instance = new TavStorageManager;
    return *instance;
}

TavStorageManager::TavStorageManager()
{
    const uint64_t physical = uint64_t(::sysconf(_SC_PHYS_PAGES)) * uint64_t(::sysconf(_SC_PAGESIZE));
    m_totalMemory = uint64_t(double(physical) * 0.7);
    m_photoshopFactory = defaultPhotoshopStorageFactory();
}

TavTempStorageFactory TavStorageManager::defaultPhotoshopStorageFactory()
{
    return [](const QVariantMap& dictionary, const QByteArray& data) {
        return TavStoragePSD::storageFromDictPSD(dictionary, data).storage;
    };
}

int32_t TavStorageManager::cpuCores() const { return TavParallel::workerCount(); }

void TavStorageManager::registerStorage(const std::shared_ptr<TavStorage2>& storage)
{
    TAV_ASSERT_MAIN_THREAD();
    storage->setIdentifier(m_nextIdentifier++);
    auto packet = std::find_if(m_storagesArrayPackets.begin(), m_storagesArrayPackets.end(),
                               [](const Packet& p) { return p.size() < kPacketCapacity; });
    if (packet == m_storagesArrayPackets.end()) {
        m_storagesArrayPackets.emplace_back().reserve(kPacketCapacity);
        packet = m_storagesArrayPackets.end() - 1;
    }
    packet->push_back({storage.get(), storage});
    storage->setStoragesArrayPacket(int(packet - m_storagesArrayPackets.begin()));
    swapTheOldestItemsIfNecessary();
}

void TavStorageManager::unregisterStorage(TavStorage2& storage)
{
    TAV_ASSERT_MAIN_THREAD();
    const int index = storage.storagesArrayPacket();
    if (index < 0 || index >= int(m_storagesArrayPackets.size())) return;
    Packet& packet = m_storagesArrayPackets[size_t(index)];
    const auto it = std::find_if(packet.begin(), packet.end(), [&](const Entry& e) { return e.storage == &storage; });
    if (it == packet.end()) return;
    storage.setStoragesArrayPacket(-1);
    packet.erase(it);
}

int64_t TavStorageManager::nextTouchCounter()
{
    TAV_ASSERT_MAIN_THREAD();
    return ++m_nextTouchCounter;
}

std::shared_ptr<TavStorage2> TavStorageManager::findInPacket(int packet, int64_t identifier) const
{
    for (const Entry& e : m_storagesArrayPackets[size_t(packet)])
        if (e.storage->identifier() == identifier) return e.owner.lock();
    return nullptr;
}

std::shared_ptr<TavStorage2> TavStorageManager::storageByIdentifier(int64_t identifier)
{
    TAV_ASSERT_MAIN_THREAD();
    if (m_lastPacketToByIdentifier >= 0) {
        if (auto s = findInPacket(m_lastPacketToByIdentifier, identifier)) return s;
    }
    for (int p = 0; p < int(m_storagesArrayPackets.size()); ++p) {
        if (auto s = findInPacket(p, identifier)) {
            m_lastPacketToByIdentifier = p;
            return s;
        }
    }
    return nullptr;
}

std::shared_ptr<TavStorage2> TavStorageManager::oldestNotSwappedStorage() const
{
    TAV_ASSERT_MAIN_THREAD();
    return oldestSwapCandidate({});
}

std::shared_ptr<TavStorage2> TavStorageManager::oldestSwapCandidate(const std::set<const TavStorage2*>& excluded) const
{
    // No reference is taken while walking: a storage that ended under it would leave the packet
    // being walked. The winner is taken afterwards, and looked for again if it ended meanwhile.
    for (;;) {
        const Entry* oldest = nullptr;
        for (const Packet& packet : m_storagesArrayPackets) {
            for (const Entry& e : packet) {
                const TavStorage2* s = e.storage;
                if (s->isSwapped() || !s->swappable()) continue;
                if (s->isLocked() && !s->swapEvenWhenRam()) continue;
                if (excluded.count(s)) continue;
                if (oldest && s->touchCounter() >= oldest->storage->touchCounter()) continue;
                // A storage whose last owner let go on another thread waits for the main thread
                // to end it; it is nobody's to swap.
                if (e.owner.expired()) continue;
                oldest = &e;
            }
        }
        if (!oldest) return nullptr;
        if (std::shared_ptr<TavStorage2> live = oldest->owner.lock()) return live;
    }
}

void TavStorageManager::freeMemory(uint64_t bytes)
{
    TAV_ASSERT_MAIN_THREAD();
    // A storage whose swap file cannot be written keeps its pixels; skip it for the rest of this
    // request instead of choosing it again forever.
    std::set<const TavStorage2*> failed;
    while (m_totalMemory < bytes + m_usedRAMMemory) {
        const std::shared_ptr<TavStorage2> victim = oldestSwapCandidate(failed);
        if (!victim) return;
        if (!victim->swap()) failed.insert(victim.get());
    }
}

void TavStorageManager::swapTheOldestItemsIfNecessary() { freeMemory(0); }

void TavStorageManager::charge(uint64_t bytes)
{
    TAV_ASSERT_MAIN_THREAD();
    m_usedRAMMemory += bytes;
}

void TavStorageManager::release(uint64_t bytes)
{
    TAV_ASSERT_MAIN_THREAD();
    m_usedRAMMemory -= std::min(bytes, m_usedRAMMemory);
}

void TavStorageManager::storageWillAlloc(const TavStorage2& storage) { charge(storage.mallocSizeInBytes()); }

void TavStorageManager::storageWillRealloc(const TavStorage2& storage) { charge(storage.mallocSizeInBytes()); }

void TavStorageManager::storageWillTexAlloc(const TavStorage2& storage) { charge(storage.textureSizeInBytes()); }

void TavStorageManager::storageWillCleanup(const TavStorage2& storage)
{
    if (storage.data8()) release(storage.mallocSizeInBytes());
}

void TavStorageManager::storageWillTexCleanup(const TavStorage2& storage)
{
    if (storage.texture() != TavStorage2::kNoGLObject) release(storage.textureSizeInBytes());
}

void TavStorageManager::storageWillUnswap(const TavStorage2&) { swapTheOldestItemsIfNecessary(); }

std::set<std::shared_ptr<TavStorage2>> TavStorageManager::storagesByIdentifiers(const std::vector<int64_t>& identifiers)
{
    TAV_ASSERT_MAIN_THREAD();
    std::set<std::shared_ptr<TavStorage2>> found;
    for (int64_t id : identifiers)
        if (auto s = storageByIdentifier(id)) found.insert(s);
    return found;
}

// ------------------------------------------------------------------------------------------
// Reservations

void TavStorageManager::reserveMemory(uint64_t bytes)
{
    TAV_ASSERT_MAIN_THREAD();
    m_reserved = bytes;
    freeMemory(bytes);
    charge(bytes);
}

void TavStorageManager::reserveAddMemory(uint64_t bytes)
{
    TAV_ASSERT_MAIN_THREAD();
    m_reserved += bytes;
    freeMemory(bytes);
    charge(bytes);
}

void TavStorageManager::reserveSubtractMemory(uint64_t bytes)
{
    TAV_ASSERT_MAIN_THREAD();
    const uint64_t amount = std::min(bytes, m_reserved);
    m_reserved -= amount;
    release(amount);
}

void TavStorageManager::unreserveMemory()
{
    TAV_ASSERT_MAIN_THREAD();
    release(m_reserved);
    m_reserved = 0;
}

// ------------------------------------------------------------------------------------------
// Scratch storages

std::shared_ptr<TavAuxStorage> TavStorageManager::getUnlockedAuxStorageWithFormat(int64_t format)
{
    TAV_ASSERT_MAIN_THREAD();
    for (const auto& s : m_auxStoragesArray)
        if (!s->isAuxLocked() && s->format() == format) return s;
    auto s = TavAuxStorage::createWithSizeFormat(TavSize(TavStorage2::kTileSize, TavStorage2::kTileSize), format);
    s->setName(QStringLiteral("Aux Storage %1").arg(m_auxStoragesArray.size()));
    m_auxStoragesArray.push_back(s);
    return s;
}

std::shared_ptr<TavAuxStorage> TavStorageManager::getUnlockedSizeStorageWithFormatSizeVram(int64_t format, TavSize size,
                                                                                           bool vram)
{
    TAV_ASSERT_MAIN_THREAD();
    for (const auto& s : m_sizeStoragesArray) {
        if (s->isAuxLocked() || s->format() != format || s->size() != size) continue;
        s->touch();
        if (vram) s->moveToVRAM();
        else s->moveToRAM();
        return s;
    }
    auto s = TavAuxStorage::createWithSizeFormat(size, format);
    s->setName(QStringLiteral("Size Storage %1").arg(++m_sizeStorageCounter));
    s->setOtherSizeStorage(true);
    if (vram) s->allocVRAM();
    else s->allocRAM();
    m_sizeStoragesArray.push_back(s);
    s->auxLock();
    deleteUnusedSizeStorages();
    s->auxUnlock();
    return s;
}

void TavStorageManager::deleteUnusedSizeStorages()
{
    while (m_sizeStoragesArray.size() > kSizePoolLimit) {
        auto oldest = m_sizeStoragesArray.end();
        for (auto it = m_sizeStoragesArray.begin(); it != m_sizeStoragesArray.end(); ++it) {
            if ((*it)->isAuxLocked()) continue;
            if (oldest == m_sizeStoragesArray.end() || (*it)->touchCounter() < (*oldest)->touchCounter()) oldest = it;
        }
        if (oldest == m_sizeStoragesArray.end()) return;
        const std::shared_ptr<TavAuxStorage> victim = *oldest;
        m_sizeStoragesArray.erase(oldest);
        victim->cleanup();
    }
}

std::shared_ptr<TavStorage2> TavStorageManager::getClearReadOnlyStorage()
{
    TAV_ASSERT_MAIN_THREAD();
    if (!m_clearStorage) {
        m_clearStorage = TavStorage2::createWithSizeColorFormat(
            TavSize(TavStorage2::kTileSize, TavStorage2::kTileSize), TavColor::clear(), 5);
        m_clearStorage->setName(QStringLiteral("Clear Storage"));
        m_clearStorage->allocVRAM();
        // A new texture's contents are undefined; every user reads this one as transparent.
        m_clearStorage->fillWithColor(TavColor::clear());
    }
    return m_clearStorage;
}

// ------------------------------------------------------------------------------------------
// Phases

bool TavStorageManager::isStorageAlreadySaved(const QString& contentKey) const
{
    return m_savedStoragesArray && m_savedStoragesArray->contains(contentKey);
}

void TavStorageManager::markStorageSaved(const QString& contentKey)
{
    if (m_savedStoragesArray) m_savedStoragesArray->append(contentKey);
}

std::shared_ptr<TavStorage2> TavStorageManager::loadedStorage(const QString& contentKey) const
{
    return m_loadedStoragesDict ? m_loadedStoragesDict->value(contentKey) : nullptr;
}

void TavStorageManager::addStorageToLoadedMd5Ext(const std::shared_ptr<TavStorage2>& storage, const QString& contentKey)
{
    if (m_loadedStoragesDict && storage) m_loadedStoragesDict->insert(contentKey, storage);
}

TavTempDataBlock TavStorageManager::tempDataBlock()
{
    return [this](const QVariantMap& dict, const QByteArray& data) { addTempStoragWithDictAndData(dict, data); };
}

void TavStorageManager::addTempStoragWithDictAndData(const QVariantMap& dict, const QByteArray& data)
{
    TAV_ASSERT_MAIN_THREAD();
    if (!m_tempStoragesDict) return;
    const QString name = dict.value(QStringLiteral("tempName")).toString();
    freeMemory(3 * uint64_t(data.size()));
    const bool fromPhotoshop = dict.contains(QStringLiteral("psdColorMode"));
    if (fromPhotoshop && data.isEmpty()) {
        m_tempStoragesDict->insert(name, nullptr);
        return;
    }
    const TavTempStorageFactory& factory = fromPhotoshop ? m_photoshopFactory : m_patternFactory;
    std::shared_ptr<TavStorage2> storage = factory ? factory(dict, data) : nullptr;
    if (!storage) {
        m_tempStoragesDict->remove(name);
        return;
    }
    storage->setSwapEvenWhenRam(true);
    m_tempStoragesDict->insert(name, storage);
}

std::optional<TavTempStorage> TavStorageManager::tempStorageWithName(const QString& name) const
{
    if (!m_tempStoragesDict) return std::nullopt;
    const auto it = m_tempStoragesDict->constFind(name);
    if (it == m_tempStoragesDict->cend()) return std::nullopt;
    if (*it) (*it)->unswapIfNecessary();
    return TavTempStorage{*it};
}

void TavStorageManager::endTemp()
{
    TAV_ASSERT_MAIN_THREAD();
    if (m_tempStoragesDict)
        for (const auto& s : std::as_const(*m_tempStoragesDict))
            if (s) s->cleanup();
    m_tempStoragesDict.reset();
}

// ------------------------------------------------------------------------------------------
// Start-up housekeeping

namespace {
// Removes a file, a folder tree or a link (never what a link points to); errors are ignored.
void removeItem(const std::filesystem::path& item)
{
    std::error_code ignored;
    std::filesystem::remove_all(item, ignored);
}
}  // namespace

void TavStorageManager::deleteTempFiles()
{
    const QString root = TavDirectoryUtility::temporaryDirectoryToPurgeAtStart();
    TavDirectoryUtility::temporaryDirectory();   // our own folder exists, and is live, before the sweep
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QFile::encodeName(root).toStdString(), error)) {
        const QString path = QFile::decodeName(entry.path().c_str());
        if (entry.path().filename() == "reference_image") continue;
        if (entry.is_directory(error) && !entry.is_symlink(error) && TavDirectoryUtility::isLiveInstanceDirectory(path))
            continue;
        removeItem(entry.path());
    }
}

void TavStorageManager::deleteReplacementDirectories()
{
    const QString folder = TavDirectoryUtility::temporaryItemsDirectory();
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString(), error)) {
        const QString name = QFile::decodeName(entry.path().filename().c_str());
        if (name.contains(QStringLiteral("Tavlora")) && name.contains(digit)) removeItem(entry.path());
    }
}
