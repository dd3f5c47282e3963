// The gaussian blur filter's kernel on the level's document pixel grid. Phases 1 and 2 blur along
// rows and then columns with the curve texture's taps spaced s pixels apart, s = 1 in highest
// quality and trunc(radius / 20 + 1) in the preview, where only the pixels at multiples of s
// matter; phase 3 (preview only) mixes every pixel bilinearly from the four grid pixels around it.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTextureAux;
uniform float radius;
uniform float hardness;
uniform int invertAlpha;
uniform int curveLength;
uniform float curveSum;
uniform int highestQuality;

vec4 straightAt(vec2 p) { return filTexture2DAtDocumentMipmapInt(inputImageTexture, ivec2(p)); }

vec4 premultipliedAt(vec2 p)
{
    vec4 c = straightAt(p);
    return vec4(c.rgb * c.a, c.a);
}

float curveWeight(int i)
{
    vec4 texel = texture2D(inputImageTextureAux, vec2((float(i) + 0.5) / float(curveLength), 0.5));
    return texel.r / 257.0 * 256.0 + texel.g / 257.0;
}

vec4 blurredAlongAxis(vec2 p, float spacing)
{
    vec2 e = phase == 1 ? vec2(spacing, 0.0) : vec2(0.0, spacing);
    vec4 sum = premultipliedAt(p);
    for (int i = 1; i < 16384; ++i) {
        if (i >= curveLength) break;
        vec2 offset = float(i) * e;
        sum += curveWeight(i) * (premultipliedAt(p - offset) + premultipliedAt(p + offset));
    }
    sum /= 2.0 * curveSum + 1.0;
    return sum.a > 0.0 ? clamp(vec4(sum.rgb / sum.a, sum.a), 0.0, 1.0) : vec4(0.0);
}

void main()
{
    float spacing = highestQuality == 1 ? 1.0 : floor(radius / 20.0 + 1.0);
    vec2 p = vec2(filTextureCoordinateToDocumentMipmapInt(textureCoordinate));
    gl_FragColor = phase == 3 ? filTexture2DMixedFromGridAtDocumentMipmapInt(inputImageTexture, p, spacing) : blurredAlongAxis(p, spacing);
}
