// The pick-up: the wet content (input 1, or the destination in the fetch variant) takes up the
// picture under the dab (input 2) at the rate inputAlpha, laid first over the sample-source picture
// (aux 1) where there is one. In flat mode the wet content is one pixel and takes the average of a
// 5 x 5 grid over the dab.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
_NOTFETCH_VERSION_ uniform sampler2D inputImageTexture; _NOTFETCH_VERSION_
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTextureAux;
uniform float inputAlpha;
uniform int pigmentBlending;
uniform int flatBlending;
uniform int blendWithAuxTexture;
uniform vec2 flatScale;
uniform float flatAngle;
uniform vec2 flatSize;
uniform float flatHotspot;
uniform int unpackInput1;
uniform int unpackInput2;
uniform int packOutput;
_HALFPACK_FUNCTIONS_
_PIGMENT_FUNCTIONS_
// Branch switches, fixed per pass when the pass can.
#ifndef DAB_PIGMENT_BLENDING
#define DAB_PIGMENT_BLENDING (pigmentBlending == 1)
#endif
#ifndef DAB_FLAT_BLENDING
#define DAB_FLAT_BLENDING (flatBlending == 1)
#endif

vec3 wetPickUpMixBy(vec3 b, vec3 c, float k)
{
    return DAB_PIGMENT_BLENDING ? pigment_mix2(vec4(b, 1.0), c, k) : mix(b, c, k);
}

vec4 wetPickUpValue(vec4 wet, vec2 c)
{
    vec4 picture = texture2D(inputImageTexture2, c);
    if (unpackInput2 == 1) picture = halfUnpack(picture);
    if (blendWithAuxTexture == 1) {
        vec4 source = texture2D(inputImageTextureAux, c);
        if (source.a != 0.0) {
            float alpha = source.a + (1.0 - source.a) * wet.a;
            wet = vec4(wetPickUpMixBy(source.rgb, wet.rgb, wet.a / alpha), alpha);
        }
    }
    float r = inputAlpha;
    if (wet.a == 0.0) return vec4(picture.rgb, picture.a * r);
    if (picture.a == 0.0) return vec4(wet.rgb, wet.a * (1.0 - r));
    if (wet.a == 1.0 && picture.a == 1.0) return vec4(wetPickUpMixBy(wet.rgb, picture.rgb, r), 1.0);
    if (r == 1.0) return picture;
    float f = wet.a * (1.0 - r) + picture.a * r;
    if (f <= 0.0001) return wet;
    vec3 colour = DAB_PIGMENT_BLENDING ? pigment_mix2(wet, picture.rgb, r * picture.a)
                                       : (wet.rgb * wet.a * (1.0 - r) + picture.rgb * picture.a * r) / f;
    return vec4(colour, f);
}

vec4 wetPickUpFlat(vec4 wet)
{
    float c = cos(flatAngle);
    float s = sin(flatAngle);
    float alphaSum = 0.0;
    float weightSum = 0.0;
    vec3 colourSum = vec3(0.0);
    vec3 pigmentSum = vec3(0.0);
    vec3 errorSum = vec3(0.0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            vec2 c0 = (vec2(float(x), float(y)) / 4.0 * (flatSize - 1.0) + 0.5) / flatSize;
            if (distance(c0, vec2(0.5)) > 0.5) continue;
            vec2 v = (c0 - 0.5) * flatScale * flatHotspot;
            vec4 R = wetPickUpValue(wet, vec2(c * v.x - s * v.y, s * v.x + c * v.y) + 0.5);
            weightSum += 1.0;
            alphaSum += R.a;
            if (DAB_PIGMENT_BLENDING) {
                vec3 p = getLUTColor(clamp(R.rgb, 0.0, 1.0));
                pigmentSum += p * R.a;
                errorSum += (R.rgb - getLUTColor2(p)) * R.a;
            } else {
                colourSum += R.rgb * R.a;
            }
        }
    }
    if (alphaSum <= 0.0) return vec4(0.0);
    vec3 colour = DAB_PIGMENT_BLENDING ? getLUTColor2(pigmentSum / alphaSum) + errorSum / alphaSum : colourSum / alphaSum;
    return vec4(colour, alphaSum / weightSum);
}

void main()
{
    vec4 wet;
    _FETCH_VERSION_ wet = gl_LastFragData[0]; if (unpackInput1 == 1) wet = halfUnpack(wet); _FETCH_VERSION_
    _NOTFETCH_VERSION_ wet = texture2D(inputImageTexture, textureCoordinate); _NOTFETCH_VERSION_
    vec4 result = clamp(DAB_FLAT_BLENDING ? wetPickUpFlat(wet) : wetPickUpValue(wet, textureCoordinate2), 0.0, 1.0);
    _FETCH_VERSION_ if (packOutput == 1) result = halfPack(result); _FETCH_VERSION_
    gl_FragColor = result;
}
