// The output of a layer or effect with nothing below it: its one input at the opacity
// "inputAlpha"; forceOpaqueTop makes the input opaque first, resultMode 2 the result.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float inputAlpha;
uniform int forceOpaqueTop;
uniform int resultMode;

void main()
{
    vec4 top = texture2D(inputImageTexture, textureCoordinate);
    if (forceOpaqueTop == 1) top.a = 1.0;
    gl_FragColor = vec4(top.rgb, resultMode == 2 ? 1.0 : top.a * inputAlpha);
}
