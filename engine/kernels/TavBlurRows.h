#pragma once
// The CPU rows of the separable blurs (gaussian and box, applied and previewed): the work of
// their GL phases, done as the framework's passes of rows (TavCPURows) on RGBA 8-bit pixels.
//
// Pass 1 weighs along rows the premultiplied pixels s apart around each pixel (taps[0] the
// centre, taps[i] the pair i steps away), divides by the norm and rounds the straight colour to
// 8 bits as the GL phase's texture does; it keeps each result premultiplied as the 16-bit
// products of its 8-bit values, so that pass 2 reads exactly the values the GL phase 2 samples.
// Pass 2 does the same along columns into straight 8-bit colour. Where s > 1 (the preview) only
// the pixels at multiples of s in the level's pixel grid matter: passes 1 and 2 compute those
// alone, kept packed at the start of their rows, and pass 3 mixes every pixel bilinearly from the
// four grid pixels around it.

#include "engine/gpu/TavCPURows.h"

#include <cstdint>
#include <vector>

class TavBlurRows {
public:
    // What a read beyond the source gives: its nearest border pixel, or transparency.
    enum class Outside { NearestPixel, Clear };

    struct Kernel {
        std::vector<float> taps{1.0f};
        float norm = 1;
        int spacing = 1;
        Outside outside = Outside::NearestPixel;
        // Pass 1 reads every alpha inverted.
        bool invertAlpha = false;
        // Pass 2 steepens the blurred alpha, 1 making every pixel the blur reaches opaque.
        float hardness = 0;
    };

    // The RGBA 8-bit pixels the rows read and write; other formats have no CPU rows.
    static constexpr int64_t kFormat = 5;
    // The format of pass 1's target: the 16-bit premultiplied products.
    static constexpr int64_t kPremultipliedFormat = 7;

    // A box of pairs taps on either side of the centre, the outermost weighing what samples
    // leaves of it (samples − (pairs − 1)), divided by 2 × samples + 1.
    static Kernel box(float samples, int pairs);
    static bool handlesFormats(int64_t inputFormat, int64_t outputFormat)
    {
        return inputFormat == kFormat && outputFormat == kFormat;
    }
    // 2 passes, 3 for a grid of spacing above 1; a grid of spacing 1 needs no mix.
    static int passesForSpacing(int spacing) { return spacing > 1 ? 3 : 2; }

    void setKernel(Kernel kernel) { m_kernel = std::move(kernel); }
    int64_t passFormat(int pass) const { return pass == 1 ? kPremultipliedFormat : kFormat; }
    void processRow(const TavCPURowPass& pass, int y) const;

private:
    void blurAlongRow(const TavCPURowPass& pass, int y) const;
    void blurAlongColumns(const TavCPURowPass& pass, int y) const;
    void mixFromGrid(const TavCPURowPass& pass, int y) const;

    Kernel m_kernel;
};
