// The colour at a place of the picture for the eyedropper, the adjustments' samplers and hit
// testing: from the merged picture as displayed (bringing up to date only the display tiles the
// sample touches) or from one layer's own pixels, always at full resolution.

#include "engine/image/geometry/TavImageGeometry.h"

#include "engine/image/TavImage3.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

#include <cmath>

namespace {

constexpr int kSinglePixelSampleSize = 1;

// The level-1 buffer of the layer's own pixels; null for a merger without pixels.
std::shared_ptr<TavTiledBuffer> samplingLayerTiles(const TavImageGeometry::MergerPtr& merger)
{
    const auto content = std::dynamic_pointer_cast<TavContentMerger>(merger);
    const auto node = content ? content->contentNode() : nullptr;
    return node && node->hasMipmapBuffer() ? node->mipmapBuffer()->bufferInLevel(1) : nullptr;
}

}  // namespace

int TavImageGeometry::sampleSideForSampleSize(int sampleSize)
{
    switch (sampleSize) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 11;
    default: return 31;
    }
}

TavRect TavImageGeometry::sampleAreaAtPointWithSide(TavPoint point, int side)
{
    return TavRect(std::floor(point.x) - side / 2, std::floor(point.y) - side / 2, side, side);
}

// ---- Merged picture -----------------------------------------------------------------------------

TavColor TavImageGeometry::sampleColorAtPoint(TavPoint point)
{
    // The one tile under the point.
    m_image.renders().cleanDisplayBufferInArea(sampleAreaAtPointWithSide(point, 1));
    const auto buffer = m_image.renders().getGLBufferForLevel(1);
    return buffer ? buffer->colorAtLocation(point) : TavColor::clear();
}

TavColor TavImageGeometry::sampleColorAtPointWithSampleSize(TavPoint point, int sampleSize)
{
    if (sampleSize == kSinglePixelSampleSize) return sampleColorAtPoint(point);
    return sampleAverageColorInArea(sampleAreaAtPointWithSide(point, sampleSideForSampleSize(sampleSize)));
}

TavColor TavImageGeometry::sampleAverageColorInArea(const TavRect& area)
{
    m_image.renders().cleanDisplayBufferInArea(area);
    const auto buffer = m_image.renders().getGLBufferForLevel(1);
    return buffer ? buffer->averageColorInArea(area) : TavColor::clear();
}

QList<TavColor> TavImageGeometry::sampleAreaAtPointSize(TavPoint point, int size)
{
    const TavRect area = sampleAreaAtPointWithSide(point, size);
    m_image.renders().cleanDisplayBufferInArea(area);
    const auto buffer = m_image.renders().getGLBufferForLevel(1);
    return buffer ? buffer->colorsInArea(area) : QList<TavColor>();
}

// ---- One layer ----------------------------------------------------------------------------------

std::optional<TavColor> TavImageGeometry::sampleColorInMergerAtPoint(const MergerPtr& merger, TavPoint location)
{
    const auto tiles = samplingLayerTiles(merger);
    if (!tiles) return std::nullopt;
    return tiles->colorAtLocation(location);
}

TavColor TavImageGeometry::sampleColorInMergerAtPointWithSampleSize(const MergerPtr& merger, TavPoint point, int sampleSize)
{
    if (sampleSize == kSinglePixelSampleSize) return sampleColorInMergerAtPoint(merger, point).value_or(TavColor::clear());
    return sampleAverageColorInMergerInArea(merger, sampleAreaAtPointWithSide(point, sampleSideForSampleSize(sampleSize)));
}

TavColor TavImageGeometry::sampleAverageColorInMergerInArea(const MergerPtr& merger, const TavRect& area)
{
    const auto tiles = samplingLayerTiles(merger);
    return tiles ? tiles->averageColorInArea(area) : TavColor::clear();
}

// ---- Active layer or merged picture -------------------------------------------------------------

TavColor TavImageGeometry::sampleColorInActiveLayerAtPointWithSampleSize(TavPoint point, int sampleSize)
{
    if (m_image.activeLayer() && m_image.activeLayer()->isContentType()) return sampleColorInMergerAtPointWithSampleSize(m_image.activeLayer(), point, sampleSize);
    return sampleColorAtPointWithSampleSize(point, sampleSize);
}
