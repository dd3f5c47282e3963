#pragma once
// Conversions of one colour between RGB and the engine's other colour models. All values are
// doubles; RGB, HSB, HSL and CMYK components and the hue are fractions in 0..1 (hue 0 red,
// 1/3 green, 2/3 blue). RGB is sRGB with its transfer curve; Lab is relative to the D65 white
// (L 0..100, a and b signed); the normalised Lab form is L/100, (a + 128)/255, (b + 128)/255.
// Inputs are clamped to 0..1 where the model is bounded (NaN counts as 0). No state: callable
// from any thread.

void TavRGBToHSB(double r, double g, double b, double* h, double* s, double* v);
void TavHSBToRGB(double h, double s, double v, double* r, double* g, double* b);
void TavRGBToHSL(double r, double g, double b, double* h, double* s, double* l);
void TavHSLToRGB(double h, double s, double l, double* r, double* g, double* b);
void TavRGBToCMYK(double r, double g, double b, double* c, double* m, double* y, double* k);
void TavCMYKToRGB(double c, double m, double y, double k, double* r, double* g, double* b);
void TavRGBToLab(double r, double g, double b, double* L, double* a, double* bStar);
void TavLabToRGB(double L, double a, double bStar, double* r, double* g, double* b);
void TavRGBToNormalizedLab(double r, double g, double b, double* L, double* a, double* bStar);
void TavNormalizedLabToRGB(double L, double a, double bStar, double* r, double* g, double* b);
double TavRGBToHue(double r, double g, double b);
