/*
 * Draws rectangles, ellipses, polygons and colour fills into a one-channel selection mask,
 * combines other storages into it, and inverts, hardens or moves it as a whole. Each entry point
 * fetches the selection's working storage anew and leaves the mask alone when there is none. In
 * mode New a shape without hard edges goes straight into the mask. Otherwise it is drawn into a
 * cleared side storage and then combined row by row by the selection's mode. preProcess empties
 * the mask for mode New and has to run before either path writes. Smoothing and blurring act on
 * the shape before it is combined, so they leave the earlier selection untouched.
 */
#include "engine/layers/TavSelectionShapeProcessor.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavRenderEllipseCGOperation.h"
#include "engine/gpu/TavRenderPolygonCGOperation.h"
#include "engine/gpu/TavRenderRectangleCGOperation.h"
#include "engine/kernels/TavBucketFillOperation.h"
#include "engine/kernels/TavPrepareToBucketFillOperation.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelRowConverter.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavParallel.h"
#include "util/TavValueAdditions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {
constexpr int kSelectionMaskFormat = 1;
constexpr int kStraightRGBA8Format = 5;
// The copy blend mode of the render operations: the shape replaces what is under it.
constexpr int kCopyBlendMode = 17;
constexpr int kTransparentEdges = 1;
// The cut is inclusive: 128 becomes 255 and 127 becomes 0.
constexpr uint8_t kHardEdgeThreshold = 128;

// The row index is widened before the multiplication, since the byte offset of a large mask can
// exceed an int: 50,000 rows of 50,000 bytes make 2.5 billion. Rows are stepped by bytesPerRow,
// which need not equal the width.
uint8_t* rowOf(const TavStorage2& storage, int y) { return storage.data8() + qsizetype(y) * storage.bytesPerRow(); }

// A cleared one-channel RAM storage of the working storage's size, for a source combined into
// the mask afterwards; null when memory runs out.
std::shared_ptr<TavStorage2> clearStorageLikeWorkingNamed(const TavStorage2& working, const QString& name)
{
    auto storage = TavStorage2::createWithSizeColorFormat(working.size(), TavColor::clear(), kSelectionMaskFormat);
    storage->setName(name);
    storage->allocRAM();
    // A failed allocation shows only as missing pixels, so it is tested before clear. On success
    // the caller owns the storage and has to call cleanup on it once it is combined.
    if (!storage->data8()) {
        storage->cleanup();
        return nullptr;
    }
    storage->clear();
    return storage;
}

// The source's value under each pixel of one mask row: its alpha or its luminance composited
// over white; pixels beyond the source read as 0 in every channel.
class SourceRows {
public:
    // Keeps a reference to the source and possibly a raw pointer to its pixels, so the source has
    // to outlive this object and stay locked while rows are read. Conversion happens once, here,
    // which lets several threads read rows afterwards without changing anything shared.
    SourceRows(TavStorage2& source, bool luminance) : m_source(source), m_luminance(luminance)
    {
        const int format = int(source.format());
        // Both formats can be read in place. Whatever comes in, m_format ends up as one of these
        // two, and valuesOfRow relies on that when it chooses between one and four bytes per
        // pixel.
        if (format == kSelectionMaskFormat || format == kStraightRGBA8Format) {
            m_pixels = source.data8();
            m_bytesPerRow = source.bytesPerRow();
            m_format = format;
            return;
        }
        // Other formats are read as 8-bit RGBA.
        m_converted.resize(size_t(source.width()) * size_t(source.height()) * 4);
        // The converted copy is packed without padding, so its stride is width × 4 whatever the
        // source's stride is.
        TavPixelRowConverter::convertRows(format, kStraightRGBA8Format, source.data8(), source.bytesPerRow(), m_converted.data(),
                                          source.width() * 4, source.width(), source.height(), 0, 0, 0, 0);
        m_pixels = m_converted.data();
        m_bytesPerRow = source.width() * 4;
        m_format = kStraightRGBA8Format;
    }

