// Shadows lift or sink the dark tones, then highlights the bright tones of that result.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float shadows;
uniform float highlights;
_COLOR_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    vec3 inverse = 1.0 - p.rgb;
    vec3 rgb = clamp(p.rgb + 0.15 * shadows * sinusLowLinear(1.0 - inverse * inverse), 0.0, 1.0);
    rgb = clamp(rgb + 0.15 * highlights * sinusLowLinear(rgb * rgb), 0.0, 1.0);
    gl_FragColor = vec4(rgb, p.a);
}
