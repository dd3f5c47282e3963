/*
 * Keeps a finished seamless copy of the layer and samples it for each output. processCPU decides
 * whether that target is still current; if not, processSeamless rebuilds it: layoutForSize and
 * startsAlongSeam place squares over the seams, findBestPatch scores random source squares through
 * candidateErrors, and copyPatchToTargetOutputPatch blends the winner in. Squares may start at
 * negative coordinates or end past the far edge, and wrapped folds them back where pixels are
 * reached. The search compares source pixels only, while the blend builds on the target, so the
 * order of the patches matters where they overlap.
 */
#include "engine/filters/render/TavSeamlessPatternOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavFullSizeGrid.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavProcessRandom.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "platform/TavVectorWidth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
const bool tavSeamlessPatternOperationRegistered =
    TavOperationRegistry::registerOperation<TavSeamlessPatternOperation>(QStringLiteral("TavSeamlessPatternOperation"));

constexpr int64_t kRGBA8 = 5;
constexpr int kBytesPerPixel = 4;
// The error sums and the blend start their rows this far round the workers.
constexpr int kRowShift = 99999;

int wrapped(int value, int length)
{
    // The remainder of a negative value is negative or zero in C++, so it is lifted by one length:
    // −3 in a length of 100 gives 97. The length must be positive.
    const int rest = value % length;
    return rest < 0 ? rest + length : rest;
}

using Bytes = uint8_t __attribute__((vector_size(TavVectorWidth::kBytes)));
using Words = uint32_t __attribute__((vector_size(TavVectorWidth::kBytes)));
constexpr int kPixelsPerVector = int(TavVectorWidth::kBytes / kBytesPerPixel);

// The sum over the pixels of the largest of their four channel differences.
uint32_t sumOfLargestDifferences(const uint8_t* a, const uint8_t* b, int pixels)
{
    Words sums{};
    int i = 0;
    for (; i + kPixelsPerVector <= pixels; i += kPixelsPerVector) {
        Bytes va, vb;
        // Copying through memcpy lets a run start at any pixel, since the rows need not be aligned
        // to the vector's size.
        std::memcpy(&va, a + size_t(i) * kBytesPerPixel, sizeof va);
        std::memcpy(&vb, b + size_t(i) * kBytesPerPixel, sizeof vb);
        // The bytes are unsigned, so each lane takes the larger minus the smaller: 3 against 250
        // gives 247 and never wraps.
        const Bytes difference = va > vb ? va - vb : vb - va;
        // Folding each pixel's word onto itself leaves the largest of its bytes in the lowest.
        const Bytes shifted16 = reinterpret_cast<Bytes>(reinterpret_cast<Words>(difference) >> 16);
        // For differences 10, 40, 30, 20 from the lowest byte up, this step gives 30, 40, 30, 20
        // and the next puts 40 in the lowest byte. The mask then drops the other three.
        const Bytes pairs = difference > shifted16 ? difference : shifted16;
        const Bytes shifted8 = reinterpret_cast<Bytes>(reinterpret_cast<Words>(pairs) >> 8);
        const Bytes largest = pairs > shifted8 ? pairs : shifted8;
        sums += reinterpret_cast<Words>(largest) & 0xFFu;
    }
    uint32_t sum = 0;
    for (size_t lane = 0; lane < size_t(kPixelsPerVector); ++lane) sum += sums[lane];
    // The pixels that don't fill a vector are summed one by one with the same measure, so the
    // result doesn't depend on the vector width.
    for (; i < pixels; ++i) {
        int largest = 0;
        for (int c = 0; c < kBytesPerPixel; ++c) largest = std::max(largest, std::abs(int(a[i * kBytesPerPixel + c]) - int(b[i * kBytesPerPixel + c])));
        sum += uint32_t(largest);
    }
    return sum;
}

// One error sum per candidate, for the candidates of one search.
struct CandidateSums {
    // One slot for each possible candidate, all starting at zero. The fixed size is why
    // candidateErrors turns away more than kMostIterations candidates.
    std::array<int64_t, TavSeamlessPatternOperation::kMostIterations> sums{};
    CandidateSums& operator+=(const CandidateSums& other)
    {
        for (size_t k = 0; k < sums.size(); ++k) sums[k] += other.sums[k];
        return *this;
    }
};