    // The values of a row: the source's own bytes when it is a one-channel row of the full
    // width, else written into scratch (width bytes).
    const uint8_t* rowValues(int y, int width, uint8_t* scratch) const
    {
        // The shortcut needs a source row at least as wide as the mask; a narrower one would be
        // read past its end. The result may therefore be the source's own memory, which callers
        // must not write to.
        if (m_format == kSelectionMaskFormat && y < m_source.height() && width <= m_source.width())
            return m_pixels + qsizetype(y) * m_bytesPerRow;
        valuesOfRow(y, width, scratch);
        return scratch;
    }

    void valuesOfRow(int y, int width, uint8_t* values) const
    {
        const int inside = y < m_source.height() ? std::min(width, m_source.width()) : 0;
        // What lies beyond the source depends on the reading. As alpha, a pixel of zeros gives 0.
        // As luminance it is fully transparent over white, (0 − 1) × 0 + 1 = 1, and gives 255, so
        // a source smaller than the mask acts as if surrounded by white.
        const uint8_t outside = valueOfPixel(0, 0, 0, 0);
        std::fill(values + inside, values + width, outside);
        // Rows below the source end here, before a pointer past its last row is formed.
        if (inside == 0) return;
        const uint8_t* row = m_pixels + qsizetype(y) * m_bytesPerRow;
        if (m_format == kSelectionMaskFormat) {
            // A one-channel source is its own grey and its own alpha.
            std::memcpy(values, row, size_t(inside));
        } else if (m_luminance) {
            for (int x = 0; x < inside; ++x) values[x] = valueOfPixel(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
        } else {
            for (int x = 0; x < inside; ++x) values[x] = row[4 * x + 3];
        }
    }

private:
    uint8_t valueOfPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) const
    {
        if (!m_luminance) return a;
        const auto lightness = float((0.299 * r + 0.587 * g + 0.114 * b) / 255.0);
        // Opaque black gives (0 − 1) × 1 + 1 = 0, and black with alpha 128 gives about 0.498,
        // stored as 127. White gives 255 at any alpha. The formula expects colour that is not
        // premultiplied; premultiplied input would be darkened twice.
        const float overWhite = (lightness - 1.0f) * (float(a) / 255.0f) + 1.0f;
        return uint8_t(std::lround(255.0f * overWhite));
    }

    TavStorage2& m_source;
    bool m_luminance;
    // May point into m_converted, so the object has to stay where it was built: a copy would still
    // point at the first object's buffer.
    const uint8_t* m_pixels = nullptr;
    int m_bytesPerRow = 0;
    int m_format = kSelectionMaskFormat;
    std::vector<uint8_t> m_converted;
};

// Blocks of a fixed width through local copies: the compiler vectorises a loop of known length
// over arrays that cannot alias, where the row loop itself (two byte pointers) stays scalar.
template <class Combine>
void combineRow(uint8_t* mask, const uint8_t* values, int width, Combine combine)
{
    constexpr int kLanes = 32;
    int x = 0;
    for (; x + kLanes <= width; x += kLanes) {
        uint8_t m[kLanes], v[kLanes];
        std::memcpy(m, mask + x, kLanes);
        std::memcpy(v, values + x, kLanes);
        for (int i = 0; i < kLanes; ++i) m[i] = combine(m[i], v[i]);
        std::memcpy(mask + x, m, kLanes);
    }
    // The remainder goes pixel by pixel. A row of 70 takes two blocks of 32 and then 6 single
    // pixels, so nothing beyond width is read or written.
    for (; x < width; ++x) mask[x] = combine(mask[x], values[x]);
}

void combineRowByMode(int mode, uint8_t* mask, const uint8_t* values, int width)
{
    switch (mode) {
    case TavSelectable::kCombineAdd:
        // The sum is computed as int and only then limited, so 200 + 100 gives 255 and does not
        // wrap to 44. Subtract works the same way: 50 − 80 is −30 and becomes 0.
        combineRow(mask, values, width, [](uint8_t m, uint8_t s) { return uint8_t(std::min(m + s, 255)); });
        break;
    case TavSelectable::kCombineSubtract:
        combineRow(mask, values, width, [](uint8_t m, uint8_t s) { return uint8_t(std::max(m - s, 0)); });
        break;
    case TavSelectable::kCombineIntersect:
        combineRow(mask, values, width, [](uint8_t m, uint8_t s) { return std::min(m, s); });
        break;
    // Mode New lands here and overwrites the row, whatever the mask held.
    default: std::memcpy(mask, values, size_t(width));
    }
}

