#pragma once
// The seamless pattern kernel, on the CPU: it makes a layer tile without visible seams. Taking
// the layer as a tile that repeats, it covers the seam between its last and first rows and the
// seam between its last and first columns with square patches copied from inside the layer, each
// the best of "iterations" random candidates (the one whose pixels differ least from those it
// will cover) and blended in with a feathered border. "overlap" sizes the patches, "hardness"
// narrows their feathering and spaces them, "scatter" moves them at random across the seam.
//
// The whole layer comes from the plain storage (its full-size RGBA 8-bit pixels); input 1 is not
// read. The result, the target, is computed once at full size on the first tile, and every tile
// and level after that only samples it, until "overlap", "hardness", "scatter" or "iterations"
// change or a new plain storage comes. "offsetPreview" shows the target shifted by half its size,
// so that the former edges cross in the middle. The candidates come from the process-wide random
// source, which the kernel never seeds: two runs differ. A layer narrower or lower than one patch
// stays as it is, and a source of another pixel format passes input 1 through.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TavSeamlessPatternOperation : public TavOperation2 {
public:
    static constexpr int kMostIterations = 200;
    // The seamless pattern filter's rows; it sends "iterations" and "offsetPreview" as the preview
    // or the apply needs them.
    static constexpr TavFilterParameter kOverlap = filterparameter::percent("overlap", "Overlap", 0, 1, 0.6f, TavFilterValue::Float);
    static constexpr TavFilterParameter kHardness = filterparameter::percent("hardness", "Hardness", 0, 1, 0, TavFilterValue::Float);
    static constexpr TavFilterParameter kScatter = filterparameter::percent("scatter", "scatter", 0, 1, 1, TavFilterValue::Float);
    static constexpr TavFilterParameter kIterations =
        filterparameter::number("iterations", "iterations", 1, kMostIterations, 100, TavFilterValue::Unsent, 1);
    static constexpr TavFilterParameter kOffsetPreview = filterparameter::number("offsetPreview", "Offset Preview", 0, 1, 1, TavFilterValue::Unsent);
    static constexpr TavFilterParameter kParameters[]{kOverlap, kHardness, kScatter, kIterations, kOffsetPreview};

    // A square of target pixels; it may reach beyond the target's edges, which wrap around.
    struct Square {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Origin {
        int x = 0;
        int y = 0;
    };
    // Where the patches go.
    struct Layout {
        int patch = 2;    // the side of every patch
        int advance = 1;  // from one patch to the next along a seam
        int margin = 1;   // how far the first patch starts before the seam, and a patch across it
        int reach = 0;    // the largest random shift of a patch across its seam
        // The starts of the patches along a seam of the length.
        std::vector<int> startsAlongSeam(int length) const;
    };
    // The parameters the target depends on, within their ranges.
    struct Values {
        float overlap = 0;
        float hardness = 0;
        float scatter = 0;
        int iterations = 1;
        bool operator==(const Values&) const = default;
    };

    ~TavSeamlessPatternOperation() override;

    int processingMode() const override;
    // Computes the target when it is missing or out of date, then fills the output from it.
    void processCPU() override;

    Values values() const;
    static Layout layoutForSize(int width, int height, const Values& values);
    // "hardness" × 0.5 + 0.5: how much of a patch's half side is not feathered.
    float fixedHardness() const;

    // A new transparent target of the source's size, replacing any old one.
    void createTarget();
    // The target made from the source: a copy, then the patches over both seams.
    void processSeamless();
    // The best of "iterations" random candidates for the target square: a square of the same size
    // within the source, at least half a patch from its edges where the source is large enough.
    Square findBestPatch(const Square& target) const;
    // How much the source square at the input origin differs from the source pixels under the
    // output square: over its pixels, the sum of each pair's largest channel difference, divided
    // by 255.
    int64_t errorPatchWithInputAndOutput(Origin input, const Square& output) const;
    // Blends the source square at the source origin into the target under the output square: in
    // full within the square's inner part, fading linearly to nothing at its border.
    void copyPatchToTargetOutputPatch(Origin source, const Square& output);

    const StorageRef& target() const { return m_target; }
    bool processed() const { return m_processed; }

protected:
    friend class TavOperation2;
    TavSeamlessPatternOperation() = default;

private:
    // Whether the plain storage holds RGBA 8-bit pixels to work on.
    bool hasUsableSource() const;
    // Whether a square of the size at the origin lies within the source.
    bool withinSource(Origin origin, const Square& square) const;
    // The errors of each candidate against the output square, in one loop over all their rows.
    std::vector<int64_t> candidateErrors(std::span<const Origin> candidates, const Square& output) const;
    void fillOutputFromTarget();

    StorageRef m_target;
    // What the target was computed with and from.
    Values m_values;
    std::weak_ptr<TavStorage2> m_targetSource;
    bool m_processed = false;
};
