#pragma once
// The diffuse kernel: every pixel is replaced by the whole pixel at most "amount" document pixels
// away, at a distance and in a direction hashed from its document position and "randomSeed", so
// overlapping tiles and every level scatter alike. "edgeMode" pads the gathered source. RGBA
// 8-bit pixels have CPU rows of the same scatter over the CPU's pixel noise (see TavNoiseLanes).

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavStylizeOperation.h"

#include <vector>

class TavDiffuseOperation : public TavStylizeOperation {
public:
    // The diffuse filter's rows.
    static constexpr TavFilterParameter kAmount = filterparameter::number("amount", "Amount", 0, 500, 10, TavFilterValue::Integer, 1);
    static constexpr TavFilterParameter kParameters[]{kAmount, filterparameter::edgeMode()};

    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavDiffuseOperation() = default;
    void init() override;
    void setUniforms() override;
    // amount + 1.
    double reach() const override;

private:
    // What the rows read, set when they are prepared.
    int m_amount = 0;
    float m_randomSeed = 0;
    // Document pixels per level pixel is 2 to this power.
    int m_levelShift = 0;
    // The noise's hashes of the output's columns for the distance and for the direction, which
    // every row shares (the output's first column lying at m_firstColumn of the level's grid).
    std::vector<float> m_distanceHashes, m_directionHashes;
    int m_firstColumn = 0;
};
