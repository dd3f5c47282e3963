// Turns a drawable's accumulated coverage into pixels: the wet-edge curve (aux 2), the pattern,
// dithering of the alpha, and the colour with the pattern's emboss.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTextureAux2;
uniform int wet;
uniform int applyInputColor;
uniform vec3 inputColor;
uniform float ditherStrength;
uniform float ditherSeed;
uniform int unpackInput1;
_HALFPACK_FUNCTIONS_
_DAB_TABLES_FUNCTIONS_
_DAB_PATTERN_FUNCTIONS_

_PIXEL_NOISE_FUNCTIONS_

void main()
{
    vec4 content = texture2D(inputImageTexture, textureCoordinate);
    if (unpackInput1 == 1) content = halfUnpack(content);
    float contentAlpha = content.a;
    float a = contentAlpha;
    if (wet == 1) a = texture2D(inputImageTextureAux2, vec2(a, 0.0)).r;
    float ep = 0.0;
    if (patternWidth > 0) {
        a = dabPattern(textureCoordinate, a);
        if (patternEmboss != 0.0) ep = dabPatternEmbossValue(textureCoordinate, a, contentAlpha);
    }
    if (ditherStrength > 0.00001 && a > 0.00001) {
        float q = a * ditherStrength;
        float f = floor(q);
        a = (q - f > pixelNoiseScaledHash(gl_FragCoord.xy, ditherSeed) ? f + 1.0 : f) / ditherStrength;
    }
    vec3 c = applyInputColor > 0 ? inputColor : content.rgb;
    c = dabEmboss(c, ep * patternEmboss * 5.0);
    gl_FragColor = vec4(c, a);
}
