// One colour everywhere, half-packed.
uniform vec3 inputColor;
uniform float inputAlpha;
_HALFPACK_FUNCTIONS_

void main()
{
    gl_FragColor = halfPack(vec4(inputColor, inputAlpha));
}