// Runs the passes over tiled copies of the storage, each from the other's level 1 (the first
// from the loaded storage), and reads the last output back into the storage.
void applyPassesToStorage(const QList<std::shared_ptr<TavOperation2>>& passes, const std::shared_ptr<TavStorage2>& storage)
{
    const TavRect rect(0, 0, storage->width(), storage->height());
    const auto makeBuffer = [&](const QString& name) {
        auto buffer = TavMipmapBuffer::createMipmapBuffer();
        buffer->setName(name);
        buffer->setFormat(storage->format());
        buffer->setRectInDocumentSpace(rect);
        buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(0, 0));
        buffer->prepareMipmapsFromLevelToLevel(1, 1);
        return buffer;
    };
    std::shared_ptr<TavMipmapBuffer> input = makeBuffer(QStringLiteral("Blur Input"));
    std::shared_ptr<TavMipmapBuffer> output = makeBuffer(QStringLiteral("Blur Output"));
    storage->markNotPlain();
    input->bufferInLevel(1)->applyRAMStorageWithRect(*storage, rect);
    for (const auto& pass : passes) {
        TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*pass, *input->bufferInLevel(1), nullptr, *output->bufferInLevel(1),
                                                                 kTransparentEdges);
        // After the swap input holds the newest result, ready for the next pass. The read-back
        // below therefore takes input, not output, for any number of passes.
        std::swap(input, output);
    }
    input->bufferInLevel(1)->getRAMStorageWithRectDestStorage(rect, storage);
    storage->markNotPlain();
    input->cleanup();
    output->cleanup();
}

// An operation the kernels register by name, with its parameters; null, after a breadcrumb, while
// no such operation is registered.
std::shared_ptr<TavOperation2> registeredOperation(const QString& name, const QVariantMap& parameters)
{
    // Callers have to expect null and skip their passes; the shape then stays as it was drawn.
    const auto operation = TavOperationRegistry::createOperationWithName(name);
    if (!operation) {
        TavBreadcrumbs::leave(QStringLiteral("Selection: %1 is not available; the shape is left as drawn").arg(name));
        return nullptr;
    }
    for (auto it = parameters.begin(); it != parameters.end(); ++it) operation->setParameterForName(it.value(), it.key());
    return operation;
}

template <class Operation>
std::shared_ptr<TavOperation2> renderOperation(const QString& name, const QVariantMap& parameters)
{
    std::shared_ptr<TavOperation2> operation = TavOperation2::createOperation<Operation>();
    operation->setName(name);
    for (auto it = parameters.begin(); it != parameters.end(); ++it) operation->setParameterForName(it.value(), it.key());
    // Set after the caller's parameters, so it wins over an entry of the same name.
    operation->setParameterForName(kCopyBlendMode, QStringLiteral("CGBlendMode"));
    return operation;
}
}  // namespace

std::unique_ptr<TavSelectionShapeProcessor> TavSelectionShapeProcessor::createWithSelection(const std::shared_ptr<TavSelectable>& selection)
{
    return std::unique_ptr<TavSelectionShapeProcessor>(new TavSelectionShapeProcessor(selection));
}

std::shared_ptr<TavStorage2> TavSelectionShapeProcessor::workingStorage() const
{
    // The selection is held weakly, so it may be gone between calls. The returned shared pointer
    // keeps the storage object alive for the caller even if the selection goes away meanwhile.
    const auto selection = m_selection.lock();
    const auto storage = selection ? selection->storage() : nullptr;
    return storage && storage->data8() ? storage : nullptr;
}

int TavSelectionShapeProcessor::combineMode() const
{
    const auto selection = m_selection.lock();
    return selection ? selection->combineMode() : TavSelectable::kCombineNew;
}

// ---- Whole-mask passes --------------------------------------------------------------------------

