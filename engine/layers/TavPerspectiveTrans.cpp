#include "engine/layers/TavPerspectiveTrans.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "util/TavPerspectiveTransform.h"

#include <cmath>
#include <vector>

namespace {

// The pixels of a layer's content at full resolution; null without content.
std::shared_ptr<TavMipmapBuffer> contentMipmap(const TavContentMerger& layer)
{
    const auto node = layer.contentNode();
    return node ? node->mipmapBuffer() : nullptr;
}

constexpr int kInterpolationNearest = 1;
constexpr int64_t kEdgeModeTransparent = 1;

bool isWhole(double value) { return std::nearbyint(value) == value; }

// Maps every pixel onto a pixel: a whole-pixel translation combined with right angles and flips.
bool mapsPixelsOntoPixels(const TavPerspectiveTransform& t)
{
    const bool permutesAxes = (t.m01 == 0 && t.m10 == 0 && std::abs(t.m00) == 1 && std::abs(t.m11) == 1)
                              || (t.m00 == 0 && t.m11 == 0 && std::abs(t.m01) == 1 && std::abs(t.m10) == 1);
    return permutesAxes && t.m20 == 0 && t.m21 == 0 && t.m22 == 1 && isWhole(t.m02) && isWhole(t.m12);
}

bool isWholePixelTranslation(const TavPerspectiveTransform& t)
{
    return t.m00 == 1 && t.m11 == 1 && t.m01 == 0 && t.m10 == 0 && t.m20 == 0 && t.m21 == 0 && t.m22 == 1 && isWhole(t.m02)
           && isWhole(t.m12);
}

uint8_t scaled(unsigned channel, unsigned weight) { return uint8_t((channel * weight + 127) / 255); }

// Lays the selected part of premultiplied pixels, moved by (dx, dy), over what stays: the
// unselected pixels, and the selected ones too when the part is a copy. The weights (one byte
// per pixel, 255 selected) cover the same rectangle; without them everything is selected.
void movePartInPixels(TavStorage2& pixels, const TavStorage2* weights, int dx, int dy, bool cut)
{
    const int width = pixels.width();
    const int height = pixels.height();
    const int channels = pixels.bytesPerPixel();
    const qsizetype rowBytes = pixels.bytesPerRow();
    const std::vector<uint8_t> source(pixels.data8(), pixels.data8() + rowBytes * height);
    const auto weightAt = [&](int x, int y) -> unsigned {
        return weights ? weights->data8()[qsizetype(y) * weights->bytesPerRow() + qsizetype(x) * weights->bytesPerPixel()] : 255u;
    };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels.data8() + qsizetype(y) * rowBytes;
        const int sy = y - dy;
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = row + qsizetype(x) * channels;
            if (cut) {
                const unsigned keep = 255 - weightAt(x, y);
                for (int c = 0; c < channels; ++c) pixel[c] = scaled(pixel[c], keep);
            }
            const int sx = x - dx;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const unsigned weight = weightAt(sx, sy);
            if (weight == 0) continue;
            const uint8_t* moved = source.data() + qsizetype(sy) * rowBytes + qsizetype(sx) * channels;
            // Premultiplied source-over; the last channel is the coverage.
            const unsigned cover = 255 - scaled(moved[channels - 1], weight);
            for (int c = 0; c < channels; ++c) pixel[c] = uint8_t(scaled(moved[c], weight) + scaled(pixel[c], cover));
        }
    }
}

}  // namespace

TavMerger::Ptr TavPerspectiveTrans::newEmpty()
{
    return Ptr(new TavPerspectiveTrans);
}

void TavPerspectiveTrans::setPerspectiveTransform(const TavPerspectiveTransform& transform)
{
    m_perspectiveTransform = transform;
    m_bezierSurface.reset();
    invalidateParameters();
}

void TavPerspectiveTrans::setBezierSurface(const TavBezierSurface& surface)
{
    m_bezierSurface = surface;
    invalidateParameters();
}

void TavPerspectiveTrans::applyTransforming()
{
    const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger());
    if (!layer || !contentMipmap(*layer) || warping() || TavPerspectiveTransformIsIdentity(m_perspectiveTransform)) return;
    layer->addFullUndo();
    if (movesSelectedPart() && isWholePixelTranslation(m_perspectiveTransform)) {
        moveSelectedPart(*layer, int(m_perspectiveTransform.m02), int(m_perspectiveTransform.m12));
    } else {
        layer->transformInterpolation(m_perspectiveTransform,
                                      mapsPixelsOntoPixels(m_perspectiveTransform) ? kInterpolationNearest : m_interpolation);
    }
    if (layer->isSelectableType()) layer->updateMarchingAnts();
}

void TavPerspectiveTrans::moveSelectedPart(TavLoadContentMerger& layer, int dx, int dy)
{
    const auto mipmap = contentMipmap(layer);
    const auto tiles = mipmap->bufferInLevel(1);
    const TavRect rect = mipmap->rectInDocumentSpace();
    const auto pixels = tiles->getRAMStorageWithRect(rect);
    if (!pixels) return;
    const auto selection = image() ? image()->selectable() : nullptr;
    const auto maskTiles = selection && selection->isAnythingSelected() ? contentMipmap(*selection)->bufferInLevel(1) : nullptr;
    const auto weights = maskTiles ? maskTiles->getRAMStorageWithRectEdgeMode(rect, kEdgeModeTransparent) : nullptr;
    movePartInPixels(*pixels, weights.get(), dx, dy, !dontCutSelectedPart());
    pixels->markNotPlain();
    tiles->applyRAMStorageWithRect(*pixels, rect);
    pixels->cleanup();
    if (weights) weights->cleanup();
    layer.dirtyAllMipmapNodesInRect(TavRect::infinite());
    layer.contentNode()->dirtyAll();
    layer.updateContentBounds();
    layer.changed();
}
