#pragma once
// The CPU form of an operation, run by the framework: an operation that gives one or more passes
// of rows (TavOperation2::cpuRowPasses and processCPURow) has them run here over all cores, in
// place of its GL passes wherever the GL draws on the processor. Pass p computes every row of its
// target from the whole of its source: the first pass reads input 1, each later pass the target of
// the one before, and the last pass writes the output. The targets between passes are pooled
// RAM storages of the output's size in the format the operation names for them (the output's,
// unless a pass keeps more than its GL phase's texture would).

#include "platform/TavGeometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class TavOperation2;
class TavStorage2;

// The RAM pixels of one storage of a pass: rows of bytesPerRow bytes, pixel (0, 0) lying at
// (originX, originY) in the pixel grid of the storage's level (document pixels scaled to it).
struct TavCPUPixels {
    uint8_t* data = nullptr;
    size_t bytesPerRow = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    int64_t format = 0;
    int originX = 0;
    int originY = 0;

    static TavCPUPixels of(const TavStorage2& storage);
    uint8_t* row(int y) const { return data + size_t(y) * bytesPerRow; }
};

// The pixels of a target a pass must compute: columns x … x + width − 1 of rows y … y + height − 1.
struct TavCPUArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

struct TavCPURowPass {
    int pass = 1;     // 1 … passes
    int passes = 1;
    TavCPUPixels source;
    TavCPUPixels target;
    // processCPURow is called for the rows of the area alone, and computes its columns; what it
    // writes beyond them is not read.
    TavCPUArea area;
};

class TavCPURows {
public:
    // Runs every pass of the operation's rows from its input 1 into its output, rows of a pass
    // spread over all cores and every row of a pass done before the next pass starts. With a
    // kept document area the last pass computes the output pixels over it and each earlier pass
    // what the operation's phase rect of the area says the next one reads; without, every pass
    // computes its whole target. An output the last pass computes whole is not read back; any
    // other keeps its pixels outside the area. Does nothing without input 1 or output, or when
    // their pixels cannot be brought into RAM, or when the operation's prepareCPURows() declines:
    // the output then keeps what it held.
    static void run(TavOperation2& operation, const std::optional<TavRect>& keptDocumentArea);
};
