// The binomial 3 x 3 blur [1 2 1] x [1 2 1] / 16 over premultiplied colour, straight alpha out.
// With edge mode 1 the pixels outside the input are transparent.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureWidth;
uniform int textureHeight;
uniform int edgeMode;

vec4 premultipliedAt(vec2 c)
{
    if (edgeMode == 1 && (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0)) return vec4(0.0);
    vec4 p = texture2D(inputImageTexture, c);
    return vec4(p.rgb * p.a, p.a);
}

void main()
{
    vec2 dx = vec2(1.0 / float(textureWidth), 0.0);
    vec2 dy = vec2(0.0, 1.0 / float(textureHeight));
    vec2 t = textureCoordinate;
    vec4 sum = premultipliedAt(t) * 0.25;
    sum += (premultipliedAt(t - dx) + premultipliedAt(t + dx) + premultipliedAt(t - dy) + premultipliedAt(t + dy)) * 0.125;
    sum += (premultipliedAt(t - dx - dy) + premultipliedAt(t + dx - dy) + premultipliedAt(t - dx + dy) + premultipliedAt(t + dx + dy)) * 0.0625;
    gl_FragColor = sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a) : vec4(0.0);
}
