/*
 * Fills the selected pixels of a region by copying single pixels from places with similar
 * surroundings, improving the choice over several passes. beginSynthesis copies input 1 to the
 * output and builds the maps, the grid of areas and the shuffled point list; runPasses spreads
 * that list over the cores, and endSynthesis releases everything. The cores share the target,
 * value and source maps without locks, through relaxed atomic entries, while generators, counters
 * and area weights are kept per core. A point first tries the sources its neighbours suggest, then
 * random picks from near areas of similar colour.
 */
#include "engine/filters/edit/TavInpaintOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavProcessRandom.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavException.h"
#include "platform/TavParallel.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {
const bool tavInpaintOperationRegistered = TavOperationRegistry::registerOperation<TavInpaintOperation>(QStringLiteral("TavInpaintOperation"));

constexpr int kValueMapFormat = 1;
constexpr int kSourceMapFormat = 8;
constexpr int kLargestRing = 4095;
constexpr int kAreaGridSteps = 20;
constexpr int kAreaPicks = 4;
constexpr int kSampleDraws = 3;
constexpr float kEnoughChangedShare = 0.005f;

using Point = TavInpaintOperation::Point;
// Cannot collide with a real source, whose coordinates are never negative.
constexpr Point kNoSource{-1, -1};

// Both coordinates share one 32-bit entry so that a source is loaded and stored whole. The casts
// through uint16_t keep the sign of a negative x out of y's half: (3, 2) becomes 0x00020003, and
// kNoSource becomes 0xffffffff, which unpackedPoint turns back into (-1, -1).
uint32_t packedPoint(Point p) { return uint32_t(uint16_t(p.x)) | uint32_t(uint16_t(p.y)) << 16; }
Point unpackedPoint(uint32_t v) { return {int16_t(uint16_t(v & 0xffff)), int16_t(uint16_t(v >> 16))}; }

// Cores read entries that others may be writing, which would be a data race with plain access.
// Relaxed order keeps each entry whole but orders nothing between entries or maps, so a core may
// meet a new pixel beside an old source.
template <class T>
T loadShared(T* entry)
{
    return std::atomic_ref<T>(*entry).load(std::memory_order_relaxed);
}
template <class T>
void storeShared(T* entry, T value)
{
    std::atomic_ref<T>(*entry).store(value, std::memory_order_relaxed);
}

// c counts from the low byte: 0xff102030 gives 48 for c = 0 and 255 for c = 3.
int pixelByte(uint32_t pixel, int c) { return int(pixel >> (8 * c) & 0xff); }
int alphaOf(uint32_t pixel) { return pixelByte(pixel, 3); }

// Sum of the squared red, green and blue differences.
int64_t rgbDistance(uint32_t a, std::array<uint8_t, 4> b)
{
    // One pair of pixels adds at most 3 · 255² = 195075; differences of 3, 4 and 0 give 25.
    int64_t sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int d = pixelByte(a, c) - int(b[size_t(c)]);
        sum += d * d;
    }
    return sum;
}
int64_t rgbDistance(uint32_t a, uint32_t b)
{
    // The fourth byte is only a filler, as the comparison stops before alpha.
    return rgbDistance(a, {uint8_t(pixelByte(b, 0)), uint8_t(pixelByte(b, 1)), uint8_t(pixelByte(b, 2)), 0});
}

}  // namespace

// endSynthesis can run again after processCPU has already ended the run, because it leaves nothing
// set that a second call would release twice.
TavInpaintOperation::~TavInpaintOperation() { endSynthesis(); }

// ---- Shared maps ------------------------------------------------------------------------------

[[gnu::always_inline]] inline uint32_t TavInpaintOperation::targetPixel(int x, int y) const
{
    auto* row = m_targetStorage->data8() + size_t(y) * size_t(m_targetStorage->bytesPerRow());
    return loadShared(reinterpret_cast<uint32_t*>(row) + x);
}

[[gnu::always_inline]] inline void TavInpaintOperation::setTargetPixel(int x, int y, uint32_t pixel) const
{
    auto* row = m_targetStorage->data8() + size_t(y) * size_t(m_targetStorage->bytesPerRow());
    storeShared(reinterpret_cast<uint32_t*>(row) + x, pixel);
}

