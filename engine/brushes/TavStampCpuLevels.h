#pragma once
// The pyramid steps of a small tip rendering done on the CPU: bordering, the one-pixel softening
// and the halving into a level, computed as the GPU's copy, 1-px blur and linear-filtered draw
// compute them (to within one step of 8 bits). A tip capped for a brush preview is re-rendered
// for every preview; at its few thousand pixels each GPU draw costs a wait for the rasteriser
// that is many times the arithmetic.

class TavStorage2;

class TavStampCpuLevels {
public:
    // The largest side handled here; larger renderings stay on the GPU.
    static constexpr int kMaxSide = 256;

    // Whether the storage is an 8-bit one-component rendering with no side above kMaxSide. Its
    // pixels may be in a texture: reading back and uploading so few costs less than a draw.
    static bool applies(const TavStorage2& storage);
    // Adds a transparent border on the CPU where it applies, else where the storage's pixels are.
    static void addBorder(TavStorage2& storage, int border);
    // Writes the source's binomial 3 × 3 blur into blurred, of the same size; the pixels outside
    // the source leave the weights, as the GPU blur does with transparent edges. False when
    // either storage's pixels could not be had.
    static bool blurInto(TavStorage2& source, TavStorage2& blurred);
    // Draws the source at half its size, centred, into the level with linear filtering and clamped
    // edges, the level's pixels outside the drawn rectangle cleared; false when either storage's
    // pixels could not be had.
    static bool halveInto(TavStorage2& source, TavStorage2& level);
};
