#pragma once
// The twirl: inside the area a pixel at normalised offset n (r = |n| ≤ 1) reads the location
// turned by "angle" · (1 − r)² about the centre, "angle" radians at the centre and none at the
// rim. Previews run the GPU pass. With "highestQuality" (while the filter applies, at full
// resolution) the CPU pass runs instead, in double precision, over the rows of all cores, reading
// input 1 through a sampler of the operation's edge mode.

#include "engine/filters/distort/TavEllipticDistortOperation.h"

class TavTwirlOperation : public TavEllipticDistortOperation {
public:
    // The filter's rows and the prefix of its area's parameters.
    static constexpr const char* kPrefix = "twirl";
    static constexpr TavFilterParameter kAngle = filterparameter::angle("angle", "Angle", -4 * std::numbers::pi_v<float>, 4 * std::numbers::pi_v<float>,
                                                                      std::numbers::pi_v<float>, -1);
    static constexpr TavFilterParameter kParameters[]{kAngle, kProportional, kInterpolation, kScale, filterparameter::edgeMode()};

    // With "highestQuality" the rect itself, else the source rect.
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    bool forceProcessingWholeOutput() const override { return true; }
    bool allowGPUProcessing() const override { return !highestQuality(); }
    bool allowCPUProcessing() const override { return true; }
    // The CPU pass with "highestQuality"; without it (a preview tile the graph sends to the CPU)
    // the output shows input 1 unchanged. Reads the centre, shape and angle from the cache of the
    // last source rect.
    void processCPU() override;

protected:
    friend class TavOperation2;
    TavTwirlOperation();
    void init() override;
    bool mapNormalised(TavPoint n, double r, TavPoint& mapped) const override;

private:
    bool highestQuality() const;
};
