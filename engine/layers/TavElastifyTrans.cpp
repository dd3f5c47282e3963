/*
 * Feeds the active tool's settings and a source copy of the layer to the elastify operation, and
 * commits the result into the layer. Both source copies are read from level 1 of the layer's
 * mipmap and stay cached in members until cleanup, so later changes to the layer do not reach
 * them. A parameter update pushes the settings first and then picks the copy that matches where
 * the operation runs. The commit raises the quality flag, renders, and lowers the flag again, in
 * that order.
 */
#include "engine/layers/TavElastifyTrans.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kHighestQuality = QStringLiteral("highestQuality");

// The layer's content buffer of level 1; null without one.
std::shared_ptr<TavTiledBuffer> levelOneContent(const std::shared_ptr<TavContentMerger>& layer)
{
    // Each step passes a null on, so a missing layer, node or mipmap ends in a null buffer and not
    // in a crash.
    const auto node = layer ? layer->contentNode() : nullptr;
    const auto mipmap = node ? node->mipmapBuffer() : nullptr;
    return mipmap ? mipmap->bufferInLevel(1) : nullptr;
}

TavRect documentRectOf(const std::shared_ptr<TavContentMerger>& layer)
{
    const auto node = layer ? layer->contentNode() : nullptr;
    const auto mipmap = node ? node->mipmapBuffer() : nullptr;
    return mipmap ? mipmap->rectInDocumentSpace() : TavRect::zero();
}

}  // namespace

TavMerger::Ptr TavElastifyTrans::newEmpty()
{
    return Ptr(new TavElastifyTrans);
}

// Inside the destructor the call resolves to this class's cleanup, which then runs the base's.
// Storages already released by an earlier cleanup are null by now and are skipped.
TavElastifyTrans::~TavElastifyTrans() { cleanup(); }

void TavElastifyTrans::cleanup()
{
    // The loop takes the addresses of the members, so the reset clears the fields themselves and a
    // later request builds a new copy.
    for (auto* storage : {&m_sourceStorage, &m_ramSourceStorage}) {
        if (*storage) (*storage)->cleanup();
        storage->reset();
    }
    TavTransformable2::cleanup();
}

TavSize TavElastifyTrans::sourceSize() const
{
    const TavSize size = documentRectOf(contentLayer()).size;
    const double limit = TavGPUContext::maxTextureSize();
    const double longer = std::max(size.width, size.height);
    // One factor serves both sides, which keeps the proportions, and the cap of 1 prevents
    // enlarging. With a limit of 16384, a layer of 32768 x 1000 gets f = 0.5 and so a source of
    // 16384 x 500. An empty rect gets f = 1 here, which avoids a division by zero.
    const double f = longer > 0 ? std::min(1.0, limit / longer) : 1.0;
    // Rounding up and the lower bound of 1 keep a very thin or empty layer from ending up with a
    // side of 0.
    const auto fitted = [&](double side) { return std::clamp(std::ceil(f * side), 1.0, limit); };
    return TavSize(fitted(size.width), fitted(size.height));
}

const std::shared_ptr<TavStorage2>& TavElastifyTrans::sourceStorage()
{
    if (m_sourceStorage) return m_sourceStorage;
    const auto layer = contentLayer();
    const auto content = levelOneContent(layer);
    // A missing buffer is not remembered as a result: the member stays null and the next call
    // tries again.
    if (!content) return m_sourceStorage;
    const TavRect rect = documentRectOf(layer);
    const TavSize size = sourceSize();
    // Equal sizes mean that the layer has whole, non-zero sides within the limit, so pixels can be
    // copied one to one. Otherwise the content is resampled to the fitted size.
    if (size == rect.size) {
        // Fits: an exact copy, edges clamped so bilinear reads at the rim stay inside.
        const auto copy = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), 5);
        m_sourceStorage = content->getVRAMStorageWithRectDestStorageEdgeMode(rect, copy, 2);
    } else {
        m_sourceStorage = content->fastResizeToRect(TavRect(TavPoint(), size));
    }
    if (m_sourceStorage) m_sourceStorage->setName(QStringLiteral("Elastify Source"));
    return m_sourceStorage;
}

