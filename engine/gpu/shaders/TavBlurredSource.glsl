// What the high pass and the unsharp mask share (_BLURRED_SOURCE_MAIN_, after the kernel's own
// combined(source, blurred)): phase 1 blurs along rows; phase 2 along columns and writes
// combined() of the unblurred source (input 2) and the blur. Where the blur reaches no alpha the
// source is transparent too, and the blur stands for the source itself.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int textureWidth;
uniform int textureHeight;
uniform int phase;

_GAUSS_CURVE_FUNCTIONS_

void main()
{
    vec4 blurred = gaussBlurAlong(textureCoordinate, gaussStepOfPhase(phase, textureWidth, textureHeight));
    if (phase == 1) {
        gl_FragColor = blurred;
        return;
    }
    vec4 source = texture2D(inputImageTexture2, textureCoordinate2);
    if (blurred.a <= 0.0) blurred = source;
    gl_FragColor = combined(source, blurred);
}
