// Hue, saturation and lightness per hue range, with bounds of its own for each range, per tone and
// for the whole picture; or colourize: every pixel takes one hue at its own luminance.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float hue;
uniform float saturation;
uniform float lightness;
_HSL_RANGE_UNIFORMS_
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

vec3 colorized(vec3 c)
{
    vec3 values = hslChange(vec3(colorizeHue, colorizeSaturation, colorizeLightness));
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
    vec3 reds = vec3(redsHue, redsSaturation, redsLightness);
    vec4 redsBounds = vec4(redsHueOuterRangeMin, redsHueOuterRangeMax, redsHueInnerRangeMin, redsHueInnerRangeMax);
    if (changes(reds)) x = adjustHsl(x, rangedHue(h, 0.0, redsBounds), hslChange(reds));
    vec3 yellows = vec3(yellowsHue, yellowsSaturation, yellowsLightness);
    vec4 yellowsBounds = vec4(yellowsHueOuterRangeMin, yellowsHueOuterRangeMax, yellowsHueInnerRangeMin, yellowsHueInnerRangeMax);
    if (changes(yellows)) x = adjustHsl(x, rangedHue(h, 1.0 / 6.0, yellowsBounds), hslChange(yellows));
    vec3 greens = vec3(greensHue, greensSaturation, greensLightness);
    vec4 greensBounds = vec4(greensHueOuterRangeMin, greensHueOuterRangeMax, greensHueInnerRangeMin, greensHueInnerRangeMax);
    if (changes(greens)) x = adjustHsl(x, rangedHue(h, 2.0 / 6.0, greensBounds), hslChange(greens));
    vec3 cyans = vec3(cyansHue, cyansSaturation, cyansLightness);
    vec4 cyansBounds = vec4(cyansHueOuterRangeMin, cyansHueOuterRangeMax, cyansHueInnerRangeMin, cyansHueInnerRangeMax);
    if (changes(cyans)) x = adjustHsl(x, rangedHue(h, 3.0 / 6.0, cyansBounds), hslChange(cyans));
    vec3 blues = vec3(bluesHue, bluesSaturation, bluesLightness);
    vec4 bluesBounds = vec4(bluesHueOuterRangeMin, bluesHueOuterRangeMax, bluesHueInnerRangeMin, bluesHueInnerRangeMax);
    if (changes(blues)) x = adjustHsl(x, rangedHue(h, 4.0 / 6.0, bluesBounds), hslChange(blues));
    vec3 magentas = vec3(magentasHue, magentasSaturation, magentasLightness);
    vec4 magentasBounds = vec4(magentasHueOuterRangeMin, magentasHueOuterRangeMax, magentasHueInnerRangeMin, magentasHueInnerRangeMax);
    if (changes(magentas)) x = adjustHsl(x, rangedHue(h, 5.0 / 6.0, magentasBounds), hslChange(magentas));
    vec3 tones = toneWeights(p.rgb);
    vec3 blacks = vec3(blacksHue, blacksSaturation, blacksLightness);
    if (changes(blacks)) x = adjustHsl(x, tones.x, hslChange(blacks));
    vec3 whites = vec3(whitesHue, whitesSaturation, whitesLightness);
    if (changes(whites)) x = adjustHsl(x, tones.y, hslChange(whites));
    vec3 neutrals = vec3(neutralsHue, neutralsSaturation, neutralsLightness);
    if (changes(neutrals)) x = adjustHsl(x, tones.z, hslChange(neutrals));
    vec3 master = vec3(hue, saturation, lightness);
    if (changes(master)) x = adjustHsl(x, 1.0, hslChange(master));
    if (preserveLuminosity == 1) x = preservedLuminosity(p.rgb, x);
    gl_FragColor = vec4(x, p.a);
}
