#pragma once
// Rounds each colour channel to "levels" levels, and alpha to "alphaLevels" when that
// is above 0; fewer than two levels act as two. On 8-bit pixels the CPU rows look each channel
// up in a table of the 256 values the GL pass gives.

#include "engine/kernels/TavColorOperation.h"

#include <array>
#include <cstdint>

class TavPosterizeOperation : public TavColorOperation {
public:
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavPosterizeOperation() = default;
    void init() override;

private:
    std::array<uint8_t, 256> m_colourTable{};
    std::array<uint8_t, 256> m_alphaTable{};
};