// How far a pixel d from a patch's centre lies into the feathered border: 0 within the inner
// half side, rising to 1 at the half side.
float intoBorder(float d, float inner, float half) { return d < inner || inner == half ? 0.0f : (d - inner) / (half - inner); }

}  // namespace

TavSeamlessPatternOperation::~TavSeamlessPatternOperation()
{
    if (m_target) m_target->cleanup();
}

// ---- Geometry -----------------------------------------------------------------------------

std::vector<int> TavSeamlessPatternOperation::Layout::startsAlongSeam(int length) const
{
    std::vector<int> starts;
    // A patch of 60 with advance 30 and margin 30 on a length of 100 starts at −30, 0, 30 and 60;
    // the last one runs to 120 and wraps round. The loop needs an advance of at least 1, which
    // layoutForSize ensures with a patch of 2 or more and a factor of at least 0.5.
    const int overlapping = patch - advance;
    if (overlapping - margin >= length) return starts;
    for (int at = -margin; at + overlapping < length; at += advance) starts.push_back(at);
    return starts;
}

TavSeamlessPatternOperation::Values TavSeamlessPatternOperation::values() const
{
    const auto fraction = [this](const TavFilterParameter& row) {
        return std::clamp(TavOperationParameters::floatValue(*this, row, 0), 0.0f, 1.0f);
    };
    // At least one iteration keeps the candidate list from being empty, and the upper limit keeps
    // it within CandidateSums.
    return {fraction(kOverlap), fraction(kHardness), fraction(kScatter),
            std::clamp(TavOperationParameters::intValue(*this, kIterations), 1, kMostIterations)};
}

TavSeamlessPatternOperation::Layout TavSeamlessPatternOperation::layoutForSize(int width, int height, const Values& values)
{
    Layout layout;
    // For 1000 × 800 pixels with overlap 0.6, hardness 0 and scatter 1, the patch is 0.6 × 800 ×
    // 0.15 = 72, the advance 36, the margin 36 and the reach 24. Full hardness raises the advance
    // to 72, so that patches only touch.
    layout.patch = int(std::max(double(values.overlap) * std::min(width, height) * 0.15, 2.0));
    layout.advance = int(float(layout.patch) * (values.hardness * 0.5f + 0.5f));
    layout.margin = layout.patch / 2;
    layout.reach = int(float(layout.patch / 3) * values.scatter);
    return layout;
}

float TavSeamlessPatternOperation::fixedHardness() const { return values().hardness * 0.5f + 0.5f; }

// ---- Processing ---------------------------------------------------------------------------

bool TavSeamlessPatternOperation::hasUsableSource() const
{
    // The format and the pixel size are both checked because the copying, comparing and blending
    // below address four separate bytes per pixel.
    const StorageRef& source = plainStorage();
    return source && source->format() == kRGBA8 && source->bytesPerPixel() == kBytesPerPixel && source->width() > 0 &&
           source->height() > 0;
}

int TavSeamlessPatternOperation::processingMode() const { return hasUsableSource() ? kModeCPU : kModePassInput1; }

void TavSeamlessPatternOperation::processCPU()
{
    if (!hasUsableSource() || !outputStorage()) return;
    const Values now = values();
    // The weak reference doesn't keep the old source alive, and once that source is gone it locks
    // to null, so a new storage at the same address is not taken for it. "offsetPreview" is not
    // among the values, as it changes only the sampling.
    if (now != m_values || m_targetSource.lock() != plainStorage()) {
        m_values = now;
        m_processed = false;
    }
    if (!m_processed) {
        createTarget();
        // Without pixel memory m_processed stays false, and the next call tries again.
        if (!m_target->data8()) return;
        processSeamless();
        m_targetSource = plainStorage();
        m_processed = true;
    }
    fillOutputFromTarget();
}

