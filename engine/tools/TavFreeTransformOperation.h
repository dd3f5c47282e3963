#pragma once
// Turns input 1 by "angle" radians about ("centerX", "centerY") (document pixels), nearest
// neighbour, on the CPU over all cores: every output pixel takes the input pixel under the inverse
// image of its centre, or transparent black beyond the input. RGBA 8-bit storages.

#include "engine/gpu/TavOperation2.h"

class QTransform;

class TavFreeTransformOperation : public TavOperation2 {
public:
    static inline const QString kClassName = QStringLiteral("TavFreeTransformOperation");

    // The integral bounding box of the rect turned at level 1.
    TavRect destRectFromRect(const TavRect& rect) const override;
    // The integral bounding box of the rect turned back at the level.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    bool allowGPUProcessing() const override { return false; }
    bool allowCPUProcessing() const override { return true; }
    void processCPU() override;
    // Rows are handed out in bands of kBandRows, which are done block by block so that the
    // input a block gathers from stays in the cache: this core does the bands whose index mod
    // cores is core, so one core does every row.
    static constexpr int kBandRows = 64;
    void processTransformWithCoreCores(int core, int cores);
    // p -> c + R(angle) (p - c), c the centre in the level's pixels.
    QTransform calculateTransformForLevel(int level) const;

protected:
    friend class TavOperation2;
    TavFreeTransformOperation() = default;
};
