// Depth of field. Phases 1 and 2 pre-blur the source along rows and then columns with a gaussian
// of half width R1 (8, or 3 when applying) read from the curve texture at i / R1; phase 3 gives
// every pixel a disc whose radius is the level radius times the blur multiplier of its document
// position in the focus area, read from the pre-blurred image (input 1) for large discs and from
// the unblurred source (input 2) for small ones. Input 2 lies as the output does.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform sampler2D inputImageTextureAux;
uniform int mode;
uniform float radius;
uniform float bokeh;
uniform int curveLength;
uniform float curveSum;
uniform int highestQuality;
uniform vec2 center;
uniform float angle;
uniform float innerDist1;
uniform float innerDist2;
uniform float outerDist1;
uniform float outerDist2;
uniform vec2 ellipseSize;
uniform float ellipseInnerOuterRatio;

// The curve's texel nearest to i / R1, the last one beyond: i · N / R1 rounded half up, taken in
// whole numbers (the half keeps the floor clear of division rounding).
float curveWeight(float i, float r1)
{
    float n = float(curveLength);
    float texel = min(floor((2.0 * i * n + r1 + 0.5) / (2.0 * r1)), n - 1.0);
    vec4 t = texture2D(inputImageTextureAux, vec2((texel + 0.5) / n, 0.5));
    return t.r / 257.0 * 256.0 + t.g / 257.0;
}

vec4 straight(vec4 sum)
{
    return sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a) : vec4(0.0);
}

vec4 preBlurred(vec2 m, float r1)
{
    vec2 e = phase == 1 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int k = 0; k <= 16; ++k) {
        float i = float(k) - r1;
        if (i > r1) break;
        float w = curveWeight(abs(i), r1);
        vec4 c = filTexture2DInterpolatedAtDocumentMipmap(inputImageTexture, m + i * e);
        sum += w * vec4(c.rgb * c.a, c.a);
        weights += w;
    }
    return straight(sum / weights);
}

float bandMultiplier(float d, float inner, float outer)
{
    if (d > outer) return 1.0;
    if (d > inner && outer - inner > 0.01) return (d - inner) / (outer - inner);
    return 0.0;
}

float blurMultiplier(vec2 p)
{
    float c = cos(angle);
    float s = sin(angle);
    vec2 d = p - center;
    vec2 o = vec2(c * d.x + s * d.y, c * d.y - s * d.x);
    if (mode == 1) return o.y > 0.0 ? bandMultiplier(o.y, innerDist2, outerDist2) : bandMultiplier(-o.y, innerDist1, outerDist1);
    float e = length(o / max(ellipseSize, vec2(0.000001)));
    if (e > 1.0) return 1.0;
    if (e > ellipseInnerOuterRatio && ellipseInnerOuterRatio < 1.0) return (e - ellipseInnerOuterRatio) / (1.0 - ellipseInnerOuterRatio);
    return 0.0;
}

vec4 disc(vec2 m, float rho, float r1)
{
    bool fromPreBlurred;
    float stepSize;
    if (highestQuality == 1) {
        fromPreBlurred = rho > 6.0;
        stepSize = fromPreBlurred ? 2.0 : 1.0;
    } else {
        fromPreBlurred = rho >= r1;
        stepSize = 2.0 * (fromPreBlurred ? max(1.0, ceil(rho / r1 / 2.0)) : 1.0);
    }
    float n = floor(rho + 1.0);
    float maxOffset = rho + 1.0;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int jj = 0; jj < 1024; ++jj) {
        float j = -n + float(jj) * stepSize;
        if (j > n) break;
        for (int ii = 0; ii < 1024; ++ii) {
            float i = -n + float(ii) * stepSize;
            if (i > n) break;
            float delta = length(vec2(i, j));
            if (delta > maxOffset) continue;
            float w = delta > maxOffset - 1.0 ? 1.0 - (delta - maxOffset + 1.0) : 1.0;
            vec4 c = fromPreBlurred ? filTexture2DAtDocumentMipmap(inputImageTexture, m + vec2(i, j))
                                    : filTexture2DAtDocumentMipmap(inputImageTexture2, m + vec2(i, j));
            w *= 1.0 + dot(c.rgb, vec3(0.299, 0.587, 0.114)) * bokeh * 10.0;
            sum += w * vec4(c.rgb * c.a, c.a);
            weights += w;
        }
    }
    if (!(weights > 0.0)) return filTexture2DAtDocumentMipmap(inputImageTexture2, m);
    return straight(sum / weights);
}

void main()
{
    float r1 = highestQuality == 1 ? 3.0 : 8.0;
    vec2 m = filTextureCoordinateToDocumentMipmap(textureCoordinate);
    if (phase < 3) {
        gl_FragColor = preBlurred(m, r1);
        return;
    }
    float rho = radius * blurMultiplier(filFragCoordToDocumentLocation(gl_FragCoord.xy));
    gl_FragColor = rho < 0.01 ? filTexture2DAtDocumentMipmap(inputImageTexture2, m) : disc(m, rho, r1);
}
