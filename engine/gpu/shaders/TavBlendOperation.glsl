// Painting: a stroke, fill or gradient (input 2) merged into layer content (input 1) with a blend
// formula, the opacity "inputAlpha", and the alpha rules lockAlpha, clearBehind (1 behind,
// 2 clear) and hardEdges. ditherStrength > 0.1 quantises the alpha to steps of 1 / strength,
// taking the upper step with the probability of the fractional part.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int unpackInput2;
uniform float inputAlpha;
uniform int lockAlpha;
uniform float ditherSeed;
uniform float ditherStrength;
uniform int clearBehind;
uniform int hardEdges;

_HALFPACK_FUNCTIONS_
_PIGMENT_FUNCTIONS_
_BLENDING_FUNCTIONS_

_PIXEL_NOISE_FUNCTIONS_

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    if (unpackInput2 == 1) top = halfUnpack(top);

    vec3 blend = top.rgb;
    int pigmentBlendingUsed = 0;
    {
        _BLENDING_FORMULA_;
    }
    // The formula takes full effect over opaque content and none over transparent content.
    top.rgb = pigmentBlendingUsed == 1 ? blend : mix(top.rgb, blend, bottom.a);

    float ta = (hardEdges == 1 ? step(0.5, top.a) : top.a) * inputAlpha;
    if (ditherStrength > 0.1 && ta > 0.00001) {
        float v = ta * ditherStrength;
        ta = (fract(v) > pixelNoiseScaledHash(textureCoordinate, ditherSeed) ? floor(v) + 1.0 : floor(v)) / ditherStrength;
    }

    vec4 result;
    if (lockAlpha == 1) {
        result = vec4(pigmentBlendingUsed == 1 ? top.rgb : mix(bottom.rgb, top.rgb, ta), bottom.a);
    } else if (clearBehind == 1) {
        result.a = mix(ta, 1.0, bottom.a);
        result.rgb = mix(top.rgb, bottom.rgb, result.a > 0.0 ? bottom.a / result.a : 0.0);
    } else if (clearBehind == 2) {
        result = vec4(bottom.rgb, bottom.a * (1.0 - ta));
    } else {
        result.a = mix(bottom.a, 1.0, ta);
        float share = result.a > 0.0 ? ta / result.a : 0.0;
        result.rgb = pigmentBlendingUsed == 1 ? top.rgb : mix(bottom.rgb, top.rgb, share);
    }
    gl_FragColor = result;
}
