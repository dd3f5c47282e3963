#pragma once
// The separable box blur: "phase" 1 blurs along rows, any other phase along columns, over
// "radius" document pixels scaled to the level of input 1 (a fractional radius weights the
// outermost pair by its fraction). Colour is averaged premultiplied; reads beyond the input are
// transparent. "step" spaces the taps (1 when absent), "edgeMode" says how the graph pads the
// gathered source. Run directly, a full blur is phase 1 into one storage, then phase 2 from it
// into another.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavBlurRows.h"

class TavBoxBlurOperation : public TavOperation2 {
public:
    bool needsOutputStorageDetails() const override { return true; }
    int processingPhases() const override { return 2; }
    int edgeMode() const override;
    // The output rect grown by ceil("radius") on every side; every phase computes all of it.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const override;
    // A change spreads over the source rect of the changed rect.
    TavRect destRectFromRect(const TavRect& rect) const override;
    // RGBA 8-bit pixels have CPU rows (TavBlurRows) beside the GL phases.
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override
    {
        return TavBlurRows::handlesFormats(inputFormat, outputFormat);
    }
    int cpuRowPasses() const override;
    int64_t cpuPassFormat(int pass) const override { return m_rows.passFormat(pass); }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override { m_rows.processRow(pass, y); }

protected:
    friend class TavOperation2;
    TavBoxBlurOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float radius() const;
    float levelRadius() const;

    TavBlurRows m_rows;
};
