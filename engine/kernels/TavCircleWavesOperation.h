#pragma once
// The circle waves: inside the area (r < 1) a pixel at normalised offset n reads the location
// turned about the centre by "angle" · sin(2π · "count" · r) · (1 − r)², concentric waves that
// fade towards the rim. GPU only.

#include "engine/kernels/TavEllipticDistortOperation.h"

class TavCircleWavesOperation : public TavEllipticDistortOperation {
protected:
    friend class TavOperation2;
    TavCircleWavesOperation();
    void init() override;
    bool mapNormalised(TavPoint n, double r, TavPoint& mapped) const override;
    void cacheOwnParameters(Cache& cache) const override;
};