void TavSeamlessPatternOperation::createTarget()
{
    // The old target is cleaned up before its reference is dropped, as in the destructor.
    if (m_target) m_target->cleanup();
    m_target.reset();
    if (!hasUsableSource()) return;
    m_target = TavStorage2::createWithSizeColorFormat(plainStorage()->size(), TavColor::clear(), kRGBA8);
    m_target->setName(QStringLiteral("Seamless Target"));
    // Kept in RAM for every tile and level that samples it.
    m_target->allocRAM();
    m_target->markNotPlain();
}

void TavSeamlessPatternOperation::processSeamless()
{
    if (!m_target || !m_target->data8() || !hasUsableSource()) return;
    TavStorage2& source = *plainStorage();
    // This lock is held through all the patches, while the search and the blend take read locks of
    // their own on the same storage, so read locks must nest.
    const TavStorageLock reading(source, TavStorageLock::Kind::Read);
    if (!reading.hasPixels()) return;
    const int width = m_target->width(), height = m_target->height();
    const size_t rowBytes = size_t(width) * kBytesPerPixel;
    // Rows are copied one at a time because the two storages may have different strides.
    TavKernelRows::forEachRow(height, [&](int y) {
        std::memcpy(m_target->data8() + size_t(y) * size_t(m_target->bytesPerRow()), source.data8() + size_t(y) * size_t(source.bytesPerRow()),
                    rowBytes);
    });

    const Layout layout = layoutForSize(width, height, values());
    // A patch is at most 15 % of the shorter side unless raised to 2, so this holds only for a
    // layer one pixel wide or high. Its target stays the plain copy.
    if (layout.patch > width || layout.patch > height) return;
    const auto acrossSeam = [&layout] {
        // A fraction of 0.5 gives no shift, and the patch starts one margin before the seam. With
        // margin 36 and reach 24, a fraction of 0.75 gives 12 − 36 = −24, so the patch covers −24
        // to 47 across the seam.
        const float d = TavProcessRandom::randomFraction() * float(2 * layout.reach) - float(layout.reach);
        return int(std::trunc(d)) - layout.margin;
    };
    const auto cover = [this](const Square& square) {
        const Square best = findBestPatch(square);
        copyPatchToTargetOutputPatch({best.x, best.y}, square);
    };
    // Patches along the seam between last and first rows come first. Those along the column seam
    // then blend over them where the seams cross.
    for (const int x : layout.startsAlongSeam(width)) cover({x, acrossSeam(), layout.patch, layout.patch});
    for (const int y : layout.startsAlongSeam(height)) cover({acrossSeam(), y, layout.patch, layout.patch});
}

// ---- Search -------------------------------------------------------------------------------

bool TavSeamlessPatternOperation::withinSource(Origin origin, const Square& square) const
{
    // The subtraction also rejects a square larger than the source, since the limit is then
    // negative. Only the square's size counts, not its own position.
    return hasUsableSource() && square.width > 0 && square.height > 0 && origin.x >= 0 && origin.y >= 0 &&
           origin.x <= plainStorage()->width() - square.width && origin.y <= plainStorage()->height() - square.height;
}

TavSeamlessPatternOperation::Square TavSeamlessPatternOperation::findBestPatch(const Square& target) const
{
    // The empty origin makes this a test of size alone, as the target square may lie across an
    // edge.
    if (!withinSource({}, target)) return {0, 0, target.width, target.height};
    const int width = plainStorage()->width(), height = plainStorage()->height();
    const int w = target.width, h = target.height;
    // Half a patch from every edge; on a layer too small for that, anywhere within it.
    const auto origin = [](float u, int length, int side) {
        // With length 1000 and side 72 the start runs from 36 to 891 as the fraction goes from 0
        // to 1. With length 80 the factor is negative and the clamp keeps the start between 0 and
        // 8.
        const int at = int(std::trunc(u * float(length - 1 - side - 2 * (side / 2)) + float(side / 2)));
        return std::clamp(at, 0, length - side);
    };
    std::vector<Origin> candidates(size_t(values().iterations));
    for (Origin& candidate : candidates) {
        candidate.x = origin(TavProcessRandom::randomFraction(), width, w);
        candidate.y = origin(TavProcessRandom::randomFraction(), height, h);
    }
    const std::vector<int64_t> errors = candidateErrors(candidates, target);
    // An equal error doesn't replace the best, so the earliest of tied candidates wins. If no
    // errors come back, the square at the source's origin is returned.
    int64_t bestError = std::numeric_limits<int>::max();
    Origin best;
    for (size_t k = 0; k < errors.size(); ++k) {
        if (errors[k] >= bestError) continue;
        bestError = errors[k];
        best = candidates[k];
    }
    return {best.x, best.y, w, h};
}

