/*
 * Converts single colours between RGB and HSB, HSL, CMYK and Lab by plain arithmetic; no ICC
 * profile takes part. Bounded inputs pass through clamp01 first, and the hue models share hueOf on
 * the way out and sextantPosition on the way back. The Lab pair goes through linear light and XYZ,
 * and the normalised forms only rescale around it. Inputs are taken by value, so a result may
 * overwrite the variable an input came from, but the result pointers of one call must be distinct.
 */
#include "engine/storage/TavColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN becomes 0 as well, so that no later step indexes or converts a NaN.
double clamp01(double x)
{
    if (!(x > 0.0)) return 0.0;
    return x > 1.0 ? 1.0 : x;
}

// Lab's intermediate values are rounded to float through this; keeping them in double would change
// the last digits of the results.
float single(double x) { return static_cast<float>(x); }

// Hue of clamped components; 0 for greys, otherwise in 0..1 and never exactly 1.
double hueOf(double r, double g, double b, double max, double delta)
{
    if (delta == 0.0) return 0.0;
    double h;
    if (r == max) h = (g - b) / delta;
    else if (g == max) h = (b - r) / delta + 2.0;
    else h = (r - g) / delta + 4.0;
    h /= 6.0;
    // Reds leaning to blue come out negative and wrap: (0.5, 0, 0.25) gives -0.5 / 6, which
    // becomes about 0.917.
    if (h < 0.0) h += 1.0;
    return h;
}

// 6h, except that a full turn is hue 0.
double sextantPosition(double h)
{
    h = clamp01(h);
    // Without this, hue 1 would reach position 6, fall into the default case with fraction 0 and
    // turn red into magenta.
    return h == 1.0 ? 0.0 : 6.0 * h;
}

constexpr double kWhiteX = 95.047;
constexpr double kWhiteY = 100.0;
constexpr double kWhiteZ = 108.883;

double linearised(double u) { return u > 0.04045 ? std::pow((u + 0.055) / 1.055, 2.4) : u / 12.92; }

// Out-of-gamut Lab colours bring negative values here; they take the linear branch, so pow does
// not get a negative base.
double encoded(double u) { return u > 0.0031308 ? 1.055 * std::pow(u, 1.0 / 2.4) - 0.055 : 12.92 * u; }

// The linear branch starts at 16 / 116 for t = 0, which is what makes black come out at L = 0.
float labF(float t) { return single(t > 0.008856 ? std::cbrt(static_cast<double>(t)) : 7.787 * t + 16.0 / 116.0); }

float labFInverse(float t)
{
    // The limit applies to the cube, the value before labF, so both directions change branch at
    // the same place.
    const double cube = static_cast<double>(t) * t * t;
    return single(cube > 0.008856 ? cube : (t - 16.0 / 116.0) / 7.787);
}

}  // namespace

void TavRGBToHSB(double r, double g, double b, double* h, double* s, double* v)
{
    r = clamp01(r), g = clamp01(g), b = clamp01(b);
    const double max = std::max({r, g, b});
    const double delta = max - std::min({r, g, b});
    *v = max;
    *s = delta == 0.0 ? 0.0 : delta / max;
    *h = hueOf(r, g, b, max, delta);
}

void TavHSBToRGB(double h, double s, double v, double* r, double* g, double* b)
{
    s = clamp01(s), v = clamp01(v);
    if (s == 0.0) {
        *r = *g = *b = v;
        return;
    }
    const double h6 = sextantPosition(h);
    const double i = std::floor(h6);
    const double f = h6 - i;
    const double p = (1.0 - s) * v;
    const double q = (1.0 - s * f) * v;
    const double t = (1.0 - (1.0 - f) * s) * v;
    // Hue 0.25 with s = v = 1 gives h6 = 1.5, so i = 1, f = 0.5, p = 0 and q = 0.5: the colour
    // (0.5, 1, 0).
    switch (static_cast<int>(i)) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
    }
}

void TavRGBToHSL(double r, double g, double b, double* h, double* s, double* l)
{
    r = clamp01(r), g = clamp01(g), b = clamp01(b);
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    *l = (max + min) / 2.0;
    // Testing for grey first also keeps black and white from dividing by zero. (1, 0.5, 0.5) has
    // the sum 1.5 and saturation 0.5 / (2 - 1.5) = 1.
    if (delta == 0.0) *s = 0.0;
    else *s = max + min < 1.0 ? delta / (max + min) : delta / (2.0 - max - min);
    *h = hueOf(r, g, b, max, delta);
}

