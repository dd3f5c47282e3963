/*
 * Turns a seed point or a lasso outline into one-channel coverage, colours it and previews or
 * commits the result. Both kinds of fill meet in finalizeFillWithStorageRectBlit, which grows,
 * crops and colours the coverage before writing it into the drawable's tiles. During a tolerance
 * gesture the distance map, the seed colour and the filled rectangle stay in members, and a
 * non-null rectangle is what marks the gesture as prepared. Coverage storages are handed from step
 * to step, and the step that replaces or finishes with one calls cleanup on it.
 */
#include "engine/drawables/TavBucketDrawable.h"

#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavMonoToColorOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavRenderPolygonCGOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/kernels/TavBucketFillOperation.h"
#include "engine/kernels/TavDistanceSmoothOperation.h"
#include "engine/kernels/TavPrepareToBucketFillOperation.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/values/TavColorPresetItem.h"
#include "util/TavValueAdditions.h"

#include <cstring>
#include <limits>

namespace {
const bool tavBucketDrawableRegistered = TavDrawable3::registerClass(QStringLiteral("TavBucketDrawable"), &TavBucketDrawable::newBucketDrawable);

constexpr int kCoverageFormat = 1;
constexpr int kBlendBehind = 32;
// eraseBlendMode in the header compares with the literal 33, so the two numbers have to stay
// equal.
constexpr int kBlendClear = 33;
// The 2D drawing interface's copy mode: the polygons replace what is under them.
constexpr int kLassoCopyBlendMode = 17;
// Tile passes read nothing beyond the image.
constexpr int kTransparentOutside = 1;

// The source's colour at the pixel, components 0 … 1; a one-channel source holds an alpha.
TavColor colorAtPixel(TavStorage2& source, int x, int y)
{
    // The lock has to be held while the pixel pointer is in use. The caller must pass a position
    // inside the source, since x and y go straight into the address.
    const TavStorageLock reading(source, TavStorageLock::Kind::Read);
    if (!reading.hasPixels()) return TavColor::clear();
    const uint8_t* pixel = source.data8() + size_t(y) * size_t(source.bytesPerRow()) + size_t(x) * size_t(source.bytesPerPixel());
    // A one-channel value of 128 becomes black with an alpha of about 0.502.
    if (source.componentsPerPixel() < 4) return TavColor(0, 0, 0, pixel[0] / 255.0);
    return TavColor(pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0, pixel[3] / 255.0);
}

// The part of a one-channel RAM storage under rect (its pixel coordinates) as a new storage.
std::shared_ptr<TavStorage2> croppedMonoStorage(TavStorage2& storage, const TavRect& rect)
{
    // The rectangle must be integral and lie inside the storage, because its origin and size are
    // cast to unsigned integers and used as byte offsets.
    auto cropped = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), kCoverageFormat);
    cropped->setName(storage.name());
    cropped->allocRAM();
    cropped->markNotPlain();
    const TavStorageLock reading(storage, TavStorageLock::Kind::Read);
    const size_t x0 = size_t(rect.origin.x), y0 = size_t(rect.origin.y), width = size_t(rect.size.width);
    // Rows are copied one at a time because the two storages can have different row lengths. One
    // pixel is one byte, so x0 is added unscaled: with origin (3, 2) and 64 bytes per row, the
    // first copy starts at byte 2 * 64 + 3 = 131.
    for (size_t y = 0; y < size_t(rect.size.height); ++y)
        std::memcpy(cropped->data8() + y * size_t(cropped->bytesPerRow()), storage.data8() + (y0 + y) * size_t(storage.bytesPerRow()) + x0,
                    width);
    return cropped;
}

QVariantList polygonsValue(const QList<TavBucketDrawable::Polygon>& polygons)
{
    QVariantList list;
    for (const auto& polygon : polygons) {
        QVariantList points;
        for (const TavPoint& point : polygon) points.append(tavbezier::valueWithCGPoint(point));
        // The explicit QVariant keeps each polygon as one nested element. Appending the bare list
        // would join its points to the outer list and lose the borders between polygons.
        list.append(QVariant(points));
    }
    return list;
}
}  // namespace

std::shared_ptr<TavDrawable3> TavBucketDrawable::newBucketDrawable()
{
    // Uses new because the protected constructor is out of reach for std::make_shared.
    return std::shared_ptr<TavBucketDrawable>(new TavBucketDrawable());
}