int64_t TavSeamlessPatternOperation::errorPatchWithInputAndOutput(Origin input, const Square& output) const
{
    const std::vector<int64_t> errors = candidateErrors(std::span<const Origin>(&input, 1), output);
    return errors.empty() ? 0 : errors.front();
}

std::vector<int64_t> TavSeamlessPatternOperation::candidateErrors(std::span<const Origin> candidates, const Square& output) const
{
    // One candidate outside the source empties the whole result, so the row loop can read without
    // bounds checks and the caller never sees a partial list.
    if (candidates.empty() || candidates.size() > size_t(kMostIterations)) return {};
    for (const Origin& candidate : candidates)
        if (!withinSource(candidate, output)) return {};
    TavStorage2& source = *plainStorage();
    const TavStorageLock reading(source, TavStorageLock::Kind::Read);
    if (!reading.hasPixels()) return {};
    const uint8_t* pixels = source.data8();
    const size_t stride = size_t(source.bytesPerRow());
    const int width = source.width(), height = source.height(), w = output.width, h = output.height;
    // The output square's columns as at most two runs: up to the source's right edge, then from
    // its left edge on.
    const int firstColumn = wrapped(output.x, width), firstRun = std::min(w, width - firstColumn);

    // Row r of the loop is row r mod h of candidate r div h.
    const CandidateSums total = TavKernelRows::sumOverRows<CandidateSums>(
        int(candidates.size()) * h,
        [&](int r, CandidateSums& partial) {
            // With h = 72, loop row 150 is row 6 of candidate 2.
            const size_t k = size_t(r / h);
            const int dy = r % h;
            const uint8_t* in = pixels + size_t(candidates[k].y + dy) * stride + size_t(candidates[k].x) * kBytesPerPixel;
            const uint8_t* under = pixels + size_t(wrapped(output.y + dy, height)) * stride;
            uint32_t sum = sumOfLargestDifferences(in, under + size_t(firstColumn) * kBytesPerPixel, firstRun);
            if (firstRun < w) sum += sumOfLargestDifferences(in + size_t(firstRun) * kBytesPerPixel, under, w - firstRun);
            partial.sums[k] += sum;
        },
        kRowShift);
    std::vector<int64_t> errors(candidates.size());
    // The division drops the remainder, so sums of 1000 and 1019 both become 3 and count as a tie.
    for (size_t k = 0; k < errors.size(); ++k) errors[k] = total.sums[k] / 255;
    return errors;
}

// ---- Blend --------------------------------------------------------------------------------