void TavSelectionShapeProcessor::processAll()
{
    const auto storage = workingStorage();
    const auto selection = m_selection.lock();
    const auto image = selection ? selection->image() : nullptr;
    // Without a picture the mask is left as it was; it is cleared only once the picture's size is
    // known.
    if (!storage || !image) return;
    storage->clear();
    const TavPoint origin = selection->rectInDocumentSpace().origin;
    const TavSize imageSize = image->size();
    // Finds where the picture lies within the mask, in mask pixels. With a mask origin of −10 and
    // a picture 100 wide, columns 10 to 109 are filled, cut to the mask's width. With an origin of
    // 20, the fill starts at 0 and ends before 80. Mask pixels outside the picture stay 0. The
    // combine mode plays no part.
    const int left = std::max(0, -int(origin.x));
    const int top = std::max(0, -int(origin.y));
    const int right = std::min(storage->width(), -int(origin.x) + int(imageSize.width));
    const int bottom = std::min(storage->height(), -int(origin.y) + int(imageSize.height));
    for (int y = top; y < bottom && left < right; ++y) std::memset(rowOf(*storage, y) + left, 255, size_t(right - left));
    storage->markNotPlain();
}

void TavSelectionShapeProcessor::processInvert()
{
    const auto storage = workingStorage();
    if (!storage) return;
    for (int y = 0; y < storage->height(); ++y) {
        uint8_t* row = rowOf(*storage, y);
        // Partial coverage is mirrored, so 64 becomes 191 and a soft edge stays soft. The whole
        // storage is inverted, including pixels that lie outside the picture.
        for (int x = 0; x < storage->width(); ++x) row[x] = uint8_t(255 - row[x]);
    }
    storage->markNotPlain();
}

void TavSelectionShapeProcessor::processSharpen()
{
    const auto storage = workingStorage();
    if (!storage) return;
    for (int y = 0; y < storage->height(); ++y) {
        uint8_t* row = rowOf(*storage, y);
        for (int x = 0; x < storage->width(); ++x) row[x] = row[x] >= kHardEdgeThreshold ? 255 : 0;
    }
}

void TavSelectionShapeProcessor::processMoveWithDelta(TavPoint delta)
{
    const auto storage = workingStorage();
    if (!storage) return;
    const int dx = int(std::round(delta.x));
    const int dy = int(std::round(delta.y));
    const int width = storage->width();
    const int height = storage->height();
    // The columns that survive the move. A shift of the full width or more leaves 0, and the loop
    // then clears whole rows; without that the margin memset further down would run past the row.
    const int kept = std::max(0, width - std::abs(dx));
    // Rows are visited so that each source row is read before it is overwritten; within a row
    // memmove copies as the column order would.
    for (int i = 0; i < height; ++i) {
        // Moving down works from the bottom row up, moving up from the top row down. With dy = 2,
        // row 9 takes row 7 before row 7 itself is replaced; the other order would repeat the top
        // rows down the mask.
        const int y = dy >= 0 ? height - 1 - i : i;
        uint8_t* row = rowOf(*storage, y);
        const int sourceY = y - dy;
        if (sourceY < 0 || sourceY >= height || kept == 0) {
            std::memset(row, 0, size_t(width));
            continue;
        }
        const uint8_t* source = rowOf(*storage, sourceY);
        // With a width of 10 and dx = 3, columns 0–6 move to 3–9 and columns 0–2 are cleared; with
        // dx = −3, columns 3–9 move to 0–6 and 7–9 are cleared. The margin is cleared after the
        // copy because for dy = 0 source and target are the same row, and its pixels are still
        // needed.
        std::memmove(row + std::max(dx, 0), source + std::max(-dx, 0), size_t(kept));
        if (dx > 0) std::memset(row, 0, size_t(dx));
        else if (dx < 0) std::memset(row + kept, 0, size_t(-dx));
    }
}

// ---- Combine ------------------------------------------------------------------------------------

void TavSelectionShapeProcessor::preProcess()
{
    if (combineMode() != TavSelectable::kCombineNew) return;
    if (const auto storage = workingStorage()) storage->clear();
}

void TavSelectionShapeProcessor::processFromStorageMask(TavStorage2& source, bool mask)
{
    // When the source turns out to have no pixels, mode New is left with an empty mask and the
    // other modes with the mask they had.
    preProcess();
    postProcessWithStorageHardEdgesMask(source, false, mask);
}