[[gnu::always_inline]] inline uint8_t TavInpaintOperation::hasValue(int x, int y) const
{
    return loadShared(m_hasValueStorage->data8() + size_t(y) * size_t(m_hasValueStorage->bytesPerRow()) + size_t(x));
}

[[gnu::always_inline]] inline void TavInpaintOperation::setHasValue(int x, int y, uint8_t value) const
{
    storeShared(m_hasValueStorage->data8() + size_t(y) * size_t(m_hasValueStorage->bytesPerRow()) + size_t(x), value);
}

[[gnu::always_inline]] inline Point TavInpaintOperation::sourceOf(int x, int y) const
{
    auto* row = m_sourceOfStorage->data8() + size_t(y) * size_t(m_sourceOfStorage->bytesPerRow());
    return unpackedPoint(loadShared(reinterpret_cast<uint32_t*>(row) + x));
}

[[gnu::always_inline]] inline void TavInpaintOperation::setSourceOf(int x, int y, Point source) const
{
    auto* row = m_sourceOfStorage->data8() + size_t(y) * size_t(m_sourceOfStorage->bytesPerRow());
    storeShared(reinterpret_cast<uint32_t*>(row) + x, packedPoint(source));
}

[[gnu::always_inline]] inline const uint8_t* TavInpaintOperation::corpusPixel(int x, int y) const
{
    // Plain access is enough, as input 1 is only read during a run.
    return m_corpusStorage->data8() + size_t(y) * size_t(m_corpusStorage->bytesPerRow()) + size_t(x) * 4;
}

[[gnu::always_inline]] inline bool TavInpaintOperation::isSelected(int x, int y) const
{
    // The mask may be smaller than the region where the selection's buffer ends: beyond it
    // nothing is selected.
    if (!m_maskStorage || x >= m_maskStorage->width() || y >= m_maskStorage->height()) return false;
    // Any nonzero mask value selects, so a pixel at 1 is synthesised just like one at 255.
    return m_maskStorage->data8()[size_t(y) * size_t(m_maskStorage->bytesPerRow()) + size_t(x)] != 0;
}

// The shift keeps the result from being negative, which callers need because they take remainders
// of it as offsets.
long TavInpaintOperation::random(int core) { return long(m_cores[size_t(core)].generator() >> 1); }

// ---- The run ----------------------------------------------------------------------------------

void TavInpaintOperation::processCPU()
{
    // The destructor ends the run on every way out, also when beginSynthesis returns false halfway
    // or throws, so the locks and the memory reservation do not outlive the call.
    struct EndsSynthesis {
        TavInpaintOperation& operation;
        ~EndsSynthesis() { operation.endSynthesis(); }
    } ends{*this};
    if (beginSynthesis()) runPasses();
}