void TavSeamlessPatternOperation::copyPatchToTargetOutputPatch(Origin sourceOrigin, const Square& output)
{
    if (!m_target || !m_target->data8() || !withinSource(sourceOrigin, output)) return;
    TavStorage2& source = *plainStorage();
    // The wrapping uses the target's size and the reads use the source's, so the two must agree.
    if (source.size() != m_target->size()) return;
    const TavStorageLock reading(source, TavStorageLock::Kind::Read);
    if (!reading.hasPixels()) return;
    const int width = m_target->width(), height = m_target->height();
    const float hf = fixedHardness();
    const float hw = float(output.width) * 0.5f, hh = float(output.height) * 0.5f;
    const float cx = float(output.x) + hw, cy = float(output.y) + hh;
    const float iw = hf * hw, ih = hf * hh;
    // The weight of each column of the square without its row's.
    std::vector<float> columnWeights(size_t(output.width));
    // With width 72 and hardness factor 0.5, column 0 weighs 0, column 9 weighs 0.5 and column 18
    // weighs 1, since the border runs from 36 down to 18 pixels from the centre.
    for (int col = 0; col < output.width; ++col) columnWeights[size_t(col)] = 1.0f - intoBorder(std::abs(float(output.x + col) - cx), iw, hw);
    const int firstColumn = wrapped(output.x, width);

    // The square is no higher than the target, so its rows wrap to different target rows and no
    // two iterations write the same one.
    TavKernelRows::forEachRow(
        output.height,
        [&](int row) {
            const int y = output.y + row;
            const float rowWeight = 1.0f - intoBorder(std::abs(float(y) - cy), ih, hh);
            const uint8_t* p = source.data8() + size_t(sourceOrigin.y + row) * size_t(source.bytesPerRow()) + size_t(sourceOrigin.x) * kBytesPerPixel;
            uint8_t* targetRow = m_target->data8() + size_t(wrapped(y, height)) * size_t(m_target->bytesPerRow());
            int x = firstColumn;
            for (int col = 0; col < output.width; ++col, p += kBytesPerPixel) {
                // The smaller weight wins, so the feathering follows the square's sides, and a
                // corner is no fainter than the weaker of its two edges.
                const float weight = std::min(columnWeights[size_t(col)], rowWeight);
                uint8_t* t = targetRow + size_t(x) * kBytesPerPixel;
                // The difference is taken in int because it can be negative. The weight lies
                // between 0 and 1, so the result stays between the two bytes: 100 towards 200 at
                // 0.5 gives 150.
                for (int c = 0; c < kBytesPerPixel; ++c) t[c] = uint8_t(std::round(float(t[c]) + float(int(p[c]) - int(t[c])) * weight));
                if (++x == width) x = 0;
            }
        },
        kRowShift + output.y);
}

// ---- Output -------------------------------------------------------------------------------

void TavSeamlessPatternOperation::fillOutputFromTarget()
{
    TavStorage2& output = *outputStorage();
    if (output.bytesPerPixel() != kBytesPerPixel) return;
    const TavStorageLock writing(output, TavStorageLock::Kind::ReadAndWrite);
    if (!writing.hasPixels()) return;
    const TavFullSizeGrid grid = TavFullSizeGrid::forOutputOfLevel(output, mipmapLevelOfOutputStorage(), *plainStorage());
    const int width = m_target->width(), height = m_target->height();
    const bool offset = TavOperationParameters::boolValue(*this, kOffsetPreview);
    // The target pixel under a full-size position, or −1 beyond the target.
    const auto shown = [offset](int at, int length) {
        // On a length of 100, position 0 shows pixel 50 and position 50 shows pixel 0, which
        // brings the former edge to the middle. Wrapping also means that no position falls
        // outside.
        if (offset) return wrapped(at + length / 2, length);
        return at >= 0 && at < length ? at : -1;
    };
    const int firstColumn = std::max(grid.firstColumn, 0), endColumn = std::min(grid.endColumn, output.width());
    const int firstRow = std::max(grid.firstRow, 0), endRow = std::min(grid.endRow, output.height());
    if (firstColumn >= endColumn || firstRow >= endRow) return;
    std::vector<int> columns(size_t(endColumn - firstColumn));
    // The column lookup is the same for every row, so it is worked out once and only read in the
    // row loop.
    for (int j = firstColumn; j < endColumn; ++j) columns[size_t(j - firstColumn)] = shown(grid.column(j), width);

    TavKernelRows::forEachRow(endRow - firstRow, [&](int row) {
        const int i = firstRow + row;
        uint8_t* out = output.data8() + size_t(i) * size_t(output.bytesPerRow()) + size_t(firstColumn) * kBytesPerPixel;
        const int sy = shown(grid.row(i), height);
        // A row beyond the target becomes transparent as a whole; single columns beyond it are
        // cleared in the loop below.
        if (sy < 0) {
            std::memset(out, 0, columns.size() * kBytesPerPixel);
            return;
        }
        const uint8_t* targetRow = m_target->data8() + size_t(sy) * size_t(m_target->bytesPerRow());
        // Each output pixel takes one target pixel unchanged, so smaller levels are sampled
        // without averaging.
        for (const int sx : columns) {
            if (sx < 0) std::memset(out, 0, kBytesPerPixel);
            else std::memcpy(out, targetRow + size_t(sx) * kBytesPerPixel, kBytesPerPixel);
            out += kBytesPerPixel;
        }
    });
}
