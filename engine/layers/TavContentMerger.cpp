#include "engine/layers/TavContentMerger.h"

#include "engine/gpu/TavMipmapOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelTools.h"
#include "platform/TavException.h"

#include <cmath>

namespace {
constexpr int kFormatMono8 = 1;
constexpr int kFormatRGBA8 = 5;
}  // namespace

void TavContentMerger::initWithImage(const ImagePtr& image)
{
    TavMerger::initWithImage(image);
    makeMipmapNodes();
}

void TavContentMerger::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavMerger::initWithDictionaryImage(dictionary, image);
    makeMipmapNodes();
}

void TavContentMerger::initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
{
    TavMerger::initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
    makeMipmapNodes();
}

void TavContentMerger::buildProperties()
{
    TavMerger::buildProperties();
    addParameter(kLockPosition, "Lock Position", 0, 1, 0, 1);
}

void TavContentMerger::makeMipmapNodes()
{
    // The content node of a subclass is made after this base part, so the format follows the
    // kind here; a content buffer of one channel is the selection mask's.
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(canvasRect());
    buffer->setFormat(isSelectableType() ? kFormatMono8 : kFormatRGBA8);
    if (isDrawableContentType()) buffer->setCreateEmptyStorages(true);
    buffer->prepareMipmapsFromLevelToLevel(2, kMipmapLevels);
    for (int level = 1; level <= kMipmapLevels; ++level) {
        auto node = TavNode3::createNode();
        node->setGraphMipmapLevel(level);
        node->setMipmapBuffer(buffer);
        auto operation = TavOperation2::createOperation<TavMipmapOperation>();
        operation->setProcessinglevel(level);
        node->setOperation(operation);
        node->setName(QStringLiteral("%1 Mipmap %2").arg(name()).arg(level));
        m_mipmapNodes[size_t(level - 1)] = node;
    }
    invalidateContentBounds();
}

void TavContentMerger::setNameQuiet(const QString& name)
{
    TavMerger::setNameQuiet(name);
    // The nodes name their shared buffer after themselves.
    if (name.isNull()) return;
    for (int level = 1; level <= kMipmapLevels; ++level) {
        if (const auto& node = m_mipmapNodes[size_t(level - 1)]) node->setName(QStringLiteral("%1 Mipmap %2").arg(name).arg(level));
    }
}

const std::shared_ptr<TavMipmapBuffer>& TavContentMerger::mipmapBuffer() const
{
    static const std::shared_ptr<TavMipmapBuffer> none;
    return m_mipmapNodes[0] ? m_mipmapNodes[0]->mipmapBuffer() : none;
}

std::shared_ptr<TavNode3> TavContentMerger::contentNode() const
{
    throw TavUnimplemented("contentNode: in " + className());
}

std::shared_ptr<TavMipmapBuffer> TavContentMerger::contentBuffer() const
{
    const auto node = contentNode();
    return node ? node->mipmapBuffer() : nullptr;
}

TavRect TavContentMerger::canvasRect() const
{
    const auto owner = image();
    const TavSize size = owner ? owner->size() : TavSize();
    return TavRect(0, 0, size.width, size.height);
}

// ---- Geometry ---------------------------------------------------------------------------------

TavRect TavContentMerger::rectInDocumentSpace() const
{
    const auto buffer = contentBuffer();
    return buffer ? buffer->rectInDocumentSpace() : TavRect();
}

void TavContentMerger::setRectInDocumentSpace(const TavRect& rect)
{
    const auto buffer = contentBuffer();
    const TavRect old = rectInDocumentSpace();
    if (rect == old) return;
    changed();
    if (buffer) buffer->setRectInDocumentSpace(rect);
    updateMipmapBufferRect();
    dirtyAllMipmapNodesInRect(old.unionWith(rect));
}

TavPoint TavContentMerger::offsetToDocumentTopLeftCornerInDocumentSpace() const
{
    const auto buffer = contentBuffer();
    return buffer ? buffer->offsetToDocumentTopLeftCornerInDocumentSpace() : TavPoint();
}

void TavContentMerger::setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint offset)
{
    const auto buffer = contentBuffer();
    if (buffer && buffer->offsetToDocumentTopLeftCornerInDocumentSpace() != offset)
        buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(offset);
}

void TavContentMerger::setOrigin(TavPoint point)
{
    const TavRect rect = rectInDocumentSpace();
    const TavPoint delta(std::round(point.x - rect.origin.x), std::round(point.y - rect.origin.y));
    const TavPoint offset = offsetToDocumentTopLeftCornerInDocumentSpace();
    setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(offset.x + delta.x, offset.y + delta.y));
    setRectInDocumentSpace(TavRect(rect.origin.x + delta.x, rect.origin.y + delta.y, rect.size.width, rect.size.height));
}

