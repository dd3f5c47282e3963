// Cyan, magenta, yellow and black shifts per hue range (a fixed bell scaled by the pixel's
// colourfulness), per tone and for the whole picture. A positive value removes red, green, blue or
// brightness, a negative one adds it; "relative" weakens the change on channels already bright.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float masterRedCyan;
uniform float masterGreenMagenta;
uniform float masterBlueYellow;
uniform float masterWhiteBlack;
uniform float redsRedCyan;
uniform float redsGreenMagenta;
uniform float redsBlueYellow;
uniform float redsWhiteBlack;
uniform float yellowsRedCyan;
uniform float yellowsGreenMagenta;
uniform float yellowsBlueYellow;
uniform float yellowsWhiteBlack;
uniform float greensRedCyan;
uniform float greensGreenMagenta;
uniform float greensBlueYellow;
uniform float greensWhiteBlack;
uniform float cyansRedCyan;
uniform float cyansGreenMagenta;
uniform float cyansBlueYellow;
uniform float cyansWhiteBlack;
uniform float bluesRedCyan;
uniform float bluesGreenMagenta;
uniform float bluesBlueYellow;
uniform float bluesWhiteBlack;
uniform float magentasRedCyan;
uniform float magentasGreenMagenta;
uniform float magentasBlueYellow;
uniform float magentasWhiteBlack;
uniform float whitesRedCyan;
uniform float whitesGreenMagenta;
uniform float whitesBlueYellow;
uniform float whitesWhiteBlack;
uniform float neutralsRedCyan;
uniform float neutralsGreenMagenta;
uniform float neutralsBlueYellow;
uniform float neutralsWhiteBlack;
uniform float blacksRedCyan;
uniform float blacksGreenMagenta;
uniform float blacksBlueYellow;
uniform float blacksWhiteBlack;
uniform int preserveLuminosity;
uniform int relative;
_COLOR_FUNCTIONS_

// values: cyan, magenta, yellow, black; original: the unchanged pixel.
vec3 shift(vec3 x, float w, vec4 values, vec3 original)
{
    vec3 y = x;
    if (values.w > 0.0) y = clamp(y - values.w, 0.0, 1.0);
    y -= values.xyz;
    if (values.w < 0.0) y -= values.w;
    y = clamp(y, 0.0, 1.0);
    vec3 m = vec3(w);
    if (relative == 1) m *= 1.0 - original;
    return mix(x, y, m);
}

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float h = hueTurns(p.rgb);
    float s = maxOf(p.rgb) - minOf(p.rgb);
    vec3 x = p.rgb;
    vec4 reds = vec4(redsRedCyan, redsGreenMagenta, redsBlueYellow, redsWhiteBlack);
    if (changes(reds)) x = shift(x, selectiveBellCurve(h, 0.0) * s, reds, p.rgb);
    vec4 yellows = vec4(yellowsRedCyan, yellowsGreenMagenta, yellowsBlueYellow, yellowsWhiteBlack);
    if (changes(yellows)) x = shift(x, selectiveBellCurve(h, 1.0 / 6.0) * s, yellows, p.rgb);
    vec4 greens = vec4(greensRedCyan, greensGreenMagenta, greensBlueYellow, greensWhiteBlack);
    if (changes(greens)) x = shift(x, selectiveBellCurve(h, 2.0 / 6.0) * s, greens, p.rgb);
    vec4 cyans = vec4(cyansRedCyan, cyansGreenMagenta, cyansBlueYellow, cyansWhiteBlack);
    if (changes(cyans)) x = shift(x, selectiveBellCurve(h, 3.0 / 6.0) * s, cyans, p.rgb);
    vec4 blues = vec4(bluesRedCyan, bluesGreenMagenta, bluesBlueYellow, bluesWhiteBlack);
    if (changes(blues)) x = shift(x, selectiveBellCurve(h, 4.0 / 6.0) * s, blues, p.rgb);
    vec4 magentas = vec4(magentasRedCyan, magentasGreenMagenta, magentasBlueYellow, magentasWhiteBlack);
    if (changes(magentas)) x = shift(x, selectiveBellCurve(h, 5.0 / 6.0) * s, magentas, p.rgb);
    vec3 tones = toneWeights(p.rgb);
    vec4 blacks = vec4(blacksRedCyan, blacksGreenMagenta, blacksBlueYellow, blacksWhiteBlack);
    if (changes(blacks)) x = shift(x, tones.x, blacks, p.rgb);
    vec4 whites = vec4(whitesRedCyan, whitesGreenMagenta, whitesBlueYellow, whitesWhiteBlack);
    if (changes(whites)) x = shift(x, tones.y, whites, p.rgb);
    vec4 neutrals = vec4(neutralsRedCyan, neutralsGreenMagenta, neutralsBlueYellow, neutralsWhiteBlack);
    if (changes(neutrals)) x = shift(x, tones.z, neutrals, p.rgb);
    vec4 master = vec4(masterRedCyan, masterGreenMagenta, masterBlueYellow, masterWhiteBlack);
    if (changes(master)) x = shift(x, 1.0, master, p.rgb);
    if (preserveLuminosity == 1) x = preservedLuminosity(p.rgb, x);
    gl_FragColor = vec4(x, p.a);
}
