#pragma once
// The drawable of the healing brush: it draws like the clone drawable and, when the stroke is
// committed, corrects the clone over the painted area by a membrane solve, so that the clone's
// texture takes on the colours around it: the correction U is the difference between the picture
// to heal into (S) and the clone (C) outside the painted area and smooth (Laplace's equation)
// inside it. Registered by name as "TavHealDrawable".
//
// The solve is red-black over-relaxation: each half-iteration updates the pixels of one parity,
// which read only pixels of the other, so the rows are split over the cores without changing the
// result; only the order in which the error is summed depends on the number of cores.

#include "engine/drawables/TavCloneDrawable.h"

#include <cstdint>
#include <vector>

// The correction of the healed area, three channels a pixel in 8-bit units, and the painted mask.
struct TavHealSolution {
    int width = 0;
    int height = 0;
    std::vector<float> correction;
    std::vector<uint8_t> painted;
};

class TavHealDrawable : public TavCloneDrawable {
public:
    static constexpr int kMaxIterations = 1500;

    static std::shared_ptr<TavDrawable3> newHealDrawable();
    Ptr makeEmpty() const override { return newHealDrawable(); }

    // Heals the clone source, then asks for the commit.
    void blit() override;
    // Corrects the clone source in the auxiliary drawable over the painted area.
    void finalizePaintedArea();

    // The over-relaxation factor (a quarter of it) and the error limit for an area of that size.
    static float relaxationForSize(int width, int height);
    static float errorLimitForWidth(int width);
    // Iterates until an iteration's error is below the limit or kMaxIterations have run, over the
    // given number of tasks; answers the iterations run.
    static int solve(TavHealSolution& solution, int cores);
    // One iteration: both half-iterations; its error.
    static float healLaplaceIterationSolutionMaskRelaxation(TavHealSolution& solution, float relaxation, int cores);
    // Task core's band of rows (the core-th of cores contiguous bands) of one half-iteration; its
    // error. Bands, not interleaved rows: neighbouring rows share cache lines across the band's
    // edge only, where interleaving would have every core write lines the next one reads.
    static double doLaplaceCoreCoresSolutionMaskRelaxationParity(int core, int cores, TavHealSolution& solution, float relaxation,
                                                                 int parity);

protected:
    TavHealDrawable() = default;
};
