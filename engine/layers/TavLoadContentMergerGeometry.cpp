// Size, placement and whole-layer edits of a load content layer.

#include "engine/layers/TavLoadContentMerger.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <algorithm>

namespace {
// The edge modes are handed to the box blur as its "edgeMode" parameter, converted to float.
constexpr int kEdgeTransparent = 1;
constexpr int kEdgeClamp = 2;
constexpr int kInterpolationNearest = 1;
// The lowest interpolation that is sharpened after a strong reduction.
constexpr int kInterpolationCubicSmooth = 3;

// The more strongly reduced axis decides about blur and sharpening: a scale of (0.25, 0.8) counts
// as 0.25.
double smallerFactor(TavPoint scale) { return std::min(scale.x, scale.y); }

// The sharpen strength after a reduction, by interpolation (3 smooth, 4 sharp, 5 sharper).
float sharpenStrength(int interpolation)
{
    // Interpolation 3 takes the default strength. Lower values don't get here, as the caller
    // returns for them first.
    switch (interpolation) {
    case 4: return 30;
    case 5: return 50;
    default: return 5;
    }
}
}  // namespace

// ---- Size lock --------------------------------------------------------------------------------

void TavLoadContentMerger::setSizeLocked(bool locked)
{
    // Runs before the early return, so the parts receive the lock even when the layer's own flag
    // already matches, as with a drawable that was added after the layer was locked.
    forEachDrawablePart([locked](TavLoadContentMerger& part) { part.setSizeLocked(locked); });
    if (locked == m_sizeLocked) return;
    m_sizeLocked = locked;
    updateSizeLocked();
}

void TavLoadContentMerger::updateSizeLocked()
{
    if (m_sizeLocked) {
        lockSize();
    } else {
        unlockSize();
    }
}

// While the size is locked, the content buffer may not create storages by itself. The block is set
// on the layer's own buffer and, through their own lockSize, on the drawable parts; unlockSize
// lifts it in the same order.
void TavLoadContentMerger::lockSize()
{
    if (const auto buffer = contentBuffer()) buffer->setBlockAutocreateStorages(true);
    forEachDrawablePart([](TavLoadContentMerger& part) { part.lockSize(); });
    TavContentMerger::lockSize();
}

void TavLoadContentMerger::unlockSize()
{
    if (const auto buffer = contentBuffer()) buffer->setBlockAutocreateStorages(false);
    forEachDrawablePart([](TavLoadContentMerger& part) { part.unlockSize(); });
    TavContentMerger::unlockSize();
}

void TavLoadContentMerger::updateTilesData()
{
    if (const auto buffer = contentBuffer()) buffer->updateBuffersTileData();
    TavContentMerger::updateTilesData();
}

// The layer is placed first and the drawable parts follow with the same rect, which keeps them
// covering the same area as the layer.
void TavLoadContentMerger::setRectInDocumentSpace(const TavRect& rect)
{
    TavContentMerger::setRectInDocumentSpace(rect);
    forEachDrawablePart([&rect](TavLoadContentMerger& part) { part.setRectInDocumentSpace(rect); });
}

void TavLoadContentMerger::setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint offset)
{
    TavContentMerger::setOffsetToDocumentTopLeftCornerInDocumentSpace(offset);
    forEachDrawablePart([offset](TavLoadContentMerger& part) { part.setOffsetToDocumentTopLeftCornerInDocumentSpace(offset); });
}

void TavLoadContentMerger::trim(bool includeCanvas)
{
    TavContentMerger::trim(includeCanvas);
    forEachDrawablePart([includeCanvas](TavLoadContentMerger& part) { part.trim(includeCanvas); });
}

// ---- Whole-layer edits ------------------------------------------------------------------------

void TavLoadContentMerger::offsetBy(TavPoint offset)
{
    // Both values are read before the call below, which replaces them.
    const TavPoint grid = offsetToDocumentTopLeftCornerInDocumentSpace();
    const TavRect rect = rectInDocumentSpace();
    const TavRect moved(rect.origin.x + offset.x, rect.origin.y + offset.y, rect.size.width, rect.size.height);
    doSetRectAndUpdateTilesOffset(moved.unionWith(canvasRect()), TavPoint(grid.x + offset.x, grid.y + offset.y));
    TavContentMerger::offsetBy(offset);
}

