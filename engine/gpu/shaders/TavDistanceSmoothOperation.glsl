// The octagonal maximum filter, in two phases, with r = radius, S = (r + 1) / 2,
// Ss = (r - S) / 2 and L = r - Ss.
// Phase 1: red the largest alpha over the pixel and r pixels either side along its row, green
// along its column, blue L pixels along the falling diagonal, alpha along the rising one; alphas
// are inverted first for an erosion.
// Phase 2: the largest of the pixel's own four maxima, the column maxima of the records S either
// side along the row, the row maxima of those S above and below, and the diagonal maxima of the
// records Ss steps along the other diagonal. The footprint is the union of two crossed rectangles
// and the diagonal offsets around their corners (every other pixel there).
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureWidth;
uniform int textureHeight;
uniform int radius;
uniform int invert;
uniform int phase;

float alphaAt(vec2 c)
{
    float a = texture2D(inputImageTexture, c).a;
    return invert == 1 ? 1.0 - a : a;
}

float largestAlong(vec2 step, int reach)
{
    float m = alphaAt(textureCoordinate);
    for (int i = 1; i < 1024; ++i) {
        if (i > reach) break;
        m = max(m, max(alphaAt(textureCoordinate - float(i) * step), alphaAt(textureCoordinate + float(i) * step)));
    }
    return m;
}

void main()
{
    vec2 dx = vec2(1.0 / float(textureWidth), 0.0);
    vec2 dy = vec2(0.0, 1.0 / float(textureHeight));
    int across = (radius + 1) / 2;
    int diagonalAcross = (radius - across) / 2;
    int diagonal = radius - diagonalAcross;
    if (phase == 1) {
        gl_FragColor = vec4(largestAlong(dx, radius), largestAlong(dy, radius), largestAlong(dx + dy, diagonal),
                            largestAlong(dx - dy, diagonal));
        return;
    }
    vec4 own = texture2D(inputImageTexture, textureCoordinate);
    float m = max(max(own.r, own.g), max(own.b, own.a));
    for (int i = 1; i < 1024; ++i) {
        if (i > across) break;
        vec2 x = float(i) * dx;
        vec2 y = float(i) * dy;
        m = max(m, max(texture2D(inputImageTexture, textureCoordinate - x).g, texture2D(inputImageTexture, textureCoordinate + x).g));
        m = max(m, max(texture2D(inputImageTexture, textureCoordinate - y).r, texture2D(inputImageTexture, textureCoordinate + y).r));
    }
    for (int i = 1; i < 1024; ++i) {
        if (i > diagonalAcross) break;
        vec2 falling = float(i) * (dx + dy);
        vec2 rising = float(i) * (dx - dy);
        m = max(m, max(texture2D(inputImageTexture, textureCoordinate - falling).a, texture2D(inputImageTexture, textureCoordinate + falling).a));
        m = max(m, max(texture2D(inputImageTexture, textureCoordinate - rising).b, texture2D(inputImageTexture, textureCoordinate + rising).b));
    }
    if (invert == 1) m = 1.0 - m;
    gl_FragColor = vec4(0.0, 0.0, 0.0, m);
}
