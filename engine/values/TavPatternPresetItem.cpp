/*
 * Prepares a pattern picture for drawing at a given scale, as one-channel or colour pixels, with a
 * border that lets it repeat without seams. The latest result is kept together with the four
 * settings it was asked for and handed out again while they match and its pixels are still there.
 * A different request releases it and builds a new one from a mipmap level of the item's own
 * storage.
 */
#include "engine/values/TavPatternPresetItem.h"

#include "engine/gpu/TavCopyAndPremultiplyOperation.h"
#include "engine/gpu/TavCopyOperation.h"
#include "engine/storage/TavStorage2.h"
#include "util/TavImageAdditions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavPatternPresetItem, false)

TavPatternPresetItem::~TavPatternPresetItem() { cleanupScaledStorage(); }

std::shared_ptr<TavPatternPresetItem> TavPatternPresetItem::defaultPattern()
{
    return createWithOSImage<TavPatternPresetItem>(QImage(kDefaultPatternResource));
}

void TavPatternPresetItem::cleanupScaledStorage()
{
    // Callers of storageForScaleMonoInvertPremultiply share this storage, so a pointer they still
    // hold refers to one that has been cleaned up. A result should be used before another variant
    // is requested.
    if (m_scaledStorage) m_scaledStorage->cleanup();
    m_scaledStorage.reset();
}

void TavPatternPresetItem::cleanup()
{
    cleanupScaledStorage();
    TavImagePresetItem::cleanup();
}

qint64 TavPatternPresetItem::estimatedMemoryConsumption() const
{
    return TavImagePresetItem::estimatedMemoryConsumption() + (m_scaledStorage ? qint64(m_scaledStorage->sizeInBytes()) : 0);
}

QString TavPatternPresetItem::description() const
{
    return QStringLiteral("Pattern %1").arg(TavImagePresetItem::description());
}

bool TavPatternPresetItem::scaledStorageMatches(double scale, bool mono, bool invert, bool premultiply) const
{
    // Pixels released by the storage manager (swapped out) mean the storage must be built again.
    const bool holdsPixels = m_scaledStorage && (m_scaledStorage->data8() || m_scaledStorage->framebuffer() != TavStorage2::kNoGLObject);
    // The scale is compared exactly, so even a tiny difference means a rebuild.
    return holdsPixels && scale == m_currentScale && mono == m_currentMono && invert == m_currentInvert &&
           premultiply == m_currentPremultiply;
}

std::shared_ptr<TavStorage2> TavPatternPresetItem::wrappedCopyOfLevel(TavStorage2& level, bool premultiply) const
{
    // Draws the level nine times, shifted by its own size, into a target one pixel larger on each
    // side. With a width of 100 the copies start at -99, 1 and 101: column 0 receives the level's
    // last column and column 101 its first. The diagonal copies fill the corners.
    const int w = level.width(), h = level.height();
    std::shared_ptr<TavStorage2> margin = TavStorage2::createWithSizeColorFormat(TavSize(w + 2, h + 2), TavColor::clear(), level.format());
    margin->setName(QStringLiteral("Pattern storage margin"));
    std::shared_ptr<TavOperation2> operation;
    if (premultiply) operation = TavOperation2::createOperation<TavCopyAndPremultiplyOperation>();
    else operation = TavOperation2::createOperation<TavCopyOperation>();
    operation->setName(QStringLiteral("Pattern Processor Copy"));
    // The level must already be owned by a shared pointer, or shared_from_this fails.
    operation->setInputStorage1(level.shared_from_this());
    operation->setOutputStorage(margin);
    operation->setOutputRect(TavRect(0, 0, w + 2, h + 2));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            operation->setInputRect(TavRect(dx * w + 1, dy * h + 1, w, h));
            operation->process();
        }
    // The storage was created in a single clear colour and now holds a picture.
    margin->markNotPlain();
    return margin;
}

std::shared_ptr<TavStorage2> TavPatternPresetItem::storageForScaleMonoInvertPremultiply(double scale, bool mono, bool invert,
                                                                                       bool premultiply)
{
    if (scaledStorageMatches(scale, mono, invert, premultiply)) return m_scaledStorage;
    // Released before the check for pixels, so an item without a storage keeps no outdated result.
    cleanupScaledStorage();
    if (!storage()) return nullptr;
    const std::shared_ptr<TavStorage2> level = mipmapStorageForScale(float(scale));
    const int64_t itemFormat = storage()->format();
    // Premultiplying is left out for one-channel results and for one-channel sources, whatever the
    // caller asked.
    std::shared_ptr<TavStorage2> margin = wrappedCopyOfLevel(*level, premultiply && !mono && itemFormat != 1);
    // Read before the level may be cleaned up. The level can be the item's own storage, which has
    // to survive; any other level was needed only for the copy.
    const float levelScale = level->mipmapScale();
    if (level != storage()) level->cleanup();
    // The item's format decides the conversion. Format 1 asked for as mono and format 5 asked for
    // as colour stay as copied; the other combinations are converted.
    if (mono && itemFormat != 1)
        margin->convertRGBAToMonoUsingAlphaOnlyUse8BitOnlyWithBgColor(false, true, TavColor::white());
    else if (!mono && itemFormat != 5)
        margin->convertMonoToRGBAWithColorUse8BitOnlyOpaque(TavColor::white(), true, true);
    // Inverting applies to one-channel results only.
    if (mono && invert) margin->invert();
    // The margin is a new storage, so the level's scale is carried over to it.
    margin->setMipmapScale(levelScale);
    m_scaledStorage = margin;
    // The settings are stored as requested, even where one had no effect, because the next request
    // is compared in the same terms.
    m_currentScale = scale;
    m_currentMono = mono;
    m_currentInvert = invert;
    m_currentPremultiply = premultiply;
    return m_scaledStorage;
}

bool TavPatternPresetItem::thumbnailShowsDetail(TavSize size) const
{
    // One side larger than the thumbnail is enough: 100 x 50 in 64 x 64 gives true, an exact 64 x
    // 64 false.
    return storage() && (storage()->size().width > size.width || storage()->size().height > size.height);
}

// The requested size is ignored in favour of the fixed big thumbnail size.
TavBitmapImage TavPatternPresetItem::bigThumbnailWithSize(TavSize) { return thumbnailWithSize(bigThumbnailSize()); }
