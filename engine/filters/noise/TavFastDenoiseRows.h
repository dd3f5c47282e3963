#pragma once
// The CPU rows of the fast denoise: the work of its GL phases (TavFastDenoiseOperation.glsl) on
// RGBA 8-bit pixels. Pass 1 smooths in L*a*b* over the window, pass 2 (with "sharpen" above 0)
// re-sharpens pass 1's 8-bit result with the 3 × 3 kernel. Reads beyond the source take its
// nearest edge pixel, as the GL's clamped texture does.
//
// Pass 1 runs offset by offset over a whole row at once: for each candidate offset every
// pixel of the row weighs the candidate at that offset, so the weights of a row are vectors of
// independent lanes, and a candidate's patch distance is the sum of three column distances that
// neighbouring pixels share. Each worker keeps the source rows it converted to L*a*b* for the
// next rows of its band.

#include "engine/gpu/TavCPURows.h"

#include <cstdint>

class TavFastDenoiseRows {
public:
    struct Settings {
        // Level pixels, at least 1: the window is |x|, |y| < radius.
        int lumaRadius = 1;
        int chromaRadius = 1;
        // The lightness weight's threshold tL = (threshold / 255)².
        float lightnessThreshold = 0;
        bool patch = false;
        float sharpen = 0;
        // The run these settings are for (newRun): rows keep converted source rows within one.
        uint64_t run = 0;
    };
    static uint64_t newRun();

    static constexpr int64_t kFormat = 5;

    void setSettings(const Settings& settings) { m_settings = settings; }
    int passes() const { return m_settings.sharpen > 0 ? 2 : 1; }
    void processRow(const TavCPURowPass& pass, int y) const;

private:
    void smoothRow(const TavCPURowPass& pass, int y) const;
    void sharpenRow(const TavCPURowPass& pass, int y) const;

    Settings m_settings;
};
