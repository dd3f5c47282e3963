#pragma once
// The shading of a bevel: a band of "radius" pixels along the edge of the input's coverage,
// outside it ("position" 1) or inside it (2), lit from "angle". Five phases, six with a
// "blurRadius": the distance records; the distance field (bevel records); the direction its slope
// faces against the light, split into a shadow and a highlight amount (shade records); a repair
// of flat band pixels and of the covered pixels the smoothing reads; the gaussian smoothing along
// rows, then columns; and contrast, "hardEdges" and the two opacities. The result's red is the
// shadow amount and its green the highlight amount, never both; its alpha is the larger of them.

#include "engine/kernels/TavDistanceKernel.h"
#include "engine/kernels/TavGaussCurveCache.h"

class TavDistanceAngleOperation : public TavDistanceKernel {
public:
    int processingPhases() const override;
    void processGPU() override;

    // The curve for the blur radius at the level of the input, kept while that radius stays.
    const std::shared_ptr<TavStorage2>& gaussCurveStorage();

protected:
    friend class TavOperation2;
    TavDistanceAngleOperation() = default;
    void init() override;
    void setUniforms() override;
    // The band and the smoothing around it.
    int reach() const override;

private:
    float levelBlurRadius() const;

    TavGaussCurveCache m_curve;
};