TavRect TavContentMerger::mipmapRect() const
{
    return contentBuffer() ? rectInDocumentSpace().unionWith(canvasRect()) : canvasRect();
}

void TavContentMerger::updateMipmapBufferRect()
{
    if (const auto& buffer = mipmapBuffer()) buffer->setRectInDocumentSpace(mipmapRect());
    invalidateContentBounds();
}

void TavContentMerger::updateTilesData()
{
    if (const auto& buffer = mipmapBuffer()) buffer->updateBuffersTileData();
}

void TavContentMerger::lockSize()
{
    if (const auto& buffer = mipmapBuffer()) buffer->setBlockAutocreateStorages(true);
}

void TavContentMerger::unlockSize()
{
    if (const auto& buffer = mipmapBuffer()) buffer->setBlockAutocreateStorages(false);
}

void TavContentMerger::dirtyAllMipmapNodesInRect(const TavRect& rect)
{
    for (const auto& node : m_mipmapNodes) {
        if (node) node->dirtyRect(rect);
    }
}

std::shared_ptr<TavNode3> TavContentMerger::mipmapNodeForLevel(int level) const
{
    if (level < 1 || level > kMipmapLevels) return nullptr;
    return m_mipmapNodes[size_t(level - 1)];
}

// ---- Content bounds and trimming --------------------------------------------------------------

void TavContentMerger::updateContentBounds() const
{
    const auto buffer = contentBuffer();
    m_cachedContentBounds = buffer ? buffer->contentBoundsInDocumentSpace() : canvasRect();
}

TavRect TavContentMerger::contentBoundsInDocumentSpace() const
{
    if (m_cachedContentBounds.isInfinite()) updateContentBounds();
    return m_cachedContentBounds;
}

bool TavContentMerger::canBeTrimmed() const
{
    throw TavUnimplemented("canBeTrimmed: in " + className());
}

void TavContentMerger::trim(bool includeCanvas)
{
    invalidateContentBounds();
    if (!canBeTrimmed()) return;
    TavRect bounds = contentBoundsInDocumentSpace();
    if (!bounds.isNull()) bounds = bounds.intersection(rectInDocumentSpace());
    const TavRect target = includeCanvas ? bounds.unionWith(canvasRect()) : bounds;
    if (const auto buffer = contentBuffer()) buffer->setRectInDocumentSpace(target);
    updateMipmapBufferRect();
    updateTilesData();
}

void TavContentMerger::changed()
{
    invalidateContentBounds();
    TavMerger::changed();
}

void TavContentMerger::resizeToInterpolationResolution(TavSize size, int interpolation, int resolution)
{
    trim(true);
    TavMerger::resizeToInterpolationResolution(size, interpolation, resolution);
}

void TavContentMerger::resizeWithScaleInterpolation(TavPoint scale, int interpolation)
{
    trim(true);
    TavMerger::resizeWithScaleInterpolation(scale, interpolation);
}

void TavContentMerger::transformInterpolation(const TavPerspectiveTransform& transform, int interpolation)
{
    trim(true);
    TavMerger::transformInterpolation(transform, interpolation);
}

void TavContentMerger::offsetBy(TavPoint offset)
{
    trim(true);
    TavMerger::offsetBy(offset);
}

void TavContentMerger::cropToRect(const TavRect& rect)
{
    trim(true);
    TavMerger::cropToRect(rect);
}

// ---- Graph ------------------------------------------------------------------------------------

void TavContentMerger::connectNodes()
{
    if (nodesConnected()) return;
    auto input = contentNode();
    for (const auto& node : m_mipmapNodes) {
        if (input && node) input->connectToParentNode(node);
        input = node;
    }
    TavMerger::connectNodes();
}

void TavContentMerger::disconnectNodes()
{
    if (const auto content = contentNode()) content->disconnect();
    for (const auto& node : m_mipmapNodes) {
        if (node) node->disconnect();
    }
    TavMerger::disconnectNodes();
}

std::shared_ptr<TavNode3> TavContentMerger::mergeInputNode2()
{
    return hasEffects() ? TavMerger::mergeInputNode2() : firstMipmapNode();
}

// ---- Moving -----------------------------------------------------------------------------------

void TavContentMerger::startMoving()
{
    m_initialOriginBeforeMoving = origin();
    m_moving = true;
}

void TavContentMerger::endMoving()
{
    m_moving = false;
    changed();
    TavCanvasRequests::updateLayerThumbnails();
}

void TavContentMerger::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    for (auto& node : m_mipmapNodes) {
        if (!node) continue;
        if (const auto& buffer = node->mipmapBuffer()) buffer->cleanup();
        node->cleanup();
        node.reset();
    }
    TavMerger::cleanup();
}
