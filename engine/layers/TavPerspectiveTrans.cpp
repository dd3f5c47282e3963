#include "engine/layers/TavPerspectiveTrans.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"
#include "util/TavValueAdditions.h"

#include <cmath>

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
    const bool permutesAxes = (t.m01 == 0 && t.m10 == 0 && std::abs(t.m00) == 1 && std::abs(t.m11) == 1)
                              || (t.m00 == 0 && t.m11 == 0 && std::abs(t.m01) == 1 && std::abs(t.m10) == 1);
    return permutesAxes && t.m20 == 0 && t.m21 == 0 && t.m22 == 1 && perspectiveIsWhole(t.m02) && perspectiveIsWhole(t.m12);
}

}  // namespace

TavMerger::Ptr TavPerspectiveTrans::newEmpty()
{
    return Ptr(new TavPerspectiveTrans);
}

QString TavPerspectiveTrans::transformOperationClass() const { return m_warping ? kPerspectiveWarpOperation : kPerspectiveDistortOperation; }

void TavPerspectiveTrans::setWarping(bool warping)
{
    if (warping == m_warping) return;
    m_warping = warping;
    updateTransformNodeOperation();
}

void TavPerspectiveTrans::setPerspectiveTransform(const TavPerspectiveTransform& transform)
{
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
    if (m_warping) return operation->destRectFromRect(mergerContentBounds());
    // The mapped content, with the pixel a sample between two pixels spreads to.
    const QList<TavPoint> corners = TavPointsApplyPerspectiveTransform(TavPolygonFromRect(mergerContentBounds()), m_perspectiveTransform);
    return TavBoundingRectOfPoints(corners).integral().insetBy(-1, -1);
}

void TavPerspectiveTrans::applyTransforming()
{
    TavTransformable2::applyTransforming();
    const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(merger());
    const auto contentNode = layer ? layer->contentNode() : nullptr;
    const auto content = contentNode ? contentNode->mipmapBuffer() : nullptr;
    const auto owner = image();
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    if (!content || !owner || !processor) return;

    // Moves, right angles and flips copy every pixel exactly, whatever the sampler chosen.
    const bool exact = !m_warping && perspectiveMapsPixelsOntoPixels(m_perspectiveTransform);
    const int interpolation = exact ? kNearestInterpolation : activeToolInterpolation().value_or(kDefaultInterpolation);
    withQuietProperties([&] { properties()->setIntegerForKey(interpolation, kInterpolationKey); });
    const auto& operation = transformNode()->operation();
    operation->setParameterForName(true, kPerspectiveHighestQuality);

    TavRect destination = transformedContentRect();
    const TavPoint scale = transformScale();
    if (!m_warping) setTransformBlurRadiusForScalingByInterpolation(scale, interpolation);
    // The untransformed rest of the layer stays.
    if (transformsSelectedPart()) destination = destination.unionWith(mergerContentBounds()).unionWith(layer->contentBoundsInDocumentSpace());
    const TavSize imageSize = owner->size();
    destination = layer->clampedRectForRect(destination.unionWith(TavRect(0, 0, imageSize.width, imageSize.height)));

    const auto result = layer->createContentMipmapBufferWithRectOffsetFormat(destination, TavPoint(), int(content->format()));
    const auto tiles = result->bufferInLevel(1);
    tiles->createMissingTiles();
    // The image may have left the layer out of the graph it rebuilt for the commit; the preview's
    // own nodes are wired for the render and unwired after it.
    const bool wiredForCommit = !nodesConnected();
    connectNodes();
    const auto merge = mergeNode();
    if (const auto& previous = merge->mipmapBuffer()) previous->cleanup();
    merge->setMipmapBuffer(result);
    merge->dirtyAll();
    invalidateParameters();
    updateParametersIfNecessary();
    // The merge node owns the result: rendering it at a tile's place writes that tile.
    for (const auto& tile : tiles->allStorages())
        processor->auxUnlockOperationStorage(processor->getCleanStorageWithNodeAtLocationInLevel(merge, tile->location(), 1));

    content->cleanup();
    contentNode->setMipmapBuffer(result);
    merge->setMipmapBuffer(nullptr);
    layer->updateMipmapBufferRect();
    layer->dirtyAllMipmapNodesInRect(TavRect::infinite());
    contentNode->dirtyAll();
    if (!m_warping) layer->finalizeBufferForScalingByInterpolationBuffer(scale, interpolation, tiles);
    // The unlock and the trim keep what the new content covers.
    layer->updateContentBounds();
    layer->setSizeLocked(false);
    layer->trim(true);

    operation->setParameterForName(false, kPerspectiveHighestQuality);
    resetTransformBlur();
    invalidateParameters();
    updateParametersIfNecessary();
    if (layer->isSelectableType()) {
        disconnectNodes();
        layer->disconnectNodes();
        layer->updateMarchingAnts();
    } else if (wiredForCommit) {
        disconnectNodes();
    }
    layer->changed();
}
