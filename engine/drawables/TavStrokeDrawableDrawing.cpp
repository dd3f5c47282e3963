// The stroke drawable's drawing loops: per dab over the tiles it covers, or per tile over the dabs
// of a run (sorted drawing), and the neighbourhood path for operations that read around a tile.

#include "engine/drawables/TavStrokeDrawable.h"

#include "engine/brushes/TavPaintStroke.h"
#include "engine/dabs/TavDabOperation.h"
#include "engine/drawables/TavDrawableDabModes.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {
constexpr int kSortedTileSize = 512;

// Whether the operation reads nothing outside the tile it writes.
bool readsOnlyTile(const TavOperation2& operation, const TavRect& tileRect)
{
    return operation.sourceRectFromRectInLevel(tileRect, 1) == tileRect;
}

// The union of rectangles kept as its edges, as TavRect::unionWith() makes it: a chain of unions
// hands a whole rectangle from one to the next, which on a batch's dabs cost more than their
// minima and maxima.
class BoundUnion {
public:
    void add(const TavRect& rect)
    {
        if (rect.isNull()) return;
        const TavRect r = rect.standardized();
        m_x0 = std::min(m_x0, r.origin.x);
        m_y0 = std::min(m_y0, r.origin.y);
        m_x1 = std::max(m_x1, r.origin.x + r.size.width);
        m_y1 = std::max(m_y1, r.origin.y + r.size.height);
    }
    TavRect rect() const { return m_x0 <= m_x1 ? TavRect(m_x0, m_y0, m_x1 - m_x0, m_y1 - m_y0) : TavRect::null(); }

private:
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double m_x0 = kInfinity, m_y0 = kInfinity, m_x1 = -kInfinity, m_y1 = -kInfinity;
};

TavRect boundOfDabs(const TavStrokeDrawable::Strokes& dabs)
{
    BoundUnion bound;
    for (const auto& dab : dabs) bound.add(dab->bound());
    return bound.rect();
}
}  // namespace

void TavStrokeDrawable::prepareCachedRectsForBuffer(TavTiledBuffer& buffer, const Strokes& strokes)
{
    buffer.updateTileDataIfNecessary();
    freeCachedRects();
    const TavRect reached = boundOfDabs(strokes);
    const auto cache = [&](const std::shared_ptr<TavStorage2>& tile) {
        m_cachedTiles.push_back(tile);
        m_cachedRectsInDocumentSpace.push_back(tile->rectInDocumentSpaceAsLastSet());
        m_cachedUntrimmedRectsInDocumentSpace.push_back(tile->untrimmedRectInDocumentSpaceAsLastSet());
    };
    // A batch reaches a few of a document's tiles: only those are looked up.
    const std::optional<TavTiledBuffer::LocationRange> range = buffer.locationsReachedByRect(reached);
    if (!range) {
        for (const auto& tile : buffer.allStorages()) cache(tile);
        return;
    }
    for (int y = range->y0; y < range->y1; ++y)
        for (int x = range->x0; x < range->x1; ++x) {
            const TavPoint location(x, y);
            // Far locations share keys with near ones; the tile's own location tells them apart.
            const auto tile = buffer.storageAtLocationCreate(location, false);
            if (tile && tile->location() == location) cache(tile);
        }
}

template <class Visit>
void TavStrokeDrawable::forEachCachedTileIntersecting(const TavRect& bound, Visit visit) const
{
    for (size_t i = 0; i < m_cachedRectsInDocumentSpace.size(); ++i)
        if (m_cachedRectsInDocumentSpace[i].intersects(bound)) visit(i);
}

void TavStrokeDrawable::freeCachedRects()
{
    m_cachedTiles.clear();
    m_cachedRectsInDocumentSpace.clear();
    m_cachedUntrimmedRectsInDocumentSpace.clear();
}

void TavStrokeDrawable::prepareStrokeIfNecessary(TavPaintStroke& stroke)
{
    if (stroke.preparedForDrawing()) return;
    prepareStroke(stroke);
    stroke.setPreparedForDrawing(true);
}

bool TavStrokeDrawable::useSortedDrawingWithStrokeOnBuffer(const Strokes& strokes, TavTiledBuffer& buffer)
{
    if (buffer.tileSize() != kSortedTileSize || !allowSortedDrawing()) return false;
    for (const auto& stroke : strokes) {
        if (stroke->forceProcessWetness()) return false;
    }
    if (!m_drawOperation) return true;
    // Whether the operation reads beyond a tile depends on the tile alone: it is asked once per
    // tile the batch reaches, and only those tiles are matched against the dabs.
    bool readsBeyondTile = false;
    forEachCachedTileIntersecting(boundOfDabs(strokes), [&](size_t i) {
        const TavRect& tileRect = m_cachedRectsInDocumentSpace[i];
        if (readsBeyondTile || readsOnlyTile(*m_drawOperation, tileRect)) return;
        for (const auto& stroke : strokes)
            if (tileRect.intersects(stroke->bound())) readsBeyondTile = true;
    });
    return !readsBeyondTile;
}

