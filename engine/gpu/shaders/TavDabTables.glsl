// Formulas shared by the brush dab passes: the per-dab colour blend (table A), the combination of
// a coverage with a texture value (table B) and with a pattern value (table C), brightness and
// contrast of coverage, and emboss. Colours are straight RGB in 0..1.

// "Below one half" as the tables decide it: exactly 0.5 is not below.
bool dabBelowHalf(float v) { return floor(v + 0.5) == 0.0; }

float dabLum(vec3 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
float dabMin(vec3 c) { return min(min(c.r, c.g), c.b); }
float dabMax(vec3 c) { return max(max(c.r, c.g), c.b); }
float dabSat(vec3 c) { return dabMax(c) - dabMin(c); }

// A grey colour (every channel equal to its luminosity) needs no pulling in.
vec3 dabClipColor(vec3 c)
{
    float l = dabLum(c);
    float n = dabMin(c);
    float x = dabMax(c);
    if (n < 0.0 && l - n > 0.0) c = l + (c - l) * l / (l - n);
    if (x > 1.0 && x - l > 0.0) c = l + (c - l) * (1.0 - l) / (x - l);
    return clamp(c, 0.0, 1.0);
}

vec3 dabSetLum(vec3 x, vec3 y) { return dabClipColor(x + (dabLum(y) - dabLum(x))); }

vec3 dabSetSat(vec3 x, vec3 y)
{
    float s = dabSat(x);
    vec3 m = x - dabMin(x);
    return s > 0.0 ? m * dabSat(y) / s : m;
}

// Divisions by a top of 0 answer what the formula tends to: Color Burn 0, Divide 1 over a
// non-black bottom and 0 over black.
float dabBlendChannel(float t, float b, int mode)
{
    if (mode == 3) return min(t, b);
    if (mode == 4) return t * b;
    if (mode == 5) return b >= 1.0 ? 1.0 : (t <= 0.0 ? 0.0 : max(0.0, 1.0 - (1.0 - b) / t));
    if (mode == 6) return max(0.0, t + b - 1.0);
    if (mode == 8) return max(t, b);
    if (mode == 9) return b + t - b * t;
    if (mode == 10) return min(1.0, b / max(1.0 - t, 0.0000001));
    if (mode == 11) return min(1.0, b + t);
    if (mode == 13) return dabBelowHalf(b) ? 2.0 * b * t : 1.0 - 2.0 * (1.0 - b) * (1.0 - t);
    if (mode == 14)
        return dabBelowHalf(t) ? 2.0 * b * t + b * b * (1.0 - 2.0 * t) : sqrt(b) * (2.0 * t - 1.0) + 2.0 * b * (1.0 - t);
    if (mode == 15) return dabBelowHalf(t) ? 2.0 * b * t : 1.0 - 2.0 * (1.0 - b) * (1.0 - t);
    if (mode == 16) {
        float v;
        if (dabBelowHalf(t)) v = t <= 0.0 ? 0.0 : 1.0 - (1.0 - b) / (2.0 * t);
        else v = t >= 1.0 ? 1.0 : b / (1.0 - 2.0 * (t - 0.5));
        return clamp(v, 0.0, 1.0);
    }
    if (mode == 17) return dabBelowHalf(t) ? max(b + 2.0 * t - 1.0, 0.0) : min(b + 2.0 * (t - 0.5), 1.0);
    if (mode == 18) return dabBelowHalf(t) ? min(b, 2.0 * t) : max(b, 2.0 * (t - 0.5));
    if (mode == 19) return clamp((b + 0.8 * (t - 1.0)) / 0.2, 0.0, 1.0);
    if (mode == 20) return abs(b - t);
    if (mode == 21) return b + t - 2.0 * b * t;
    if (mode == 22) return max(0.0, b - t);
    if (mode == 23) return t <= 0.0 ? (b > 0.0 ? 1.0 : 0.0) : min(1.0, b / t);
    return t;
}

// Table A: the dab colour t over the bottom colour b.
vec3 dabBlendTableA(vec3 t, vec3 b, int mode)
{
    if (mode == 7) return dabLum(b) < dabLum(t) ? b : t;
    if (mode == 12) return dabLum(b) > dabLum(t) ? b : t;
    if (mode == 24) return dabSetLum(dabSetSat(t, b), b);
    if (mode == 25) {
        vec3 gray = vec3(dabLum(b));
        return gray + (b - gray) * 5.0 * dabSat(t);
    }
    if (mode == 26) return dabSetLum(t, b);
    if (mode == 27) return dabSetLum(b, t);
    return vec3(dabBlendChannel(t.r, b.r, mode), dabBlendChannel(t.g, b.g, mode), dabBlendChannel(t.b, b.b, mode));
}

// The dab colour after per-dab blending onto the bottom; Pigment (0) keeps it.
vec3 dabBlendEachStamp(vec3 t, vec4 bottom, int mode)
{
    if (mode == 0) return t;
    return t + (dabBlendTableA(t, bottom.rgb, mode) - t) * bottom.a;
}

// Table B: the coverage a combined with a texture value t.
float dabCombineTableB(float a, float t, int mode)
{
    if (mode == 3) return min(t, a);
    if (mode == 8) return max(t, a);
    if (mode == 4) return t * a;
    if (mode == 5) return max(0.0, 1.0 - (1.0 - a) / (6.0 / 255.0 + (1.0 - 6.0 / 255.0) * t));
    if (mode == 6) return max(0.0, t + a - 1.0);
    if (mode == 19) return clamp((a + 0.7 * (t - 1.0)) / 0.3, 0.0, 1.0);
    if (mode == 13) return dabBelowHalf(a) ? 2.0 * a * t : 1.0 - 2.0 * (1.0 - a) * (1.0 - t);
    if (mode == 10) return min(1.0, a / (1.0 - t * (1.0 - 6.0 / 255.0)));
    if (mode == 29) return clamp(max(2.0 * a * (1.0 - t), 2.0 * a - t), 0.0, 1.0);
    if (mode == 30) return clamp(3.0 * a - t, 0.0, 1.0);
    return a * t;
}

// Table C: the coverage a combined with a pattern value v at opacity o.
float dabCombineTableC(float a, float v, float o, int mode)
{
    float w = 1.0 - (1.0 - v) * o;
    if (mode == 22) return max(0.0, a - v * o);
    if (mode == 3) return min(a, w);
    if (mode == 13) return dabBelowHalf(a) ? 2.0 * a * w : 1.0 - 2.0 * (1.0 - a) * (1.0 - w);
    if (mode == 5) return max(0.0, 1.0 - (1.0 - a) / (6.0 / 255.0 + (1.0 - 6.0 / 255.0) * w));
    if (mode == 10) return min(1.0, a / (1.0 - v * o * (1.0 - 6.0 / 255.0)));
    if (mode == 6) return max(0.0, w + a - 1.0);
    if (mode == 19) return clamp((a + 0.7 * (v * o - 1.0)) / 0.3, 0.0, 1.0);
    if (mode == 29) return clamp(max(a * 12.0 * o * (1.0 - v), a * 12.0 * o - v), 0.0, 1.0);
    if (mode == 30) return clamp(a * 12.0 * o - v, 0.0, 1.0);
    return a * w;
}

float dabBrightnessContrast(float a, float brightness, float slant) { return clamp((a + brightness) * slant, 0.0, 1.0); }

// Raises a colour by a positive emboss value e, darkens it by a negative one.
vec3 dabEmboss(vec3 c, float e) { return clamp(e > 0.0 ? c + e : c * (1.0 + e), 0.0, 1.0); }

vec2 dabRotate(vec2 p, float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
}
