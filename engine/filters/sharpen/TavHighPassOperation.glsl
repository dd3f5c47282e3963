// The high pass: phase 1 blurs along rows, phase 2 along columns and writes the difference
// between the unblurred source (input 2) and the blur, scaled by amount and centred on mid-grey,
// with the source's alpha. Not clamped.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int textureWidth;
uniform int textureHeight;
uniform int phase;
uniform float amount;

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
    gl_FragColor = vec4((source.rgb - blurred.rgb) * amount + 0.5, source.a);
}