// Returns false when a buffer has no pixels or nothing is selected. Whatever was set up until then
// is left for endSynthesis to release.
bool TavInpaintOperation::beginSynthesis()
{
    endSynthesis();
    m_passesRun = 0;
    m_corpusStorage = inputStorage1();
    m_targetStorage = outputStorage();
    m_maskStorage = maskStorage();
    if (!m_corpusStorage || !m_targetStorage) return false;
    const int width = m_corpusStorage->width(), height = m_corpusStorage->height();
    if (width > kLargestSide || height > kLargestSide)
        throw TavException("Invalid parameter", "TavInpaintOperation: a region of " + std::to_string(width) + " x " + std::to_string(height) +
                                                    " pixels is larger than its 16-bit points reach");
    if (m_targetStorage->width() != width || m_targetStorage->height() != height)
        throw TavException("Invalid parameter", "TavInpaintOperation: the output is not the size of input 1");

    const auto lock = [this](TavStorage2& storage, TavStorageLock::Kind kind) {
        m_locks.push_back(std::make_unique<TavStorageLock>(storage, kind));
        return m_locks.back()->hasPixels();
    };
    if (!lock(*m_corpusStorage, TavStorageLock::Kind::Read) || !lock(*m_targetStorage, TavStorageLock::Kind::Overwrite)) return false;
    // Without a readable mask nothing counts as selected, and the run stops after the copy below
    // with the output equal to input 1.
    if (m_maskStorage && !lock(*m_maskStorage, TavStorageLock::Kind::Read)) m_maskStorage.reset();
    m_corpusWidth = width;
    m_corpusHeight = height;
    const size_t rowBytes = size_t(width) * 4;
    // The passes read known and synthesised pixels alike from the target, so it must start as a
    // full copy. Rows go one at a time because the two storages may differ in bytesPerRow.
    for (int y = 0; y < height; ++y) std::memcpy(m_targetStorage->data8() + size_t(y) * size_t(m_targetStorage->bytesPerRow()), corpusPixel(0, y), rowBytes);
    m_targetStorage->markNotPlain();

    updateNumberOfSelectedPixels();
    if (m_numberOfSelectedPixels == 0) return false;
    // The two point arrays, before they are allocated.
    TavStorageManager::sharedInstance().reserveMemory((uint64_t(m_numberOfSelectedPixels) + uint64_t(width) * uint64_t(height)) * 4);
    // Set only after reserveMemory has returned, so that endSynthesis gives back only what was
    // taken. A point takes 4 bytes: 1000 selected pixels in a region of 100 x 100 reserve (1000 +
    // 10000) · 4 = 44000 bytes, counting every pixel as a possible corpus point.
    m_reserved = true;

    m_hasValueStorage = TavStorage2::createWithSizeColorFormat(m_corpusStorage->size(), TavColor::clear(), kValueMapFormat);
    m_hasValueStorage->setName(QStringLiteral("Content Fill Values Storage"));
    m_hasValueStorage->allocRAM();
    if (!m_hasValueStorage->data8()) return false;
    // The order matters: prepareTargetPoints writes the value map allocated above and fills the
    // list that orderTargetPoints shuffles and prepareRepetitionParameters measures.
    prepareTargetPoints();
    prepareCorpusAreas();
    prepareTargetSources();
    if (!m_sourceOfStorage->data8()) return false;
    prepareCorpusPoints();
    orderTargetPoints();
    prepareRepetitionParameters();
    m_perfectMatchDiff = kFirstPerfectMatchDiff;
    return true;
}

void TavInpaintOperation::endSynthesis()
{
    // The locks go first, while the storages they were made for are still referenced here.
    m_locks.clear();
    for (auto* map : {&m_hasValueStorage, &m_sourceOfStorage}) {
        if (*map) (*map)->cleanup();
        map->reset();
    }
    m_targetPoints = {};
    m_corpusPoints = {};
    m_corpusAreas = {};
    m_areaCentresX2 = {};
    m_areaCentresY2 = {};
    m_corpusAreasLength = 0;
    // The exchange clears the flag as it is read, so repeated calls release the reservation once.
    if (std::exchange(m_reserved, false)) TavStorageManager::sharedInstance().unreserveMemory();
    m_corpusStorage.reset();
    m_targetStorage.reset();
    m_maskStorage.reset();
}

// ---- Preparation ------------------------------------------------------------------------------

void TavInpaintOperation::updateNumberOfSelectedPixels()
{
    int32_t count = 0;
    for (int y = 0; y < m_corpusHeight; ++y)
        for (int x = 0; x < m_corpusWidth; ++x) count += isSelected(x, y);
    m_numberOfSelectedPixels = count;
}

// Lists the selected pixels row by row and marks which pixels can serve as neighbours or samples.
// An unselected pixel with zero alpha gets kNoValue as well: it is neither filled nor sampled.
void TavInpaintOperation::prepareTargetPoints()
{
    m_targetPoints.clear();
    m_targetPoints.reserve(size_t(m_numberOfSelectedPixels));
    for (int y = 0; y < m_corpusHeight; ++y) {
        for (int x = 0; x < m_corpusWidth; ++x) {
            const bool selected = isSelected(x, y);
            if (selected) m_targetPoints.push_back({int16_t(x), int16_t(y)});
            setHasValue(x, y, !selected && alphaOf(targetPixel(x, y)) != 0 ? kCorpusValue : kNoValue);
        }
    }
}

