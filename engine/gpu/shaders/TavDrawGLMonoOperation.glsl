// Plain coverage of a dab, accumulated by the fixed source-over blending of the pass.
uniform float inputAlpha;
_DRAWCIRCLE_UNIFORMS_FUNCTIONS_

void main()
{
    float a = circleOrImageBrush(0.0) * inputAlpha;
    gl_FragColor = vec4(1.0, a, a, a);
}
