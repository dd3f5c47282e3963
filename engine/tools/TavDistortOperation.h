#pragma once
// Resamples input 1 into the output through a 3 x 3 perspective transform (input document space
// to output document space): every output pixel takes the input colour found at the inverse
// image of its position. The CPU pass spreads the output rows over the cores; it needs both
// storages' pixels in main memory.
//
// Parameters: "perspectiveTransform" (a boxed TavPerspectiveTransform), "contentBounds" (a rect:
// the input area that holds content), "interpolation" (1-5, choosing the sampler),
// "highestQuality" (forces the CPU pass), "makeOpaque" (every sampled pixel gets alpha 255) and
// "keepEdgeColorIfPossible" (near the content's edges, samples stay inside the content when the
// transform keeps the axes, so edge colours repeat instead of fading out).

#include "engine/gpu/TavOperation2.h"
#include "util/TavGeomTypes.h"

#include <vector>

class TavDistortOperation : public TavOperation2 {
public:
    // The output rect grown by 1, cut to the transformed content, mapped back; then grown by one
    // pixel of the level (two for the cubic interpolations), limited to the content and made
    // whole. The zero rect when the transformed content does not reach the output rect.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;

    int edgeMode() const override { return 1; }
    bool needsOutputStorageDetails() const override { return true; }
    bool forceProcessingWholeOutput() const override { return true; }
    bool allowGPUProcessing() const override;
    bool allowCPUProcessing() const override { return true; }
    void processCPU() override;

    ~TavDistortOperation() override;

protected:
    TavDistortOperation();
    friend class TavOperation2;

private:
    struct Values;
    struct BandScratch;
    Values valuesFromParameters() const;

    // Kept between passes: a pass without the parameter uses the last value given.
    bool m_makeOpaque = false;
    // Each worker's band memory, kept from pass to pass: the tiles of one resampled buffer are
    // passes of the same operation, and memory made anew for each would be allocated and
    // cleared again for every tile.
    std::vector<BandScratch> m_bandScratch;
};
