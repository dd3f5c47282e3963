#pragma once
// The CPU rows of the bloom's apply (every pixel blurred, two phases): the work of its GL phases
// (TavBloomOperation.glsl) on RGBA 8-bit pixels. Pass 1 thresholds every pixel, blurs the
// premultiplied result along rows and stores it straight in 8 bits, as the GL phase's texture
// keeps it; pass 2 blurs that along columns, shapes the glow with the burn curve and composites
// it over the unblurred source, which is input 1 of the run. Reads beyond a pass's source take
// its nearest edge pixel, as the GL's clamped texture does.

#include "engine/gpu/TavCPURows.h"

#include <vector>

class TavBloomRows {
public:
    struct Settings {
        std::vector<float> taps{1.0f};   // the centre first
        float norm = 1;                  // 2 × curveSum + 1
        float threshold = 0;
        int colorMode = 2;
        float burn = 0;
        int blending = 3;
        float opacity = 1;
    };

    void setSettings(Settings settings) { m_settings = std::move(settings); }
    // The unblurred layer the last pass composites over, pixel for pixel with pass 1's source.
    void setOriginal(const TavCPUPixels& original) { m_original = original; }
    void processRow(const TavCPURowPass& pass, int y) const;

private:
    void blurAlongRow(const TavCPURowPass& pass, int y) const;
    void blurAlongColumnAndComposite(const TavCPURowPass& pass, int y) const;

    Settings m_settings;
    TavCPUPixels m_original;
};
