// Colour balance: shifts towards red, green, blue (positive) or cyan, magenta, yellow (negative)
// in the shadows, the midtones and the highlights, in that order.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float shaCyanRed;
uniform float shaMagentaGreen;
uniform float shaYellowBlue;
uniform float midCyanRed;
uniform float midMagentaGreen;
uniform float midYellowBlue;
uniform float higCyanRed;
uniform float higMagentaGreen;
uniform float higYellowBlue;
uniform int preserveLuminosity;
_COLOR_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    vec3 shadows = vec3(shaCyanRed, shaMagentaGreen, shaYellowBlue);
    vec3 midtones = vec3(midCyanRed, midMagentaGreen, midYellowBlue);
    vec3 highlights = vec3(higCyanRed, higMagentaGreen, higYellowBlue);
    vec3 c = clamp(p.rgb, 0.0, 1.0);
    vec3 rgb = clamp(c + 0.25 * shadows * sinusLowLinear(1.0 - pow(1.0 - c, vec3(1.5))), 0.0, 1.0);
    rgb = clamp(rgb + 0.25 * midtones * sin(3.14159 * rgb), 0.0, 1.0);
    rgb = clamp(rgb + 0.25 * highlights * sinusLowLinear(pow(rgb, vec3(1.5))), 0.0, 1.0);
    if (preserveLuminosity == 1) rgb = preservedLuminosity(p.rgb, rgb);
    gl_FragColor = vec4(rgb, p.a);
}
