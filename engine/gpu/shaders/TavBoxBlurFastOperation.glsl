// The box blur filter's kernel on the level's document pixel grid. Phases 1 and 2 average along
// rows and then columns the pixels s apart within the radius r (level pixels), s = 1 in highest
// quality and trunc(r / 20 + 1) in the preview, where only the pixels at multiples of s matter:
// with q = r / s and n = ceil(q), the centre and the n pairs around it weigh 1 each, the outermost
// pair q − (n − 1), all divided by 2q + 1. Phase 3 (preview only) mixes every pixel bilinearly
// from the four grid pixels around it.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float radius;
uniform int unpackInput1;
uniform int highestQuality;

_HALFPACK_FUNCTIONS_

vec4 straightAt(vec2 p)
{
    vec4 c = filTexture2DAtDocumentMipmapInt(inputImageTexture, ivec2(p));
    return unpackInput1 == 1 ? halfUnpack(c) : c;
}

vec4 premultipliedAt(vec2 p)
{
    vec4 c = straightAt(p);
    return vec4(c.rgb * c.a, c.a);
}

vec4 averagedAlongAxis(vec2 p, float spacing)
{
    vec2 e = phase == 1 ? vec2(spacing, 0.0) : vec2(0.0, spacing);
    float samples = radius / spacing;
    float n = ceil(samples);
    float outer = samples - (n - 1.0);
    vec4 sum = premultipliedAt(p);
    for (int i = 1; i <= 16384; ++i) {
        float k = float(i);
        if (k > n) break;
        float weight = k == n ? outer : 1.0;
        sum += weight * (premultipliedAt(p - k * e) + premultipliedAt(p + k * e));
    }
    sum /= 2.0 * samples + 1.0;
    return sum.a > 0.0 ? clamp(vec4(sum.rgb / sum.a, sum.a), 0.0, 1.0) : vec4(0.0);
}

void main()
{
    float spacing = highestQuality == 1 ? 1.0 : floor(radius / 20.0 + 1.0);
    vec2 p = vec2(filTextureCoordinateToDocumentMipmapInt(textureCoordinate));
    vec4 result;
    if (phase == 3) {
        // Unpacking is linear here, so the mix of the packed grid pixels unpacks as a whole.
        result = filTexture2DMixedFromGridAtDocumentMipmapInt(inputImageTexture, p, spacing);
        if (unpackInput1 == 1) result = halfUnpack(result);
    } else {
        result = averagedAlongAxis(p, spacing);
    }
    gl_FragColor = unpackInput1 == 1 ? halfPack(result) : result;
}
