/*
 * Holds either a perspective matrix or a Bezier surface for a layer's content, shows it through a
 * transform node and finally writes the result into the layer. Setting a matrix or a surface
 * switches the mode, which selects the operation, then dirties the node, invalidates the
 * parameters and requests a refresh. Committing takes one of three routes: a pixel-by-pixel move
 * of the selected part, an exact copy made by the layer itself, or a render of the graph into the
 * layer's tiles. The render route raises a quality flag and sets a blur for its duration, and both
 * have to be taken back before the node serves previews again.
 */
#include "engine/layers/TavPerspectiveTrans.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"
#include "util/TavValueAdditions.h"

#include <cmath>
#include <vector>

namespace {

const QString kPerspectiveWarpOperation = QStringLiteral("TavWarpOperation");
const QString kPerspectiveDistortOperation = QStringLiteral("TavDistortOperation");
const QString kPerspectiveHighestQuality = QStringLiteral("highestQuality");

// An edge length with the coordinate differences taken in single precision.
double perspectiveEdgeLength(TavPoint a, TavPoint b)
{
    const float dx = float(b.x - a.x);
    const float dy = float(b.y - a.y);
    return std::sqrt(double(dx * dx + dy * dy));
}

bool perspectiveIsWhole(double value) { return std::nearbyint(value) == value; }

// Maps every pixel onto a pixel: a whole-pixel translation combined with right angles and flips.
bool perspectiveMapsPixelsOntoPixels(const TavPerspectiveTransform& t)
{
    // The comparisons are exact on purpose, since a tiny deviation already calls for resampling. A
    // quarter turn with m00 = m11 = 0, m01 = -1 and m10 = 1 passes when moved by 10 pixels and
    // fails when moved by 10.5. The fixed last row rules out any perspective division.
    const bool permutesAxes = (t.m01 == 0 && t.m10 == 0 && std::abs(t.m00) == 1 && std::abs(t.m11) == 1)
                              || (t.m00 == 0 && t.m11 == 0 && std::abs(t.m01) == 1 && std::abs(t.m10) == 1);
    return permutesAxes && t.m20 == 0 && t.m21 == 0 && t.m22 == 1 && perspectiveIsWhole(t.m02) && perspectiveIsWhole(t.m12);
}

constexpr int64_t kPerspectiveEdgeModeTransparent = 1;

// Multiplies two byte fractions and rounds to the nearest value: 100 at weight 130 gives (13000 +
// 127) / 255 = 51. Weight 255 returns the channel unchanged and weight 0 returns 0.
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
    // The pixels are overwritten in place, so the moved part is read from a copy; otherwise a
    // small move would pick up pixels that this loop has already changed.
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
                // The cut comes before the bounds test below, so a selected pixel is cleared even
                // where nothing moves in to replace it. Partly selected pixels keep the remainder:
                // weight 64 leaves 191 parts of 255.
                const unsigned keep = 255 - weightAt(x, y);
                for (int c = 0; c < channels; ++c) pixel[c] = scaled(pixel[c], keep);
            }
            const int sx = x - dx;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const unsigned weight = weightAt(sx, sy);
            // Just a shortcut: a zero weight would add nothing and give a cover of 255, which
            // leaves the pixel as it is.
            if (weight == 0) continue;
            const uint8_t* moved = source.data() + qsizetype(sy) * rowBytes + qsizetype(sx) * channels;
            // Premultiplied source-over; the last channel is the coverage.
            const unsigned cover = 255 - scaled(moved[channels - 1], weight);
            // The sum fits a byte as long as the input is premultiplied, because no moved channel
            // then exceeds its coverage. With opaque source and destination at weight 128, the
            // moved part gives 128, cover is 127 and the coverage adds up to 255 again.
            for (int c = 0; c < channels; ++c) pixel[c] = uint8_t(scaled(moved[c], weight) + scaled(pixel[c], cover));
        }
    }
}


}  // namespace

TavMerger::Ptr TavPerspectiveTrans::newEmpty()
{
    return Ptr(new TavPerspectiveTrans);
}

QString TavPerspectiveTrans::transformOperationClass() const { return m_warping ? kPerspectiveWarpOperation : kPerspectiveDistortOperation; }

void TavPerspectiveTrans::setWarping(bool warping)
{
    // Leaving early keeps the installed operation while the mode stays the same, so dragging a
    // handle changes parameters and does not replace the operation.
    if (warping == m_warping) return;
    m_warping = warping;
    updateTransformNodeOperation();
}