void TavStrokeDrawable::setDrawInputRectForStroke(const TavPaintStroke& stroke, TavPoint origin)
{
    m_drawOperation->setInputRect(stroke.rect().offsetBy(-origin.x, -origin.y));
    if (!stroke.aRectPointsUsed()) return;
    const TavQuad& q = stroke.aRectPoints();
    const auto shifted = [&](TavPoint p) { return TavPoint(p.x - origin.x, p.y - origin.y); };
    m_drawOperation->setAInputPoints({shifted(q.p0), shifted(q.p1), shifted(q.p2), shifted(q.p3)});
    m_drawOperation->setAInputPointsUsed(true);
}

const std::shared_ptr<TavStorage2>& TavStrokeDrawable::destinationInputForTile(const std::shared_ptr<TavStorage2>& tile, const TavRect& changedArea)
{
    if (m_drawOperation->glBlending() || TavGPUContext::deviceSupportsFramebufferReads()) return tile;
    // Without destination reads the shader samples a copy of the tile; only the area the
    // previous dab changed needs copying again.
    drawKeptDabs();
    const auto& copy = drawInputStorageCopy();
    copy->setTextureCoords(tile->textureCoords());
    if (changedArea.isNull()) {
        tile->copyTo(*copy);
    } else {
        const TavRect tileRect = tile->untrimmedRectInDocumentSpace();
        tile->copyToRect(*copy, changedArea.offsetBy(-tileRect.origin.x, -tileRect.origin.y));
    }
    copy->setTiledBuffer(tile->tiledBuffer());
    return copy;
}

void TavStrokeDrawable::addDrawnBound(const TavRect& bound, bool secondBrush)
{
    TavRect& dirty = secondBrush ? m_secondBrushDirtyRect : m_dirtyRect;
    dirty = dirty.unionWith(bound);
    predictedDabs().addDabBound(bound);
}

void TavStrokeDrawable::saveTileBeforePredictedDraw(const std::shared_ptr<TavStorage2>& tile)
{
    auto& prediction = predictedDabs();
    if (!prediction.drawingPredicted()) return;
    drawKeptDabs();
    m_drawOperation->halfPackInputs();
    prediction.saveStorageBeforePredictedDrawIfNecessary(tile);
}

// ---- Sorted drawing -----------------------------------------------------------------------------

TavStrokeDrawable::KeptDabs::KeptDabs(const std::shared_ptr<TavOperation2>& operation)
    : m_operation(std::dynamic_pointer_cast<TavDabOperation>(operation))
{
    if (m_operation) m_operation->setDefersCPUDabs(true);
}

TavStrokeDrawable::KeptDabs::~KeptDabs()
{
    // Left undrawn only where drawing the run failed part of the way.
    if (m_operation) m_operation->dropKeptDabs();
}

void TavStrokeDrawable::KeptDabs::draw() const
{
    if (m_operation) m_operation->setDefersCPUDabs(false);
}

void TavStrokeDrawable::drawKeptDabs()
{
    if (auto* dabs = dynamic_cast<TavDabOperation*>(m_drawOperation.get())) dabs->drawKeptDabs();
}

void TavStrokeDrawable::drawSortedStrokesInRangeOnBufferSecondBrush(const Strokes& strokes, size_t location, size_t length,
                                                                    bool secondBrush)
{
    BoundUnion plainUnion, mirroredUnion;
    for (size_t i = location; i < location + length; ++i)
        (strokes[i]->symmetrical() ? mirroredUnion : plainUnion).add(strokes[i]->bound());
    const TavRect plain = plainUnion.rect(), mirrored = mirroredUnion.rect();
    const TavRect drawn = plain.unionWith(mirrored);
    addDrawnBound(drawn, secondBrush);
    // The run's dabs the CPU draws are drawn together, over the cores, before it ends.
    const KeptDabs kept(m_drawOperation);
    // The tiles meeting the union meet it through one of the two parts or not at all.
    forEachCachedTileIntersecting(drawn, [&](size_t tileIndex) {
        const TavRect& tileRect = m_cachedRectsInDocumentSpace[tileIndex];
        if (!tileRect.intersects(plain) && !tileRect.intersects(mirrored)) return;
        m_prevDirtyStrokeRect = TavRect::null();
        for (size_t i = location; i < location + length; ++i) {
            TavPaintStroke& stroke = *strokes[i];
            prepareStrokeIfNecessary(stroke);
            if (tileRect.intersects(stroke.bound()))
                drawStrokeOnStorageCacheIndexSecondBrush(stroke, m_cachedTiles[tileIndex], tileIndex, secondBrush);
        }
    });
    kept.draw();
}

