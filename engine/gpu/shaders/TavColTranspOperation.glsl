// Colour to transparency: the pixel's distance from inputColor becomes its alpha and the colour is
// pushed out so that, composited over inputColor, the result gives the pixel back.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec3 inputColor;
_COLOR_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float t = maxOf(abs(p.rgb - inputColor));
    gl_FragColor = t > 0.0 ? vec4((p.rgb - inputColor) / t + inputColor, t * p.a) : vec4(p.rgb, 0.0);
}
