#pragma once
// Cubic sampling on alpha-weighted colour over the 4 × 4 pixels around a position, with the
// Mitchell–Netravali family of cubics; each subclass fixes its B and C. Overshoot next to sharp
// edges is limited to 0..255.

#include "engine/storage/TavSampler.h"

#include <vector>

class TavPremultipliedWindow;

// The cubic of the Mitchell–Netravali family with one B and C, its coefficients worked out once.
// Each coefficient is the same expression of B and C wherever it is used, so the value is the
// same double whether it is computed here or inline.
struct TavCubicPolynomial {
    TavCubicPolynomial(double b, double c)
        : k0(b / 6.0), k1(1.0 - b / 3.0), k2(-b / 2.0 - c), k3(b / 2.0 + c), k4(b / 2.0 + 2.0 * c),
          k5(2.0 * b + c - 3.0), k6(3.0 - 5.0 * b / 2.0 - 2.0 * c), k7(c), k8(-b / 6.0 - c), k9(2.0 - 3.0 * b / 2.0 - c),
          k10(3.0 * b / 2.0 + c - 2.0), k11(b / 6.0 + c)
    {
    }

    // The cubic through samples p0..p3 at t in 0..1 between p1 and p2.
    double valueAt(double p0, double p1, double p2, double p3, double t) const
    {
        return k0 * p0 + k1 * p1 + k0 * p2 + t * (k2 * p0 + k3 * p2) + t * t * (k4 * p0 + k5 * p1 + k6 * p2 - k7 * p3) +
               t * t * t * (k8 * p0 + k9 * p1 + k10 * p2 + k11 * p3);
    }
    // The same for the four components of four premultiplied pixels at once (one lane each).
    void valuesAt(const double* p0, const double* p1, const double* p2, const double* p3, double t, double* out) const
    {
        for (int c = 0; c < 4; ++c) out[c] = valueAt(p0[c], p1[c], p2[c], p3[c], t);
    }

    double k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11;
};

class TavCubicSampler : public TavSampler {
public:
    // The 4 × 4 pixels around (x − 0.5, y − 0.5), read with the edge mode and weighted by
    // alpha; straight alpha out, (0, 0, 0, 0) where no alpha is left.
    uint32_t sampleAt(double x, double y) const;
    uint32_t sampleAtXAndY(double x, double y) const override { return sampleAt(x, y); }

    // sampleAt with the neighbourhood read from a window made of this sampler's pixels (and
    // edge mode) when the window holds it: the same result without a read or a weighting per
    // neighbour.
    uint32_t sampleAtInWindow(double x, double y, const TavPremultipliedWindow& window) const;

    // Samples over a grid of positions whose x depends only on the column and y only on the row,
    // as scales, shifts and mirrors place them: each window row the grid reads is filtered along
    // x once per column and shared by every grid row that reads it, where sampleAtInWindow
    // filters four rows per sample. The samples are sampleAtInWindow's, bit for bit. The grid
    // reads the sampler, the window and the column positions it is given while it is used, and
    // keeps its filtered rows in `memory`, which the caller keeps for the next grid.
    class Grid {
    public:
        Grid(const TavCubicSampler& sampler, const TavPremultipliedWindow& window, const double* xs, int columns,
             std::vector<double>& memory);

        // The samples at (xs[j], y) for every column j, into out[0 … columns − 1].
        void sampleRow(double y, uint32_t* out);

    private:
        const double* filteredRow(int y);

        const TavCubicSampler& m_sampler;
        const TavPremultipliedWindow& m_window;
        const double* m_xs;
        int m_columns;
        std::vector<Cell> m_cells;      // of each column
        bool m_windowHoldsColumns;      // every column's four neighbours
        std::vector<uint8_t> m_filtered;  // per window row
        double* m_rows;                 // the window rows filtered along x, four components per column
    };

    // The cubic through samples p0..p3 at t in 0..1 between p1 and p2.
    static double cubicBCValueJJp1Jp2BCDx(double p0, double p1, double p2, double p3, double b, double c, double t)
    {
        return TavCubicPolynomial(b, c).valueAt(p0, p1, p2, p3, t);
    }

protected:
    TavCubicSampler(const TavStorage2& storage, double b, double c);

private:
    // The sample from the premultiplied components of its 4 × 4 neighbourhood: rows[j] holds
    // the four pixels of row j, four components each.
    uint32_t sampleOfNeighbourhood(const double* const rows[4], double dx, double dy) const;
    // The packed pixel of interpolated premultiplied components.
    uint32_t pixelOfValues(const double values[4]) const;

    const TavCubicPolynomial m_cubic;
};