void TavHSLToRGB(double h, double s, double l, double* r, double* g, double* b)
{
    s = clamp01(s), l = clamp01(l);
    if (s == 0.0) {
        *r = *g = *b = l;
        return;
    }
    *r = *g = *b = 0.0;
    const double vmax = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    // Lightness 0 ends here as black, before the division by vmax below.
    if (vmax <= 0.0) return;
    const double h6 = sextantPosition(h);
    const int sextant = static_cast<int>(h6);
    const double f = h6 - sextant;
    const double m = 2.0 * l - vmax;
    const double sv = (vmax - m) / vmax;
    const double step = vmax * sv * f;
    const double mid1 = m + step;
    const double mid2 = vmax - step;
    switch (sextant) {
    case 0: *r = vmax, *g = mid1, *b = m; break;
    case 1: *r = mid2, *g = vmax, *b = m; break;
    case 2: *r = m, *g = vmax, *b = mid1; break;
    case 3: *r = m, *g = mid2, *b = vmax; break;
    case 4: *r = mid1, *g = m, *b = vmax; break;
    default: *r = vmax, *g = m, *b = mid2; break;
    }
}

void TavRGBToCMYK(double r, double g, double b, double* c, double* m, double* y, double* k)
{
    const double c0 = 1.0 - clamp01(r);
    const double m0 = 1.0 - clamp01(g);
    const double y0 = 1.0 - clamp01(b);
    const double black = std::min({c0, m0, y0});
    *k = black;
    // Full black would divide 0 by 0 below. Otherwise the shared ink moves to k: (0.5, 0.25, 0)
    // has inks 0.5, 0.75, 1, so k = 0.5 and c, m, y = 0, 0.5, 1.
    if (black == 1.0) {
        *c = *m = *y = 0.0;
        return;
    }
    *c = (c0 - black) / (1.0 - black);
    *m = (m0 - black) / (1.0 - black);
    *y = (y0 - black) / (1.0 - black);
}

void TavCMYKToRGB(double c, double m, double y, double k, double* r, double* g, double* b)
{
    const double white = 1.0 - clamp01(k);
    *r = (1.0 - clamp01(c)) * white;
    *g = (1.0 - clamp01(m)) * white;
    *b = (1.0 - clamp01(y)) * white;
}

void TavRGBToLab(double r, double g, double b, double* L, double* a, double* bStar)
{
    const double lr = linearised(clamp01(r)) * 100.0;
    const double lg = linearised(clamp01(g)) * 100.0;
    const double lb = linearised(clamp01(b)) * 100.0;
    // The rows for X and Z sum to 95.05 and 108.9 for white, slightly off the white constants, so
    // white gets a near 0.005 and b near -0.01, not exact zeros.
    const float X = single(0.4124 * lr + 0.3576 * lg + 0.1805 * lb);
    const float Y = single(0.2126 * lr + 0.7152 * lg + 0.0722 * lb);
    const float Z = single(0.0193 * lr + 0.1192 * lg + 0.9505 * lb);
    const float fx = labF(single(X / kWhiteX));
    const float fy = labF(single(Y / kWhiteY));
    const float fz = labF(single(Z / kWhiteZ));
    *L = 116.0 * fy - 16.0;
    *a = 500.0 * static_cast<double>(fx - fy);
    *bStar = 200.0 * static_cast<double>(fy - fz);
}

void TavLabToRGB(double L, double a, double bStar, double* r, double* g, double* b)
{
    const float fy = single((L + 16.0) / 116.0);
    const float fx = single(fy + a / 500.0);
    const float fz = single(fy - bStar / 200.0);
    // Dividing by 100 brings the values to the 0..1 scale that encoded expects; Y needs no factor
    // because its white is 100.
    const double X = labFInverse(fx) * kWhiteX / 100.0;
    const double Y = labFInverse(fy);
    const double Z = labFInverse(fz) * kWhiteZ / 100.0;
    const float lr = single(3.2406 * X - 1.5372 * Y - 0.4986 * Z);
    const float lg = single(-0.9689 * X + 1.8758 * Y + 0.0415 * Z);
    const float lb = single(0.0557 * X - 0.2040 * Y + 1.0570 * Z);
    *r = clamp01(encoded(lr));
    *g = clamp01(encoded(lg));
    *b = clamp01(encoded(lb));
}

void TavRGBToNormalizedLab(double r, double g, double b, double* L, double* a, double* bStar)
{
    // Neutral a and b become 128 / 255, about 0.502. Nothing is clamped, so values outside
    // -128..127 leave 0..1.
    TavRGBToLab(r, g, b, L, a, bStar);
    *L /= 100.0;
    *a = (*a + 128.0) / 255.0;
    *bStar = (*bStar + 128.0) / 255.0;
}

void TavNormalizedLabToRGB(double L, double a, double bStar, double* r, double* g, double* b)
{
    TavLabToRGB(100.0 * L, 255.0 * a - 128.0, 255.0 * bStar - 128.0, r, g, b);
}

double TavRGBToHue(double r, double g, double b)
{
    r = clamp01(r), g = clamp01(g), b = clamp01(b);
    const double max = std::max({r, g, b});
    return hueOf(r, g, b, max, max - std::min({r, g, b}));
}
