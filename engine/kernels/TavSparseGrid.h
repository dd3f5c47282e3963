#pragma once
// The sparse grid of the fast blurs' live preview: a radius e in level pixels is computed only on
// the pixels whose coordinates are multiples of s = trunc(e / 20 + 1), with taps s pixels apart,
// and a last phase mixes every other pixel from the four grid pixels around it. The fast blurs
// share its growth and the rects their phases draw.

#include "platform/TavGeometry.h"

class TavSparseGrid {
public:
    // The grid spacing s in level pixels for a radius in level pixels.
    static float spacing(float levelRadius);
    // The output rect grown by trunc(radius / 20 + ceil(radius)) document pixels, rounded up to
    // whole level pixels, so that the grid and the gathered margins line up at every level.
    static TavRect sourceRect(const TavRect& rect, float radius, int level);
    // What phase of phases draws for the output rect: the rows of the first, the grid around the
    // output in the second of three (the interpolation reads one spacing beyond each pixel), the
    // output in the last.
    static TavRect phaseRect(const TavRect& rect, int phase, int phases, float radius, int level);
};
