// The unsharp mask: phase 1 blurs along rows, phase 2 along columns and adds the thresholded
// difference between the unblurred source (input 2) and the blur back to the source, on all four
// channels, so a hard alpha edge is sharpened too. Differences up to threshold / 255 are ignored
// and the rest start from 0 above it. Not clamped.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int textureWidth;
uniform int textureHeight;
uniform int phase;
uniform float amount;
uniform int threshold;

_GAUSS_CURVE_FUNCTIONS_

void main()
{
    vec4 blurred = gaussBlurAlong(textureCoordinate, gaussStepOfPhase(phase, textureWidth, textureHeight));
    if (phase == 1) {
        gl_FragColor = blurred;
        return;
    }
    vec4 source = texture2D(inputImageTexture2, textureCoordinate2);
    // No blurred alpha: the source is transparent too and stays as it is.
    if (blurred.a <= 0.0) blurred = source;
    float t = float(threshold) / 255.0;
    vec4 difference = source - blurred;
    vec4 beyond = max(abs(difference) - t, 0.0);
    vec4 kept = t < 1.0 ? sign(difference) * beyond / (1.0 - t) : vec4(0.0);
    gl_FragColor = source + amount * kept;
}