void TavLoadContentMerger::cropToRect(const TavRect& rect)
{
    // The tile offset stays as it is, since a crop changes the layer's bounds but doesn't move its
    // pixels.
    doSetRectAndUpdateTilesOffset(rect, offsetToDocumentTopLeftCornerInDocumentSpace());
    TavContentMerger::cropToRect(rect);
}

// Shared path of the transform and both resizes: make a buffer for the new rect in the old format,
// render the old tiles into its level 1, run the optional finishing step, then swap it in. The
// layer must have a content buffer, which the callers check first.
void TavLoadContentMerger::renderIntoNewContentBuffer(const TavRect& rect,
                                                      const std::function<void(TavTiledBuffer& source, TavTiledBuffer& target)>& render,
                                                      const std::function<void(const std::shared_ptr<TavTiledBuffer>& target)>& finish)
{
    const auto old = contentBuffer();
    const auto source = contentTiles();
    const auto buffer = createContentMipmapBufferWithRectOffsetFormat(rect, TavPoint(), int(old->format()));
    const auto target = buffer->bufferInLevel(1);
    render(*source, *target);
    // Finishing runs on the target before it becomes the layer's content, and while the layer
    // still has its old buffer. finalizeBufferForNewSizeInterpolationBuffer counts on this,
    // because it measures the scale from the layer's current rect.
    if (finish) finish(target);
    // The old buffer is cleaned up only now, as the render step reads its tiles.
    old->cleanup();
    replaceContentBuffer(buffer);
    updateMipmapBufferRect();
    contentNode()->dirtyAll();
}

void TavLoadContentMerger::transformInterpolation(const TavPerspectiveTransform& transform, int interpolation)
{
    // The new rect is worked out from the current one, so the base class gets its turn only after
    // the pixels are rendered. A layer without a buffer has no pixels to render and goes straight
    // to the base class.
    if (contentBuffer()) {
        renderIntoNewContentBuffer(transformedRectForTransform(rectInDocumentSpace(), transform), [&](TavTiledBuffer& source, TavTiledBuffer& target) {
            source.transformDestBufferInterpolation(transform, target, interpolation);
        });
    }
    TavContentMerger::transformInterpolation(transform, interpolation);
}

void TavLoadContentMerger::resizeWithScaleInterpolation(TavPoint scale, int interpolation)
{
    if (!contentBuffer()) return TavContentMerger::resizeWithScaleInterpolation(scale, interpolation);
    const TavRect rect = rectInDocumentSpace();
    const TavRect scaled = resizedRectForScale(rect, scale);
    // An unchanged rect ends the whole call, the base class included, so the pixels aren't
    // resampled for nothing.
    if (scaled == rect) return;
    // A layer that fills exactly the canvas keeps its edges and its opaque tiles.
    const bool whole = scaled == canvasRect() && contentBoundsInDocumentSpace() == rect;
    // May blur the source tiles in place, so it has to come before the render step that reads
    // them.
    prepareBufferForScalingByInterpolationBufferEdgeMode(scale, interpolation, contentTiles(), whole ? kEdgeClamp : kEdgeTransparent);
    renderIntoNewContentBuffer(
        scaled,
        [&](TavTiledBuffer& source, TavTiledBuffer& target) {
            source.resizeWithScaleDestBufferInterpolationCheckOpaque(scale, target, interpolation, whole);
        },
        [&](const std::shared_ptr<TavTiledBuffer>& target) { finalizeBufferForScalingByInterpolationBuffer(scale, interpolation, target); });
    TavContentMerger::resizeWithScaleInterpolation(scale, interpolation);
}