void TavBucketDrawable::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    TavDrawable3::initWithImageMergerFormat(image, merger, format);
    // A null rectangle means not prepared, so the first fill after this samples its source.
    m_prevReallyFilledRect = TavRect::null();
}

TavRect TavBucketDrawable::imageRect() const
{
    const auto owner = image();
    // Without an image the rectangle is null, and the fill steps test for that before they
    // allocate anything.
    return owner ? TavRect(TavPoint(0, 0), owner->size()) : TavRect::null();
}

// ---- Merge ----------------------------------------------------------------------------------------

TavMerger::OperationFactory TavBucketDrawable::mergeNodeOperation()
{
    // updateOperationsParameters tests the same condition to decide which parameters to set, so
    // the two have to change together.
    return fillsBehindCurrentLayer() ? TavFullBlendOperationClassForMode(uint64_t(m_fillBlendMode))
                                     : TavBlendOperationClassForMode(uint64_t(m_fillBlendMode));
}

void TavBucketDrawable::updateOperationsParameters()
{
    TavDrawable3::updateOperationsParameters();
    updateLockAlpha();
    const auto merge = mergeNode()->operation();
    if (!merge) return;
    if (fillsBehindCurrentLayer()) {
        // Merge 2 puts the fill behind the layer's pixels; merge 3 lays it over them and puts
        // them back on top with the seed colour taken out, so drawn lines keep their soft edges.
        merge->setParameterForName(m_seedColor.alpha() == 0 ? 2 : 3, QStringLiteral("merge"));
        merge->setParameterForName(QVariant::fromValue(m_seedColor), QStringLiteral("inputColor"));
        // Set to 0 whatever the blend mode is, so Behind does not bring its usual 1 into this
        // merge.
        merge->setParameterForName(0, QStringLiteral("clearBehind"));
    } else {
        merge->setParameterForName(clearBehind(), QStringLiteral("clearBehind"));
    }
}

int TavBucketDrawable::clearBehind() const
{
    if (m_fillBlendMode == kBlendBehind) return 1;
    // Clear that paints black falls through to 0: the black is then laid down as paint and nothing
    // is cleared.
    if (m_fillBlendMode == kBlendClear && !paintBlack()) return 2;
    return 0;
}

bool TavBucketDrawable::paintBlack() const
{
    const auto layer = merger();
    // Without a merger this is false, and Clear then keeps its clearing meaning.
    return m_fillBlendMode == kBlendClear && layer && layer->clearLaysBlack();
}

std::shared_ptr<TavColorPresetItem> TavBucketDrawable::fillColor() const
{
    return paintBlack() ? TavColorPresetItem::blackColor() : m_fillColor;
}

// ---- Tolerance fill -------------------------------------------------------------------------------

void TavBucketDrawable::fillWithSeedLocationBlit(TavPoint seedLocation, bool blit)
{
    // The storage is null when there is no image or when no sample source of the image's size
    // could be had. No rendering is tried then.
    const StorageRef storage = prepareToBucketFillWithSeedLocation(seedLocation);
    const TavRect rect = storage ? renderWithSeedLocationStorage(seedLocation, storage) : TavRect::null();
    if (rect.isNull()) {
        // Nothing was filled, so finalizeFillWithStorageRectBlit will not run and the coverage has
        // to be released here. The canvas is still brought up to date.
        if (storage) storage->cleanup();
        TavCanvasRequests::updateCanvasContentSynchronously();
        return;
    }
    finalizeFillWithStorageRectBlit(storage, rect, blit);
}

TavBucketDrawable::StorageRef TavBucketDrawable::newCoverageStorage() const
{
    const TavRect rect = imageRect();
    if (rect.isNull()) return nullptr;
    auto storage = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), kCoverageFormat);
    storage->setName(QStringLiteral("Fill Storage"));
    storage->allocRAM();
    return storage;
}

TavBucketDrawable::StorageRef TavBucketDrawable::sampleSource() const
{
    const auto layer = merger();
    auto* document = dynamic_cast<TavImage3*>(image().get());
    // Samples 2 to 4 need a TavImage3 document and give null without one; they do not fall back to
    // the layer. Any other value reads the current layer's own tiles.
    switch (m_fillSample) {
    case 2: return document ? document->renders().mergedRAMStorage(true) : nullptr;
    case 3: return document ? document->renders().referenceRAMStorage() : nullptr;
    case 4: return document ? document->renders().currentAndBelowRAMStorageWithRect(TavRect::infinite()) : nullptr;
    default: break;
    }
    const auto tiles = layer ? layer->levelOneTiles() : nullptr;
    return tiles ? tiles->getRAMStorageWithRectEdgeMode(imageRect(), 1) : nullptr;
}

