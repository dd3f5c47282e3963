#pragma once
// The content-aware fill's kernel, on the CPU: every selected pixel of one rectangular region (a
// target point) takes the colour of a pixel of the region (its source) whose surroundings match
// the target point's surroundings, texture synthesis refined over up to six passes.
//
// Input 1 is the region's pixels (the corpus, never written), the output a storage of its size
// that starts as a copy of it, and the mask storage the selection over the same region (one
// 8-bit channel, any value above 0 selected); all in RAM, RGBA 8-bit for corpus and output.
//
// A point is a pair of signed 16-bit coordinates, so the region is at most 32767 pixels on a
// side; the content-aware fill refuses larger ones before it runs the kernel.
//
// The cores of a pass share the output, the value map and the source map: a core writes only the
// entries of its own target points and reads any entry, possibly while another core writes it.
// Entries are read and written whole through relaxed atomic views, so a read sees either the old
// or the new pixel or point, which the synthesis tolerates. Everything a core picks or weighs on
// its way (its area picks, its area weights, its random generator, its totals) is its own.

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorageLock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

class TavInpaintOperation : public TavOperation2 {
public:
    static constexpr int kPasses = 6;
    static constexpr int kMaxCores = 16;
    static constexpr int kMaxAreas = 484;
    static constexpr int kMaxNeighbors = 25;
    static constexpr int kLargestSide = 32767;
    // A neighbourhood cell of a candidate that falls outside the region costs this much (255²).
    static constexpr int64_t kOutsideCost = 65025;
    static constexpr int32_t kFirstPerfectMatchDiff = 500;
    static constexpr int kRandomCandidates = 10;

    // x in the low 16 bits, y in the high 16 bits where one 32-bit value holds it; (−1, −1), the
    // default, is no point.
    struct Point {
        int16_t x = -1;
        int16_t y = -1;
        friend bool operator==(const Point&, const Point&) = default;
    };
    // Target-point indices [first, end) of one pass.
    struct PassRange {
        uint32_t first = 0;
        uint32_t end = 0;
        friend bool operator==(const PassRange&, const PassRange&) = default;
    };
    // One non-empty square of the area grid, with its counted pixels' average colour and one
    // weight per core.
    struct CorpusArea {
        int32_t x0 = 0;
        int32_t y0 = 0;
        std::array<uint8_t, 4> averageColor{};
        int32_t pixelsCount = 0;
        std::array<int32_t, kMaxCores> weight{};
    };
    // A usable pixel around a target point: its colour, where it lies from the target point and
    // where its own colour came from.
    struct Neighbor {
        uint32_t color = 0;
        Point offset{0, 0};
        Point source;
    };
    using Neighborhood = std::array<Neighbor, kMaxNeighbors>;
    // How the best candidate so far was found.
    enum class Betterment : int { None = 1, Coherence = 3, Random = 4 };
    // What a value-map entry says of its pixel.
    enum Value : uint8_t { kNoValue = 0, kCorpusValue = 1, kSynthesizedValue = 2 };

    ~TavInpaintOperation() override;

    bool needsMaskBuffer() const override { return true; }
    // The whole synthesis over input 1, the output and the mask. Throws TavException for a region
    // wider or higher than kLargestSide or an output of another size than input 1.
    void processCPU() override;

    // ---- The steps of processCPU, public for the probes of tests -----------------------------
    // Everything before the passes. False when there is nothing to synthesise (no target point):
    // the output then holds the copy of the corpus and no pass runs.
    bool beginSynthesis();
    // The passes, each on every core, until few points change.
    void runPasses();
    // Frees the maps and point arrays and gives the memory reservation back.
    void endSynthesis();

