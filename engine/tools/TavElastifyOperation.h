#pragma once
// The liquified layer: every output pixel takes the layer's source pixel found at its own location
// plus the displacement the liquify vector field (TavElastifyVectors) holds there. Aux storage 1
// is the field, aux storage 2 the layer's source: on the GL pass a copy of the layer's rect that
// may be scaled down to the texture limit, on the CPU pass ("highestQuality") a main-memory copy
// at the layer's document rect, which the CPU pass needs, as it needs the field in main memory.
//
// Parameters: "elastifyBoundsOrigin", "elastifyBoundsSize" (the area the field covers, document
// space), "vectorsSize" (its grid, W x H), "storingMultiplier", "pixelsPerVector", "multiplier"
// (scales the whole displacement), "interpolation" (1 nearest; the GL pass is bilinear for any
// other, the CPU pass uses that sampler and averages four displaced samples per pixel),
// "clampedEdges" (reads outside the layer repeat its edge pixels instead of being transparent),
// "showOriginal" (no displacement), "highestQuality", and the layer's rect ("layerOriginX",
// "layerOriginY", "layerWidth", "layerHeight").

#include "engine/gpu/TavOperation2.h"

class TavElastifyOperation : public TavOperation2 {
public:
    static inline const QString kClassName = QStringLiteral("TavElastifyOperation");

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override { return 1; }
    bool forceProcessingWholeOutput() const override { return true; }
    bool allowGPUProcessing() const override;
    bool allowCPUProcessing() const override { return true; }
    // The input is not what is drawn from: the pass runs wherever it is asked to.
    int processingMode() const override;
    void processCPU() override;

protected:
    friend class TavOperation2;
    TavElastifyOperation() = default;
    void init() override;
    void setUniforms() override;
};
