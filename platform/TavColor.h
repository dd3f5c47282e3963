#pragma once
// The engine's colour value: four doubles in 0..1, compared exactly.
// A grey colour stores its white level in all three colour components, so the
// red, green and blue accessors all answer it.

#include <QMetaType>

struct TavColor {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    constexpr TavColor() = default;
    constexpr TavColor(double red, double green, double blue, double alpha) : r(red), g(green), b(blue), a(alpha) {}
    static constexpr TavColor grey(double white, double alpha) { return {white, white, white, alpha}; }
    static constexpr TavColor clear() { return {0, 0, 0, 0}; }
    static constexpr TavColor black() { return {0, 0, 0, 1}; }
    static constexpr TavColor white() { return {1, 1, 1, 1}; }

    constexpr double red() const { return r; }
    constexpr double green() const { return g; }
    constexpr double blue() const { return b; }
    constexpr double alpha() const { return a; }

    friend constexpr bool operator==(const TavColor&, const TavColor&) = default;
};

Q_DECLARE_METATYPE(TavColor)