void TavInpaintOperation::prepareCorpusAreas()
{
    // The longer side sets the square's size. 1000 x 600 gives 50; 1010 x 600 gives 50.5, rounded
    // up to 51.
    const int size = std::max(1, int(std::ceil(float(std::max(m_corpusWidth, m_corpusHeight)) / float(kAreaGridSteps))));
    m_corpusAreaSize = size;
    // The table starts at full capacity because calculateCorpusAreaAtIndex writes by index; it is
    // cut to the used length afterwards.
    m_corpusAreas.assign(size_t(kMaxAreas), CorpusArea{});
    m_corpusAreasLength = 0;
    const int columns = m_corpusWidth / size, rows = m_corpusHeight / size;
    // The bounds are inclusive to reach a partial last row or column: at width 1010 and size 51,
    // column 19 starts at 969 and is cut at the border. At width 1000 and size 50, column 20
    // starts past the border, counts no pixels and is dropped.
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) calculateCorpusAreaAtIndex(column, row, size);
    m_corpusAreas.resize(size_t(m_corpusAreasLength));
    m_areaCentresX2.clear();
    m_areaCentresY2.clear();
    // Doubled centres stay whole numbers for odd sizes: x0 = 50 with size 25 has its centre at
    // 62.5, stored as 125.
    for (const CorpusArea& area : m_corpusAreas) {
        m_areaCentresX2.push_back(2 * area.x0 + size);
        m_areaCentresY2.push_back(2 * area.y0 + size);
    }
    // Indexes kept from an earlier run would point into a table that has been rebuilt.
    for (Core& core : m_cores) core.corpusAreasIndexesLength = 0;
}

// Counts and averages only unselected pixels that are not fully transparent. An area without any
// is not added, which also avoids dividing by zero, so an area's index does not tell its row and
// column.
void TavInpaintOperation::calculateCorpusAreaAtIndex(int column, int row, int tileSize)
{
    CorpusArea area;
    area.x0 = column * tileSize;
    area.y0 = row * tileSize;
    std::array<int64_t, 3> sums{};
    const int endX = std::min(area.x0 + tileSize, m_corpusWidth), endY = std::min(area.y0 + tileSize, m_corpusHeight);
    for (int y = area.y0; y < endY; ++y) {
        for (int x = area.x0; x < endX; ++x) {
            const uint8_t* pixel = corpusPixel(x, y);
            if (pixel[3] == 0 || isSelected(x, y)) continue;
            ++area.pixelsCount;
            for (size_t c = 0; c < 3; ++c) sums[c] += pixel[c];
        }
    }
    if (area.pixelsCount == 0) return;
    for (size_t c = 0; c < 3; ++c) area.averageColor[c] = uint8_t(sums[c] / area.pixelsCount);
    Q_ASSERT(m_corpusAreasLength < kMaxAreas);
    m_corpusAreas[size_t(m_corpusAreasLength++)] = area;
}

void TavInpaintOperation::prepareTargetSources()
{
    m_sourceOfStorage = TavStorage2::createWithSizeColorFormat(m_targetStorage->size(), TavColor::clear(), kSourceMapFormat);
    m_sourceOfStorage->setName(QStringLiteral("Content Fill Source Storage"));
    m_sourceOfStorage->allocRAM();
    if (!m_sourceOfStorage->data8()) return;
    // Unselected pixels keep this marker for the whole run, since only target points are given a
    // source.
    for (int y = 0; y < m_corpusHeight; ++y)
        for (int x = 0; x < m_corpusWidth; ++x) setSourceOf(x, y, kNoSource);
}

// The last resort of getAreaRandomCorpusPointForColor. It holds original pixels only, whereas the
// area samples may also hit synthesised ones.
void TavInpaintOperation::prepareCorpusPoints()
{
    m_corpusPoints.clear();
    for (int y = 0; y < m_corpusHeight; ++y)
        for (int x = 0; x < m_corpusWidth; ++x)
            if (!isSelected(x, y) && corpusPixel(x, y)[3] != 0) m_corpusPoints.push_back({int16_t(x), int16_t(y)});
}

