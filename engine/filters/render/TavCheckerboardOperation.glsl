// Checkerboard: the pixel's place in its 2 × 2 block of squares picks the square's colour.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float size;
uniform float checkerboardOpacity;
uniform vec3 color;
uniform float checkerboardOpacity2;
uniform vec3 color2;
uniform int invert;
uniform vec2 origin;

void main()
{
    vec2 d = filFragCoordToDocumentLocation(gl_FragCoord.xy) - origin;
    float block = 2.0 * size;
    vec2 q = d - floor(d / block) * block;
    bool firstKind = (q.x < size && q.y < size) || (q.x >= size && q.y >= size && q.x < block && q.y < block);
    if (invert == 1) firstKind = !firstKind;
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = firstKind ? filPaintOver(p, color, checkerboardOpacity) : filPaintOver(p, color2, checkerboardOpacity2);
}