void TavStrokeDrawable::drawStrokeOnStorageCacheIndexSecondBrush(TavPaintStroke& stroke, const std::shared_ptr<TavStorage2>& tile,
                                                                 size_t cacheIndex, bool secondBrush)
{
    const TavRect untrimmed = m_cachedUntrimmedRectsInDocumentSpace[cacheIndex];
    setDrawInputRectForStroke(stroke, untrimmed.origin);
    updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, m_drawStrokeFinalizeNode, secondBrush);
    m_drawOperation->setOutputRect(TavRect(0, 0, kSortedTileSize, kSortedTileSize));
    const auto& input = destinationInputForTile(tile, m_prevDirtyStrokeRect);
    if (input != tile) m_prevDirtyStrokeRect = stroke.bound().integral();
    m_drawOperation->setInputStorage1(input);
    saveTileBeforePredictedDraw(tile);
    m_drawOperation->setOutputUntrimmedRect(untrimmed);
    m_drawOperation->setOutputStorage(tile);
    m_drawOperation->process();
    m_drawOperation->setAInputPointsUsed(false);
    m_firstStroke = false;
}

// ---- Per-dab drawing ----------------------------------------------------------------------------

void TavStrokeDrawable::drawStrokesOnBufferSecondBrush(const Strokes& strokes, TavTiledBuffer& buffer, bool secondBrush)
{
    for (const auto& stroke : strokes) {
        prepareStrokeIfNecessary(*stroke);
        addDrawnBound(drawStrokeOnBufferSecondBrush(*stroke, buffer, secondBrush), secondBrush);
    }
}

TavRect TavStrokeDrawable::drawStrokeOnBufferSecondBrush(TavPaintStroke& stroke, TavTiledBuffer& buffer, bool secondBrush)
{
    updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, m_drawStrokeFinalizeNode, secondBrush);
    const double tileSize = buffer.tileSize();
    const TavRect bound = stroke.bound();
    forEachCachedTileIntersecting(bound, [&](size_t i) {
        const std::shared_ptr<TavStorage2>& tile = m_cachedTiles[i];
        const TavRect& tileRect = m_cachedRectsInDocumentSpace[i];
        m_drawOperation->setOutputRect(TavRect(0, 0, tileSize, tileSize));
        const TavRect source = m_drawOperation->sourceRectFromRectInLevel(tileRect, 1);
        if (source == tileRect) {
            const TavRect untrimmed = m_cachedUntrimmedRectsInDocumentSpace[i];
            m_drawInputStorageCopySize = TavSize(tileSize, tileSize);
            setDrawInputRectForStroke(stroke, untrimmed.origin);
            m_drawOperation->setInputStorage1(destinationInputForTile(tile, TavRect::null()));
            saveTileBeforePredictedDraw(tile);
            m_drawOperation->setOutputStorage(tile);
            m_drawOperation->setOutputUntrimmedRect(untrimmed);
            m_drawOperation->process();
        } else {
            drawStrokeThroughNeighbourhood(stroke, buffer, tile, source);
        }
        m_drawOperation->setAInputPointsUsed(false);
    });
    m_firstStroke = false;
    return stroke.bound();
}

void TavStrokeDrawable::drawStrokeThroughNeighbourhood(TavPaintStroke& stroke, TavTiledBuffer& buffer, const std::shared_ptr<TavStorage2>& tile,
                                                       const TavRect& source)
{
    setDrawInputRectForStroke(stroke, source.origin);
    m_drawInputStorageCopySize = source.size;
    const auto input = buffer.getVRAMStorageWithRectDestStorageEdgeMode(source, drawInputStorageCopy(), TavDrawableDabModes::kEdgeModeReplicate);
    const auto output = drawOutputStorage();
    input->copyTo(*output);
    output->setRectInDocumentSpace(source);
    output->setUntrimmedRectInDocumentSpace(source);
    m_drawOperation->setInputStorage1(input);
    m_drawOperation->setOutputStorage(output);
    m_drawOperation->setOutputRect(TavRect(0, 0, source.size.width, source.size.height));
    m_drawOperation->setOutputUntrimmedRect(source);
    m_drawOperation->process();

    // The result of the neighbourhood goes back into the tile it belongs to. A predicted dab must
    // be undoable here as well, so the tile is backed up before it is written.
    saveTileBeforePredictedDraw(tile);
    const auto& copy = copyOperation();
    const TavRect untrimmed = tile->untrimmedRectInDocumentSpace();
    const double tileSize = buffer.tileSize();
    copy->setInputStorage1(output);
    copy->setOutputStorage(tile);
    copy->setInputRect(untrimmed.offsetBy(-source.origin.x, -source.origin.y));
    copy->setOutputRect(TavRect(0, 0, tileSize, tileSize));
    copy->process();
    copy->setInputStorage1(nullptr);
    copy->setOutputStorage(nullptr);
}
