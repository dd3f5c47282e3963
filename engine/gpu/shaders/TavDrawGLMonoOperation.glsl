// Plain coverage of a dab, accumulated by the fixed source-over blending of the pass; in a
// one-component target (DAB_ONE_COMPONENT fixed on) the red channel accumulates it (red = a + old
// red x (1 - a)).
#ifndef DAB_ONE_COMPONENT
#define DAB_ONE_COMPONENT false
#endif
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
    gl_FragColor = DAB_ONE_COMPONENT ? vec4(1.0, 0.0, 0.0, a) : vec4(1.0, a, a, a);
}
