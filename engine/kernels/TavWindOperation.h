#pragma once
// The wind kernel, two phases. Phase 1 draws a random map from the document position and
// "randomSeed": each streak's length factor (0.2 to 1) in red and its opacity factor (0 to 0.9) in
// green. Phase 2 walks "length" document pixels (scaled to the level) upwind from every pixel of
// the gathered source (input 2): linearly against (sin(−angle), cos(−angle)) in "mode" 1, or
// along the line to "windCenter" in modes 2 (inward) and 3 (outward), longer the farther the
// pixel lies from it. Every light pixel (dark with "dark") that beats all nearer ones lays its
// colour over the pixel, fading linearly along its streak. "forceNearest" reads without
// interpolation (the live preview); "imageWidth" and "imageHeight" scale the centred modes. On a
// software rasteriser both phases run as CPU rows on RGBA 8-bit pixels (TavWindRows).

#include "engine/kernels/TavStylizeOperation.h"
#include "engine/kernels/TavWindRows.h"

class TavWindOperation : public TavStylizeOperation {
public:
    int processingPhases() const override { return 2; }
    bool needsOriginalStorageInAllPhases() const override { return true; }
    // The linear wind's random map only where its walks read it: the rect and as far upwind as
    // "length" reaches, with one more pixel of the level for the bilinear neighbours.
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    int cpuRowPasses() const override { return 2; }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

protected:
    friend class TavOperation2;
    TavWindOperation() = default;
    void init() override;
    void setUniforms() override;
    // 100 for streaks up to 100 pixels, else 150.
    double reach() const override;

private:
    TavWindRows m_rows;
};
