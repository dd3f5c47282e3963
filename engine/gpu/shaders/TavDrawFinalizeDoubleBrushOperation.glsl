// Finalizes a dual-brush drawable: the main brush's coverage (input 1), patterned, combined with
// the second brush's coverage (input 2, red) by table B, then the wet-edge curve (aux 2), the
// colour and the emboss of the combined edge. Never dithered.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTextureAux2;
uniform int wet;
uniform int blending;
uniform float emboss;
uniform int applyInputColor;
uniform vec3 inputColor;
uniform int unpackInput1;
_HALFPACK_FUNCTIONS_
_DAB_TABLES_FUNCTIONS_
_DAB_PATTERN_FUNCTIONS_

float dabContentAlpha(vec2 c)
{
    vec4 content = texture2D(inputImageTexture, c);
    return unpackInput1 == 1 ? halfUnpack(content).a : content.a;
}

float dabCombinedAt(vec2 d)
{
    return dabCombineTableB(dabContentAlpha(textureCoordinate + d), texture2D(inputImageTexture2, textureCoordinate2 + d).r,
                            blending);
}

void main()
{
    vec4 content = texture2D(inputImageTexture, textureCoordinate);
    if (unpackInput1 == 1) content = halfUnpack(content);
    float contentAlpha = content.a;
    float a = contentAlpha;
    float ep = 0.0;
    if (patternWidth > 0) {
        a = dabPattern(textureCoordinate, a);
        if (patternEmboss != 0.0) ep = dabPatternEmbossValue(textureCoordinate, a, contentAlpha);
    }
    a = dabCombineTableB(a, texture2D(inputImageTexture2, textureCoordinate2).r, blending);
    if (wet == 1) a = texture2D(inputImageTextureAux2, vec2(a, 0.0)).r;
    float es = 0.0;
    if (emboss > 0.0) {
        vec2 d = vec2(0.0, 1.0 / float(tileSizeDocSpace));
        es = dabCombinedAt(d) - dabCombinedAt(-d);
    }
    vec3 c = applyInputColor > 0 ? inputColor : content.rgb;
    float e = (es * emboss + ep * patternEmboss) * 5.0;
    c = dabEmboss(c, e);
    gl_FragColor = vec4(c, a);
}
