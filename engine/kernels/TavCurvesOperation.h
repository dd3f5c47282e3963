#pragma once
// Curves read from the auxiliary storage: one-channel 8-bit, 256 columns by 5 rows (composite,
// red, green, blue, alpha), column k the curve's output for the 8-bit input k. Each colour channel
// goes through its own curve, then the composite one; alpha through its curve when "processAlpha"
// is set and the pixel is not transparent.

#include "engine/kernels/TavChannelTableOperation.h"

#include <array>
#include <cstdint>

class TavCurvesOperation : public TavChannelTableOperation {
protected:
    friend class TavOperation2;
    TavCurvesOperation() = default;
    void init() override;
    // Reads the curves from the auxiliary storage; without one every curve reads 0, as the GL
    // samples no texture.
    bool prepareChannelValues() override;
    float channelValue(int channel, float value) const override;

private:
    static constexpr int kCurves = 5;
    std::array<std::array<uint8_t, 256>, kCurves> m_curves{};
};
