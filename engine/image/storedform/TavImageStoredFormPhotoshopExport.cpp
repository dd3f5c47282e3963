/*
 * Writes the picture as a layered Photoshop document. The layer tree is turned recursively into
 * layer builders, the document is created from them, and the writer is then given the merged
 * picture through a generator of its own. Layers and masks get their integer bounds first, and
 * their pixels are used only if the storage has exactly that size. A storage that gets a generator
 * is also listed in m_psdStorages, which keeps it until the export returns; one that is rejected
 * is cleaned up on the spot.
 */
#include "engine/image/storedform/TavImageStoredForm.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/QVPhotoshopDocumentBuilder.h"
#include "engine/formats/QVPhotoshopDocumentWriter.h"
#include "engine/storage/QVStorageLayerGenerator.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavResources.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

using namespace TavImage3Internals;

const QString kPsdOpacity = QStringLiteral("opacity");
const QString kPsdResolution = QStringLiteral("resolution");
const QString kPsdDividerName = QStringLiteral("</Layer set>");
constexpr int kPsdMonoFormat = 1;

// The fill effect's "blending"; Pigment (0) has no key of its own and is written as Normal.
int64_t psdBlendNumber(const TavMerger& merger)
{
    // A merger without effects, or a fill without the key, counts as 1, the same number that 0 is
    // turned into, so 0 never leaves this function.
    if (!merger.effects()) return 1;
    const auto& fill = *merger.effects()->fillEffect()->properties();
    const int64_t blending = fill.hasPropertyForKey(kBlending) ? fill.integerForKey(kBlending) : 1;
    return blending == 0 ? 1 : blending;
}

uint8_t psdOpacity(const TavMerger& merger)
{
    const auto& properties = *merger.properties();
    // A missing opacity means fully opaque. The fraction is scaled to a byte and rounded half away
    // from zero: 0.5 gives 127.5 and is written as 128.
    const float opacity = properties.hasPropertyForKey(kPsdOpacity) ? properties.floatForKey(kPsdOpacity) : 1.0f;
    return uint8_t(std::lround(double(opacity) * 255.0) & 0xFF);
}

// Identifiers need only be stable within one file.
uint32_t psdIdentifier() { return QRandomGenerator::global()->generate() & 0x7FFFFFFFu; }

template <typename Builder>
void psdSetBounds(Builder& builder, const TavRect& rect)
{
    // A null rectangle leaves the builder's bounds as they were, so callers pass a fresh builder
    // and go by its bounds afterwards.
    if (rect.isNull()) return;
    // The casts cut each edge towards zero: edges at 10.6 and 20.9 become 10 and 20, a width of
    // 10. Pixel sizes must therefore be compared with the builder's bounds, not with the rectangle
    // given.
    builder.top = int32_t(rect.minY());
    builder.left = int32_t(rect.minX());
    builder.bottom = int32_t(rect.maxY());
    builder.right = int32_t(rect.maxX());
}

// The rectangle a builder's pixel source must cover: its integer bounds.
template <typename Builder>
TavRect psdBoundsRect(const Builder& builder)
{
    return TavRect(builder.left, builder.top, builder.right - builder.left, builder.bottom - builder.top);
}

// Packs every pixel of the storage to one mono byte in place, and relabels it as mono 8-bit.
void psdPackToMono(TavStorage2& storage)
{
    const TavStorageLock lock(storage, TavStorageLock::Kind::ReadAndWrite);
    if (!lock.hasPixels()) return;
    const int w = storage.width(), h = storage.height();
    const int from = int(storage.format());
    // The old layout is read before the loop and relabelled only after it, because the loop still
    // finds its source pixels by the old stride and pixel size.
    const size_t bytesPerRow = size_t(storage.bytesPerRow()), bytesPerPixel = size_t(storage.bytesPerPixel());
    uint8_t* data = storage.data8();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Working in place relies on going forwards: the target offset is never beyond the
            // source offset, so no unread pixel is overwritten. With width 3, a stride of 16 and 4
            // bytes per pixel, pixel (1, 1) is read at 20 and written at 4.
            TavPixelTools::convertFromToSrcDstRGBMode(from, kPsdMonoFormat, data + size_t(y) * bytesPerRow + size_t(x) * bytesPerPixel,
                                                      data + size_t(y) * size_t(w) + size_t(x), 1.0f, 1.0f, 1.0f, 0);
        }
    }
    // The packed rows have no padding, so the stride is the width itself.
    storage.setBytesPerRow(w);
    storage.setBytesPerPixel(1);
    storage.setComponentsPerPixel(1);
    storage.setFormat(kPsdMonoFormat);
}

}  // namespace

