/*
 * Computes with 3 x 3 matrices by value: the functions build a new result and leave their
 * arguments alone, so a result may be assigned back to an argument. The eigenvalue function is
 * built from the others, and the eigenvector function expects a matrix with such an eigenvalue
 * already taken off its diagonal.
 */
#include "util/TavMatrix3.h"

#include <cmath>
#include <numbers>

namespace {

double determinant(const TavMatrix3& a)
{
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0))
        + a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

TavMatrix3 identity()
{
    TavMatrix3 i;
    i(0, 0) = i(1, 1) = i(2, 2) = 1;
    return i;
}

} // namespace

TavMatrix3 TavMatrix3Invert(const TavMatrix3& a)
{
    const double det = determinant(a);
    TavMatrix3 r;
    r(0, 0) = (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) / det;
    r(0, 1) = -(a(0, 1) * a(2, 2) - a(0, 2) * a(2, 1)) / det;
    r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det;
    r(1, 0) = -(a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) / det;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det;
    r(1, 2) = -(a(0, 0) * a(1, 2) - a(0, 2) * a(1, 0)) / det;
    r(2, 0) = (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) / det;
    r(2, 1) = -(a(0, 0) * a(2, 1) - a(0, 1) * a(2, 0)) / det;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det;
    return r;
}

TavMatrix3 TavMatrix3Multiply(const TavMatrix3& a, const TavMatrix3& b)
{
    TavMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
    return r;
}

TavMatrix3 TavMatrix3Add(const TavMatrix3& a, const TavMatrix3& b)
{
    TavMatrix3 r;
    for (size_t i = 0; i < 9; ++i) r.m[i] = a.m[i] + b.m[i];
    return r;
}

TavMatrix3 TavMatrix3Scale(const TavMatrix3& a, double s)
{
    TavMatrix3 r;
    for (size_t i = 0; i < 9; ++i) r.m[i] = a.m[i] * s;
    return r;
}

TavMatrix3 TavMatrix3Transpose(const TavMatrix3& a)
{
    TavMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r(i, j) = a(j, i);
    return r;
}

TavVector3 TavMatrix3MultiplyVector(const TavMatrix3& a, const TavVector3& v)
{
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Shifts the matrix by its mean eigenvalue q and scales it by p, so that one angle gives all three
// values. They come as largest, smallest, middle, not sorted: diag(1, 2, 3) has q = 2, r = 0 and
// phi = 30 degrees, which gives 3, 1, 2.
std::array<double, 3> TavMatrix3SymmetricEigenvalues(const TavMatrix3& a)
{
    const double q = (a(0, 0) + a(1, 1) + a(2, 2)) / 3;
    const TavMatrix3 b = TavMatrix3Add(a, TavMatrix3Scale(identity(), -q));
    const TavMatrix3 bb = TavMatrix3Multiply(b, b);
    const double p = std::sqrt((bb(0, 0) + bb(1, 1) + bb(2, 2)) / 6);
    const double r = determinant(TavMatrix3Scale(b, 1 / p)) / 2;
    // Rounding can push r just past -1 or 1, where acos would give NaN.
    const double phi = r <= -1 ? std::numbers::pi / 3 : r >= 1 ? 0 : std::acos(r) / 3;
    return {q + 2 * p * std::cos(phi), q + 2 * p * std::cos(phi + 2 * std::numbers::pi / 3),
            q + 2 * p * std::cos(phi + 4 * std::numbers::pi / 3)};
}

// Sets x = 1, takes b = bPrime * a + c from the last row and puts it into the middle row to find
// a. Rows (-2, 1, 0) and (-3, 0, 1) give a = 2, b = 3. Both divisors must be non-zero, and an
// eigenvector with x = 0 cannot be expressed.
TavVector3 TavMatrix3Eigenvector(const TavMatrix3& n)
{
    const double c = -n(2, 0) / n(2, 2);
    const double bPrime = -n(2, 1) / n(2, 2);
    const double a = -(n(1, 2) * c + n(1, 0)) / (n(1, 2) * bPrime + n(1, 1));
    const double b = bPrime * a + c;
    const double length = std::sqrt(1 + a * a + b * b);
    return {1 / length, a / length, b / length};
}
