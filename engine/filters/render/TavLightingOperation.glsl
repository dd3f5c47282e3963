// Lighting: the pixel's colour times the ambient light and the enabled lights, each modulated by
// a relief read one document pixel before and after the pixel along the light's direction.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float ambient;
uniform vec3 ambientColor;
uniform float emboss;
uniform int embossSource;
uniform int enabled1;
uniform int type1;
uniform float intensity1;
uniform float hotspot1;
uniform vec2 center1;
uniform vec2 size1;
uniform float angle1;
uniform vec3 color1;
uniform int enabled2;
uniform int type2;
uniform float intensity2;
uniform float hotspot2;
uniform vec2 center2;
uniform vec2 size2;
uniform float angle2;
uniform vec3 color2;
uniform int enabled3;
uniform int type3;
uniform float intensity3;
uniform float hotspot3;
uniform vec2 center3;
uniform vec2 size3;
uniform float angle3;
uniform vec3 color3;
uniform int enabled4;
uniform int type4;
uniform float intensity4;
uniform float hotspot4;
uniform vec2 center4;
uniform vec2 size4;
uniform float angle4;
uniform vec3 color4;
uniform int enabled5;
uniform int type5;
uniform float intensity5;
uniform float hotspot5;
uniform vec2 center5;
uniform vec2 size5;
uniform float angle5;
uniform vec3 color5;

float reliefHeight(vec2 x)
{
    vec4 q = filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, x);
    return embossSource == 1 ? (q.r + q.g + q.b) / 3.0 : q.a;
}

// The relief term of a light of intensity i from direction theta, within ±5·i.
float relief(vec2 p, float theta, float i)
{
    float depth = emboss * emboss * 100.0;
    if (depth == 0.0) return 0.0;
    vec2 u = vec2(cos(theta), sin(theta));
    return clamp((reliefHeight(p + u) - reliefHeight(p - u)) * depth, -5.0 * i, 5.0 * i);
}

// The direction from a to b; none (0) between equal points.
float direction(vec2 a, vec2 b)
{
    vec2 d = b - a;
    return d == vec2(0.0) ? 0.0 : atan(d.y, d.x);
}

float pointLight(vec2 p, float i, vec2 c, vec2 s)
{
    // Distances in half the larger image side keep the ratio in the range of the GPU's floats.
    float unit = 0.5 * float(max(imageWidth, imageHeight));
    float d = length(p - c) / unit;
    float r = max(length(s - c) / unit, 1e-6);
    return i * (relief(p, direction(c, p), i) + 1.0) / (1.0 + (d / r) * (d / r));
}

// The distance from the hotspot h (at (−f, 0) in the ellipse's frame centred on its centre) to the
// ellipse x²/a² + y²/b² = 1 along the ray through g = q − h.
float hotspotToBoundary(vec2 g, float f, float a, float b)
{
    vec2 boundary;
    if (abs(g.x) > abs(g.y)) {
        float s = g.y / g.x;
        float qa = s * s + (b * b) / (a * a);
        float qb = 2.0 * f * s * s;
        float qc = f * f * s * s - b * b;
        float root = sqrt(max(qb * qb - 4.0 * qa * qc, 0.0));
        float x = (-qb + (g.x > 0.0 ? root : -root)) / (2.0 * qa);
        boundary = vec2(x, (x + f) * s);
    } else {
        float s = g.x / g.y;
        float qa = s * s + (a * a) / (b * b);
        float qb = -2.0 * f * s;
        float qc = f * f - a * a;
        float root = sqrt(max(qb * qb - 4.0 * qa * qc, 0.0));
        float y = (-qb + (g.y > 0.0 ? root : -root)) / (2.0 * qa);
        boundary = vec2(y * s - f, y);
    }
    return length(boundary + vec2(f, 0.0));
}

float spotLight(vec2 p, float i, float hotspot, vec2 c, vec2 axes, float phi)
{
    float a = 0.5 * axes.x;
    float b = 0.5 * axes.y;
    if (a <= 0.0 || b <= 0.0) return 0.0;
    float f = a * (1.0 - (b / a) * (b / a));
    // p turned by −phi about the centre, in the frame centred on it.
    vec2 d = p - c;
    float cs = cos(phi);
    float sn = sin(phi);
    vec2 q = vec2(cs * d.x + sn * d.y, -sn * d.x + cs * d.y);
    vec2 g = q + vec2(f, 0.0);
    float gl = length(g);
    float rho = gl <= 0.0 ? 0.0 : min(gl / hotspotToBoundary(g, f, a, b), 1.0);
    float delta = length(q + vec2(2.0 * f, 0.0)) / (a + 2.0 * f);
    float fall = 1.0 - pow(rho, hotspot - 0.9);
    return fall * (1.0 - delta) * (1.0 - delta) * i * i * 2.0 * (relief(p, phi, i) + 1.0);
}

float lightStrength(vec2 p, int type, float i, float hotspot, vec2 c, vec2 s, float angle)
{
    if (type == 1) return pointLight(p, i, c, s);
    if (type == 2) return spotLight(p, i, hotspot, c, s, angle);
    return i * (relief(p, direction(c, s), i) + 1.0);
}

void main()
{
    vec2 p = filFragCoordToDocumentLocation(gl_FragCoord.xy);
    vec4 pixel = filTexture2DAtDocumentLocation(inputImageTexture, p);
    vec3 light = ambient * ambientColor;
    if (enabled1 == 1) light += lightStrength(p, type1, intensity1, hotspot1, center1, size1, angle1) * color1;
    if (enabled2 == 1) light += lightStrength(p, type2, intensity2, hotspot2, center2, size2, angle2) * color2;
    if (enabled3 == 1) light += lightStrength(p, type3, intensity3, hotspot3, center3, size3, angle3) * color3;
    if (enabled4 == 1) light += lightStrength(p, type4, intensity4, hotspot4, center4, size4, angle4) * color4;
    if (enabled5 == 1) light += lightStrength(p, type5, intensity5, hotspot5, center5, size5, angle5) * color5;
    gl_FragColor = vec4(pixel.rgb * light, pixel.a);
}
