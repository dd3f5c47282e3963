#pragma once
// The output of a layer or effect with nothing below it: input 1 at the opacity.
//
// Parameters: "inputAlpha" (1 when absent), "forceOpaqueTop" (1 makes the input opaque first)
// and "resultMode" (2 makes the result opaque).

#include "engine/gpu/TavOperation2.h"

#include <cstdint>
#include <optional>

class TavFullBlendSingleInputOperation final : public TavOperation2 {
public:
    // The input passes through unchanged at full opacity, unless it is to be made opaque.
    int processingMode() const override;
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;
    bool cpuRowsArePerPixel() const override { return true; }

protected:
    friend class TavOperation2;
    TavFullBlendSingleInputOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float m_opacity = 1.0f;
    // The output alpha where it does not depend on the input's.
    std::optional<uint32_t> m_fixedAlpha;
};
