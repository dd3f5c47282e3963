// One axis of a box blur of radius r (level pixels) over premultiplied colour: the centre pixel
// and n = ceil(r / loopStep) pixels on either side, the outermost pair weighted by
// f = r − (n − 1), all divided by w = 2r + 1, then turned back into straight colour. Phase 1
// runs along rows, any other phase along columns. Reads beyond the input are transparent.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureWidth;
uniform int textureHeight;
uniform float radius;
uniform int phase;
uniform float loopStep;
uniform int unpackInput1;

_HALFPACK_FUNCTIONS_

vec4 premultipliedAt(vec2 c)
{
    if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0) return vec4(0.0);
    vec4 p = texture2D(inputImageTexture, c);
    if (unpackInput1 == 1) p = halfUnpack(p);
    return vec4(p.rgb * p.a, p.a);
}

void main()
{
    float n = ceil(radius / loopStep);
    vec2 d = phase == 1 ? vec2(1.0 / float(textureWidth), 0.0) : vec2(0.0, 1.0 / float(textureHeight));
    float outer = radius - (n - 1.0);
    vec4 sum = premultipliedAt(textureCoordinate);
    for (int i = 1; i <= 16384; ++i) {
        float offset = float(i);
        if (offset > n) break;
        float weight = offset == n ? outer : 1.0;
        sum += weight * (premultipliedAt(textureCoordinate - offset * d) + premultipliedAt(textureCoordinate + offset * d));
    }
    sum /= 2.0 * radius + 1.0;
    vec4 result = sum.a > 0.0 ? clamp(vec4(sum.rgb / sum.a, sum.a), 0.0, 1.0) : vec4(0.0);
    gl_FragColor = unpackInput1 == 1 ? halfPack(result) : result;
}
