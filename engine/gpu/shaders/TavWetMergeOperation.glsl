// The wet paint drawable's content (input 2) merged into the layer tile (input 1): replaced,
// added, summed, or painted with the stroke's blend mode, the wet-edge curve (aux 2), the merge
// pattern (aux 1) and Dissolve. Where a result alpha is 0 the colour is the layer's.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTextureAux2;
uniform float inputAlpha;
uniform int mode;
uniform int blendMode;
uniform int clearBehind;
uniform int lockAlpha;
uniform int wet;
uniform float dissolveSeed;
uniform int unpackInput2;
_HALFPACK_FUNCTIONS_
_PIGMENT_FUNCTIONS_
_DAB_TABLES_FUNCTIONS_
_DAB_PATTERN_FUNCTIONS_

_PIXEL_NOISE_FUNCTIONS_

// Dissolve turns a strength into all or nothing per pixel; 0.98 and above count as full.
float wetMergeDissolve(float k)
{
    if (blendMode != 2 || k <= 0.0) return k;
    if (k >= 0.98) return 1.0;
    return pixelNoise(textureCoordinate2 * dissolveSeed) <= k ? 1.0 : 0.0;
}

float wetMergePattern(float k) { return patternWidth > 0 ? clamp(dabPattern(textureCoordinate, k), 0.0, 1.0) : k; }

// b moved towards t by k, where k is the share of t in a result alpha that may be 0.
vec3 wetMergeMix(vec3 b, vec3 t, float shareOfTop, float alpha)
{
    return alpha > 0.0 ? mix(b, t, clamp(shareOfTop / alpha, 0.0, 1.0)) : b;
}

vec4 wetMerge(vec4 bottom, vec4 top)
{
    if (mode == 4) {
        float alpha = clamp(top.a + bottom.a, 0.0, 1.0);
        return vec4(wetMergeMix(bottom.rgb, top.rgb, top.a, alpha), alpha);
    }
    if (mode == 1 || mode == 3) {
        if (mode == 1 && inputAlpha == 1.0 && patternWidth == 0 && blendMode != 2) return top;
        float k = wetMergeDissolve(wetMergePattern(inputAlpha));
        vec4 result;
        if (mode == 3) {
            float a = top.a * k;
            result.a = clamp(a + bottom.a, 0.0, 1.0);
            result.rgb = wetMergeMix(bottom.rgb, top.rgb, a, result.a);
        } else {
            result.a = bottom.a + (top.a - bottom.a) * k;
            result.rgb = result.a > 0.0 ? (bottom.rgb * bottom.a * (1.0 - k) + top.rgb * top.a * k) / result.a : bottom.rgb;
        }
        if (lockAlpha == 1) result.a = bottom.a;
        return result;
    }
    if (inputAlpha == 0.0) return bottom;
    float a = top.a;
    if (wet == 1) a = texture2D(inputImageTextureAux2, vec2(a, 0.0)).r;
    float patternAlpha = wetMergePattern(a);
    if (patternWidth > 0 && patternEmboss != 0.0)
        top.rgb = dabEmboss(top.rgb, dabPatternEmbossValue(textureCoordinate, patternAlpha, bottom.a) * patternEmboss * 5.0);
    if (blendMode != 0) top.rgb = dabBlendEachStamp(top.rgb, bottom, blendMode);
    a = wetMergeDissolve(patternAlpha * inputAlpha);
    if (clearBehind > 0) {
        if (lockAlpha == 1) return bottom;
        if (clearBehind == 1) {
            float alpha = a + (1.0 - a) * bottom.a;
            return vec4(alpha > 0.0 ? mix(top.rgb, bottom.rgb, bottom.a / alpha) : bottom.rgb, alpha);
        }
        return vec4(bottom.rgb, bottom.a * (1.0 - a));
    }
    float alpha = bottom.a + (1.0 - bottom.a) * a;
    vec3 colour = bottom.rgb;
    if (alpha > 0.0) colour = blendMode == 0 ? pigment_mix(bottom.rgb, top.rgb, a / alpha) : mix(bottom.rgb, top.rgb, a / alpha);
    return vec4(colour, lockAlpha == 1 ? bottom.a : alpha);
}

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    if (unpackInput2 == 1) top = halfUnpack(top);
    gl_FragColor = wetMerge(bottom, top);
}