void TavInpaintOperation::orderTargetPoints()
{
    // One seed per run, from the process's generator (seeded from the system's random device
    // unless a test seeds it); every core then draws from a generator of its own.
    m_generator.seed(uint32_t(TavProcessRandom::random()));
    for (Core& core : m_cores) {
        std::seed_seq seeds{m_generator(), m_generator()};
        core.generator.seed(seeds);
    }
    const size_t n = m_targetPoints.size();
    // Swapping only reorders the list, so each selected pixel stays in it exactly once. The stride
    // in synthesizeWithEndTargetIndex relies on that to give every point a single writer per pass.
    for (size_t i = 0; i < n; ++i) std::swap(m_targetPoints[i], m_targetPoints[size_t(m_generator() >> 1) % n]);
}

// The first two passes cover all points and each later one three quarters of the pass before,
// rounded down: 1000 points give 1000, 1000, 750, 562 and so on. The ranges all start at 0, so the
// front of the shuffled list is refined most often.
void TavInpaintOperation::prepareRepetitionParameters()
{
    uint32_t end = uint32_t(m_targetPoints.size());
    for (int pass = 0; pass < kPasses; ++pass) {
        if (pass >= 2) end = uint32_t(uint64_t(end) * 3 / 4);
        m_repetitionParams[size_t(pass)] = {0, end};
    }
}

// ---- Passes -----------------------------------------------------------------------------------

void TavInpaintOperation::runPasses()
{
    const uint32_t n = uint32_t(m_targetPoints.size());
    if (n == 0) return;
    const int cores = std::clamp(int(TavStorageManager::sharedInstance().cpuCores()), 1, kMaxCores);
    for (int pass = 0; pass < kPasses; ++pass) {
        const PassRange range = m_repetitionParams[size_t(pass)];
        // The counters are summed and m_perfectMatchDiff is changed only between passes, so the
        // cores read a constant threshold while they work.
        TavParallel::apply(size_t(cores), [&](size_t core) { synthesizeWithEndTargetIndex(range.end, int(core), cores); });
        int64_t matchSum = 0;
        int64_t matchCount = 0;
        int64_t changed = 0;
        for (int core = 0; core < cores; ++core) {
            matchSum += m_cores[size_t(core)].matchSum;
            matchCount += m_cores[size_t(core)].matchCount;
            changed += m_cores[size_t(core)].changed;
        }
        // The next threshold is half the mean score of the sources adopted in this pass, never
        // above the first threshold: a sum of 9000 over 10 points has the mean 900 and gives 450.
        m_passesRun = pass + 1;
        // A pass in which no point found a better source leaves the threshold as it was.
        if (matchCount > 0)
            m_perfectMatchDiff = int32_t(std::min<int64_t>(kFirstPerfectMatchDiff, int64_t(double(matchSum) / double(matchCount)) / 2));
        // The share is taken of all points, not of this pass's shorter range. With 10000 points
        // the run ends once fewer than 50 have changed.
        if (float(changed) / float(n) < kEnoughChangedShare) break;
    }
}

void TavInpaintOperation::synthesizeWithEndTargetIndex(uint32_t end, int core, int cores)
{
    Core& state = m_cores[size_t(core)];
    state.matchSum = 0;
    state.matchCount = 0;
    state.changed = 0;
    // The cores interleave instead of taking blocks: of four, core 1 handles entries 1, 5, 9 and
    // so on. No entry falls to two cores.
    for (uint32_t j = uint32_t(core); j < end; j += uint32_t(cores)) synthesizePoint(m_targetPoints[j], core);
}

