// The radial blur's arc about "center" in document space: half of "angle" on either side of the
// pixel, one sample per document pixel of arc and at least 3 a side, read bilinearly.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 center;
uniform float angle;
uniform int highestQuality;

vec2 fromCentre() { return filFragCoordToDocumentLocation(gl_FragCoord.xy) - center; }

float streakReach() { return max(length(fromCentre()) * angle / 2.0, 3.0); }
float streakPreviewPairs() { return 20.0; }

vec4 streakSample(float i, float side)
{
    vec2 v = fromCentre();
    // At the centre every sample is the centre itself (and its polar angle has no meaning).
    if (dot(v, v) <= 0.0) return filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, center);
    float theta = atan(v.y, v.x) - side * i * angle / (2.0 * streakReach());
    vec2 p = center + length(v) * vec2(cos(theta), sin(theta));
    return filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, p);
}
