// Wind. Phase 1: the random map, the streak's length factor (0.2 to 1) in red and its opacity
// factor (0 to 0.9) in green. Phase 2: input 1 is that map, input 2 the unfiltered source. From
// the pixel, n + 1 steps of one level pixel go upwind; each light (or, with dark, dark) pixel that
// beats every nearer one lays its colour over the result, fading linearly to nothing at its
// random fraction of the n steps.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int lengthParam;
uniform float angle;
uniform int dark;
uniform int forceNearest;
uniform int mode;
uniform vec2 center;

// The longest walk: 150 level pixels, times the farthest a pixel of the gathered source lies
// from a centre within the document, relative to its larger side.
const int kMaximumSteps = 1200;

// The document position of the pixel's centre, from the level's pixel grid: the same bits in
// every tile, whatever its size, so the noise hashed from it scatters overlapping tiles alike.
vec2 pixelCentreInDocument()
{
    float scale = exp2(floor(log2(float(textureWidthDocSpace) / float(textureWidth)) + 0.5));
    return (floor(filTextureCoordinateToDocumentMipmap(textureCoordinate)) + 0.5) * scale;
}

// A branch, not a choice of two values: the interpolated read is four of the nearest one.
vec4 windRead(sampler2D s, vec2 m, bool nearest)
{
    if (nearest) return filTexture2DAtDocumentMipmap(s, m);
    return filTexture2DInterpolatedAtDocumentMipmap(s, m);
}

float lightness(vec3 c) { return (c.r + c.g + c.b) / 3.0; }

vec4 alphaBlend(vec4 bottom, vec4 top, float alpha)
{
    if (alpha <= 0.001) return bottom;
    float t = top.a * alpha;
    float a = bottom.a + (1.0 - bottom.a) * t;
    if (a <= 0.001) return bottom;
    return vec4((bottom.rgb * bottom.a * (1.0 - t) + top.rgb * t) / a, a);
}

void main()
{
    if (phase == 1) {
        vec2 p = pixelCentreInDocument();
        gl_FragColor = vec4(0.2 + 0.8 * filRandomFromLocation(p), 0.9 * filRandomFromLocation(2.0 * p), 0.0, 1.0);
        return;
    }
    vec4 result = texture2D(inputImageTexture2, textureCoordinate2);
    vec2 d = vec2(sin(-angle), cos(-angle));
    int n = lengthParam;
    if (mode == 2 || mode == 3) {
        vec2 c = filFragCoordToDocumentLocation(gl_FragCoord.xy) - center;
        float a = mode == 2 ? atan(c.y, c.x) : atan(-c.y, -c.x);
        d = vec2(cos(a), sin(a));
        n = int(float(lengthParam) * length(c) / float(max(imageWidth, imageHeight)));
    }
    bool nearest = forceNearest == 1 || abs(d.x) < 0.0001 || abs(d.y) < 0.0001;
    float l = lightness(result.rgb);
    float al = result.a;
    float dl = 1.0 - l;
    const float threshold = 0.1 / 255.0;
    vec2 m = filTextureCoordinateToDocumentMipmap(textureCoordinate);
    for (int i = 0; i <= kMaximumSteps; ++i) {
        if (i > n) break;
        vec2 at = m + float(i) * d;
        vec4 pix = windRead(inputImageTexture2, at, nearest);
        float li = lightness(pix.rgb);
        float da = 1.0 - li;
        bool origin = pix.a - al > threshold || (dark == 1 ? da - dl > threshold : li - l > threshold);
        if (!origin) continue;
        l = max(l, li);
        al = max(al, pix.a);
        dl = max(dl, da);
        vec4 streak = windRead(inputImageTexture, at, nearest);
        float reach = streak.r * float(n);
        if (streak.r > 0.001 && reach > 0.0 && reach >= float(i)) result = alphaBlend(result, vec4(pix.rgb, pix.a * streak.g), 1.0 - float(i) / reach);
    }
    gl_FragColor = result;
}