bool TavImageStoredForm::exportToPSDWithURL(const QString& url, std::optional<TavError>& error)
{
    TavBreadcrumbs::leave(QStringLiteral("exportToPSDWithURL size %1, %2").arg(m_image.size().width, 0, 'f', 6).arg(m_image.size().height, 0, 'f', 6));
    // Every storage made for the export is cleaned up however the export ends.
    struct StoragesCleanup {
        // A reference to the member, so storages added later in the export are covered too. Being
        // declared before the document builder and the writer, this object is destroyed after
        // both, and no storage is cleaned up while they exist.
        QList<std::shared_ptr<TavStorage2>>& storages;
        ~StoragesCleanup()
        {
            for (const auto& storage : storages) storage->cleanup();
            storages.clear();
        }
    } cleanup{m_psdStorages};

    // The header holds 16-bit sides, and the format allows fewer: a larger picture is refused
    // before anything is rendered, not cut.
    if (m_image.size().width > QVPhotoshopDocument::kMaxSide || m_image.size().height > QVPhotoshopDocument::kMaxSide) {
        error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
        return false;
    }
    QVPhotoshopDocumentBuilder documentBuilder;
    // The size check above keeps these casts from wrapping; a fractional side loses its fraction.
    documentBuilder.height = uint16_t(m_image.size().height);
    documentBuilder.width = uint16_t(m_image.size().width);
    documentBuilder.numberOfChannelsInImage = 4;
    documentBuilder.colorMode = uint32_t(m_image.geometry().colorModeBasedOnColorProfile());
    documentBuilder.depth = 8;
    documentBuilder.resolution = int32_t(m_image.properties()->integerForKey(kPsdResolution));
    documentBuilder.colorProfileData = ColorProfileUtils::profileDataForProfileWithName(m_image.colorProfile());
    // This fetches the pixels of all layers and masks and fills m_psdStorages, before the document
    // is created from the finished builder.
    documentBuilder.layerBuilders = psdCreateLayerBuilderHierarchyWithGroup(m_image.rootLayers());

    QVPhotoshopDocumentWriter writer(documentBuilder.createDocument());
    // Without a merged picture the export fails here, before the writer is asked to write the
    // file.
    auto composite = psdStorageInColorMode(m_image.renders().mergedRAMStorage(true), true);
    if (!composite) {
        error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
        return false;
    }
    writer.setLayerGenerator(psdGeneratorForStorage(composite));
    // The writer's answer replaces whatever the caller had in error, so an empty error and a
    // result of true go together.
    error = writer.writeDocumentToFileAtPath(url);
    writer.setLayerGenerator(nullptr);
    return !error;
}

QList<std::shared_ptr<QVLayerBuilder>> TavImageStoredForm::psdCreateLayerBuilderHierarchyWithGroup(const std::shared_ptr<TavGroupMerger>& group)
{
    QList<std::shared_ptr<QVLayerBuilder>> builders;
    if (!group) return builders;
    const auto& children = group->mergersArray();
    // Children are taken from last to first, so the last merger in the array becomes the first
    // builder in the list.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        const MergerPtr& child = children[i];
        const auto builder = psdLayerBuilderForMerger(child);
        // Masks and unknown kinds give no builder and are skipped; a mask reaches the document
        // only through the merger that owns it.
        if (!builder) continue;
        // This is the same condition under which psdBuilderWithSettingsOfMerger counts one more
        // channel; the two must stay in step.
        if (child->hasMask()) builder->maskBuilder = psdMaskBuilderForMerger(child);
        builders.append(builder);
        if (child->isLayersGroupType()) {
            const auto childGroup = std::static_pointer_cast<TavLayersGroup>(child);
            // The nested list holds the folder's own children and ends with its divider, which the
            // recursive call appends. The flag is true for a collapsed group.
            builder->setLayerBuildersClosedFolder(psdCreateLayerBuilderHierarchyWithGroup(childGroup), !childGroup->isExpanded());
        }
    }
    if (group->isLayersGroupType()) builders.append(psdSectionDividerBuilderForLayersGroup(group));
    return builders;
}

