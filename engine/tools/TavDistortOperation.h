#pragma once
// Resamples input 1 into the output through a 3 x 3 perspective transform (input document space
// to output document space): every output pixel takes the input colour found at the inverse
// image of its position. The GL pass samples nearest (interpolation 1) or bilinearly (any other);
// the CPU pass, which "highestQuality" forces, uses the sampler of the interpolation and spreads
// blocks of output pixels over the cores; it needs both storages' pixels in main memory.
//
// Parameters: "perspectiveTransform" (a boxed TavPerspectiveTransform), "contentBounds" (a rect:
// the input area that holds content), "interpolation" (1-5, choosing the sampler),
// "highestQuality" (forces the CPU pass) and "makeOpaque" (every sampled pixel of the CPU pass's
// sampler path gets alpha 255; kept from pass to pass when absent). Where the transform keeps
// the axes (scales, moves, mirrors, quarter turns), the sampler path keeps samples near the
// content's edges inside the content, so edge colours stay crisp instead of fading out;
// "keepEdgeColorIfPossible" is accepted and changes nothing.

#include "engine/gpu/TavOperation2.h"
#include "util/TavGeomTypes.h"

#include <vector>

class TavDistortOperation : public TavOperation2 {
public:
    // The parameters as one mipmap level sees them.
    struct LevelValues {
        TavRect contentBounds = TavRect::zero();
        // Document space, source to destination.
        TavPerspectiveTransform perspectiveTransform;
        // The same in the level's pixels.
        TavPerspectiveTransform perspectiveTransformForCurrentLevel;
        int64_t interpolation = 0;
        // The content's edges stay crisp at the level: the transform keeps the axes.
        bool keepEdgeColor = false;
    };
    LevelValues updateValuesFromParametersForLevel(int level) const;
    // Sets the level's transform and edge decision from the document transform.
    static void updateMatrixForLevel(LevelValues& values, int level);

    // The bounding box of the rect's mapped corners, rounded outward.
    TavRect destRectFromRect(const TavRect& rect) const override;
    // The part of the output rect, grown by 1, that the transformed content covers (document
    // space); empty where it covers none. Where the mapped content is no convex quad (a
    // perspective folding over) the whole grown rect.
    QList<TavPoint> realContentPointsForRect(const TavRect& rect, int level) const;
    // The output rect grown by 1, cut to the transformed content, mapped back; then grown by one
    // pixel of the level (two for the cubic interpolations), limited to the content and made
    // whole. The zero rect when the transformed content does not reach the output rect; the
    // whole content where the mapped content folds over.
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
    void init() override;
    void setUniforms() override;

private:
    struct BlockScratch;
    // Whether the content's corners, mapped, form a convex quad in front of the viewer.
    bool mapsContentToConvexQuad(const LevelValues& values) const;
    void processFastTransform(const LevelValues& values);
    void processTransform(const LevelValues& values);

    // The inverse of the level's transform, which the CPU pass samples with.
    TavPerspectiveTransform m_perspectiveTransformForProcessing;

    // Kept between passes: a pass without the parameter uses the last value given.
    bool m_makeOpaque = false;
    // Each worker's block memory, kept from pass to pass: the tiles of one resampled buffer are
    // passes of the same operation, and memory made anew for each would be allocated and
    // cleared again for every tile.
    std::vector<BlockScratch> m_blockScratch;
};