TavBucketDrawable::StorageRef TavBucketDrawable::prepareToBucketFillWithSeedLocation(TavPoint seedLocation)
{
    // The layer's size is brought up to date before the coverage and the sampled picture are made.
    if (const auto layer = merger()) {
        layer->updateSizeIfNecessary();
        layer->invalidateParameters();
    }
    StorageRef storage = newCoverageStorage();
    // A prepared gesture returns before any sampling. The distance map and m_seedColor therefore
    // stay those of the first sample, even if a later call passes another seed location.
    if (!storage || isPreparedToBucketFill()) return storage;

    const StorageRef source = sampleSource();
    // The distance map and the coverage are addressed with the same pixel coordinates, so a source
    // of another size cannot be used. Both storages are released here because the caller only
    // receives null.
    if (!source || source->size() != storage->size()) {
        if (source) source->cleanup();
        storage->cleanup();
        return nullptr;
    }
    // The cast drops the fraction, so a seed at x 10.7 reads column 10. This has to come before
    // the source is cleaned up below.
    m_seedColor = colorAtPixel(*source, int(seedLocation.x), int(seedLocation.y));
    // An old map can still be here: a fill that found nothing leaves the rectangle null, so the
    // next call samples again and replaces the map.
    if (m_bucketPreparedStorage) m_bucketPreparedStorage->cleanup();
    // The source has the coverage storage's size (checked above).
    m_bucketPreparedStorage = TavPrepareToBucketFillOperation::distanceMapOfSourceToSeedColor(source, m_seedColor);
    source->cleanup();
    // The merge reads the seed colour.
    invalidateParameters();
    return storage;
}

TavRect TavBucketDrawable::renderWithSeedLocationStorage(TavPoint seedLocation, const StorageRef& storage)
{
    // Without a distance map there is nothing to run on, and the null rectangle makes the caller
    // stop.
    if (!m_bucketPreparedStorage) return TavRect::null();
    const auto fill = TavOperation2::createOperation<TavBucketFillOperation>();
    fill->setParameterForName(m_fillTolerance, QStringLiteral("tolerance"));
    fill->setParameterForName(seedLocation.x, QStringLiteral("seedX"));
    fill->setParameterForName(seedLocation.y, QStringLiteral("seedY"));
    fill->setParameterForName(m_fillContiguous, QStringLiteral("contiguous"));
    fill->setParameterForName(m_fillEdge, QStringLiteral("edge"));
    fill->setParameterForName(m_fillBehind, QStringLiteral("behind"));
    fill->setParameterForName(m_fillSample, QStringLiteral("sample"));
    fill->setInputStorage1(m_bucketPreparedStorage);
    fill->setOutputStorage(storage);
    fill->process();
    // The coverage was created as one plain clear colour. Now that it holds real pixels it must no
    // longer be taken for plain.
    storage->markNotPlain();
    return fill->filledRect();
}

void TavBucketDrawable::endPreparedState()
{
    // The rectangle and the map are dropped together. If only the map went, the next fill would
    // count as prepared, skip the sampling and find no map to run on.
    m_prevReallyFilledRect = TavRect::null();
    if (m_bucketPreparedStorage) m_bucketPreparedStorage->cleanup();
    m_bucketPreparedStorage.reset();
}

void TavBucketDrawable::clearOtherData()
{
    endPreparedState();
}

void TavBucketDrawable::cleanup()
{
    // Releases the gesture's own storage before the base class cleans up the rest.
    endPreparedState();
    TavDrawable3::cleanup();
}

// ---- Colouring and commit -------------------------------------------------------------------------

