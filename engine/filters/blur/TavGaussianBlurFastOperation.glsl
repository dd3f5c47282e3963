// The gaussian blur filter's kernel on the level's document pixel grid. Phases 1 and 2 blur along
// rows and then columns with the curve texture's taps spaced s pixels apart, s = 1 in highest
// quality and trunc(radius / 20 + 1) in the preview, where only the pixels at multiples of s
// matter; phase 3 (preview only) mixes every pixel bilinearly from the four grid pixels around it.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float radius;
uniform float hardness;
uniform int invertAlpha;
uniform int highestQuality;

_GAUSS_CURVE_FUNCTIONS_

vec4 straightAt(vec2 p) { return filTexture2DAtDocumentMipmapInt(inputImageTexture, ivec2(p)); }

vec4 premultipliedAt(vec2 p)
{
    vec4 c = straightAt(p);
    return vec4(c.rgb * c.a, c.a);
}

_GAUSS_GRID_FUNCTIONS_

void main()
{
    float spacing = highestQuality == 1 ? 1.0 : floor(radius / 20.0 + 1.0);
    vec2 p = vec2(filTextureCoordinateToDocumentMipmapInt(textureCoordinate));
    gl_FragColor = phase == 3 ? filTexture2DMixedFromGridAtDocumentMipmapInt(inputImageTexture, p, spacing) : blurredAlongAxis(p, spacing);
}