// Looks for the best source for one point and adopts it only if it differs from the present one.
// Scores come from the neighbourhood gathered at the start, even if other cores change those
// pixels meanwhile.
void TavInpaintOperation::synthesizePoint(Point point, int coreIndex)
{
    Core& core = m_cores[size_t(coreIndex)];
    Neighborhood neighbors;
    const int count = prepareNeighborsWithPosition(point, neighbors);
    // A candidate must score below this to be accepted at all.
    int64_t best = std::numeric_limits<int32_t>::max();
    Betterment betterment = Betterment::None;
    Point bestMatch;
    bool perfect = false;
    for (int q = 0; q < count && !perfect; ++q) {
        const Neighbor& neighbor = neighbors[size_t(q)];
        if (neighbor.source == kNoSource) continue;
        // Shifting a neighbour's source back by the neighbour's offset continues the patch it was
        // copied from: a neighbour at (1, 0) with source (40, 12) suggests (39, 12). Slot 0 has
        // offset (0, 0), so the point's present source is scored first and wins ties.
        const int x = neighbor.source.x - neighbor.offset.x, y = neighbor.source.y - neighbor.offset.y;
        if (!insideCorpus(x, y) || hasValue(x, y) == kNoValue) continue;
        perfect = computeBestFitWithPoint({int16_t(x), int16_t(y)}, count, neighbors, best, betterment, Betterment::Coherence, bestMatch);
    }
    // Random candidates must still beat the best suggestion found above, as they share its score.
    if (!perfect) {
        const auto average = averageColorWithPoint(point, count, neighbors);
        const int32_t weightSum = calculateAreasWeightsForColor(average, point, coreIndex);
        for (int draw = 0; draw < kRandomCandidates && !perfect; ++draw)
            perfect = computeBestFitWithPoint(getAreaRandomCorpusPointForColor(average, weightSum, coreIndex), count, neighbors, best, betterment,
                                              Betterment::Random, bestMatch);
    }
    // Keeping the same source counts as no change, which lets the passes run out and leaves the
    // mean score to new sources.
    if (betterment == Betterment::None || bestMatch == sourceOf(point.x, point.y)) return;
    core.matchSum += best;
    ++core.matchCount;
    ++core.changed;
    // The source may itself be a synthesised pixel, so its colour is read from the target and not
    // from input 1.
    setTargetPixel(point.x, point.y, targetPixel(bestMatch.x, bestMatch.y));
    setSourceOf(point.x, point.y, bestMatch);
    setHasValue(point.x, point.y, kSynthesizedValue);
}

// Collects the nearest pixels that have a value, ring by ring in square distance, and returns how
// many slots are filled. Slot 0 is the point itself, so the count is at least 1 even when no other
// pixel has a value.
int TavInpaintOperation::prepareNeighborsWithPosition(Point position, Neighborhood& neighbors) const
{
    const int px = position.x, py = position.y;
    neighbors[0] = {targetPixel(px, py), {0, 0}, sourceOf(px, py)};
    int count = 1;
    const auto take = [&](int dx, int dy) {
        const int x = px + dx, y = py + dy;
        if (hasValue(x, y) == kNoValue) return false;
        neighbors[size_t(count++)] = {targetPixel(x, y), {int16_t(dx), int16_t(dy)}, sourceOf(x, y)};
        return count == kMaxNeighbors;
    };
    // Rings beyond the farthest region border hold no cell of the region.
    const int farthest = std::max({px, m_corpusWidth - 1 - px, py, m_corpusHeight - 1 - py});
    const int lastRing = std::min(kLargestRing, farthest);
    for (int r = 1; r <= lastRing; ++r) {
        // The clamps keep the loop inside the region, so take needs no bounds test of its own.
        // With px = 2 and r = 5, dx starts at -2 and the ring's left column is skipped.
        const int firstDx = std::max(-r, -px), lastDx = std::min(r, m_corpusWidth - 1 - px);
        const bool topInside = py - r >= 0, bottomInside = py + r < m_corpusHeight;
        for (int dx = firstDx; dx <= lastDx; ++dx) {
            // The outermost columns are walked in full; the columns between hold only the ring's
            // top and bottom cells. No cell is taken twice.
            if (dx == -r || dx == r) {
                const int firstDy = std::max(-r, -py), lastDy = std::min(r, m_corpusHeight - 1 - py);
                for (int dy = firstDy; dy <= lastDy; ++dy)
                    if (take(dx, dy)) return count;
            } else {
                if (topInside && take(dx, -r)) return count;
                if (bottomInside && take(dx, r)) return count;
            }
        }
    }
    return count;
}

