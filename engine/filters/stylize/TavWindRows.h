#pragma once
// The CPU rows of the wind (TavWindOperation), the work of its two GL phases on RGBA 8-bit pixels.
//
// Pass 1 draws the random map: the shader's pixel noise, the same formula in float from the same
// document position and seed, so that overlapping tiles and the preview and the apply of one
// machine agree (its bits differ from a GPU's, whose sine differs too). Pass 2 reads that map and
// the gathered source (input 2) and walks every pixel's steps upwind as the GL phase 2 does, a
// vector register of neighbouring pixels at a time: each lane walks its own pixel's steps, and
// only the steps where some lane meets a streak origin read the map and blend.

#include "engine/gpu/TavCPURows.h"

#include <cstdint>
#include <vector>

class TavWindRows {
public:
    struct Settings {
        // The walk in level pixels, n + 1 steps of one pixel ("lengthParam").
        int length = 0;
        // 1 linear along the angle, 2 inward, 3 outward.
        int mode = 1;
        float angle = 0;
        bool dark = false;
        bool forceNearest = false;
        // The centre of modes 2 and 3 and the larger side of the image, in document pixels.
        float centerX = 0, centerY = 0;
        float largerSide = 1;
        // Document pixels per pixel of the level.
        float documentScale = 1;
        float randomSeed = 0;
    };

    void setSettings(const Settings& settings);
    void processRow(const TavCPURowPass& pass, int y) const;

    // One step of the linear walk, the same for every pixel: the first of the texels it reads,
    // relative to the pixel, and the weights of its right and lower neighbours (0 for a nearest read).
    struct Step {
        int dx, dy;
        float fx, fy;
    };

private:
    void mapRow(const TavCPURowPass& pass, int y) const;
    void streakRow(const TavCPURowPass& pass, int y) const;

    Settings m_settings;
    // The linear walk's steps, 0 … length.
    std::vector<Step> m_steps;
    bool m_linearNearest = true;
};
