// The zoom blur's ray away from "center", in the level's pixel grid: "radius" level pixels a side
// at distance max(imageWidth, imageHeight), shorter in proportion nearer the centre. The preview
// reads nearest pixels, the apply interpolates.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec2 center;
uniform float radius;
uniform int highestQuality;

vec2 fromCentre() { return filFragCoordToDocumentLocation(gl_FragCoord.xy) - center; }

float streakReach() { return length(fromCentre()) / float(max(imageWidth, imageHeight)) * radius; }
float streakPreviewPairs() { return 30.0; }

vec4 streakSample(float i, float side)
{
    // Only called off the centre, where the reach is above 0.
    vec2 v = fromCentre();
    vec2 m = filTextureCoordinateToDocumentMipmap(textureCoordinate) + side * i * normalize(v);
    return highestQuality == 1 ? filTexture2DInterpolatedAtDocumentMipmap(inputImageTexture, m)
                               : filTexture2DAtDocumentMipmap(inputImageTexture, m);
}
