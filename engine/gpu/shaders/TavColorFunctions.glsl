// The terms the colour kernels share. Colours are straight (not premultiplied); hues are in turns:
// red 0, yellow 1/6, green 2/6, cyan 3/6, blue 4/6, magenta 5/6. A hue is brought back into one
// turn with floor: the remainder operator of the GLSL this engine targets does not exist.

float luminance(vec3 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
float maxOf(vec3 c) { return max(c.r, max(c.g, c.b)); }
float minOf(vec3 c) { return min(c.r, min(c.g, c.b)); }
float wrapTurns(float h) { return h - floor(h); }

// The hexcone hue; 0 for greys.
float hueTurns(vec3 c)
{
    float hi = maxOf(c);
    float d = hi - minOf(c);
    if (d <= 0.0) return 0.0;
    vec3 deltas = ((hi - c) / 6.0 + d / 2.0) / d;
    float h;
    if (c.r == hi) h = deltas.b - deltas.g;
    else if (c.g == hi) h = 1.0 / 3.0 + deltas.r - deltas.b;
    else h = 2.0 / 3.0 + deltas.g - deltas.r;
    return wrapTurns(h);
}

// Hue, saturation and lightness of a colour limited to [0, 1].
vec3 rgbToHsl(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    float hi = maxOf(c);
    float lo = minOf(c);
    float l = (hi + lo) / 2.0;
    float d = hi - lo;
    if (d <= 0.0) return vec3(0.0, 0.0, l);
    float s = l < 0.5 ? d / (hi + lo) : d / (2.0 - hi - lo);
    return vec3(hueTurns(c), s, l);
}

float hslChannel(float p, float q, float h)
{
    h = wrapTurns(h);
    if (h < 1.0 / 6.0) return p + (q - p) * 6.0 * h;
    if (h < 0.5) return q;
    if (h < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - h) * 6.0;
    return p;
}

vec3 hslToRgb(vec3 hsl)
{
    float s = hsl.y;
    float l = hsl.z;
    if (s <= 0.0) return vec3(l);
    float q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    float p = 2.0 * l - q;
    return vec3(hslChannel(p, q, hsl.x + 1.0 / 3.0), hslChannel(p, q, hsl.x), hslChannel(p, q, hsl.x - 1.0 / 3.0));
}

// Pulls a colour into [0, 1] along the line through its luminance grey, so that a tinted grey
// keeps its luminance while its colour comes into range.
vec3 clip(vec3 x)
{
    float l = luminance(x);
    float n = minOf(x);
    float m = maxOf(x);
    if (n < 0.0 && abs(l - n) > 0.0001) x = l + (x - l) * l / (l - n);
    if (m > 1.0 && abs(m - l) > 0.0001) x = l + (x - l) * (1.0 - l) / (m - l);
    return clamp(x, 0.0, 1.0);
}

// The result scaled back to the original's luminance, then brought under 1 by its largest channel.
vec3 preservedLuminosity(vec3 original, vec3 result)
{
    float l1 = luminance(result);
    if (l1 <= 0.0001) return result;
    result *= luminance(original) / l1;
    float peak = maxOf(result);
    return peak > 1.0 ? result / peak : result;
}

// Rises from 0 at w = 0 to 1 at w = 1/3 and falls back to 0 at w = 1.
vec3 sinusLowLinear(vec3 w)
{
    vec3 s = sin(1.5 * 3.14159 * w);
    return mix(0.5 + 0.5 * s, s, vec3(lessThan(0.75 * w, vec3(0.25))));
}

// A power by 1 / gamma that stays finite for any gamma a document may hold.
vec3 gammaPower(vec3 p, float gamma) { return pow(max(p, 0.0), vec3(1.0 / max(gamma, 0.01))); }
float gammaPower(float p, float gamma) { return pow(max(p, 0.0), 1.0 / max(gamma, 0.01)); }

// The weights of the tones, from the unchanged input pixel: blacks, whites, neutrals.
vec3 toneWeights(vec3 c)
{
    float blacks = max(0.5 - maxOf(c), 0.0) * 2.0;
    float whites = max(minOf(c) - 0.5, 0.0) * 2.0;
    float neutrals = (1.0 - blacks) * (1.0 - whites) * (1.0 - (maxOf(c) - minOf(c)));
    return vec3(blacks, whites, neutrals);
}

// 1 at the range's centre, 0 from 1/6 turn away, a smooth bell between.
float selectiveBellCurve(float h, float centre)
{
    float u = wrapTurns(1.0 + h + 0.5 - centre);
    float t = clamp((u - (0.5 - 1.0 / 6.0)) / (2.0 / 6.0), 0.0, 1.0);
    float v = 1.0 - abs(2.0 * t - 1.0);
    float rising = pow(v, 1.3);
    return rising / (rising + pow(1.0 - v, 1.3));
}

// Saturation and lightness changes of -1 to 1: below 0 they scale towards none, above 0 they mix
// towards full saturation or white.
float changedSaturation(float s, float change) { return change < 0.0 ? s * (change + 1.0) : mix(s, 1.0, change); }
vec3 changedLightness(vec3 c, float change) { return change < 0.0 ? c * (change + 1.0) : mix(c, vec3(1.0), change); }

// The HSL change (hue in turns, saturation, lightness) blended into x by the weight w.
vec3 adjustHsl(vec3 x, float w, vec3 change)
{
    vec3 hsl = rgbToHsl(x);
    hsl.x += change.x;
    hsl.y = changedSaturation(hsl.y, change.y);
    return mix(x, changedLightness(hslToRgb(hsl), change.z), w);
}

// Hue values arrive as the adjustments keep them, degrees / 180: half of one is a turn.
float turnsOfHueValue(float value) { return value * 0.5; }
// A slider triple (hue, saturation, lightness) as the change adjustHsl applies.
vec3 hslChange(vec3 values) { return vec3(turnsOfHueValue(values.x), values.yz); }

// Whether any slider of a group is off 0: a group left at 0 is skipped.
bool changes(vec3 values) { return any(notEqual(values, vec3(0.0))); }
bool changes(vec4 values) { return any(notEqual(values, vec4(0.0))); }
