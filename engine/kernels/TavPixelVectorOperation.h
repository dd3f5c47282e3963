#pragma once
// The base of the colour kernels whose CPU rows mix a pixel's channels (hue and saturation,
// black and white, vibrance, threshold, colour to transparency): on 8-bit pixels their rows map
// a vector of pixels at a time through the kernel's formula, written with the shaders' colour
// terms (TavColorTermRows.h), a tile's rows spread over the cores.

#include "engine/kernels/TavColorOperation.h"
#include "engine/kernels/TavColorTermRows.h"

class TavPixelVectorOperation : public TavColorOperation {
public:
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;
    // A pixel of most of them costs many times what reading and writing it does: a tile's rows
    // fan out over the cores.
    bool cpuRowsArePerPixel() const override { return false; }

protected:
    TavPixelVectorOperation() = default;
    // Once per run, after the parameters are read: what the rows share. False skips the run.
    virtual bool prepareVectors() { return true; }
    // The output pixels of the input pixels, a lane each.
    virtual TavPixelWords::Words mapped(TavPixelWords::Words pixels) const = 0;
};
