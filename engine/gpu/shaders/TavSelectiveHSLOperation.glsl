// Hue, saturation and lightness per hue range, each range a fixed bell around its centre scaled by
// the pixel's colourfulness (greys are untouched by the ranges), and per tone.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
_HSL_RANGE_UNIFORMS_
uniform int preserveLuminosity;
uniform int relative;
_COLOR_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float h = hueTurns(p.rgb);
    float s = maxOf(p.rgb) - minOf(p.rgb);
    vec3 x = p.rgb;
    vec3 reds = vec3(redsHue, redsSaturation, redsLightness);
    if (changes(reds)) x = adjustHsl(x, selectiveBellCurve(h, 0.0) * s, hslChange(reds));
    vec3 yellows = vec3(yellowsHue, yellowsSaturation, yellowsLightness);
    if (changes(yellows)) x = adjustHsl(x, selectiveBellCurve(h, 1.0 / 6.0) * s, hslChange(yellows));
    vec3 greens = vec3(greensHue, greensSaturation, greensLightness);
    if (changes(greens)) x = adjustHsl(x, selectiveBellCurve(h, 2.0 / 6.0) * s, hslChange(greens));
    vec3 cyans = vec3(cyansHue, cyansSaturation, cyansLightness);
    if (changes(cyans)) x = adjustHsl(x, selectiveBellCurve(h, 3.0 / 6.0) * s, hslChange(cyans));
    vec3 blues = vec3(bluesHue, bluesSaturation, bluesLightness);
    if (changes(blues)) x = adjustHsl(x, selectiveBellCurve(h, 4.0 / 6.0) * s, hslChange(blues));
    vec3 magentas = vec3(magentasHue, magentasSaturation, magentasLightness);
    if (changes(magentas)) x = adjustHsl(x, selectiveBellCurve(h, 5.0 / 6.0) * s, hslChange(magentas));
    vec3 tones = toneWeights(p.rgb);
    vec3 blacks = vec3(blacksHue, blacksSaturation, blacksLightness);
    if (changes(blacks)) x = adjustHsl(x, tones.x, hslChange(blacks));
    vec3 whites = vec3(whitesHue, whitesSaturation, whitesLightness);
    if (changes(whites)) x = adjustHsl(x, tones.y, hslChange(whites));
    vec3 neutrals = vec3(neutralsHue, neutralsSaturation, neutralsLightness);
    if (changes(neutrals)) x = adjustHsl(x, tones.z, hslChange(neutrals));
    if (preserveLuminosity == 1) x = preservedLuminosity(p.rgb, x);
    gl_FragColor = vec4(x, p.a);
}