std::shared_ptr<QVLayerBuilder> TavImageStoredForm::psdLayerBuilderForMerger(const MergerPtr& merger)
{
    if (!merger || merger->isMask()) return nullptr;
    // Text is tested before the plain layer type, so a merger that answers yes to both is exported
    // as text.
    if (merger->isTextType()) return psdLayerBuilderForTextLayer(std::static_pointer_cast<TavContentMerger>(merger));
    if (merger->isLayerType()) return psdLayerBuilderForLayer(std::static_pointer_cast<TavContentMerger>(merger));
    if (merger->isLayersGroupType()) return psdLayerBuilderForLayersGroup(merger);
    return nullptr;
}

// Collects what layers, groups and dividers have in common; names, locks, bounds and pixels are
// left to the callers. The merger must not be null.
std::shared_ptr<QVLayerBuilder> TavImageStoredForm::psdBuilderWithSettingsOfMerger(const MergerPtr& merger)
{
    auto builder = QVLayerBuilder::createWithBlendingModeMap(layerBlendingModeEnumMap());
    builder->colorMode = uint32_t(m_image.geometry().colorModeBasedOnColorProfile());
    builder->blendingMode = psdBlendNumber(*merger);
    builder->opacity = psdOpacity(*merger);
    builder->identifier = psdIdentifier();
    builder->selected = merger->isSelected();
    builder->isVisible = merger->isEnabled();
    builder->containsAlpha = true;
    // Three colour channels, or four in CMYK, plus one for a mask: a masked RGB layer has 4, a
    // masked CMYK layer 5. Alpha is not counted here but announced by containsAlpha.
    builder->numberOfColorChannels = (builder->colorMode == int(QVPhotoshopDocument::kCMYKColorMode) ? 4 : 3) + (merger->hasMask() ? 1 : 0);
    return builder;
}

std::shared_ptr<QVLayerBuilder> TavImageStoredForm::psdLayerBuilderForLayer(const std::shared_ptr<TavContentMerger>& layer)
{
    const TavRect rect = layer->rectInDocumentSpace();
    TavBreadcrumbs::leave(QStringLiteral("psdLayerBuilderForLayer offset %1, %2 rect: {{%3, %4}, {%5, %6}}")
                              .arg(rect.minX(), 0, 'f', 6)
                              .arg(rect.minY(), 0, 'f', 6)
                              .arg(rect.minX())
                              .arg(rect.minY())
                              .arg(rect.size.width)
                              .arg(rect.size.height));
    auto builder = psdBuilderWithSettingsOfMerger(layer);
    builder->name = layer->name();
    builder->clipping = layer->isClippingMask() ? 1 : 0;
    builder->isTransparencyLocked = layer->isTransparencyLocked();
    builder->isPixelDataLocked = layer->isPixelsLocked();
    builder->isPositionLocked = layer->isPositionLocked();
    psdSetBounds(*builder, layer->contentBoundsInDocumentSpace());
    // The pixels are requested for the bounds after truncation, not for the layer's fractional
    // rectangle, so that the size comparison can succeed.
    psdAttachPixelsOfLayer(*builder, *layer, psdBoundsRect(*builder));
    return builder;
}

std::shared_ptr<QVLayerBuilder> TavImageStoredForm::psdLayerBuilderForTextLayer(const std::shared_ptr<TavContentMerger>& layer)
{
    auto builder = psdBuilderWithSettingsOfMerger(layer);
    builder->name = layer->name();
    builder->clipping = layer->isClippingMask() ? 1 : 0;
    builder->isPositionLocked = layer->isPositionLocked();
    psdSetBounds(*builder, layer->rectInDocumentSpace());
    // Text asks the buffer for an unlimited rectangle, so only the size check in
    // psdAttachPixelsOfLayer ties the pixels to the bounds set above.
    psdAttachPixelsOfLayer(*builder, *layer, TavRect::infinite());
    return builder;
}

void TavImageStoredForm::psdAttachPixelsOfLayer(QVLayerBuilder& builder, const TavContentMerger& layer, const TavRect& rect)
{
    // Empty bounds need no pixels; the builder stays without a generator.
    if (builder.right <= builder.left || builder.bottom <= builder.top) return;
    const auto node = layer.contentNode();
    const auto buffer = node && node->hasMipmapBuffer() ? node->mipmapBuffer()->bufferInLevel(1) : nullptr;
    // A missing node or buffer passes through as a null storage and ends in the empty layer below.
    auto storage = psdStorageInColorMode(buffer ? buffer->getRAMStorageWithRect(rect) : nullptr, false);
    // Bounds from 10 to 20 accept only a storage 10 wide. One that fails has not been registered
    // in m_psdStorages, so it has to be cleaned up here.
    if (storage && storage->width() == builder.right - builder.left && storage->height() == builder.bottom - builder.top) {
        builder.layerGenerator = psdGeneratorForStorage(storage);
        return;
    }
    // Pixels that cannot be had are written as an empty layer rather than as a record whose
    // channels disagree with its bounds.
    if (storage) storage->cleanup();
    builder.top = builder.left = builder.bottom = builder.right = 0;
}

