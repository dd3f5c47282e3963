/*
 * Inverts the pigment mixing by search. The constructor evaluates the mixed colour once for every
 * coarse lattice point, concentrationsForColor scans those colours for the nearest one and then
 * walks downhill on the fine lattice, and forwardTable asks that question for a 64 x 64 x 64 grid
 * of colours. The candidate arrays are filled in the constructor and only read afterwards, so the
 * parallel workers share one fitter without a lock.
 */
#include "PigmentLUTFitter.h"

#include "engine/gpu/TavPigmentLUT.h"
#include "platform/TavParallel.h"

#include <limits>

namespace {

constexpr int kSteps = 255;       // concentrations are stored as 8-bit fractions
// 5 divides 255, so the lattice reaches 255 itself and has points on the face A + B + C = 255; a
// step of 4 would stop at 252.
constexpr int kCoarseStep = 5;    // the brute-force lattice: 52 levels per concentration
constexpr int kGridSteps = 64;    // grid colours per channel
constexpr int kTilesPerRow = 8;

std::array<float, 3> colorOf(const PigmentLUTFitter::Concentrations& p)
{
    return TavPigmentLUT::mixedColorForConcentrations(float(p[0]) / kSteps, float(p[1]) / kSteps,
                                                      float(p[2]) / kSteps);
}

bool onLattice(const PigmentLUTFitter::Concentrations& p)
{
    return p[0] >= 0 && p[1] >= 0 && p[2] >= 0 && p[0] + p[1] + p[2] <= kSteps;
}

// Moves along one concentration, and trades between two (which keeps D, so that the descent can
// slide along the face D = 0 where the most saturated colours lie).
constexpr int kDirections[12][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}, {0, 0, 1},  {0, 0, -1},
                                    {1, -1, 0}, {-1, 1, 0}, {1, 0, -1}, {-1, 0, 1}, {0, 1, -1}, {0, -1, 1}};

}  // namespace

PigmentLUTFitter::PigmentLUTFitter()
{
    for (int c = 0; c <= kSteps; c += kCoarseStep)
        for (int b = 0; b + c <= kSteps; b += kCoarseStep)
            for (int a = 0; a + b + c <= kSteps; a += kCoarseStep) {
                const Concentrations p{a, b, c};
                const auto rgb = colorOf(p);
                // One index means the same point in all four arrays, so they must grow together.
                m_candidates.push_back(p);
                m_red.push_back(rgb[0]);
                m_green.push_back(rgb[1]);
                m_blue.push_back(rgb[2]);
            }
}

float PigmentLUTFitter::distance(const std::array<float, 3>& color, const Concentrations& concentrations)
{
    const auto rgb = colorOf(concentrations);
    const float dr = rgb[0] - color[0], dg = rgb[1] - color[1], db = rgb[2] - color[2];
    // Left squared: only the order of distances matters, and the root would not change it.
    return dr * dr + dg * dg + db * db;
}

PigmentLUTFitter::Concentrations PigmentLUTFitter::concentrationsForColor(const std::array<float, 3>& color) const
{
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        const float dr = m_red[i] - color[0], dg = m_green[i] - color[1], db = m_blue[i] - color[2];
        const float d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earlier candidate on a tie. A NaN in the colour never
        // compares less, so the result is then candidate 0, {0, 0, 0}.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }

    // Steepest descent on the full lattice with shrinking steps.
    Concentrations current = m_candidates[best];
    bestDistance = distance(color, current);
    // The steps run 5, 2, 1; halving 1 gives 0 and ends the loop.
    for (int step = kCoarseStep; step >= 1; step /= 2) {
        // Repeats one step size until no direction helps. It terminates because each accepted move
        // strictly lowers bestDistance on a finite lattice.
        for (bool improved = true; improved;) {
            improved = false;
            Concentrations next = current;
            for (const auto& direction : kDirections) {
                // All twelve moves start from current, so the best one wins, not the first. At
                // step 5 a trade takes (100, 155, 0) to (105, 150, 0), while raising A alone would
                // sum to 260 and be rejected.
                const Concentrations candidate{current[0] + step * direction[0], current[1] + step * direction[1],
                                               current[2] + step * direction[2]};
                if (!onLattice(candidate)) continue;
                const float d = distance(color, candidate);
                if (d < bestDistance) {
                    bestDistance = d;
                    next = candidate;
                    improved = true;
                }
            }
            current = next;
        }
    }
    return current;
}

QImage PigmentLUTFitter::forwardTable() const
{
    constexpr int size = kGridSteps * kTilesPerRow;
    QImage image(size, size, QImage::Format_RGBA8888);
    uchar* const bits = image.bits();  // detached once here, before the workers write rows
    const qsizetype bytesPerLine = image.bytesPerLine();
    // One index per grid colour row: blue step and green step; the row runs over red.
    TavParallel::apply(size_t(kGridSteps) * kGridSteps, [&](size_t index) {
        const int blue = int(index / kGridSteps);
        const int green = int(index % kGridSteps);
        const int x0 = (blue % kTilesPerRow) * kGridSteps;
        // Index 650 is blue 10, green 10: tile column 2 and tile row 1, so x0 = 128 and y = 74. No
        // two indices share a run of pixels, so workers never write the same bytes.
        const int y = (blue / kTilesPerRow) * kGridSteps + green;
        uchar* row = bits + y * bytesPerLine + 4 * x0;
        for (int red = 0; red < kGridSteps; ++red) {
            // Dividing by 63 rather than 64 puts the first and last steps exactly on 0 and 1.
            const auto p = concentrationsForColor({float(red) / (kGridSteps - 1), float(green) / (kGridSteps - 1),
                                                   float(blue) / (kGridSteps - 1)});
            for (int channel = 0; channel < 3; ++channel) row[4 * red + channel] = uchar(p[channel]);
            row[4 * red + 3] = 255;
        }
    });
    return image;
}