void TavPerspectiveTrans::setPerspectiveTransform(const TavPerspectiveTransform& transform)
{
    // The mode is switched first, so that changedTransform dirties a node that already has the
    // matching operation. The stored surface is kept but has no effect in this mode.
    setWarping(false);
    m_perspectiveTransform = transform;
    changedTransform();
}

void TavPerspectiveTrans::setBezierSurface(const TavBezierSurface& surface)
{
    setWarping(true);
    m_bezierSurface = surface;
    changedTransform();
}

void TavPerspectiveTrans::changedTransform()
{
    transformNode()->dirtyAll();
    invalidateParameters();
    TavCanvasRequests::refresh();
}

void TavPerspectiveTrans::updateOperationsParameters()
{
    TavTransformable2::updateOperationsParameters();
    const auto& operation = transformNode()->operation();
    // Decided on the installed operation, so parameters and operation always agree.
    if (operation->className() == kPerspectiveWarpOperation) {
        operation->setParameterForName(tavbezier::valueWithTavBezierSurface(m_bezierSurface), QStringLiteral("bezierSurface"));
        operation->setParameterForName(QVariant::fromValue(m_fullContentBounds), QStringLiteral("fullContentBounds"));
    } else {
        operation->setParameterForName(tavbezier::valueWithTavPerspectiveTransform(m_perspectiveTransform), QStringLiteral("perspectiveTransform"));
        operation->setParameterForName(true, QStringLiteral("keepEdgeColorIfPossible"));
    }
}

TavPoint TavPerspectiveTrans::transformScale() const
{
    // Compares the longer of each pair of opposite edges with the untransformed size. If a 100 by
    // 50 rectangle maps to (0,0), (200,0), (0,50) and (150,50), the widths are 200 and 150 and the
    // heights 50 and about 70.7, giving scales of 2 and about 1.41. The rectangle must not be
    // empty, as its sides are the divisors.
    const TavRect r = mergerContentBounds();
    const auto map = [&](double x, double y) { return TavPerspectiveTransformApplyToPoint(TavPoint(x, y), m_perspectiveTransform); };
    const TavPoint a = map(r.minX(), r.minY()), b = map(r.maxX(), r.minY());
    const TavPoint c = map(r.minX(), r.maxY()), d = map(r.maxX(), r.maxY());
    const double horizontal = std::max(perspectiveEdgeLength(a, b), perspectiveEdgeLength(c, d));
    const double vertical = std::max(perspectiveEdgeLength(a, c), perspectiveEdgeLength(b, d));
    return TavPoint(horizontal / r.width(), vertical / r.height());
}

TavRect TavPerspectiveTrans::transformedContentRect() const
{
    const auto& operation = transformNode()->operation();
    if (!operation) return TavRect::zero();
    // A warped surface can bulge beyond its mapped corners, so the operation itself is asked for
    // the extent.
    if (m_warping) return operation->destRectFromRect(mergerContentBounds());
    // The mapped content, with the pixel a sample between two pixels spreads to.
    const QList<TavPoint> corners = TavPointsApplyPerspectiveTransform(TavPolygonFromRect(mergerContentBounds()), m_perspectiveTransform);
    // The negative inset enlarges the box by a pixel on each side: a span from 10 to 21 becomes 9
    // to 22.
    return TavBoundingRectOfPoints(corners).integral().insetBy(-1, -1);
}

bool TavPerspectiveTrans::copiesWholeLayerExactly() const
{
    const TavPerspectiveTransform& t = m_perspectiveTransform;
    const bool translation = t.m00 == 1 && t.m11 == 1 && t.m01 == 0 && t.m10 == 0;
    return !m_warping && perspectiveMapsPixelsOntoPixels(t) && !(translation && transformsSelectedPart());
}

