#pragma once
// Inverts the colour of a four-component input 1: red, green and blue become 1 − value, alpha
// stays. On 8-bit pixels the CPU rows flip the colour bytes (255 − value), which is what the GL
// pass stores.

#include "engine/gpu/TavOperation2.h"

class TavInvertOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeGPU; }
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;
    bool cpuRowsArePerPixel() const override { return true; }

protected:
    friend class TavOperation2;
    TavInvertOperation() = default;
    void init() override;
};
