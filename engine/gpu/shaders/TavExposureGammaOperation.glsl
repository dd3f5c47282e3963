// Gamma, then exposure in stops and a factor; not clamped, so a float output keeps values above 1.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float exposure;
uniform float gamma;
uniform float multiply;
uniform float divide;
_COLOR_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    // Divisors below a hundredth are outside every stored range; they must not divide by 0.
    vec3 rgb = gammaPower(p.rgb, gamma) * exp2(exposure) * multiply / max(divide, 0.01);
    gl_FragColor = vec4(rgb, p.a);
}
