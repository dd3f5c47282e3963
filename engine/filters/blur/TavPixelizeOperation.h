#pragma once
// The pixelize kernel, two phases: rows, then columns, average the pixels of cells of "size"
// document pixels (scaled to the level, unrounded) anchored at the document origin, weighted by
// their alphas. "ratio" (−1 to 1) narrows the cells below 0 and flattens them above; a cell side
// under one level pixel leaves that direction as it is. "edgeMode" pads the gathered source.
// On a software rasteriser the two phases run as CPU rows on RGBA 8-bit pixels, one sum per
// cell instead of one per pixel.

#include "engine/kernels/TavStylizeOperation.h"
#include "engine/kernels/TavFilterParameter.h"

class TavPixelizeOperation : public TavStylizeOperation {
public:
    // The pixelize filter's rows.
    static constexpr TavFilterParameter kSize = [] {
        TavFilterParameter row = filterparameter::pixels("size", "Size", 1, 300, 20, 0, TavFilterValue::Float);
        row.curved = true;
        return row;
    }();
    static constexpr TavFilterParameter kRatio = [] {
        TavFilterParameter row = filterparameter::percent("ratio", "Aspect Ratio", -1, 1, 0, TavFilterValue::Float);
        row.step = 0.01f;
        row.biDirectional = true;
        return row;
    }();
    static constexpr TavFilterParameter kParameters[]{kSize, kRatio, filterparameter::edgeMode()};

    int processingPhases() const override { return 2; }
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    int cpuRowPasses() const override { return 2; }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavPixelizeOperation() = default;
    void init() override;
    void setUniforms() override;
    // ceil(size).
    double reach() const override;

private:
    // The cell side of the phase in level pixels, as the shader truncates it.
    int cellSide(int phase) const;
    void averageAlongRow(const TavCPURowPass& pass, int y, int side) const;
    void averageAlongColumns(const TavCPURowPass& pass, int y, int side) const;

    float m_mipmapSize = 0;
    float m_ratio = 0;
};
