// The motion blur's streak in the level's pixel grid: "radius" level pixels in all along
// (sin(-angle), cos(-angle)), read bilinearly.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float angle;
uniform float radius;
uniform int highestQuality;

float streakReach() { return radius * 0.5; }
float streakPreviewPairs() { return 50.0; }

vec4 streakSample(float i, float side)
{
    vec2 m = filTextureCoordinateToDocumentMipmap(textureCoordinate);
    return filTexture2DInterpolatedAtDocumentMipmap(inputImageTexture, m + side * i * vec2(sin(-angle), cos(-angle)));
}
