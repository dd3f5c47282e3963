// White where the luminance reaches level / 255, else black; alpha likewise against alphaLevel.
// A level of 0 leaves its part alone. The comparisons allow a thousandth of an 8-bit step, so
// that an 8-bit grey equal to the level counts as reaching it whatever the float rounding.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int level;
uniform int alphaLevel;
_COLOR_FUNCTIONS_

float reaches(float v, int threshold) { return v * 255.0 + 0.001 >= float(threshold) ? 1.0 : 0.0; }

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    vec3 rgb = level > 0 ? vec3(reaches(luminance(p.rgb), level)) : p.rgb;
    float a = alphaLevel > 0 ? reaches(p.a, alphaLevel) : p.a;
    gl_FragColor = vec4(rgb, a);
}