void TavBucketDrawable::finalizeFillWithStorageRectBlit(StorageRef storage, TavRect rect, bool blit)
{
    if (blit) {
        endPreparedState();
    } else {
        // A preview also covers the area of earlier previews. When a lower tolerance shrinks the
        // fill, the pixels that dropped out are rewritten from empty coverage instead of staying
        // visible.
        rect = rect.unionWith(m_prevReallyFilledRect);
        m_prevReallyFilledRect = rect;
    }
    // Growing returns the same pointer when there is nothing to grow, so comparing pointers tells
    // whether the rectangle has to grow too. Otherwise the old storage has already been cleaned up
    // by the call.
    const StorageRef expanded = expandIfNecessaryWithFillStorage(storage);
    if (expanded != storage) {
        // With a radius of 2.5, a rectangle from 10 to 30 becomes 7.5 to 32.5 and then 7 to 33 in
        // whole pixels. The cut against the image keeps the later crop inside the storage.
        rect = rect.insetBy(-m_fillExpandRadius, -m_fillExpandRadius).intersection(imageRect()).integral();
        storage = expanded;
    }
    // Cropping makes the coverage the same size as the coloured storage taken for this rectangle
    // below. A fill over the whole image already matches and skips the copy.
    if (rect != imageRect()) {
        const StorageRef cropped = croppedMonoStorage(*storage, rect);
        storage->cleanup();
        storage = cropped;
    }

    const auto ownTiles = levelOneTiles();
    const StorageRef colored = ownTiles ? ownTiles->getRAMStorageWithRect(rect) : nullptr;
    if (colored) {
        {
            // The inner scope ends both locks before the coloured pixels are marked and written
            // back to the tiles.
            const TavStorageLock coverage(*storage, TavStorageLock::Kind::Read);
            const TavStorageLock writing(*colored, TavStorageLock::Kind::ReadAndWrite);
            const auto color = fillColor();
            const auto toColor = TavOperation2::createOperation<TavMonoToColorOperation>();
            // If no fill colour was set, opaque white is used.
            toColor->setParameterForName(QVariant::fromValue(color ? color->color() : TavColor(1, 1, 1, 1)), QStringLiteral("inputColor"));
            toColor->setInputStorage1(storage);
            toColor->setOutputStorage(colored);
            toColor->process();
        }
        colored->markNotPlain();
        // Only this call brings the colour into the drawable; until then it exists just in the
        // temporary storage.
        ownTiles->applyRAMStorageWithRect(*colored, rect);
        colored->cleanup();
    }
    storage->cleanup();

    const auto layer = merger();
    // The drawable's own content and the layer's combined content both depend on these pixels, so
    // both are marked.
    contentNode()->dirtyRect(rect);
    if (layer) layer->contentNode()->dirtyRect(rect);
    if (!blit) {
        TavCanvasRequests::updateCanvasContentSynchronously();
        return;
    }
    // A tile is listed once even if the lookup returns it repeatedly. The list has to be handed
    // over before blit is called, since it names the layer tiles to commit.
    QList<StorageRef> layerTiles;
    if (const auto tiles = layer ? layer->levelOneTiles() : nullptr) {
        for (const auto& tile : tiles->storagesInRect(rect))
            if (!layerTiles.contains(tile)) layerTiles.append(tile);
    }
    setMergerContentStoragesToBlit(layerTiles);
    this->blit();
}

TavBucketDrawable::StorageRef TavBucketDrawable::expandIfNecessaryWithFillStorage(const StorageRef& storage)
{
    const TavRect rect = imageRect();
    // Returning the input itself is the sign for the caller that nothing changed and that it still
    // owns the storage.
    if (m_fillExpandRadius <= 0 || !storage || rect.isNull()) return storage;
    const auto input = expandBufferNamed(QStringLiteral("Bucket Expand Input Buffer"), rect);
    const auto output = expandBufferNamed(QStringLiteral("Bucket Expand Output Buffer"), rect);
    const auto inputLevel = input->bufferInLevel(1);
    const auto outputLevel = output->bufferInLevel(1);
    // The coverage now lives in the input buffer's tiles, so the storage passed in can be
    // released. The caller must go on with the returned one.
    inputLevel->loadStorageAtOrigin(*storage, TavPoint(0, 0));
    storage->cleanup();
    // The octagonal maximum of the coverage: it grows outward by the radius. The tile passes
    // take the one-channel coverage as the alpha of black and give the alpha back.
    const auto grow = TavOperation2::createOperation<TavDistanceSmoothOperation>();
    grow->setParameterForName(m_fillExpandRadius, QStringLiteral("radius"));
    grow->setParameterForName(0, QStringLiteral("invert"));
    // There is no second input, hence the null pointer. Input and output are separate buffers, so
    // the pass does not overwrite pixels that it still has to read.
    TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*grow, *inputLevel, nullptr, *outputLevel, kTransparentOutside);
    // Gathers the tiles back into one storage over the whole image, so the caller's rectangle
    // still applies to it without an offset. This must happen before the output buffer is cleaned
    // up.
    StorageRef expanded = outputLevel->getRAMStorageWithRect(rect);
    input->cleanup();
    output->cleanup();
    return expanded;
}