void TavLoadContentMerger::resizeToInterpolationResolution(TavSize size, int interpolation, int resolution)
{
    if (!contentBuffer()) return TavContentMerger::resizeToInterpolationResolution(size, interpolation, resolution);
    const TavRect rect = rectInDocumentSpace();
    const TavRect resized = resizedRectForRectNewSize(rect, size);
    if (resized == rect) return;
    // Unlike the resize by scale, this path treats the edges as clamped in every case and has
    // opaque tiles checked.
    prepareBufferForNewSizeInterpolationBuffer(size, interpolation, contentTiles());
    renderIntoNewContentBuffer(
        resized,
        [&](TavTiledBuffer& source, TavTiledBuffer& target) {
            source.resizeToRectDestBufferInterpolationCheckOpaque(resized, target, interpolation, true);
        },
        [&](const std::shared_ptr<TavTiledBuffer>& target) { finalizeBufferForNewSizeInterpolationBuffer(size, interpolation, target); });
    TavContentMerger::resizeToInterpolationResolution(size, interpolation, resolution);
}

// Gives each axis its own factor: a 400 x 200 layer resized to 100 x 100 has a scale of (0.25,
// 0.5). The current rect must have a width and a height, since both are divisors.
TavPoint TavLoadContentMerger::scaleForNewSize(TavSize size) const
{
    const TavRect rect = rectInDocumentSpace();
    return TavPoint(size.width / rect.size.width, size.height / rect.size.height);
}

bool TavLoadContentMerger::useBlurForScalingByInterpolation(TavPoint scale, int interpolation) const
{
    // Exactly one half is not blurred. Below that, source pixels could be skipped by the resize,
    // and nearest interpolation is left out as it is meant to keep hard pixels.
    return smallerFactor(scale) < 0.5 && interpolation != kInterpolationNearest;
}

// Runs a named filter once on a buffer, outside the layer's own filter preview: create it, set its
// values, apply it, clean it up.
void TavLoadContentMerger::applyFilterWithNameParameters(const QString& name, const QList<std::pair<QString, float>>& parameters,
                                                         const std::shared_ptr<TavTiledBuffer>& buffer)
{
    const auto filter = TavLayerFilters::createFilterWithNameImageMerger(name, image(), self());
    const auto applying = std::dynamic_pointer_cast<TavTiledBufferFilter>(filter);
    // Covers both a filter that wasn't created and one that can't work on a tiled buffer.
    if (!applying) return;
    // The filter's owner must not hear the setting: it is no edit of the filter. The values are
    // set exactly, not rounded to the decimals a panel shows.
    filter->properties()->disableDelegate();
    for (const auto& [key, value] : parameters) {
        // A key that the filter doesn't know is skipped, and the property keeps its value.
        if (const auto property = filter->properties()->propertyForKey(key)) property->setValue(value);
    }
    filter->properties()->enableDelegate();
    applying->applyFilterToTiledBuffer(buffer);
    filter->cleanup();
}

void TavLoadContentMerger::prepareBufferForScalingByInterpolationBufferEdgeMode(TavPoint scale, int interpolation,
                                                                                const std::shared_ptr<TavTiledBuffer>& buffer, int edgeMode)
{
    if (!useBlurForScalingByInterpolation(scale, interpolation)) return;
    // The source is dropped after the resize, so the blur is never seen. A layer scaled to a tiny
    // fraction would ask for a blur far wider than itself, which only costs time: no wider blur
    // than the layer's larger side changes the result further.
    const TavSize layerSize = rectInDocumentSpace().size;
    const double widest = std::max(layerSize.width, layerSize.height);
    // The radius starts at 0 for a scale of one half, so the blur sets in without a jump. A scale
    // of 0.1 gives (10 - 2) / 1.8, about 4.4. A scale of 0.001 would give about 554, which a 300 x
    // 200 layer limits to 300.
    const float radius = float(std::min((1 / smallerFactor(scale) - 2) / 1.8, widest));
    applyFilterWithNameParameters(TavLayerFilters::kBoxBlur, {{QStringLiteral("radius"), radius}, {QStringLiteral("edgeMode"), float(edgeMode)}},
                                  buffer);
}

