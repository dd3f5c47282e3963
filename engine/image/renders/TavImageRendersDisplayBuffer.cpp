// The display buffer of a document: cleaning its dirty tiles on demand, and the pictures made
// from it for exports, previews, thumbnails and presets. Sized pictures read the smallest mipmap
// level that is still at least the size asked for, so a thumbnail of a large picture never
// touches its full-resolution tiles. The quick-mask overlay stays out of every picture.

#include "engine/image/renders/TavImageRenders.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "util/TavExifDictionary.h"
#include "util/TavImageMetadata.h"

#include <cmath>

namespace {
using MipmapRef = std::shared_ptr<TavMipmapBuffer>;

// The overlay is hidden for the scope and shown again afterwards when it was shown.
class QuickMaskHidden {
public:
    explicit QuickMaskHidden(const std::shared_ptr<TavImageSelect>& select) : m_select(select)
    {
        if (m_select) m_select->storeQuickMask();
    }
    ~QuickMaskHidden()
    {
        if (m_select) m_select->restoreQuickMask();
    }
    QuickMaskHidden(const QuickMaskHidden&) = delete;
    QuickMaskHidden& operator=(const QuickMaskHidden&) = delete;

private:
    std::shared_ptr<TavImageSelect> m_select;
};

// A temporary one-level buffer of the size, its top-left corner at the origin, new tiles clear.
MipmapRef oneLevelBuffer(TavSize size, int64_t format, const QString& name)
{
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(TavRect(0, 0, size.width, size.height));
    buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint());
    buffer->setFormat(format);
    buffer->setColorForCreatedStorages(TavColor::clear());
    buffer->setName(name);
    buffer->prepareMipmapsFromLevelToLevel(1, 1);
    return buffer;
}

void cleanUp(const MipmapRef& buffer)
{
    if (buffer) buffer->cleanup();
}

// The largest scale at which the picture fits the box.
double fitScale(TavSize box, TavSize picture)
{
    return picture.width / picture.height > box.width / box.height ? box.width / picture.width : box.height / picture.height;
}

TavSize roundedAtLeastOne(TavSize size)
{
    return {std::max(1.0, std::round(size.width)), std::max(1.0, std::round(size.height))};
}

// The first level whose next level would be smaller than the target, or the last level.
int levelForTargetSize(TavSize picture, TavSize target, int levels)
{
    if (levels < 1) return 1;
    for (int level = 1;; ++level) {
        if (level >= levels) return level;
        const double reduction = std::ldexp(1.0, level);
        if (target.width > picture.width / reduction || target.height > picture.height / reduction) return level;
    }
}
}  // namespace

// ---- The display buffer ------------------------------------------------------------------------

void TavImageRenders::rebuildGraph()
{
    m_image.prepareToProcess();
    if (!m_image.rootLayers()) return;
    reconnectGraph();
}

void TavImageRenders::reconnectGraph()
{
    m_image.rootLayers()->reconnectNodes();
    m_image.graphRebuilt();
    // Reconnecting wires each layer to the first node of its mipmap chain: the display must pick
    // each level's node again, or a reduced level would be asked of the first node, whose inputs
    // at that level are absent.
    if (const auto node = m_image.displayNode()) node->invalidateMipmapConnections();
}

void TavImageRenders::updateTilesVisibility()
{
    const auto display = m_image.rootLayers() ? m_image.rootLayers()->display() : nullptr;
    if (display && display->mipmapBuffer()) display->mipmapBuffer()->updateTilesVisibility();
}

std::shared_ptr<TavTiledBuffer> TavImageRenders::getGLBufferForLevel(int level) const
{
    const auto display = m_image.rootLayers() ? m_image.rootLayers()->display() : nullptr;
    return display && display->mipmapBuffer() ? display->mipmapBuffer()->bufferInLevel(level) : nullptr;
}

