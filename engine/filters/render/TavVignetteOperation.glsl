// Vignette: the pixel's elliptic distance n from the centre (1 on the ellipse) past the hardness
// share gives a smooth rise of the colour's coverage.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float radius;
uniform float hardness;
uniform float vignetteOpacity;
uniform int proportional;
uniform vec3 color;
uniform vec2 center;
uniform float vignetteWidth;
uniform float vignetteHeight;

void main()
{
    vec2 d = filFragCoordToDocumentLocation(gl_FragCoord.xy) - center;
    vec2 k = vec2(vignetteWidth, vignetteHeight) * radius * 0.5;
    if (proportional == 0) k = vec2(max(k.x, k.y));
    // An ellipse of no size leaves only its centre untouched, without dividing zero by zero.
    float n = length(d / max(k, 1e-6));
    float t = n <= hardness ? 0.0 : hardness >= 1.0 ? 1.0 : clamp((n - hardness) / (1.0 - hardness), 0.0, 1.0);
    float coverage = t <= 0.0 ? 0.0 : (0.5 + sin(-3.1415926 * 0.5 + t * 3.14159) * 0.5) * vignetteOpacity;
    gl_FragColor = filPaintOver(texture2D(inputImageTexture, textureCoordinate), color, coverage);
}