std::shared_ptr<TavMipmapBuffer> TavBucketDrawable::expandBufferNamed(const QString& name, const TavRect& rect)
{
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setName(name);
    buffer->setFormat(kCoverageFormat);
    buffer->setColorForCreatedStorages(TavColor::clear());
    buffer->setRectInDocumentSpace(rect);
    buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(0, 0));
    // Only level 1 is prepared, which is the level the caller takes from both buffers.
    buffer->prepareMipmapsFromLevelToLevel(1, 1);
    return buffer;
}

// ---- Lasso fill -----------------------------------------------------------------------------------

TavBucketDrawable::StorageRef TavBucketDrawable::prepareToLassoFill()
{
    if (const auto layer = merger()) {
        layer->updateSizeIfNecessary();
        layer->invalidateParameters();
    }
    // A lasso needs neither a sampled picture nor a distance map, so the empty coverage is all
    // that is prepared.
    return newCoverageStorage();
}

void TavBucketDrawable::fillWithPointsArray(const Polygon& points)
{
    const StorageRef storage = prepareToLassoFill();
    if (!storage) return;
    QList<Polygon> polygons{points};
    const auto owner = image();
    // The mirror image needs both the drawable's own permission and the document's symmetry
    // setting. Without an image or its properties only the drawn outline is filled.
    if (m_symmetryAllowed && owner && owner->properties() && owner->properties()->boolForKey(QStringLiteral("symmEnabled"))) {
        const QTransform reflection = symmetryTransform();
        Polygon mirrored;
        for (const TavPoint& point : points) {
            const QPointF mapped = reflection.map(QPointF(point.x, point.y));
            mirrored.append(TavPoint(mapped.x(), mapped.y()));
        }
        // Both outlines go into one coverage storage, so they share one colouring pass and one
        // commit.
        polygons.append(mirrored);
    }
    const TavRect rect = renderWithPolygonsArrayStorage(polygons, storage);
    // A single point or a level straight line can give a rectangle without width or height, and an
    // outline outside the image a null one. Neither leaves anything to colour, so the coverage is
    // released and nothing is committed.
    if (rect.isNull() || rect.size.width <= 0 || rect.size.height <= 0) {
        storage->cleanup();
        return;
    }
    finalizeFillWithStorageRectBlit(storage, rect, true);
}

TavRect TavBucketDrawable::lassoBoundsWithPolygonsArray(const QList<Polygon>& polygons)
{
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest() is the most negative float, whereas min() is the smallest positive one. Starting
    // from min() would give a wrong maximum for outlines that lie wholly at negative coordinates.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const auto& polygon : polygons)
        for (const TavPoint& point : polygon) {
            any = true;
            minX = std::min(minX, float(point.x)), maxX = std::max(maxX, float(point.x));
            minY = std::min(minY, float(point.y)), maxY = std::max(maxY, float(point.y));
        }
    if (!any) return TavRect::null();
    // Points with x from 1.5 to 4.2 and y from 2 to 3.7 give the rectangle at (1, 2) with size 4
    // by 2.
    return TavRect(minX, minY, double(maxX) - minX, double(maxY) - minY).integral();
}

TavRect TavBucketDrawable::renderWithPolygonsArrayStorage(const QList<Polygon>& polygons, const StorageRef& storage)
{
    // The polygons themselves are not clipped, only the rectangle that the later steps work on. An
    // outline wholly outside the image ends here with a null rectangle.
    const TavRect rect = lassoBoundsWithPolygonsArray(polygons).intersection(imageRect());
    if (rect.isNull()) return rect;
    storage->clear();
    const auto render = TavOperation2::createOperation<TavRenderPolygonCGOperation>();
    render->setName(QStringLiteral("Render Polygon Operation"));
    render->setParameterForName(polygonsValue(polygons), QStringLiteral("polygons"));
    // Edge setting 1 alone asks for hard edges; any other value leaves them off.
    render->setParameterForName(m_fillEdge == 1, QStringLiteral("hardEdges"));
    render->setParameterForName(kLassoCopyBlendMode, QStringLiteral("CGBlendMode"));
    // Input and output cover the whole storage, so the polygons keep their document coordinates
    // without shift or scale. The smaller rectangle is only returned, to limit the colouring.
    const TavRect whole(TavPoint(0, 0), storage->size());
    render->setInputRect(whole);
    render->setOutputRect(whole);
    render->setOutputStorage(storage);
    render->process();
    return rect;
}
