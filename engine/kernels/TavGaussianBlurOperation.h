#pragma once
// The shared separable gaussian blur (selections, layer effects, and the curve texture of the
// other gaussian-based kernels): phase 1 blurs along rows, phase 2 along columns, "radius"
// document pixels scaled to the level of input 1, with weights from a curve texture built once
// per level radius. "sourceOffset" (a point) blurs the source around the output position plus
// the offset; "invertAlpha" 1 inverts every input alpha in phase 1; "hardness" (0 … 1) steepens
// the blurred alpha in phase 2, hardness 1 making every pixel the blur reaches opaque.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavBlurRows.h"
#include "engine/kernels/TavGaussCurveCache.h"

class TavGaussianBlurOperation : public TavOperation2 {
public:
    // The curve texture for radius r in level pixels: an n × 1 RGBA 8-bit storage named
    // "Gauss Curve" whose texel i holds the weight w(i) of the pixels at distance i as the 16-bit
    // value round(w × 65535) (red the high byte, green the low byte, blue and alpha 0), the
    // gaussian that falls to 1/255 at distance r + 1 lowered by 1/255; n is ceil(r + 1), or one
    // more where rounding makes it so. The sum of w(1) … w(n − 1) goes to curveSum. A curve wider
    // than a texture is built for the largest radius that fits, and a breadcrumb says so.
    // Throws TavException when there is no memory for it.
    static std::shared_ptr<TavStorage2> gaussianCurveStorageWithRadius(float radius, float* curveSum);

    bool needsOutputStorageDetails() const override { return true; }
    int processingPhases() const override { return 2; }
    int edgeMode() const override;
    // Grown by "radius" (not rounded), then moved by "sourceOffset" rounded half away from zero.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    // Grown by ceil("radius"); the offset moves only the source.
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;
    // Grown by ceil("radius"), moved against the unrounded offset.
    TavRect destRectFromRect(const TavRect& rect) const override;
    void processGPU() override;
    // RGBA 8-bit pixels have CPU rows (TavBlurRows) beside the GL phases.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override
    {
        return TavBlurRows::handlesFormats(inputFormat, outputFormat);
    }
    int cpuRowPasses() const override;
    int64_t cpuPassFormat(int pass) const override { return m_rows.passFormat(pass); }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

    // The cached curve for the radius at the level of input 1.
    const std::shared_ptr<TavStorage2>& gaussCurveStorage();

protected:
    friend class TavOperation2;
    TavGaussianBlurOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float radius() const;
    float levelRadius() const;

    TavGaussCurveCache m_curve;
    TavBlurRows m_rows;
};