void TavPerspectiveTrans::applyTransforming()
{
    TavTransformable2::applyTransforming();
    const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger());
    // Whole-pixel moves of the whole layer, right angles and mirrors are copied pixel for pixel
    // by the layer itself: the distort operation's CPU pass does not resample them yet.
    const TavPerspectiveTransform& t = m_perspectiveTransform;
    // For a matrix that maps pixels onto pixels, m00 and m11 both being 1 leave nothing but a
    // translation. Its offsets are whole numbers, so the casts to int below lose no fraction.
    if (layer && !m_warping && transformsSelectedPart() && perspectiveMapsPixelsOntoPixels(t) && t.m00 == 1 && t.m11 == 1) {
        moveSelectedPart(*layer, int(t.m02), int(t.m12));
        return;
    }
    if (layer && copiesWholeLayerExactly()) {
        withQuietProperties([&] { properties()->setIntegerForKey(kNearestInterpolation, kInterpolationKey); });
        layer->transformInterpolation(m_perspectiveTransform, kNearestInterpolation);
        if (layer->isSelectableType()) layer->updateMarchingAnts();
        return;
    }
    const auto contentNode = layer ? layer->contentNode() : nullptr;
    const auto content = contentNode ? contentNode->mipmapBuffer() : nullptr;
    const auto owner = image();
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    // A missing layer ends up here as missing content, so the code below may use layer without
    // testing it again.
    if (!content || !owner || !processor) return;

    // Moves, right angles and flips copy every pixel exactly, whatever the sampler chosen.
    const bool exact = !m_warping && perspectiveMapsPixelsOntoPixels(m_perspectiveTransform);
    const int interpolation = exact ? kNearestInterpolation : activeToolInterpolation().value_or(kDefaultInterpolation);
    withQuietProperties([&] { properties()->setIntegerForKey(interpolation, kInterpolationKey); });
    const auto& operation = transformNode()->operation();
    // Raised for the committing render and lowered again once the tiles are written, so previews
    // do not run with it.
    operation->setParameterForName(true, kPerspectiveHighestQuality);

    TavRect destination = transformedContentRect();
    const TavPoint scale = transformScale();
    // The blur and the finalizing step after the render share the same scale and interpolation. A
    // warp skips both, because transformScale is computed from the perspective matrix, which says
    // nothing about a surface.
    if (!m_warping) setTransformBlurRadiusForScalingByInterpolation(scale, interpolation);
    // The untransformed rest of the layer stays.
    if (transformsSelectedPart()) destination = destination.unionWith(mergerContentBounds()).unionWith(layer->contentBoundsInDocumentSpace());
    const TavSize imageSize = owner->size();
    // The union with the image rectangle makes the render cover the whole canvas even if the
    // transformed content is smaller; the layer then clamps the result to what it accepts.
    destination = layer->clampedRectForRect(destination.unionWith(TavRect(0, 0, imageSize.width, imageSize.height)));

    const RenderedContent rendered = renderMergeIntoContent(*layer, destination);
    if (!m_warping) layer->finalizeBufferForScalingByInterpolationBuffer(scale, interpolation, rendered.tiles);
    // The unlock and the trim keep what the new content covers.
    layer->updateContentBounds();
    layer->setSizeLocked(false);
    layer->trim(true);

    operation->setParameterForName(false, kPerspectiveHighestQuality);
    resetTransformBlur();
    // The parameters have to be marked invalid first, since updateParametersIfNecessary otherwise
    // leaves this operation as it is.
    invalidateParameters();
    updateParametersIfNecessary();
    if (layer->isSelectableType()) {
        disconnectNodes();
        layer->disconnectNodes();
        layer->updateMarchingAnts();
    } else if (rendered.wiredForCommit) {
        disconnectNodes();
    }
    // Announced last, when the pixels, the bounds and the wiring have reached their final state.
    layer->changed();
}

void TavPerspectiveTrans::moveSelectedPart(TavLoadContentMerger& layer, int dx, int dy)
{
    const auto mipmap = layer.contentNode()->mipmapBuffer();
    const auto tiles = mipmap->bufferInLevel(1);
    const TavRect rect = mipmap->rectInDocumentSpace();
    const auto pixels = tiles->getRAMStorageWithRect(rect);
    // Nothing has been written yet at this point, so returning leaves the layer as it was.
    if (!pixels) return;
    const auto selection = image() ? image()->selectable() : nullptr;
    const auto maskTiles = selection && selection->isAnythingSelected() ? selection->contentNode()->mipmapBuffer()->bufferInLevel(1) : nullptr;
    // The weights are fetched for the same rectangle as the pixels, so that one x and y address
    // the same spot in both. With nothing selected they stay null and the whole content moves.
    const auto weights = maskTiles ? maskTiles->getRAMStorageWithRectEdgeMode(rect, kPerspectiveEdgeModeTransparent) : nullptr;
    movePartInPixels(*pixels, weights.get(), dx, dy, !dontCutSelectedPart());
    pixels->markNotPlain();
    // The edit was made on a RAM copy, so it reaches the layer through this call, which has to
    // come before the storage is cleaned up.
    tiles->applyRAMStorageWithRect(*pixels, rect);
    pixels->cleanup();
    if (weights) weights->cleanup();
    // The cached mipmaps and the content node are dirtied after the tiles have changed, and the
    // bounds are then updated from the moved pixels before the change is announced.
    layer.dirtyAllMipmapNodesInRect(TavRect::infinite());
    layer.contentNode()->dirtyAll();
    layer.updateContentBounds();
    layer.changed();
}
