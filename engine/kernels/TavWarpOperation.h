#pragma once
// Resamples a layer through a bicubic bezier surface: the source rectangle "fullContentBounds"
// (its parameter square u, v in 0..1) is mapped onto the patch "bezierSurface". The patch is
// cut into a grid of n x n quadrilaterals, each taking a small axis-aligned rectangle of the
// source and drawn on the GPU as a textured triangle strip by TavWarpDrawOperation. The grid
// reaches one pixel beyond the source rectangle so that edge pixels are covered, is built once
// per level, density, surface and rectangle, and puts the mirrored quads of a folded surface
// last so that they are drawn on top. There is no CPU pass.
//
// Parameters: "bezierSurface" (boxed TavBezierSurface, level-1 pixels), "fullContentBounds"
// (boxed rect), "interpolation" (1 nearest, any other bilinear), "highestQuality" (density 100
// instead of 50). A missing surface or rectangle counts as all zeros.

#include "engine/gpu/TavOperation2.h"
#include "util/TavGeomTypes.h"

#include <vector>

class TavWarpOperation : public TavOperation2 {
public:
    ~TavWarpOperation() override;

    // The integral rectangle around the surface's control points, whatever rect is given.
    TavRect destRectFromRect(const TavRect& rect) const override;
    // Enough overlap between full-size input storages for every quad's source to fit in one:
    // the level-1 quad size plus a margin of 2, 1 and then 0 pixels by level.
    int fullOverlappedInputForLevel(int level) const override;
    // Quads per side: 100 with "highestQuality", else 50, at every level.
    int densityForLevel(int level) const;
    void processGPU() override;

    // The grid as last built: its quad count, and how many times it was built.
    int quadsCount() const { return m_quadsCount; }
    int gridBuildCount() const { return m_gridBuildCount; }

protected:
    friend class TavOperation2;
    TavWarpOperation() = default;
    void init() override;

private:
    void cleanSurfaceQuads();
    std::shared_ptr<TavStorage2> drawBottomStorage(const TavStorage2& like);
    void prepareQuadsIfNecessaryForLevel(int level, int density);
    void updateValuesFromParametersForLevel(int level);
    // The input storage whose pixels contain the source rect; null when none does.
    std::shared_ptr<TavStorage2> inputStorageContaining(const TavRect& source, std::shared_ptr<TavStorage2>& lastFound) const;
    void drawQuadsInto(TavStorage2& output, const std::shared_ptr<TavStorage2>& target);

    TavRect m_contentBounds = TavRect::zero();
    TavRect m_contentBoundsForCurrentLevel = TavRect::zero();
    TavBezierSurface m_bezierSurface{};
    TavBezierSurface m_bezierSurfaceForCurrentLevel{};
    std::shared_ptr<TavOperation2> m_drawOperation;
    std::shared_ptr<TavOperation2> m_demultiplyOperation;
    int64_t m_interpolation = 0;

    TavBezierSurface m_quadsBezierSurface{};
    int m_quadsLevel = 0;
    int m_quadsDensity = 0;
    TavRect m_quadsContentBounds = TavRect::zero();
    int m_quadsCount = 0;
    int m_gridBuildCount = 0;
    std::vector<TavRect> m_inputRects;
    std::vector<Corners> m_outputQuads;
    std::shared_ptr<TavStorage2> m_drawBottomStorage;
    TavSize m_drawBottomStorageSize;
    int64_t m_drawBottomStorageFormat = 0;
};
