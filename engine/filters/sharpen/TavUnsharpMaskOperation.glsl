// The unsharp mask (ahead of the shared blur pass): the thresholded difference between the
// unblurred source and the blur added back to the source, on all four channels, so a hard alpha
// edge is sharpened too. Differences up to threshold / 255 are ignored and the rest start from 0
// above it. Not clamped.
uniform float amount;
uniform int threshold;

vec4 combined(vec4 source, vec4 blurred)
{
    float t = float(threshold) / 255.0;
    vec4 difference = source - blurred;
    vec4 beyond = max(abs(difference) - t, 0.0);
    vec4 kept = t < 1.0 ? sign(difference) * beyond / (1.0 - t) : vec4(0.0);
    return source + amount * kept;
}

_BLURRED_SOURCE_MAIN_