const std::shared_ptr<TavStorage2>& TavElastifyTrans::ramSourceStorage()
{
    if (m_ramSourceStorage) return m_ramSourceStorage;
    const auto layer = contentLayer();
    const auto content = levelOneContent(layer);
    if (!content) return m_ramSourceStorage;
    // The buffer is read whole at full resolution, without the texture limit that sourceSize
    // applies. The storage is then given the layer's document rect, which places its pixels in the
    // document.
    m_ramSourceStorage = content->getRAMStorageWithRect(TavRect::infinite());
    if (!m_ramSourceStorage) return m_ramSourceStorage;
    m_ramSourceStorage->setRectInPixels(documentRectOf(layer));
    m_ramSourceStorage->setName(QStringLiteral("Elastify RAM Source"));
    return m_ramSourceStorage;
}

void TavElastifyTrans::updateOperationsParameters()
{
    TavTransformable2::updateOperationsParameters();
    const auto& operation = transformNode() ? transformNode()->operation() : nullptr;
    const std::optional<ToolSettings> tool = s_activeToolSettings();
    // Without an operation or an active tool, the values set earlier stay in place.
    if (!operation || !tool) return;
    operation->setParameterForName(tool->showOriginal, QStringLiteral("showOriginal"));
    operation->setParameterForName(qlonglong(tool->interpolation), QStringLiteral("interpolation"));
    operation->setParameterForName(tool->multiplier, QStringLiteral("multiplier"));
    operation->setParameterForName(tool->clampedEdges, QStringLiteral("clampedEdges"));
    const TavRect layerRect = documentRectOf(contentLayer());
    // The casts cut off fractions towards zero, so an origin of 10.7 is passed as 10.
    operation->setParameterForName(qlonglong(layerRect.origin.x), QStringLiteral("layerOriginX"));
    operation->setParameterForName(qlonglong(layerRect.origin.y), QStringLiteral("layerOriginY"));
    operation->setParameterForName(qlonglong(layerRect.size.width), QStringLiteral("layerWidth"));
    operation->setParameterForName(qlonglong(layerRect.size.height), QStringLiteral("layerHeight"));
    operation->setParameterForName(QVariant::fromValue(tool->elastifyBounds.origin), QStringLiteral("elastifyBoundsOrigin"));
    operation->setParameterForName(QVariant::fromValue(tool->elastifyBounds.size), QStringLiteral("elastifyBoundsSize"));
    operation->setParameterForName(QVariant::fromValue(tool->vectorsSize), QStringLiteral("vectorsSize"));
    operation->setParameterForName(tool->storingMultiplier, QStringLiteral("storingMultiplier"));
    operation->setParameterForName(tool->pixelsPerVector, QStringLiteral("pixelsPerVector"));
    operation->setAuxStorage(tool->vectors);
    // The source must lie where the operation reads it. Off the GPU the vector field has to be in
    // main memory too; the settings hold a shared pointer, so the move acts on the storage the
    // tool handed over.
    if (operation->allowGPUProcessing()) {
        operation->setAuxStorage2(sourceStorage());
    } else {
        if (tool->vectors) tool->vectors->moveToRAM();
        operation->setAuxStorage2(ramSourceStorage());
    }
}

void TavElastifyTrans::applyTransforming()
{
    TavTransformable2::applyTransforming();
    const auto layer = contentLayer();
    const auto contentNode = layer ? layer->contentNode() : nullptr;
    const auto content = contentNode ? contentNode->mipmapBuffer() : nullptr;
    const auto& operation = transformNode() ? transformNode()->operation() : nullptr;
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    // A non-null content implies a non-null layer, which is why the layer is used below without a
    // test of its own.
    if (!content || !operation || !processor) return;

    // Has to be set before the nodes are marked dirty and rendered, so that the commit is computed
    // at this quality.
    operation->setParameterForName(true, kHighestQuality);
    layer->dirtyNodes();
    const RenderedContent rendered = renderMergeIntoContent(*layer, content->rectInDocumentSpace());
    layer->updateContentBounds();

    // The flag goes back down once the pixels are written, and the forced parameter update returns
    // the operation to its preview state.
    operation->setParameterForName(false, kHighestQuality);
    invalidateParameters();
    updateParametersIfNecessary();
    // Nodes that were wired just for the commit are taken apart again; a preview that was
    // connected before stays connected.
    if (rendered.wiredForCommit) disconnectNodes();
    layer->changed();
}