// A group's record carries settings and a name but neither bounds nor pixels.
std::shared_ptr<QVLayerBuilder> TavImageStoredForm::psdLayerBuilderForLayersGroup(const MergerPtr& group)
{
    auto builder = psdBuilderWithSettingsOfMerger(group);
    builder->name = group->name();
    return builder;
}

std::shared_ptr<QVLayerBuilder> TavImageStoredForm::psdSectionDividerBuilderForLayersGroup(const MergerPtr& group)
{
    auto builder = psdBuilderWithSettingsOfMerger(group);
    builder->name = kPsdDividerName;
    // The divider takes over the group's settings, but the mask is attached to the group's own
    // builder alone, so the extra mask channel is taken out of the count again.
    builder->numberOfColorChannels = builder->colorMode == int(QVPhotoshopDocument::kCMYKColorMode) ? 4 : 3;
    return builder;
}

std::shared_ptr<QVMaskBuilder> TavImageStoredForm::psdMaskBuilderForMerger(const MergerPtr& merger)
{
    bool allDisabled = false;
    TavRect bounds = m_image.renders().mergedBoundsForMasksForMergerAllDisabled(merger, allDisabled);
    auto storage =
        bounds.isNull() ? nullptr : m_image.renders().mergedRamStorageForMasksForMergerAllDisabledBounds(merger, allDisabled, bounds);
    auto builder = std::make_shared<QVMaskBuilder>();
    builder->colorMode = uint32_t(m_image.geometry().colorModeBasedOnColorProfile());
    builder->enabled = !allDisabled;
    // A mask without bounds or pixels is still returned, with its enabled state but no generator,
    // so a merger with a mask always gets a mask builder.
    if (bounds.isNull() || !storage) {
        if (storage) storage->cleanup();
        return builder;
    }
    psdSetBounds(*builder, bounds);
    if (storage->width() != builder->width() || storage->height() != builder->height()) {
        storage->cleanup();
        builder->top = builder->left = builder->bottom = builder->right = 0;
        return builder;
    }
    // Packing comes before the generator is made, so the generator is given a storage that already
    // holds one byte per pixel.
    psdPackToMono(*storage);
    builder->layerGenerator = psdGeneratorForStorage(storage);
    return builder;
}

const QVariantMap& TavImageStoredForm::layerBlendingModeEnumMap()
{
    // Loaded on first use and kept. A missing resource is stored as an empty map, so loading is
    // not tried again.
    if (!m_layerBlendingModeEnumMap) {
        m_layerBlendingModeEnumMap = TavResources::propertyListNamed(QStringLiteral("QVLayerBlendingModeEnumMap")).value_or(QVariantMap());
    }
    return *m_layerBlendingModeEnumMap;
}

std::shared_ptr<QVLayerBuilderProtocol> TavImageStoredForm::psdGeneratorForStorage(const std::shared_ptr<TavStorage2>& storage)
{
    storage->setSwapEvenWhenRam(true);
    // The list shares ownership of the storage until the export's cleanup. The storage must not be
    // null.
    m_psdStorages.append(storage);
    return QVStorageLayerGenerator::createWithStorage(storage);
}

std::shared_ptr<TavStorage2> TavImageStoredForm::psdStorageInColorMode(std::shared_ptr<TavStorage2> storage, bool composite)
{
    // Outside CMYK the same storage comes back, null included.
    if (!storage || m_image.geometry().colorModeBasedOnColorProfile() != int(QVPhotoshopDocument::kCMYKColorMode)) return storage;
    const QByteArray profile = ColorProfileUtils::profileDataForProfileWithName(m_image.colorProfile());
    auto cmyk = composite ? TavStorageImages::CMYKStorageForColorSpace(*storage, profile)
                          : TavStorageImages::CMYKAStorageForColorSpace(*storage, profile);
    // The conversion made a new storage, so the source is given up here and callers may go on only
    // with the returned one, which they must check for null.
    storage->cleanup();
    return cmyk;
}
