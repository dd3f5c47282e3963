// Coverage of a second-brush dab in a one-component target: the red channel accumulates it by
// the fixed blending of the pass (red = a + old red x (1 - a)).
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture2;
uniform float gradation;
uniform float gradationAngle;
uniform vec2 gradationCenter;
uniform float gradationLength;
uniform float hardEdgesThreshold;
uniform float inputAlpha;
_DRAWCIRCLE_UNIFORMS_FUNCTIONS_

void main()
{
    float a = circleOrImageBrush(0.0) * inputAlpha;
    gl_FragColor = vec4(1.0, 0.0, 0.0, a);
}
