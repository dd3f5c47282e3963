// One colour everywhere.
uniform vec3 inputColor;
uniform float inputAlpha;

void main()
{
    gl_FragColor = vec4(inputColor, inputAlpha);
}
