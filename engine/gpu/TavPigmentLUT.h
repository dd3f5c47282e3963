#pragma once
// Pigment mixing: colours are mixed as paints mix (blue and yellow make green), not as light adds.
//
// A colour is taken into concentrations A, B, C, D (summing to 1) of four pigments through the
// forward table, mixed there, and brought back to a colour through the reverse table, which the
// mixing polynomial fills. Both tables live in one storage that shaders sample in texture unit 1
// with linear filtering:
//
//   rows    0 … 511,  columns 0 … 511    forward table: 8 x 8 tiles of 64 x 64; tile = blue step,
//                                         x = red step, y = green step; texel (A, B, C, 1)
//   rows 1728 … 3455, columns 0 … 1727   reverse table: 12 x 12 tiles of 144 x 144; tile = C step,
//                                         x = A step, y = B step; texel (R, G, B, 1)
//
// What the operation framework uses:
//   pigmentLUTStorage()       the one shared table storage (the process-wide "shared LUT storage")
//   pigmentFunctionsSource()  the GLSL text that replaces "_PIGMENT_FUNCTIONS_" in fragment shaders;
//                             it declares the sampler "inputImageTexturePigmentLUT" itself
//
// The forward table's values come from tools/pigment-lut, which fits them to the polynomial and
// writes the PNG that the binary carries. Main thread only, but for the pixels that
// prepareInBackground() has a worker compute.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class TavStorage2;

class TavPigmentLUT {
public:
    static constexpr int kTableWidth = 1728;
    static constexpr int kTableHeight = 3456;
    static constexpr int kTableFormat = 6;
    static constexpr int kForwardSize = 512;
    static constexpr int kForwardLevels = 64;
    static constexpr int kForwardTilesPerRow = 8;
    static constexpr int kReverseSteps = 144;
    static constexpr int kReverseTilesPerRow = 12;

    // The table storage (1728 x 3456, RGBA half float, in a texture): built on the first call and
    // kept until the process ends. Throws TavException when its pixels cannot be had. It waits
    // for the pixels that prepareInBackground() started.
    static std::shared_ptr<TavStorage2> pigmentLUTStorage();
    // Starts computing the table's pixels on a worker thread (they take seconds of CPU), so that
    // the first pigment pass only uploads them; nothing when they are computed or under way.
    static void prepareInBackground();

    // The forward table as a 512 x 512 RGBA8888 image (alpha 255): concentrations as 8-bit fractions.
    static QImage pigmentLUTImage();
    // The forward table's PNG bytes, built into the binary.
    static QByteArray loadHardCodedPigmentLUT();

    // Copies a locked 8-bit RGBA source into the top-left corner of a locked half-float RGBA
    // destination: (R, G, B) / 255 truncated to half, alpha 1.
    static void loadLUTDestStorage(const TavStorage2& source, TavStorage2& dest);
    // Fills the reverse table into the bottom half of a locked 1728 x 3456 half-float RGBA storage.
    static void generateRevLUT(TavStorage2& storage);

    // The mixing polynomial: the colour (R, G, B) of concentrations A, B, C and D = 1 − A − B − C.
    // Concentrations that sum above 1 are scaled to sum to 1 (D = 0).
    static std::array<float, 3> mixedColorForConcentrations(float a, float b, float c);

    static QString pigmentFunctionsSource();

    // --- The same model on the CPU ---------------------------------------------------------------
    // The forward table's bytes (512 x 512 RGBA, 2048 bytes a row), decoded once per process.
    static const std::vector<uint8_t>& forwardTableBytes();
    // Concentrations (c0, c1, c2) of a colour: inputs limited to 0..1, read trilinearly from the
    // forward table (red, then green, then blue).
    static std::array<float, 3> pigmentMixLookup(float red, float green, float blue);
    // The colour of four concentrations, not clamped.
    static std::array<float, 3> pigmentMixPolynomial(float c0, float c1, float c2, float c3);
    // A colour as paint: its four concentrations, and the residual the pigments cannot reach (the
    // colour as given minus the polynomial's colour of the concentrations).
    struct Pigments {
        std::array<float, 4> concentrations;
        std::array<float, 3> residual;
    };
    static Pigments pigmentsOfColor(const std::array<float, 3>& color);
    // Two colours' pigments mixed at weight w (0 gives a, 1 gives b), each channel clamped to 0..1.
    // Callers that mix the same colours often keep their pigments.
    static std::array<float, 3> mixPigments(const Pigments& a, const Pigments& b, float w);
    // Colours a and b mixed as paints at weight w. The residuals use the inputs as given, so
    // w = 0 gives a clamped.
    static std::array<float, 3> pigmentMix(const std::array<float, 3>& a, const std::array<float, 3>& b, float w)
    {
        return mixPigments(pigmentsOfColor(a), pigmentsOfColor(b), w);
    }
};