void TavImageRenders::cleanDisplayBufferInLevel(int level)
{
    const auto node = m_image.displayNode();
    if (!node) return;
    m_image.updateGraphIfNecessary();
    TavProcessingManager::sharedInstance().graphProcessor()->processDirtyTilesInNodeInLevel(node, level);
}

namespace {
// Brings the graph and the layers' parameters up to date, then cleans the level-1 tiles there.
void cleanDisplayTilesAtLocations(TavImage3& image, const QList<TavPoint>& locations)
{
    const auto node = image.displayNode();
    if (!node) return;
    image.updateGraphIfNecessary();
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    for (const TavPoint location : locations)
        processor->auxUnlockOperationStorage(processor->getCleanStorageWithNodeAtLocationInLevel(node, location, 1));
}
}  // namespace

void TavImageRenders::cleanDisplayBufferAtLocation(TavPoint location)
{
    cleanDisplayTilesAtLocations(m_image, {location});
}

void TavImageRenders::cleanDisplayBufferInArea(const TavRect& area)
{
    const auto buffer = getGLBufferForLevel(1);
    const auto pyramid = buffer ? buffer->mipmapBuffer() : nullptr;
    // Every tile the area meets, not only those under its corners: a larger area would leave
    // its middle tiles stale.
    if (pyramid) cleanDisplayTilesAtLocations(m_image, pyramid->storageLocationsInRectLevel(area, 1));
}

// ---- Whole pictures ----------------------------------------------------------------------------

std::shared_ptr<TavStorage2> TavImageRenders::exportStorageWithAttachedCGImage(bool attachImage)
{
    const QuickMaskHidden hidden(m_image.select());
    cleanDisplayBuffer();
    const auto level1 = getGLBufferForLevel(1);
    if (!level1) return nullptr;
    return attachImage ? level1->exportWithAttachedCGImage() : level1->exportToRAMStorage();
}

QImage TavImageRenders::exportOSImage()
{
    const auto storage = exportStorageWithAttachedCGImage(false);
    if (!storage) return {};
    QImage image = TavStorageImages::getOSImageWithColorProfileName(*storage, m_image.colorProfile());
    storage->cleanup();
    return image;
}

QImage TavImageRenders::exportOSImageWithScreenScale()
{
    const auto storage = exportStorageWithAttachedCGImage(false);
    if (!storage) return {};
    QImage image = TavStorageImages::getOSImageWithScreenScaleWithColorProfileName(*storage, m_image.colorProfile());
    storage->cleanup();
    return image;
}

std::optional<QColorSpace> TavImageRenders::createCurrentColorSpaceIfPossible() const
{
    if (m_image.colorProfile().isEmpty()) return std::nullopt;
    const QByteArray data = ColorProfileUtils::profileDataForProfileWithName(m_image.colorProfile());
    if (data.isEmpty()) return std::nullopt;
    const QColorSpace space = QColorSpace::fromIccProfile(data);
    if (!space.isValid()) return std::nullopt;
    return space;
}

// ---- Sized pictures ----------------------------------------------------------------------------

