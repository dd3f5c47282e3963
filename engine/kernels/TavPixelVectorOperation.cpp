/*
 * Runs a subclass's per-vector colour formula over the rows of 8-bit RGBA pixels.
 */
#include "engine/kernels/TavPixelVectorOperation.h"

#include "engine/kernels/TavKernelRows.h"

bool TavPixelVectorOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavPixelVectorOperation::prepareCPURows()
{
    // Parameters come first because prepareVectors derives the rows' shared values from them; rows
    // are const and only read those.
    readParameters();
    return prepareVectors();
}

void TavPixelVectorOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    TavKernelRows::forAreaOfRow(pass, y, [this](const uint8_t* in, uint8_t* out, int count) {
        TavPixelWords::mapPixels(in, out, count, [this](TavPixelWords::Words pixels) { return mapped(pixels); });
    });
}
