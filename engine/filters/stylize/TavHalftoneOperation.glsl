// Halftone: per screen, the pixel's level position is turned by the screen angle about the
// middle of the document into the screen's cell grid; the own cell's centre and its four
// neighbours' are turned back and read. Each sample's dot has a radius of size × √2 / 2 times its
// darkness, with a one-pixel anti-aliased rim; the pixel takes the least paper any dot leaves it.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform float size;
uniform int color;
uniform float angle;
uniform int transparent;
uniform int keepAlpha;
uniform int lines;
uniform int hardEdges;
uniform float brightness;

vec2 turnedAbout(vec2 m, vec2 c, float phi)
{
    vec2 d = m - c;
    return vec2(c.x + d.x * cos(phi) + d.y * sin(phi), c.y - d.x * sin(phi) + d.y * cos(phi));
}

float hash(float x) { return fract(sin(x) * 43758.5453); }

// The paper left at level position m by the screen at phi that reads the channels by weight:
// 0 inside a dot, 1 on bare paper.
float screen(vec2 m, float phi, vec3 weight)
{
    vec2 c = vec2(float(imageWidth), float(imageHeight)) * 0.5;
    vec2 r = turnedAbout(m, c, phi);
    vec2 cell = lines == 1 ? vec2(0.01, size) : vec2(size);
    vec2 centre = r - mod(r, cell) + cell * 0.5;
    float paper = 1.0;
    for (int k = 0; k < 5; ++k) {
        vec2 offset = k == 1 ? vec2(0.0, -size) : k == 2 ? vec2(-size, 0.0) : k == 3 ? vec2(0.0, size) : k == 4 ? vec2(size, 0.0) : vec2(0.0);
        vec2 q = turnedAbout(centre + offset, c, -phi);
        vec4 s = filTexture2DInterpolatedAtDocumentMipmap(inputImageTexture, q);
        if (s.a <= 0.0) continue;
        vec3 rgb = keepAlpha == 1 ? s.rgb : s.rgb * s.a + (1.0 - s.a);
        float v = dot(clamp(rgb + brightness, 0.0, 1.0), weight);
        float rho = size * sqrt(2.0) * (1.0 - v) * 0.5;
        float delta = distance(m, q);
        float coverage = delta < rho - 1.0 ? 0.0 : delta < rho ? delta - (rho - 1.0) : 1.0;
        paper = min(paper, coverage);
    }
    if (hardEdges == 1) {
        float h = fract(sin(dot(vec2(hash(textureCoordinate.x), hash(textureCoordinate.y)), vec2(12.9898, 78.233))) * 43758.5453);
        if (paper >= 0.98) paper = 1.0;
        else if (paper > 0.0) paper = paper >= h ? 1.0 : 0.0;
    }
    return paper;
}

void main()
{
    vec2 m = filTextureCoordinateToDocumentMipmap(textureCoordinate);
    const float degree = 3.14159265 / 180.0;
    vec4 result;
    if (color == 1) {
        vec3 paper = vec3(screen(m, angle + 108.0 * degree, vec3(1.0, 0.0, 0.0)), screen(m, angle + 162.0 * degree, vec3(0.0, 1.0, 0.0)),
                          screen(m, angle + 90.0 * degree, vec3(0.0, 0.0, 1.0)));
        result = vec4(paper, transparent == 1 ? 1.0 - min(paper.r, min(paper.g, paper.b)) : 1.0);
    } else {
        float paper = screen(m, angle, vec3(0.299, 0.587, 0.114));
        result = transparent == 1 ? vec4(0.0, 0.0, 0.0, 1.0 - paper) : vec4(vec3(paper), 1.0);
    }
    if (keepAlpha == 1) result.a *= texture2D(inputImageTexture, textureCoordinate).a;
    gl_FragColor = result;
}