namespace {
// The picture at a chosen level, cleaned: level 1 is the display's own buffer; another level is
// copied into a temporary one-level buffer of its size (the caller cleans it up).
struct LevelSource {
    std::shared_ptr<TavTiledBuffer> buffer;
    MipmapRef temporary;
};

LevelSource sourceForTargetSize(TavImage3& image, TavSize target)
{
    const auto level1 = image.renders().getGLBufferForLevel(1);
    const auto pyramid = level1 ? level1->mipmapBuffer() : nullptr;
    const int level = levelForTargetSize(image.size(), target, pyramid ? pyramid->levels() : 0);
    const auto levelBuffer = level > 1 ? image.renders().getGLBufferForLevel(level) : nullptr;
    if (!levelBuffer) {
        image.renders().cleanDisplayBuffer();
        return {level1, nullptr};
    }
    image.renders().cleanDisplayBufferInLevel(level);
    const auto pixels = levelBuffer->exportToRAMStorage();
    if (!pixels) return {level1, nullptr};
    auto temporary = oneLevelBuffer(pixels->size(), levelBuffer->format(), QStringLiteral("Image Temp Buffer"));
    temporary->bufferInLevel(1)->loadStorageAtOrigin(*pixels, TavPoint());
    pixels->cleanup();
    return {temporary->bufferInLevel(1), temporary};
}

MipmapRef resizedCopy(TavTiledBuffer& source, TavSize size, int64_t interpolation)
{
    auto resized = oneLevelBuffer(size, source.format(), QStringLiteral("Resized Image Buffer"));
    source.resizeToRectDestBufferInterpolationCheckOpaque(TavRect(0, 0, size.width, size.height), *resized->bufferInLevel(1),
                                                          interpolation, false);
    return resized;
}

// The picture reduced to the size by area averaging, as thumbnails need it: each pixel takes its
// share of every source pixel it covers, so a stroke thinner than the reduction stays a faint
// line instead of falling between the samples. Null when the pixels cannot be read.
MipmapRef averagedCopy(TavTiledBuffer& source, TavSize size)
{
    const auto pixels = source.exportToRAMStorage();
    if (!pixels) return nullptr;
    const auto reduced = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), pixels->format());
    pixels->resizeToSizeDestAreaModeInterpolationFixHalf(size, *reduced, true, true, TavPoint());
    pixels->cleanup();
    auto buffer = oneLevelBuffer(size, source.format(), QStringLiteral("Resized Image Buffer"));
    buffer->bufferInLevel(1)->loadStorageAtOrigin(*reduced, TavPoint());
    reduced->cleanup();
    return buffer;
}
}  // namespace

std::shared_ptr<TavMipmapBuffer> TavImageRenders::getMipmapBufferWithMaxSizeMaxScale(TavSize box, double maxScale)
{
    const bool quickMaskWasVisible = m_image.select() && m_image.select()->isQuickMaskVisible();
    const QuickMaskHidden hidden(m_image.select());
    const double scale = std::min(fitScale(box, m_image.size()), maxScale);
    const TavSize target = roundedAtLeastOne(TavSize(scale * m_image.size().width, scale * m_image.size().height));
    const LevelSource source = sourceForTargetSize(m_image, target);
    if (!source.buffer) return nullptr;
    if (target == m_image.size() && !source.temporary && !quickMaskWasVisible) return source.buffer->mipmapBuffer();
    auto resized = resizedCopy(*source.buffer, target, 2);
    cleanUp(source.temporary);
    return resized;
}

bool TavImageRenders::isDisplayMipmapBuffer(const std::shared_ptr<TavMipmapBuffer>& buffer) const
{
    const auto level1 = getGLBufferForLevel(1);
    return buffer && level1 && level1->mipmapBuffer() == buffer;
}

QImage TavImageRenders::getOSImageWithMaxSizeMaxScale(TavSize box, double maxScale)
{
    const auto buffer = getMipmapBufferWithMaxSizeMaxScale(box, maxScale);
    if (!buffer) return {};
    const auto space = createCurrentColorSpaceIfPossible();
    QImage image = buffer->bufferInLevel(1)->getOSImageWithScaleColorSpace(1.0, space ? space->iccProfile() : QByteArray());
    if (!isDisplayMipmapBuffer(buffer)) buffer->cleanup();
    return image;
}

QImage TavImageRenders::getUnscaledOSImageWithMinSize(TavSize box)
{
    const double scale = std::min(fitScale(box, m_image.size()), 1.0);
    const TavSize target(std::round(scale * m_image.size().width), std::round(scale * m_image.size().height));
    const auto level1 = getGLBufferForLevel(1);
    if (!level1) return {};
    const auto pyramid = level1->mipmapBuffer();
    const int level = levelForTargetSize(m_image.size(), target, pyramid ? pyramid->levels() : 0);
    cleanDisplayBufferInLevel(level);
    const auto buffer = getGLBufferForLevel(level);
    return buffer ? buffer->getOSImage() : QImage();
}

