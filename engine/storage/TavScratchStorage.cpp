/*
 * Hands out the kept storage while size and format both match, else cleans it up and makes
 * another, which leaves earlier returned pointers with a cleaned-up storage.
 */
#include "engine/storage/TavScratchStorage.h"

#include "engine/storage/TavAuxStorage.h"

TavScratchStorage::~TavScratchStorage() { cleanup(); }

std::shared_ptr<TavAuxStorage> TavScratchStorage::storageWithSizeFormat(TavSize size, int64_t format)
{
    if (m_storage && m_storage->format() == format && m_storage->size() == size) return m_storage;
    cleanup();
    m_storage = TavAuxStorage::createWithSizeFormat(size, format);
    m_storage->setName(m_name);
    m_storage->setTextureCoords(TavRect(0, 0, 1, 1));
    m_storage->allocVRAM();
    return m_storage;
}

std::shared_ptr<TavAuxStorage> TavScratchStorage::fillStorageWithColorFormat(const TavColor& color, int64_t format)
{
    // Must be worked out before the next call, which may replace the storage and so hide that the
    // new texel still needs its fill.
    const bool fresh = !m_storage || m_storage->format() != format || m_storage->size() != TavSize(1, 1);
    storageWithSizeFormat(TavSize(1, 1), format);
    if (fresh || m_color != color) {
        m_storage->fillWithColor(color);
        m_color = color;
    }
    return m_storage;
}

void TavScratchStorage::cleanup()
{
    // Callers may still share the pointer, so dropping this reference alone might not release the
    // content.
    if (m_storage) m_storage->cleanup();
    m_storage.reset();
    m_color.reset();
}
