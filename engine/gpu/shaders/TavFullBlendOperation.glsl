// A layer or effect result (input 2) composited over the backdrop (input 1) with a blend formula
// at the opacity "inputAlpha". merge: 0 blend colour only, 1 composite, 2 composite behind,
// other values fill with colour removal (inputColor). resultMode (with merge 1): 0 ordinary,
// 1 keep the backdrop's alpha, 2 opaque, 3 top replaces, 4 keep the backdrop's alpha and mix by
// the top's alpha only. dissolveSeed > 0 dissolves the top at the opacity.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform vec3 inputColor;
uniform int forceOpaqueTop;
uniform int resultMode;
uniform int merge;
uniform float dissolveSeed;

_PIGMENT_FUNCTIONS_
_BLENDING_FUNCTIONS_

_PIXEL_NOISE_FUNCTIONS_

// The pixel seen as the seed colour s laid over a colour of the least possible alpha: alpha 0
// where the pixel is s itself.
vec4 colorToAlpha(vec4 p, vec3 s)
{
    vec3 d = abs(p.rgb - s);
    float alpha = max(max(d.r, d.g), d.b);
    if (alpha > 0.0) return vec4((p.rgb - s) / alpha + s, alpha * p.a);
    return vec4(p.rgb, 0.0);
}

vec4 composite(vec4 bottom, vec4 top)
{
    vec3 blend = top.rgb;
    int pigmentBlendingUsed = 0;
    {
        _BLENDING_FORMULA_;
    }
    float k = inputAlpha;
    if (dissolveSeed > 0.0) {
        float d = top.a * inputAlpha;
        if (d >= 0.98) d = 1.0;
        else if (d > 0.0) d = pixelNoise(textureCoordinate2 * dissolveSeed) <= d ? 1.0 : 0.0;
        top.a = d;
        k = 1.0;  // the opacity is in the dissolve already
    }
    if (forceOpaqueTop == 1) top.a = 1.0;
    vec3 blend0 = blend;
    if (pigmentBlendingUsed != 1) blend = mix(top.rgb, blend, bottom.a);

    if (merge == 0) return vec4(blend, top.a * k);
    if (merge == 1) {
        if (resultMode == 4)
            return vec4(pigmentBlendingUsed == 1 ? blend0 : mix(bottom.rgb, blend0, top.a), bottom.a);
        if (resultMode == 3) return vec4(pigmentBlendingUsed == 1 ? top.rgb : blend0, top.a);
        float ta = top.a * k;
        float a = mix(ta, 1.0, bottom.a);
        vec3 rgb = pigmentBlendingUsed == 1 ? blend : mix(bottom.rgb, blend, a > 0.0 ? ta / a : 0.0);
        if (resultMode == 1) a = bottom.a;
        else if (resultMode == 2) a = 1.0;
        return vec4(rgb, a);
    }
    if (top.a <= 0.0) return bottom;
    if (merge == 2) {
        float a = mix(k * top.a, 1.0, bottom.a);
        return vec4(mix(blend, bottom.rgb, bottom.a / a), a);
    }
    float fillAlpha = mix(bottom.a, 1.0, k * top.a);
    vec3 fill = mix(bottom.rgb, top.rgb, k * top.a / fillAlpha);
    vec4 removed = colorToAlpha(bottom, inputColor);
    float a = mix(fillAlpha, 1.0, removed.a);
    return vec4(mix(fill, removed.rgb, removed.a / a), a);
}

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    gl_FragColor = inputAlpha == 0.0 ? bottom : composite(bottom, top);
}