QImage TavImageRenders::getOSImageWithExactSizeMaxScaleFill(TavSize exactSize, double maxScale, bool fill)
{
    const double width = exactSize.width, height = exactSize.height;
    if (!(width > 0) || !(height > 0)) return {};
    const QuickMaskHidden hidden(m_image.select());
    const double w = m_image.size().width, h = m_image.size().height;
    const auto space = createCurrentColorSpaceIfPossible();
    const QByteArray profile = space ? space->iccProfile() : QByteArray();

    if (fill && (width > w || height > h)) {
        // Crop: the centre of the picture at the box's aspect, scaled up.
        const double scale = std::min(width / height > w / h ? w / width : h / height, 999999.9);
        const TavSize taken(std::round(scale * width), std::round(scale * height));
        const TavPoint offset(std::round((w - scale * width) / 2), std::round((h - scale * height) / 2));
        cleanDisplayBuffer();
        const auto level1 = getGLBufferForLevel(1);
        const auto whole = level1 ? level1->exportToRAMStorage() : nullptr;
        if (!whole) return {};
        whole->cropToRect(TavRect(offset, taken));
        const auto exact = TavStorage2::createWithSizeColorFormat(exactSize, TavColor::clear(), whole->format());
        whole->resizeToSizeDestAreaModeInterpolationFixHalf(exactSize, *exact, false, false, TavPoint());
        QImage image = TavStorageImages::getOSImageWithScaleColorSpace(*exact, 1.0, profile);
        whole->cleanup();
        exact->cleanup();
        return image;
    }
    // Fill covers the box and cuts the overflow evenly; fit centres the picture with margins.
    const bool widthBound = fill ? width / height > w / h : w / h > width / height;
    const double scale = std::min(widthBound ? width / w : height / h, maxScale);
    const TavSize scaled(std::round(scale * w), std::round(scale * h));
    const TavPoint offset(std::round((width - scale * w) / 2), std::round((height - scale * h) / 2));
    const LevelSource source = sourceForTargetSize(m_image, scaled);
    if (!source.buffer) return {};
    const auto resized = averagedCopy(*source.buffer, roundedAtLeastOne(scaled));
    cleanUp(source.temporary);
    if (!resized) return {};
    const auto exact = oneLevelBuffer(exactSize, resized->format(), QStringLiteral("Exact Size Image Buffer"));
    resized->bufferInLevel(1)->offsetByVectorDestBuffer(offset, *exact->bufferInLevel(1));
    QImage image = exact->bufferInLevel(1)->getOSImageWithScaleColorSpace(1.0, profile);
    cleanUp(resized);
    cleanUp(exact);
    return image;
}

// ---- Presets and encoded images ----------------------------------------------------------------

std::shared_ptr<TavStorage2> TavImageRenders::presetStorageWithMono(bool mono)
{
    const auto buffer = getMipmapBufferWithMaxSizeMaxScale(TavSize(kPresetMaxSide, kPresetMaxSide), 1.0);
    if (!buffer) return nullptr;
    auto storage = buffer->bufferInLevel(1)->exportToRAMStorage();
    if (storage && mono) storage->convertToFormat(1);
    if (!isDisplayMipmapBuffer(buffer)) buffer->cleanup();
    return storage;
}

QByteArray TavImageRenders::addExifToImageData(const QByteArray& data)
{
    TavStorageManager::sharedInstance().freeMemory(uint64_t(data.size()));
    const QVariantMap metadata = m_image.exifData() ? *m_image.exifData() : exif::exifWithImageData(data).value_or(QVariantMap());
    return exif::appendExifDataToImageData(exif::validateDictionaryWithExifData(metadata), data);
}

std::shared_ptr<TavTiledBuffer> TavImageRenders::getGLBuffer() { return getGLBufferForLevel(m_image.mipmapLevel()); }

void TavImageRenders::logNodes() const
{
    logNodeLevel(m_image.displayNode(), 0);
}

void TavImageRenders::logNodeLevel(const std::shared_ptr<TavNode3>&, int) {}
