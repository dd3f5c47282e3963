#pragma once
// The 3 x 3 matrix functions of the least-squares ellipse fit: nine doubles, row-major.

#include <array>
#include <cstddef>

struct TavMatrix3 {
    std::array<double, 9> m{};
    double operator()(int row, int column) const { return m[std::size_t(row * 3 + column)]; }
    double& operator()(int row, int column) { return m[std::size_t(row * 3 + column)]; }
};

struct TavVector3 {
    double x = 0, y = 0, z = 0;
};

// Adjugate over determinant. A singular matrix gives non-finite elements, which callers reject.
TavMatrix3 TavMatrix3Invert(const TavMatrix3& a);
TavMatrix3 TavMatrix3Multiply(const TavMatrix3& a, const TavMatrix3& b);
TavMatrix3 TavMatrix3Add(const TavMatrix3& a, const TavMatrix3& b);
TavMatrix3 TavMatrix3Scale(const TavMatrix3& a, double s);
TavMatrix3 TavMatrix3Transpose(const TavMatrix3& a);
TavVector3 TavMatrix3MultiplyVector(const TavMatrix3& a, const TavVector3& v);

// The three eigenvalues in closed trigonometric form, largest angle term first; valid for any
// matrix with three real eigenvalues.
std::array<double, 3> TavMatrix3SymmetricEigenvalues(const TavMatrix3& a);
// A unit vector (1, a, b)/|…| in the null space of n = M − λI, solved from its last two rows.
TavVector3 TavMatrix3Eigenvector(const TavMatrix3& n);