void TavLoadContentMerger::finalizeBufferForScalingByInterpolationBuffer(TavPoint scale, int interpolation,
                                                                         const std::shared_ptr<TavTiledBuffer>& buffer)
{
    // Sharpening has the same limit of one half as the blur but needs interpolation 3 or higher.
    // At a scale of 0.4, interpolation 4 is blurred before and sharpened with strength 30 after,
    // while interpolation 2 is only blurred.
    if (interpolation < kInterpolationCubicSmooth || smallerFactor(scale) >= 0.5) return;
    applyFilterWithNameParameters(TavLayerFilters::kSharpen, {{QStringLiteral("strength"), sharpenStrength(interpolation)}}, buffer);
}

void TavLoadContentMerger::prepareBufferForNewSizeInterpolationBuffer(TavSize size, int interpolation,
                                                                      const std::shared_ptr<TavTiledBuffer>& buffer)
{
    prepareBufferForScalingByInterpolationBufferEdgeMode(scaleForNewSize(size), interpolation, buffer, kEdgeClamp);
}

void TavLoadContentMerger::finalizeBufferForNewSizeInterpolationBuffer(TavSize size, int interpolation,
                                                                       const std::shared_ptr<TavTiledBuffer>& buffer)
{
    // Needs the layer's rect from before the resize. A rect already at the new size would give a
    // scale of 1, and the sharpening would be skipped.
    finalizeBufferForScalingByInterpolationBuffer(scaleForNewSize(size), interpolation, buffer);
}

// Changes the pixels of the existing tiles in place through the lookup table; the profile name is
// not used. The redraw, the change notice and the thumbnail update follow even when there are no
// tiles.
void TavLoadContentMerger::applyMatchColorProfileWithNameTransformLut(const QString&, TavStorage2& lookupTable)
{
    if (const auto tiles = contentTiles()) tiles->applyLUTFilterWithStorage(lookupTable);
    contentNode()->dirtyAll();
    changed();
    TavCanvasRequests::updateLayerThumbnails();
}

// ---- Coordinates and pixels -------------------------------------------------------------------

TavRect TavLoadContentMerger::convertRectToDocumentSpace(const TavRect& rect) const
{
    // Only a shift by the layer's origin, with no scaling: with an origin of (30, 40), the rect
    // (5, 5, 10, 10) becomes (35, 45, 10, 10). convertRectFromDocumentSpace is the inverse.
    const TavPoint origin = rectInDocumentSpace().origin;
    return TavRect(rect.origin.x + origin.x, rect.origin.y + origin.y, rect.size.width, rect.size.height);
}

TavRect TavLoadContentMerger::convertRectFromDocumentSpace(const TavRect& rect) const
{
    return TavRect(convertPointFromDocumentSpace(rect.origin), rect.size);
}

TavPoint TavLoadContentMerger::convertPointFromDocumentSpace(TavPoint point) const
{
    const TavPoint origin = rectInDocumentSpace().origin;
    return TavPoint(point.x - origin.x, point.y - origin.y);
}

// Keeps the order of the points. The offset is added after the conversion, so it is in layer
// coordinates: with an origin of (30, 40) and an offset of (1, 1), the point (50, 50) becomes (21,
// 11).
QList<TavPoint> TavLoadContentMerger::convertPointsFromDocumentSpaceOffset(const QList<TavPoint>& points, TavPoint offset) const
{
    QList<TavPoint> converted;
    converted.reserve(points.size());
    for (const TavPoint point : points) {
        const TavPoint layer = convertPointFromDocumentSpace(point);
        converted.append(TavPoint(layer.x + offset.x, layer.y + offset.y));
    }
    return converted;
}

void TavLoadContentMerger::clear()
{
    if (const auto tiles = contentTiles()) tiles->clear();
    // The cached bounds describe the pixels just cleared. No node is marked dirty here, so drawing
    // the change is left to the caller.
    invalidateContentBounds();
}

std::shared_ptr<TavStorage2> TavLoadContentMerger::getContentRAMStorageInRect(const TavRect& rect)
{
    const auto tiles = contentTiles();
    // The rect is in document space and is cut to the layer's rect, so the storage can be smaller
    // than asked for. Callers must expect null from a layer without tiles.
    return tiles ? tiles->getRAMStorageWithRect(rect.intersection(rectInDocumentSpace())) : nullptr;
}
