#pragma once
// The CPU rows of the clouds (TavCloudsOperation), its GL pass on RGBA 8-bit pixels.
//
// The shader hashes the four lattice corners around every pixel for every octave and channel. Along
// one row the corners are shared by all the pixels of a cell, so each row hashes every corner
// column it meets once, folds the column's two corners with the row's vertical fade into one line
// in x, and each pixel mixes the lines of the columns left and right of it. The hash is the
// shader's pixel noise in float (TavNoiseLanes): its bits differ from a GPU's, but one machine
// gives overlapping tiles, the levels and the preview and the apply the same clouds.

#include "engine/gpu/TavCPURows.h"

#include <array>

class TavCloudsRows {
public:
    static constexpr int kMostOctaves = 10;

    struct Settings {
        // The first octave's cells in document pixels ("size", 1 or more), stretched across by
        // "ratio" above 0 and down by "ratio" below 0; each octave has twice the cells of the one
        // before.
        float size = 100;
        float ratio = 0;
        float imageWidth = 1, imageHeight = 1;
        int octaves = 1;
        float details = 0;
        float brightness = 0, contrast = 0;
        bool turbulence = false, colors = false, seamless = false;
        int blending = 1;
        float randomSeed = 0;
        // Document pixels per pixel of the level.
        float documentScale = 1;
    };

    void setSettings(const Settings& settings);
    void processRow(const TavCPURowPass& pass, int y) const;

    // Each octave's cells across the image (whole numbers for a seamless cloud), its offset of the
    // lattice in document pixels and its weight.
    struct Octave {
        float cellsX, cellsY;
        float offsetX, offsetY;
        float weight;
    };

private:
    Settings m_settings;
    std::array<Octave, kMostOctaves> m_octaves{};
    float m_weightSum = 1;
};
