#pragma once
// The circle waves: inside the area (r < 1) a pixel at normalised offset n reads the location
// turned about the centre by "angle" · sin(2π · "count" · r) · (1 − r)², concentric waves that
// fade towards the rim. GPU only.

#include "engine/filters/distort/TavEllipticDistortOperation.h"

class TavCircleWavesOperation : public TavEllipticDistortOperation {
public:
    // The filter's rows and the prefix of its area's parameters.
    static constexpr const char* kPrefix = "circleWaves";
    static constexpr TavFilterParameter kAngle =
        filterparameter::angle("angle", "Angle", -std::numbers::pi_v<float>, std::numbers::pi_v<float>, std::numbers::pi_v<float> / 6, -1);
    static constexpr TavFilterParameter kCount = [] {
        TavFilterParameter row = filterparameter::number("count", "Count", 1, 100, 10, TavFilterValue::Float, 1);
        row.unit = TavFilterUnit::Plain;
        return row;
    }();
    static constexpr TavFilterParameter kParameters[]{kAngle, kCount, kProportional, kInterpolation, kScale, filterparameter::edgeMode()};

protected:
    friend class TavOperation2;
    TavCircleWavesOperation();
    void init() override;
    bool mapNormalised(TavPoint n, double r, TavPoint& mapped) const override;
    void cacheOwnParameters(Cache& cache) const override;
};