    void updateNumberOfSelectedPixels();
    void prepareTargetPoints();
    void prepareCorpusAreas();
    void calculateCorpusAreaAtIndex(int column, int row, int tileSize);
    void prepareTargetSources();
    void prepareCorpusPoints();
    void orderTargetPoints();
    void prepareRepetitionParameters();
    // One pass's work of one core: the target points j < end with j mod cores = core.
    void synthesizeWithEndTargetIndex(uint32_t end, int core, int cores);
    // The target point itself and up to 24 usable cells of the square rings around it; answers
    // the number of records.
    int prepareNeighborsWithPosition(Point position, Neighborhood& neighbors) const;
    // Tries candidate against the neighbourhood: when its difference is below bestDiff it becomes
    // the best match found by kind. Answers whether it is a perfect match.
    bool computeBestFitWithPoint(Point candidate, int count, const Neighborhood& neighbors, int64_t& bestDiff,
                                 Betterment& lastBetterment, Betterment kind, Point& bestMatchCorpusPoint) const;
    // The neighbourhood's average opaque colour, alpha 0.
    std::array<uint8_t, 4> averageColorWithPoint(Point position, int count, const Neighborhood& neighbors) const;
    // Picks the up to four areas nearest to the position for the core and weighs them by their
    // likeness to the colour; answers the weights' sum.
    int32_t calculateAreasWeightsForColor(std::array<uint8_t, 4> color, Point position, int core);
    Point getAreaRandomCorpusPointForColor(std::array<uint8_t, 4> color, int32_t weightSum, int core);

    // ---- What the steps left -----------------------------------------------------------------
    int32_t numberOfSelectedPixels() const { return m_numberOfSelectedPixels; }
    int32_t targetPointsLength() const { return int32_t(m_targetPoints.size()); }
    int32_t corpusPointsLength() const { return int32_t(m_corpusPoints.size()); }
    const std::array<PassRange, kPasses>& repetitionParams() const { return m_repetitionParams; }
    int32_t corpusAreaSize() const { return m_corpusAreaSize; }
    int32_t corpusAreasLength() const { return m_corpusAreasLength; }
    const CorpusArea& corpusArea(int index) const { return m_corpusAreas[size_t(index)]; }
    int32_t perfectMatchDiff() const { return m_perfectMatchDiff; }
    // Passes run by the last synthesis.
    int passesRun() const { return m_passesRun; }

protected:
    friend class TavOperation2;
    TavInpaintOperation() = default;

private:
    // A core's own state: its generator, its picks and its totals of the pass.
    struct alignas(64) Core {
        std::mt19937 generator;
        std::array<int32_t, 4> corpusAreasIndexes{};
        int32_t corpusAreasIndexesLength = 0;
        int64_t matchSum = 0;
        int32_t matchCount = 0;
        int32_t changed = 0;
    };
    // The shared maps, read and written whole by any core.
    uint32_t targetPixel(int x, int y) const;
    void setTargetPixel(int x, int y, uint32_t pixel) const;
    uint8_t hasValue(int x, int y) const;
    void setHasValue(int x, int y, uint8_t value) const;
    Point sourceOf(int x, int y) const;
    void setSourceOf(int x, int y, Point source) const;
    // Unshared reads of the preparation.
    const uint8_t* corpusPixel(int x, int y) const;
    bool isSelected(int x, int y) const;
    bool insideCorpus(int x, int y) const { return x >= 0 && y >= 0 && x < m_corpusWidth && y < m_corpusHeight; }
    long random(int core);
    void synthesizePoint(Point point, int core);

    std::shared_ptr<TavStorage2> m_targetStorage;
    std::shared_ptr<TavStorage2> m_maskStorage;
    std::shared_ptr<TavStorage2> m_corpusStorage;
    std::vector<Point> m_targetPoints;
    std::vector<Point> m_corpusPoints;
    std::shared_ptr<TavStorage2> m_hasValueStorage;
    std::shared_ptr<TavStorage2> m_sourceOfStorage;
    std::vector<std::unique_ptr<TavStorageLock>> m_locks;
    std::array<PassRange, kPasses> m_repetitionParams{};
    int32_t m_corpusWidth = 0;
    int32_t m_corpusHeight = 0;
    std::vector<CorpusArea> m_corpusAreas;
    // Twice the areas' centres, (2·x0 + S, 2·y0 + S), for the nearest-area search.
    std::vector<int64_t> m_areaCentresX2;
    std::vector<int64_t> m_areaCentresY2;
    int32_t m_corpusAreasLength = 0;
    int32_t m_corpusAreaSize = 1;
    int32_t m_perfectMatchDiff = kFirstPerfectMatchDiff;
    int32_t m_numberOfSelectedPixels = 0;
    int m_passesRun = 0;
    bool m_reserved = false;
    std::mt19937 m_generator;
    std::array<Core, kMaxCores> m_cores;
};