void TavSelectionShapeProcessor::postProcessWithStorageHardEdgesMask(TavStorage2& source, bool hardEdges, bool mask)
{
    const auto storage = workingStorage();
    if (!storage) return;
    // The lock has to come before SourceRows, whose constructor already takes the pixel pointer
    // and may convert the whole source. It is held until the bands are done.
    const TavStorageLock lock(source, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return;
    const int mode = combineMode();
    const int width = storage->width();
    const SourceRows sourceRows(source, mask);
    // Bands of neighbouring rows, so that each worker streams through memory in order.
    constexpr int kBandRows = 32;
    const int height = storage->height();
    // The count is rounded up: 100 rows make 4 bands, the last one covering rows 96 to 99. Bands
    // share no rows, so the workers write to the mask without locking.
    TavParallel::apply(size_t((height + kBandRows - 1) / kBandRows), [&](size_t band) {
        thread_local std::vector<uint8_t> scratch;
        // The buffer survives between bands and calls on the same thread, so it is set to exactly
        // this mask's width each time; the threshold loop below runs over all of it.
        scratch.resize(size_t(width));
        const int end = std::min(height, int(band + 1) * kBandRows);
        for (int y = int(band) * kBandRows; y < end; ++y) {
            const uint8_t* values = nullptr;
            if (hardEdges) {
                // Always takes a copy here, because the threshold is written in place and
                // rowValues could hand back the source's own bytes.
                sourceRows.valuesOfRow(y, width, scratch.data());
                for (uint8_t& value : scratch) value = value >= kHardEdgeThreshold ? 255 : 0;
                values = scratch.data();
            } else {
                values = sourceRows.rowValues(y, width, scratch.data());
            }
            combineRowByMode(mode, rowOf(*storage, y), values, width);
        }
    });
    storage->markNotPlain();
}

// ---- Shapes -------------------------------------------------------------------------------------

void TavSelectionShapeProcessor::processRectangleBlurCorners(const TavRect& rect, float blur, int corners)
{
    // Hard edges are never requested for rectangles, so in mode New they are always drawn straight
    // into the mask.
    processShape(renderOperation<TavRenderRectangleCGOperation>(QStringLiteral("Render Rectangle Operation"),
                                                                {{QStringLiteral("rect"), tavbezier::valueWithCGRect(rect)},
                                                                 {QStringLiteral("cornerRadius"), corners}}),
                 false, blur, 0);
}

void TavSelectionShapeProcessor::processEllipseHardEdgesBlur(const TavRect& rect, bool hardEdges, float blur)
{
    // The operation is told to draw soft edges whatever the caller asked for. Hardening happens
    // later, in the combine step, so it also applies to what the blur produced.
    processShape(renderOperation<TavRenderEllipseCGOperation>(
                     QStringLiteral("Render Ellipse Operation"),
                     {{QStringLiteral("rect"), tavbezier::valueWithCGRect(rect)}, {QStringLiteral("hardEdges"), false}}),
                 hardEdges, blur, 0);
}

void TavSelectionShapeProcessor::processPolygonHardEdgesBlurSmooth(const QList<TavPoint>& points, bool hardEdges, float blur, float smooth)
{
    QVariantList polygon;
    // Fewer than three points enclose nothing.
    if (points.size() >= 3)
        for (const TavPoint& point : points) polygon.append(tavbezier::valueWithCGPoint(point));
    // A polygon with too few points is still passed on, as an empty list, so that mode New clears
    // the old selection.
    processShape(renderOperation<TavRenderPolygonCGOperation>(
                     QStringLiteral("Render Polygon Operation"),
                     {{QStringLiteral("polygons"), QVariantList{QVariant(polygon)}}, {QStringLiteral("hardEdges"), false}}),
                 hardEdges, blur, smooth);
}

void TavSelectionShapeProcessor::processShape(const std::shared_ptr<TavOperation2>& render, bool hardEdges, float blur, float smooth)
{
    const auto storage = workingStorage();
    if (!storage) return;
    preProcess();
    // In mode New without hard edges the shape is the new mask: it is drawn straight into it.
    const bool direct = combineMode() == TavSelectable::kCombineNew && !hardEdges;
    // If the side storage cannot be made, nothing is drawn: mode New with hard edges has already
    // emptied the mask, while the other modes keep theirs.
    const std::shared_ptr<TavStorage2> target = direct ? storage : clearStorageLikeWorkingNamed(*storage, QStringLiteral("Select Storage"));
    if (!target) return;
    const TavRect area(0, 0, target->width(), target->height());
    render->setInputRect(area);
    render->setOutputRect(area);
    render->setOutputStorage(target);
    render->process();
    // Smoothing comes before blurring, and both before the threshold of hard edges. The order
    // matters: a threshold applied first would be softened again by the blur.
    if (smooth > 0) smoothWithRadiusStorage(smooth, target);
    if (blur > 0) blurWithRadiusStorage(blur, target);
    if (!direct) {
        postProcessWithStorageHardEdgesMask(*target, hardEdges, false);
        target->cleanup();
    }
}

void TavSelectionShapeProcessor::processMagicWand(TavPoint point, const std::shared_ptr<TavStorage2>& source, float tolerance, bool contiguous,
                                                  int edge)
{
    // Without an active layer there is nothing to sample: everything is selected.
    if (!source) {
        // This path ignores the combine mode: even Subtract or Intersect ends with the whole
        // picture selected.
        processAll();
        return;
    }
    const auto storage = workingStorage();
    if (!storage) {
        // The function takes over the source and calls cleanup on it on every path that received
        // one, including the early returns.
        source->cleanup();
        return;
    }
    preProcess();
    const bool direct = combineMode() == TavSelectable::kCombineNew;
    // A seed outside the picture has no colour: mode New keeps the cleared mask, the others leave it.
    const std::optional<TavColor> seed = source->colorAtLocation(point);
    if (!seed) {
        source->cleanup();
        return;
    }
    const auto distances = TavPrepareToBucketFillOperation::distanceMapOfSourceToSeedColor(source, *seed);
    source->cleanup();

    const std::shared_ptr<TavStorage2> target = direct ? storage : clearStorageLikeWorkingNamed(*storage, QStringLiteral("Magic Wand Storage"));
    // A missing target skips the fill but does not return, because the distance map still has to
    // be released below.
    if (target) {
        const auto fill = TavOperation2::createOperation<TavBucketFillOperation>();
        fill->setParameterForName(tolerance, QStringLiteral("tolerance"));
        fill->setParameterForName(point.x, QStringLiteral("seedX"));
        fill->setParameterForName(point.y, QStringLiteral("seedY"));
        fill->setParameterForName(contiguous, QStringLiteral("contiguous"));
        fill->setParameterForName(edge, QStringLiteral("edge"));
        fill->setInputStorage1(distances);
        fill->setOutputStorage(target);
        fill->process();
        target->markNotPlain();
    }
    distances->cleanup();
    if (target && !direct) {
        // The fill's values are combined without a threshold, so partial values it wrote along the
        // edge are kept.
        postProcessWithStorageHardEdgesMask(*target, false, false);
        target->cleanup();
    }
}

void TavSelectionShapeProcessor::smoothWithRadiusStorage(float radius, const std::shared_ptr<TavStorage2>& storage)
{
    const QString name = QStringLiteral("TavDistanceOperation");
    const auto contract = registeredOperation(name, {{QStringLiteral("radius"), radius},
                                                     {QStringLiteral("hardness"), 1.0},
                                                     {QStringLiteral("invertOutput"), 1},
                                                     {QStringLiteral("position"), 2}});
    const auto grow = registeredOperation(name, {{QStringLiteral("radius"), radius},
                                                 {QStringLiteral("hardness"), 1.0},
                                                 {QStringLiteral("invertOutput"), 0},
                                                 {QStringLiteral("position"), 1}});
    // The two passes run as a pair or not at all. Both lookups are made first, so if the operation
    // is not registered, two breadcrumbs are left and the storage stays unchanged.
    if (contract && grow) applyPassesToStorage({contract, grow}, storage);
}

void TavSelectionShapeProcessor::blurWithRadiusStorage(float radius, const std::shared_ptr<TavStorage2>& storage)
{
    const auto blur = registeredOperation(QStringLiteral("TavGaussianBlurOperation"), {{QStringLiteral("radius"), radius},
                                                                                       {QStringLiteral("hardness"), 1.0},
                                                                                       {QStringLiteral("invertAlpha"), 0},
                                                                                       {QStringLiteral("position"), 2}});
    if (blur) applyPassesToStorage({blur}, storage);
}
