// Colour functions of the blend formulas. Luminosity weights: 0.299 red, 0.587 green, 0.114 blue.

float luminosity(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

// Luminosities closer than this count as equal. The rounding of the dot product in 32-bit floats
// stays far below it, and two distinct 8-bit colours differ by at least 0.001 / 255 (about
// 3.9e-6), so colours of equal luminosity tie however the rounding falls.
const float kLuminosityTie = 0.000001;

float getLuminosity(vec3 c)
{
    return luminosity(c);
}

float getSaturation(vec3 c)
{
    return max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b);
}

// Brings a colour back into 0..1 keeping its luminosity: channels below 0 are pulled towards the
// luminosity first, then channels above 1 (judged by the largest channel before that first step).
// A grey has nothing to pull towards and is only clamped.
vec3 clip(vec3 c)
{
    float l = luminosity(c);
    float n = min(min(c.r, c.g), c.b);
    float x = max(max(c.r, c.g), c.b);
    if (n < 0.0 && l > n) c = l + (c - l) * l / (l - n);
    if (x > 1.0 && x > l) c = l + (c - l) * (1.0 - l) / (x - l);
    return clamp(c, 0.0, 1.0);
}

// The hue of base with the saturation of other; the smallest channel of the result is 0.
vec3 setSaturation(vec3 base, vec3 other)
{
    float m = min(min(base.r, base.g), base.b);
    float s = getSaturation(base);
    if (s == 0.0) return base - m;
    return (base - m) * getSaturation(other) / s;
}

// The colour of other moved to the luminosity of base.
vec3 setLuminosity(vec3 base, vec3 other)
{
    return clip(other + (luminosity(base) - luminosity(other)));
}
