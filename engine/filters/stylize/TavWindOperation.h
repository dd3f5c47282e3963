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

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavStylizeOperation.h"
#include "engine/filters/stylize/TavWindRows.h"

class TavWindOperation : public TavStylizeOperation {
public:
    // The wind filter's parameters, in the order its window shows them; the centre is sent as the
    // point "windCenter".
    static constexpr TavFilterParameter kMode = filterparameter::choice("mode", "Mode", 1, 3, 1, "stylizeDirectionContainer", "Mode");
    static constexpr TavFilterParameter kLength = filterparameter::pixels("length", "Length", 1, 150, 40, 0, TavFilterValue::Integer);
    static constexpr TavFilterParameter kAngle =
        filterparameter::angle("angle", "Angle", -std::numbers::pi_v<float>, std::numbers::pi_v<float>, std::numbers::pi_v<float> / 2, 2);
    static constexpr TavFilterParameter kDark = filterparameter::checkBox("dark", "dark");
    static constexpr TavFilterParameter kEdgeMode = filterparameter::edgeMode();
    static constexpr TavFilterParameter kCenterX = filterparameter::centre("centerX", "Center X", TavFilterSpan::Width, -1, 2, 0.5f);
    static constexpr TavFilterParameter kCenterY = filterparameter::centre("centerY", "Center Y", TavFilterSpan::Height, -1, 2, 0.5f);
    static constexpr TavFilterParameter kParameters[]{kMode, kLength, kAngle, kDark, kEdgeMode, kCenterX, kCenterY};
    // What the filter sends beside its rows.
    static inline const QString kWindCenter = QStringLiteral("windCenter");
    static constexpr const char* kForceNearest = "forceNearest";
    static inline const QString kRandomSeed = QStringLiteral("randomSeed");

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
