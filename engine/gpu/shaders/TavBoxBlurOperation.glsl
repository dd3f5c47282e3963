// One axis of a box blur of radius r over premultiplied colour: the centre pixel and the n
// pixels on either side (n = ceil(r)), the outermost pair weighted by r - (n - 1), divided by
// 2r + 1, then turned back into straight colour.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float radius;
uniform int phase;
uniform float textureWidth;
uniform float textureHeight;
uniform int edgeMode;

vec4 premultipliedAt(vec2 c)
{
    if (edgeMode == 1 && (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0)) return vec4(0.0);
    vec4 p = texture2D(inputImageTexture, c);
    return vec4(p.rgb * p.a, p.a);
}

void main()
{
    float n = ceil(radius);
    vec2 stepSize = phase == 1 ? vec2(1.0 / textureWidth, 0.0) : vec2(0.0, 1.0 / textureHeight);
    float outer = radius - (n - 1.0);
    vec4 sum = premultipliedAt(textureCoordinate);
    for (int i = 1; i <= 4096; ++i) {
        float offset = float(i);
        if (offset > n) break;
        float weight = offset == n ? outer : 1.0;
        sum += weight * (premultipliedAt(textureCoordinate + offset * stepSize) +
                         premultipliedAt(textureCoordinate - offset * stepSize));
    }
    sum /= 2.0 * radius + 1.0;
    gl_FragColor = sum.a > 0.0 ? clamp(vec4(sum.rgb / sum.a, sum.a), 0.0, 1.0) : vec4(0.0);
}
