// Hue, saturation and lightness per hue range, each range a fixed bell around its centre scaled by
// the pixel's colourfulness (greys are untouched by the ranges), and per tone.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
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
uniform int preserveLuminosity;
uniform int relative;
_COLOR_FUNCTIONS_

// Hue values come as degrees / 180.
vec3 change(vec3 values) { return vec3(turnsOfHueValue(values.x), values.yz); }
bool changes(vec3 values) { return any(notEqual(values, vec3(0.0))); }

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float h = hueTurns(p.rgb);
    float s = maxOf(p.rgb) - minOf(p.rgb);
    vec3 x = p.rgb;
    if (changes(vec3(redsHue, redsSaturation, redsLightness))) x = adjustHsl(x, selectiveBellCurve(h, 0.0) * s, change(vec3(redsHue, redsSaturation, redsLightness)));
    if (changes(vec3(yellowsHue, yellowsSaturation, yellowsLightness))) x = adjustHsl(x, selectiveBellCurve(h, 1.0 / 6.0) * s, change(vec3(yellowsHue, yellowsSaturation, yellowsLightness)));
    if (changes(vec3(greensHue, greensSaturation, greensLightness))) x = adjustHsl(x, selectiveBellCurve(h, 2.0 / 6.0) * s, change(vec3(greensHue, greensSaturation, greensLightness)));
    if (changes(vec3(cyansHue, cyansSaturation, cyansLightness))) x = adjustHsl(x, selectiveBellCurve(h, 3.0 / 6.0) * s, change(vec3(cyansHue, cyansSaturation, cyansLightness)));
    if (changes(vec3(bluesHue, bluesSaturation, bluesLightness))) x = adjustHsl(x, selectiveBellCurve(h, 4.0 / 6.0) * s, change(vec3(bluesHue, bluesSaturation, bluesLightness)));
    if (changes(vec3(magentasHue, magentasSaturation, magentasLightness))) x = adjustHsl(x, selectiveBellCurve(h, 5.0 / 6.0) * s, change(vec3(magentasHue, magentasSaturation, magentasLightness)));
    vec3 tones = toneWeights(p.rgb);
    if (changes(vec3(blacksHue, blacksSaturation, blacksLightness))) x = adjustHsl(x, tones.x, change(vec3(blacksHue, blacksSaturation, blacksLightness)));
    if (changes(vec3(whitesHue, whitesSaturation, whitesLightness))) x = adjustHsl(x, tones.y, change(vec3(whitesHue, whitesSaturation, whitesLightness)));
    if (changes(vec3(neutralsHue, neutralsSaturation, neutralsLightness))) x = adjustHsl(x, tones.z, change(vec3(neutralsHue, neutralsSaturation, neutralsLightness)));
    if (preserveLuminosity == 1) x = preservedLuminosity(p.rgb, x);
    gl_FragColor = vec4(x, p.a);
}
