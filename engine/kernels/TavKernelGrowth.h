#pragma once
// The two ways a kernel grows an output rect (document space) into the source rect it reads.

#include "platform/TavGeometry.h"

class TavKernelGrowth {
public:
    // The rect grown by reach document pixels on every side: at level L that is reach / 2^(L−1)
    // level pixels, exactly the reach of a length scaled to the level.
    static TavRect grownBy(const TavRect& rect, double reach);
    // The rect grown by margin document pixels rounded up to whole pixels of the level:
    // h × ceil(margin / h) with h = 2^(L−1), so that a kernel stepping whole level pixels finds
    // every pixel it reads inside the source.
    static TavRect grownToWholeLevelPixels(const TavRect& rect, double margin, int level);
    // The same with a margin of its own across and down.
    static TavRect grownToWholeLevelPixels(const TavRect& rect, double marginX, double marginY, int level);
    // The smallest rect of whole pixels of the level that holds the rect: a source read in the
    // level's grid must start on a pixel of it.
    static TavRect outwardToWholeLevelPixels(const TavRect& rect, int level);
    // What phase of a blur along rows (phase 1), then columns, draws for the output rect when the
    // last phase reads reach document pixels around every pixel it draws (0 when it draws the
    // output from the column pass itself): phase 1 every row over the columns the column pass
    // draws, phase 2 of three the output grown by reach, the last phase the output rect.
    static TavRect separablePhaseRect(const TavRect& rect, int phase, int phases, double reach);
};
