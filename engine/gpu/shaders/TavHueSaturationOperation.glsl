// Hue, saturation and lightness per hue range, with bounds of its own for each range, per tone and
// for the whole picture; or colourize: every pixel takes one hue at its own luminance.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float hue;
uniform float saturation;
uniform float lightness;
uniform float redsHue;
uniform float redsSaturation;
uniform float redsLightness;
uniform float yellowsHue;
uniform float yellowsSaturation;
uniform float yellowsLightness;
uniform float greensHue;
uniform float greensSaturation;
uniform float greensLightness;
uniform float cyansHue;
uniform float cyansSaturation;
uniform float cyansLightness;
uniform float bluesHue;
uniform float bluesSaturation;
uniform float bluesLightness;
uniform float magentasHue;
uniform float magentasSaturation;
uniform float magentasLightness;
uniform float whitesHue;
uniform float whitesSaturation;
uniform float whitesLightness;
uniform float neutralsHue;
uniform float neutralsSaturation;
uniform float neutralsLightness;
uniform float blacksHue;
uniform float blacksSaturation;
uniform float blacksLightness;
uniform float colorizeHue;
uniform float colorizeSaturation;
uniform float colorizeLightness;
uniform float redsHueOuterRangeMin;
uniform float redsHueOuterRangeMax;
uniform float redsHueInnerRangeMin;
uniform float redsHueInnerRangeMax;
uniform float yellowsHueOuterRangeMin;
uniform float yellowsHueOuterRangeMax;
uniform float yellowsHueInnerRangeMin;
uniform float yellowsHueInnerRangeMax;
uniform float greensHueOuterRangeMin;
uniform float greensHueOuterRangeMax;
uniform float greensHueInnerRangeMin;
uniform float greensHueInnerRangeMax;
uniform float cyansHueOuterRangeMin;
uniform float cyansHueOuterRangeMax;
uniform float cyansHueInnerRangeMin;
uniform float cyansHueInnerRangeMax;
uniform float bluesHueOuterRangeMin;
uniform float bluesHueOuterRangeMax;
uniform float bluesHueInnerRangeMin;
uniform float bluesHueInnerRangeMax;
uniform float magentasHueOuterRangeMin;
uniform float magentasHueOuterRangeMax;
uniform float magentasHueInnerRangeMin;
uniform float magentasHueInnerRangeMax;
uniform int preserveLuminosity;
uniform int relative;
uniform int colorize;
_COLOR_FUNCTIONS_

// 1 inside the inner bounds, 0 outside the outer ones, a cosine ramp between; bounds are signed
// hue distances in turns from the range's centre. Equal or crossed bounds divide by nothing.
float rangedHue(float h, float centre, vec4 bounds)
{
    float d = wrapTurns(1.0 + h - centre + 0.5) - 0.5;
    if (d < bounds.x || d > bounds.y) return 0.0;
    if (d >= bounds.z && d <= bounds.w) return 1.0;
    float t = d < bounds.z ? (d - bounds.x) / (bounds.z - bounds.x) : 1.0 - (d - bounds.w) / (bounds.y - bounds.w);
    return (1.0 - cos(3.14159265 * clamp(t, 0.0, 1.0))) / 2.0;
}

// Hue values come as degrees / 180.
vec3 change(vec3 values) { return vec3(turnsOfHueValue(values.x), values.yz); }
bool changes(vec3 values) { return any(notEqual(values, vec3(0.0))); }

vec3 colorized(vec3 c)
{
    vec3 values = change(vec3(colorizeHue, colorizeSaturation, colorizeLightness));
    float hue = values.x + 0.5;
    vec3 base = hslToRgb(vec3(hue, 0.5, 0.5));
    vec3 hsl = rgbToHsl(clip(base + (luminance(c) - luminance(base))));
    hsl.x = hue;
    hsl.y = changedSaturation(hsl.y, values.y);
    return changedLightness(hslToRgb(hsl), values.z);
}

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    if (colorize == 1) {
        gl_FragColor = vec4(colorized(p.rgb), p.a);
        return;
    }
    float h = hueTurns(p.rgb);
    vec3 x = p.rgb;
    if (changes(vec3(redsHue, redsSaturation, redsLightness))) x = adjustHsl(x, rangedHue(h, 0.0, vec4(redsHueOuterRangeMin, redsHueOuterRangeMax, redsHueInnerRangeMin, redsHueInnerRangeMax)), change(vec3(redsHue, redsSaturation, redsLightness)));
    if (changes(vec3(yellowsHue, yellowsSaturation, yellowsLightness))) x = adjustHsl(x, rangedHue(h, 1.0 / 6.0, vec4(yellowsHueOuterRangeMin, yellowsHueOuterRangeMax, yellowsHueInnerRangeMin, yellowsHueInnerRangeMax)), change(vec3(yellowsHue, yellowsSaturation, yellowsLightness)));
    if (changes(vec3(greensHue, greensSaturation, greensLightness))) x = adjustHsl(x, rangedHue(h, 2.0 / 6.0, vec4(greensHueOuterRangeMin, greensHueOuterRangeMax, greensHueInnerRangeMin, greensHueInnerRangeMax)), change(vec3(greensHue, greensSaturation, greensLightness)));
    if (changes(vec3(cyansHue, cyansSaturation, cyansLightness))) x = adjustHsl(x, rangedHue(h, 3.0 / 6.0, vec4(cyansHueOuterRangeMin, cyansHueOuterRangeMax, cyansHueInnerRangeMin, cyansHueInnerRangeMax)), change(vec3(cyansHue, cyansSaturation, cyansLightness)));
    if (changes(vec3(bluesHue, bluesSaturation, bluesLightness))) x = adjustHsl(x, rangedHue(h, 4.0 / 6.0, vec4(bluesHueOuterRangeMin, bluesHueOuterRangeMax, bluesHueInnerRangeMin, bluesHueInnerRangeMax)), change(vec3(bluesHue, bluesSaturation, bluesLightness)));
    if (changes(vec3(magentasHue, magentasSaturation, magentasLightness))) x = adjustHsl(x, rangedHue(h, 5.0 / 6.0, vec4(magentasHueOuterRangeMin, magentasHueOuterRangeMax, magentasHueInnerRangeMin, magentasHueInnerRangeMax)), change(vec3(magentasHue, magentasSaturation, magentasLightness)));
    vec3 tones = toneWeights(p.rgb);
    if (changes(vec3(blacksHue, blacksSaturation, blacksLightness))) x = adjustHsl(x, tones.x, change(vec3(blacksHue, blacksSaturation, blacksLightness)));
    if (changes(vec3(whitesHue, whitesSaturation, whitesLightness))) x = adjustHsl(x, tones.y, change(vec3(whitesHue, whitesSaturation, whitesLightness)));
    if (changes(vec3(neutralsHue, neutralsSaturation, neutralsLightness))) x = adjustHsl(x, tones.z, change(vec3(neutralsHue, neutralsSaturation, neutralsLightness)));
    vec3 master = vec3(hue, saturation, lightness);
    if (changes(master)) x = adjustHsl(x, 1.0, change(master));
    if (preserveLuminosity == 1) x = preservedLuminosity(p.rgb, x);
    gl_FragColor = vec4(x, p.a);
}
