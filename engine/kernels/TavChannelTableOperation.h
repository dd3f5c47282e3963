#pragma once
// The base of the colour kernels whose every output channel follows from the same input channel
// alone (levels, curves, brightness and contrast, exposure, shadows and highlights, posterize,
// and temperature and tint and colour balance up to their luminosity preservation). On
// 8-bit pixels their CPU rows look each channel up in a table of the 256 values the GL pass
// gives, made from the kernel's formula for one channel: a pass over a layer then costs two
// look-ups per pixel, whatever the formula costs. The tables are made again only when the
// kernel's inputs changed since its last run: a layer's tiles are run one after the other.

#include "engine/kernels/TavColorOperation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TavChannelTableOperation : public TavColorOperation {
public:
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;
    // Two table reads a pixel: a tile's rows run on the calling thread, where its pixels are.
    bool cpuRowsArePerPixel() const override { return true; }

protected:
    TavChannelTableOperation() = default;
    // Once per run, before the tables are made, for a kernel that reads more than its
    // parameters: false skips the run; inputs that differ from the last run's call
    // invalidateTables().
    virtual bool prepareChannelValues() { return true; }
    // What the GL pass writes into channel (0 red, 1 green, 2 blue, 3 alpha) for the value
    // (0 … 1) of that channel, before it is clamped and stored.
    virtual float channelValue(int channel, float value) const = 0;
    // Whether the run then scales each pixel back to its input's luminance (the shaders'
    // preservedLuminosity), which no table gives; asked once per run, after the parameters are read.
    virtual bool preservesLuminosity() const { return false; }
    void invalidateTables() { m_tablesCurrent = false; }
    // The shaders' curve that rises from 0 at w = 0 to 1 at w = 1/3 and falls back to 0 at w = 1.
    static float sinusLowLinear(float w);

private:
    // Two channels of a pixel at once, the low byte's value in the low byte: red and green
    // indexed by the pixel's low half, blue and alpha by its high half.
    struct PairTables {
        std::array<uint16_t, 65536> low;
        std::array<uint16_t, 65536> high;
    };
    bool m_tablesCurrent = false;
    bool m_preservesLuminosity = false;
    std::unique_ptr<PairTables> m_tables;
};
