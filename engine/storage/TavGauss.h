#pragma once
// A smooth fall-off from 1 to 0 kept as a table, read with linear interpolation. The soft edges
// of round and square brush tips are shaped with it. Read-only once made: safe to share
// between threads.

#include <vector>

class TavGauss {
public:
    TavGauss() { makeGaussianCurve(); }
    // The one table every tip reads: it never changes, and filling it costs more than rendering
    // a small tip.
    static const TavGauss& shared();

    // Fills the table: entry i is the raised-cosine step at 1 − (1 − (i + 1)/16600)^1.66.
    void makeGaussianCurve();

    // The raised-cosine step (1 − cos((1 − x)π)) / 2: 1 at x = 0, 0 at x = 1.
    static double sinusCurve(double x);

    // The fall-off at x in 0..1: x below 0 (and NaN) reads as 0, x above 1 as 1, where the value is 0.
    float valueFor(float x) const;

    // Storage length for a nominal length: the table spans 1.66 times the nominal length.
    static int fixedLengthForLength(int length);

    int length() const { return static_cast<int>(m_curve.size()); }

private:
    std::vector<float> m_curve;
};
