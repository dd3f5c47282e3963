// Pixel noise in [0, 1): the same value for the same location. Callers scale the location by
// their seed, so that each seed gives another pattern; the dither scales the first hash instead.
// Guarded, since a shader and the libraries it takes in may each ask for it.
#ifndef TAV_PIXEL_NOISE
#define TAV_PIXEL_NOISE
float pixelNoiseScaledHash(vec2 p, float scale)
{
    vec2 h = fract(sin(p) * 43758.5453 * scale);
    return fract(sin(dot(h, vec2(12.9898, 78.233))) * 43758.5453);
}

float pixelNoise(vec2 p) { return pixelNoiseScaledHash(p, 1.0); }
#endif
