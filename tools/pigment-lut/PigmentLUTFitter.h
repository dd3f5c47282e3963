#pragma once
// Fits the forward pigment table: for a colour, the concentrations A, B, C (in 1/255 steps,
// A + B + C <= 1) whose colour under the mixing polynomial lies nearest to it in RGB. Colours the
// polynomial cannot reach get the nearest colour it can reach.
//
// The search is deterministic: a brute-force pass over a coarse lattice of the simplex, then a
// descent on the full 1/255 lattice from the coarse winner; ties keep the first candidate found.

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

class PigmentLUTFitter {
public:
    using Concentrations = std::array<int, 3>;

    PigmentLUTFitter();

    Concentrations concentrationsForColor(const std::array<float, 3>& color) const;
    // The 512 x 512 RGBA8888 forward table: 8 x 8 tiles of 64 x 64, tile = blue step,
    // x = red step, y = green step; pixel (A, B, C, 255).
    QImage forwardTable() const;

private:
    static float distance(const std::array<float, 3>& color, const Concentrations& concentrations);

    // The coarse lattice and its colours, one array per channel so the scan vectorises.
    std::vector<Concentrations> m_candidates;
    std::vector<float> m_red, m_green, m_blue;
};
