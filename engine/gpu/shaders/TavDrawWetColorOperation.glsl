// The wet dab: the brush's wet content (input 2, between the previous content in aux 4 and the
// current one by wetPosition), with the paint colour mixed in by the paint load, laid through the
// tip raster (aux 2) over the drawable tile. The fetch variant reads the destination instead of
// input 1.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
_NOTFETCH_VERSION_ uniform sampler2D inputImageTexture; _NOTFETCH_VERSION_
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTextureAux2;
uniform sampler2D inputImageTextureAux4;
uniform float gradation;
uniform float gradationAngle;
uniform vec2 gradationCenter;
uniform float gradationLength;
uniform float hardEdgesThreshold;
uniform float inputAlpha;
uniform float inputAlpha2;
uniform float maxAlpha;
uniform float glazing;
uniform vec3 inputColor;
uniform int blendEachStamp;
uniform int blendMode;
uniform float brightness;
uniform float contrastSlant;
uniform int patternOverrideStampBriCon;
uniform float emboss;
uniform int unpackInput1;
uniform int packOutput;
uniform float wetAngle;
uniform float wetScaleX;
uniform float wetScaleY;
uniform float wetPosition;
uniform int blendTransparencyMode;
uniform int flatBlending;
_DRAWCIRCLE_UNIFORMS_FUNCTIONS_
_HALFPACK_FUNCTIONS_
_PIGMENT_FUNCTIONS_
// Branch switches, fixed per dab by the pass when it can (see the tip library).
// Whether the paint colour is mixed in (a positive paint load).
#ifndef DAB_APPLY_COLOR
#define DAB_APPLY_COLOR (inputAlpha2 > 0.0)
#endif
_DAB_SWITCH_DEFAULTS_
_DAB_TABLES_FUNCTIONS_
_DAB_PATTERN_FUNCTIONS_
_DAB_AUX_FUNCTIONS_

bool wetPigmentMode() { return DAB_BLEND_MODE == 0; }

// The opaque colour b moved towards c by k, as pigments in Pigment mode.
vec3 wetMixBy(vec3 b, vec3 c, float k)
{
    return wetPigmentMode() ? pigment_mix2(vec4(b, 1.0), c, k) : mix(b, c, k);
}

float wetTip(vec2 offset) { return texture2D(inputImageTextureAux2, textureCoordinate2 + offset).r; }

vec2 wetCoordinate()
{
    if (flatBlending == 1) return vec2(0.5);
    vec2 v = (textureCoordinate2 - 0.5) * vec2(wetScaleX, wetScaleY);
    float c = cos(wetAngle);
    float s = sin(wetAngle);
    return vec2(c * v.x - s * v.y, s * v.x + c * v.y) + 0.5;
}

void main()
{
    vec4 bottom;
    _FETCH_VERSION_ bottom = gl_LastFragData[0]; if (unpackInput1 == 1) bottom = halfUnpack(bottom); _FETCH_VERSION_
    _NOTFETCH_VERSION_ bottom = texture2D(inputImageTexture, textureCoordinate); _NOTFETCH_VERSION_

    float a = circleOrImageBrushNoise(gl_FragCoord.xy, wetTip(vec2(0.0)));
    float above = 0.0;
    float below = 0.0;
    bool embossed = DAB_EMBOSS;
    if (embossed) {
        vec2 d = vec2(sin(drawCircleAngle), cos(drawCircleAngle)) / stampSize;
        above = wetTip(d);
        below = wetTip(-d);
    }
    if (DAB_AUX) {
        a = dabAuxTextures(vec2(0.0), a);
        if (embossed) {
            above = dabAuxTextures(vec2(0.0, 1.0 / stampSize.y), above);
            below = dabAuxTextures(vec2(0.0, -1.0 / stampSize.y), below);
        }
    }
    bool patterned = DAB_PATTERN;
    bool patternFirst = DAB_PATTERN_FIRST;
    // Without brightness and contrast the curve is the identity on coverage in 0..1.
    if (!DAB_BRIGHTNESS_CONTRAST) a = clamp(a, 0.0, 1.0);
    else if (!patternFirst) a = dabBrightnessContrast(a, brightness, contrastSlant);
    if (patterned) a = dabPattern(textureCoordinate, a);
    float patternAlpha = a;
    if (DAB_BRIGHTNESS_CONTRAST && patternFirst) a = dabBrightnessContrast(a, brightness, contrastSlant);
    a *= inputAlpha;

    vec4 result = bottom;
    if (a > 0.0) {
        vec2 u = wetCoordinate();
        vec4 current = halfUnpack(texture2D(inputImageTexture2, u));
        vec4 previous = halfUnpack(texture2D(inputImageTextureAux4, u));
        vec4 w;
        w.a = previous.a + (current.a - previous.a) * wetPosition;
        w.rgb = previous.a == 0.0 ? current.rgb : wetMixBy(previous.rgb, current.rgb, wetPosition);

        if (DAB_APPLY_COLOR) {
            float f = w.a + (1.0 - w.a) * inputAlpha2;
            w.rgb = wetPigmentMode() ? pigment_mix2(w, inputColor, inputAlpha2)
                                     : (w.rgb * w.a * (1.0 - inputAlpha2) + inputColor * inputAlpha2) / f;
            w.a = f;
        }

        float e = 0.0;
        if (embossed) e = (above - below) * emboss * 5.0;
        if (patterned && DAB_PATTERN_EMBOSS)
            e += dabPatternEmbossValue(textureCoordinate, patternAlpha, bottom.a) * patternEmboss * 5.0;
        w.rgb = dabEmboss(w.rgb, e);
        if (DAB_BLEND_EACH_STAMP) w.rgb = dabBlendEachStamp(w.rgb, bottom, DAB_BLEND_MODE);

        if (bottom.a == 1.0 && w.a == 1.0) {
            result = vec4(wetMixBy(bottom.rgb, w.rgb, a), 1.0);
        } else {
            w.a = min(w.a, maxAlpha + (maxAlpha * a - maxAlpha) * glazing);
            if (blendTransparencyMode >= 2 && blendTransparencyMode <= 4) {
                float alpha = bottom.a + (w.a - bottom.a) * a;
                if (blendTransparencyMode == 4) alpha = max(alpha, bottom.a);
                vec3 colour = alpha > 0.0 ? wetMixBy(bottom.rgb, w.rgb, min(1.0, w.a * a / alpha)) : w.rgb;
                result = vec4(colour, alpha);
            } else if (w.a > 0.0) {
                // a > 0 here, so the alpha is too.
                float alpha = bottom.a + (1.0 - bottom.a) * a;
                vec3 colour = wetPigmentMode() ? pigment_mix2(bottom, w.rgb, a)
                                               : (bottom.rgb * bottom.a * (1.0 - a) + w.rgb * a) / alpha;
                result = vec4(colour, alpha);
            }
        }
    }
    _FETCH_VERSION_ if (packOutput == 1) result = halfPack(result); _FETCH_VERSION_
    gl_FragColor = result;
}
