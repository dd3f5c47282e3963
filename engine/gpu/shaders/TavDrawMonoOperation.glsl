// The main brush dab over the drawable tile: the tip's coverage, the dual-brush texture, the
// pattern, brightness and contrast, flow, the opacity cap with glazing, and, when the drawable
// holds colour, the dab colour with emboss and per-dab blending. The fetch variant reads the
// destination instead of input 1.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
_NOTFETCH_VERSION_ uniform sampler2D inputImageTexture; _NOTFETCH_VERSION_
uniform sampler2D inputImageTexture2;
uniform float gradation;
uniform float gradationAngle;
uniform vec2 gradationCenter;
uniform float gradationLength;
uniform float hardEdgesThreshold;
uniform float inputAlpha;
uniform float maxAlpha;
uniform float glazing;
uniform vec3 inputColor;
uniform int applyInputColor;
uniform int blendEachStamp;
uniform int blendMode;
uniform float brightness;
uniform float contrastSlant;
uniform int patternOverrideStampBriCon;
uniform float emboss;
uniform int unpackInput1;
uniform int packOutput;
_DRAWCIRCLE_UNIFORMS_FUNCTIONS_
_HALFPACK_FUNCTIONS_
// Branch switches, fixed per dab by the pass when it can (see the tip library).
#ifndef DAB_APPLY_COLOR
#define DAB_APPLY_COLOR (applyInputColor > 0)
#endif
_DAB_SWITCH_DEFAULTS_
_DAB_TABLES_FUNCTIONS_
_DAB_PATTERN_FUNCTIONS_
_DAB_AUX_FUNCTIONS_

void main()
{
    vec4 bottom;
    _FETCH_VERSION_ bottom = gl_LastFragData[0]; if (unpackInput1 == 1) bottom = halfUnpack(bottom); _FETCH_VERSION_
    _NOTFETCH_VERSION_ bottom = texture2D(inputImageTexture, textureCoordinate); _NOTFETCH_VERSION_

    bool embossed = DAB_EMBOSS;
    float a = circleOrImageBrush(0.0);
    float above = 0.0;
    float below = 0.0;
    if (embossed) {
        above = circleOrImageBrush(1.0);
        below = circleOrImageBrush(-1.0);
    }
    if (DAB_AUX) {
        a = dabAuxTextures(vec2(0.0), a);
        if (embossed) {
            above = dabAuxTextures(vec2(0.0, 1.0 / stampSize.y), above);
            below = dabAuxTextures(vec2(0.0, -1.0 / stampSize.y), below);
        }
    }
    // Without brightness and contrast the curve is the identity on coverage in 0..1.
    if (!DAB_BRIGHTNESS_CONTRAST) a = clamp(a, 0.0, 1.0);
    else if (!DAB_PATTERN_FIRST) a = dabBrightnessContrast(a, brightness, contrastSlant);
    bool patternEmbossed = DAB_PATTERN && DAB_PATTERN_EMBOSS;
    if (DAB_PATTERN) a = dabPattern(textureCoordinate, a);
    float patternAlpha = a;
    if (DAB_BRIGHTNESS_CONTRAST && DAB_PATTERN_FIRST) a = dabBrightnessContrast(a, brightness, contrastSlant);
    a *= inputAlpha;

    float summed = bottom.a + a * (1.0 - bottom.a);
    float cap = maxAlpha + (maxAlpha * a - maxAlpha) * glazing;
    float alpha = cap < 1.0 ? bottom.a + (max(cap, bottom.a) - bottom.a) * a : summed;

    vec3 colour = bottom.rgb;
    if (DAB_APPLY_COLOR) {
        vec3 c = inputColor;
        float e = 0.0;
        if (embossed || patternEmbossed) {
            float ep = patternEmbossed ? dabPatternEmbossValue(textureCoordinate, patternAlpha, alpha) : 0.0;
            e = ((above - below) * emboss + ep * patternEmboss) * 5.0;
        }
        c = dabEmboss(c, e);
        if (DAB_BLEND_EACH_STAMP) c = dabBlendEachStamp(c, bottom, DAB_BLEND_MODE);
        colour = alpha > 0.0 && summed > 0.0 ? mix(bottom.rgb, c, a / summed) : c;
    }
    vec4 result = vec4(colour, alpha);
    _FETCH_VERSION_ if (packOutput == 1) result = halfPack(result); _FETCH_VERSION_
    gl_FragColor = result;
}