// Sums the colour differences between the point's neighbours and the pixels at the same offsets
// around the candidate. The best score and match change only when the candidate is strictly
// better; true means it is good enough to end the search.
bool TavInpaintOperation::computeBestFitWithPoint(Point candidate, int count, const Neighborhood& neighbors, int64_t& bestDiff,
                                                  Betterment& lastBetterment, Betterment kind, Point& bestMatchCorpusPoint) const
{
    int64_t diff = 0;
    for (int q = 0; q < count; ++q) {
        const Neighbor& neighbor = neighbors[size_t(q)];
        const int x = candidate.x + neighbor.offset.x, y = candidate.y + neighbor.offset.y;
        // An offset outside the region costs a fixed amount instead of being skipped, otherwise
        // candidates near the border would win by having fewer terms. Slot 0 adds no colour
        // difference, since the point's own colour is what is being sought.
        if (!insideCorpus(x, y)) diff += kOutsideCost;
        else if (q != 0) diff += rgbDistance(neighbor.color, targetPixel(x, y));
        // Ties keep the earlier candidate.
        if (diff >= bestDiff) return false;
    }
    bestDiff = diff;
    lastBetterment = kind;
    bestMatchCorpusPoint = candidate;
    return diff <= m_perfectMatchDiff;
}

std::array<uint8_t, 4> TavInpaintOperation::averageColorWithPoint(Point position, int count, const Neighborhood& neighbors) const
{
    std::array<int64_t, 3> sums{};
    int taken = 0;
    for (int q = 0; q < count; ++q) {
        const Neighbor& neighbor = neighbors[size_t(q)];
        if (!insideCorpus(position.x + neighbor.offset.x, position.y + neighbor.offset.y) || alphaOf(neighbor.color) == 0) continue;
        ++taken;
        for (int c = 0; c < 3; ++c) sums[size_t(c)] += pixelByte(neighbor.color, c);
    }
    std::array<uint8_t, 4> average{};
    // With no visible neighbour the average stays black, and the division below is avoided.
    if (taken == 0) return average;
    for (size_t c = 0; c < 3; ++c) average[c] = uint8_t(std::lround(double(sums[c]) / taken));
    return average;
}

// Picks the areas nearest to the point and weighs them for this core's random draws; returns the
// sum of the weights. Each area has one weight per core, so the cores can share the table without
// locking.
int32_t TavInpaintOperation::calculateAreasWeightsForColor(std::array<uint8_t, 4> color, Point position, int core)
{
    Core& state = m_cores[size_t(core)];
    // Only the areas picked last hold a weight for this core.
    for (int pick = 0; pick < state.corpusAreasIndexesLength; ++pick) m_corpusAreas[size_t(state.corpusAreasIndexes[size_t(pick)])].weight[size_t(core)] = 0;

    // The four nearest centres, nearest first, the earlier area first among equals: what four
    // rounds of picking the nearest unpicked area give. Distances are compared four times over,
    // (2·(x0 − x) + S)² + (2·(y0 − y) + S)², in integers; the centres lie all on one lattice of
    // half or whole pixels, so holding the running minimum truncated changes no pick.
    struct Pick {
        int64_t distance;
        int32_t area;
    };
    std::array<Pick, kAreaPicks> nearest{};
    int picked = 0;
    // Four times the 32-bit limit, because doubling both axes makes squared distances four times
    // as large.
    constexpr int64_t kFarthest = int64_t(std::numeric_limits<int32_t>::max()) * 4;
    const int64_t twiceX = 2 * int64_t(position.x), twiceY = 2 * int64_t(position.y);
    for (int32_t a = 0; a < m_corpusAreasLength; ++a) {
        const int64_t dx = m_areaCentresX2[size_t(a)] - twiceX, dy = m_areaCentresY2[size_t(a)] - twiceY;
        const int64_t distance = dx * dx + dy * dy;
        if (distance >= kFarthest || (picked == kAreaPicks && distance >= nearest[kAreaPicks - 1].distance)) continue;
        // Once the list is full, insertion starts at the last slot and so drops the farthest pick.
        int at = std::min(picked, kAreaPicks - 1);
        while (at > 0 && nearest[size_t(at - 1)].distance > distance) {
            nearest[size_t(at)] = nearest[size_t(at - 1)];
            --at;
        }
        nearest[size_t(at)] = {distance, a};
        picked = std::min(picked + 1, kAreaPicks);
    }

    state.corpusAreasIndexesLength = picked;
    const double cells = double(m_corpusAreaSize) * double(m_corpusAreaSize);
    int32_t sum = 0;
    for (int pick = 0; pick < picked; ++pick) {
        state.corpusAreasIndexes[size_t(pick)] = nearest[size_t(pick)].area;
        CorpusArea& area = m_corpusAreas[size_t(nearest[size_t(pick)].area)];
        const int apart = std::abs(int(area.averageColor[0]) - color[0]) + std::abs(int(area.averageColor[1]) - color[1]) +
                          std::abs(int(area.averageColor[2]) - color[2]);
        // 765 is 3 · 255, the largest possible sum of the three differences, so likeness runs from
        // 1 for equal colours down to 0.
        const double likeness = 1.0 - apart / 765.0;
        // A full area of equal colour weighs 1000, a half-filled one 500, and a full one whose
        // colour is 153 apart has likeness 0.8 and weighs about 640. Areas cut by the border weigh
        // less too, as the share is of the whole square.
        area.weight[size_t(core)] = int32_t(area.pixelsCount / cells * likeness * likeness * 1000.0);
        sum += area.weight[size_t(core)];
    }
    return sum;
}

