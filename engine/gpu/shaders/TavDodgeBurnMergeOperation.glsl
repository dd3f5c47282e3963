// Dodge and burn under the drawable's content (input 2): each channel of the layer tile (input 1)
// moves by a tonal curve of itself, scaled by the content's alpha; the alpha is kept. With
// "protectColors" the result keeps the layer's hue.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform int adjustMode;
uniform int protectColors;

const float kPi = 3.14159;

float dabLow(float v)
{
    if (v < 0.25) return sin(2.0 * kPi * v);
    if (v < 0.75) return 0.5 + 0.5 * sin(2.0 * kPi * v);
    return 0.0;
}
float dabMid(float v) { return 0.5 + 0.5 * sin(2.0 * kPi * (v - 0.25)); }
float dabDodgeHigh(float v) { return v < 0.2 ? 0.0 : 0.5 + 0.5 * sin(2.0 * kPi * (v - 0.45)); }
float dabBurnHigh(float v) { return v < 0.1 ? 0.0 : 0.5 + 0.5 * sin(2.0 * kPi * (v - 0.35)); }
float dabHalf(float v) { return sin(kPi * v); }

// The change of one channel v at full strength.
float dabAdjust(float v)
{
    if (protectColors == 1) {
        if (adjustMode == 1) return dabLow(v) * 0.08;
        if (adjustMode == 2) return dabMid(0.9 * v) * 0.15;
        if (adjustMode == 3) return dabDodgeHigh(v) * 0.33;
        if (adjustMode == 4) return 0.15;
        if (adjustMode == 5) return -dabLow(v) * 0.15;
        if (adjustMode == 6) return -dabMid(0.9 * v) * 0.15;
        if (adjustMode == 7) return -dabBurnHigh(0.6 * v) * 0.2;
        if (adjustMode == 8) return -0.15;
        return 0.0;
    }
    if (adjustMode == 1) return (1.0 - v) * 0.5;
    if (adjustMode == 2) return dabHalf(sqrt(v)) * 0.25;
    if (adjustMode == 3) return v;
    if (adjustMode == 4) return 0.25;
    if (adjustMode == 5) return v - 1.0;
    if (adjustMode == 6) return -dabHalf(v) * 0.25;
    if (adjustMode == 7) return -v * 0.5;
    if (adjustMode == 8) return -0.25;
    return 0.0;
}

vec3 dabRGBToHSL(vec3 c)
{
    float hi = max(max(c.r, c.g), c.b);
    float lo = min(min(c.r, c.g), c.b);
    float l = (hi + lo) * 0.5;
    float d = hi - lo;
    if (d <= 0.0) return vec3(0.0, 0.0, l);
    float s = l < 0.5 ? d / (hi + lo) : d / (2.0 - hi - lo);
    float h;
    if (hi == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0 : 0.0);
    else if (hi == c.g) h = (c.b - c.r) / d + 2.0;
    else h = (c.r - c.g) / d + 4.0;
    return vec3(h / 6.0, s, l);
}

float dabHueToChannel(float p, float q, float t)
{
    t = fract(t);
    if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

vec3 dabHSLToRGB(vec3 hsl)
{
    if (hsl.y <= 0.0) return vec3(hsl.z);
    float q = hsl.z < 0.5 ? hsl.z * (1.0 + hsl.y) : hsl.z + hsl.y - hsl.z * hsl.y;
    float p = 2.0 * hsl.z - q;
    return vec3(dabHueToChannel(p, q, hsl.x + 1.0 / 3.0), dabHueToChannel(p, q, hsl.x),
                dabHueToChannel(p, q, hsl.x - 1.0 / 3.0));
}

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    float a = texture2D(inputImageTexture2, textureCoordinate2).a * inputAlpha;
    vec3 c = bottom.rgb;
    vec3 result = clamp(c + vec3(dabAdjust(c.r), dabAdjust(c.g), dabAdjust(c.b)) * a, 0.0, 1.0);
    if (protectColors == 1) {
        vec3 hsl = dabRGBToHSL(result);
        result = dabHSLToRGB(vec3(dabRGBToHSL(c).x, hsl.y, hsl.z));
    }
    gl_FragColor = vec4(result, bottom.a);
}