// Draws up to three samples from the weighted areas and returns the one closest to the colour. If
// none has a value, it falls back to a scan of one square and then to the corpus points.
Point TavInpaintOperation::getAreaRandomCorpusPointForColor(std::array<uint8_t, 4> color, int32_t weightSum, int core)
{
    Core& state = m_cores[size_t(core)];
    const int size = m_corpusAreaSize;
    long a = random(core), b = random(core);
    int sampleX = state.corpusAreasIndexesLength, sampleY = state.corpusAreasIndexesLength;
    int64_t nearest = std::numeric_limits<int32_t>::max();
    bool found = false;
    Point result;
    for (int draw = 0; draw < kSampleDraws; ++draw) {
        // The test avoids a remainder by zero when all weights are 0.
        const long m = weightSum > 0 ? random(core) % weightSum : 0;
        long running = 0;
        for (int pick = 0; pick < state.corpusAreasIndexesLength; ++pick) {
            const CorpusArea& area = m_corpusAreas[size_t(state.corpusAreasIndexes[size_t(pick)])];
            const long weight = area.weight[size_t(core)];
            // Each area owns a stretch as long as its weight: with weights 500, 300 and 200, m =
            // 600 lies between 500 and 800 and takes the second. A weight of 0 is never hit.
            if (running <= m && m < running + weight) {
                sampleX = area.x0 + int(a % size);
                sampleY = area.y0 + int(b % size);
                // The swap gives the next draw another offset in its area without drawing two more
                // random numbers.
                std::swap(a, b);
                break;
            }
            running += weight;
        }
        // The last row and column of areas may reach past the region: nothing to sample there.
        if (!insideCorpus(sampleX, sampleY) || hasValue(sampleX, sampleY) == kNoValue) continue;
        found = true;
        const int64_t distance = rgbDistance(targetPixel(sampleX, sampleY), color);
        if (distance < nearest) {
            nearest = distance;
            result = {int16_t(sampleX), int16_t(sampleY)};
        }
    }
    if (found) return result;
    // The square at the region's top-left corner, from a random cell on, wrapping.
    for (int t = 0; t < size; ++t) {
        // Reducing b before adding t keeps the sum small, and the outer remainder wraps it: size
        // 50 with b % size = 48 visits 48, 49, 0, 1 and so on.
        const int y = int((b % size + t) % size);
        for (int u = 0; u < size; ++u) {
            const int x = int((a % size + u) % size);
            if (insideCorpus(x, y) && hasValue(x, y) != kNoValue) return {int16_t(x), int16_t(y)};
        }
    }
    // An empty list would make the remainder below divide by zero.
    if (m_corpusPoints.empty()) return {0, 0};
    return m_corpusPoints[size_t(random(core)) % m_corpusPoints.size()];
}
