// The luminance mapped through a gradient: a 2048 x 2 RGBA lookup whose column j holds the colour
// at position j / 2047 to 16 bits, the high part in row 0 and the low part in row 1. Alpha is the
// input's. With "dither" each channel is rounded to 8 bits up or down against a threshold hashed
// from the pixel's position and "ditherSeed".
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTextureAux;
uniform int invert;
uniform int dither;
uniform float ditherSeed;
_COLOR_FUNCTIONS_

vec4 entry(float column)
{
    float x = (min(column, 2047.0) + 0.5) / 2048.0;
    return texture2D(inputImageTextureAux, vec2(x, 0.25)) + texture2D(inputImageTextureAux, vec2(x, 0.75)) / 255.0;
}

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float l = clamp(luminance(p.rgb), 0.0, 1.0);
    if (invert == 1) l = 1.0 - l;
    float position = l * 2047.0;
    float i = floor(position);
    vec4 colour = mix(entry(i), entry(i + 1.0), position - i);
    if (dither == 1) {
        float threshold = fract(cos(dot(textureCoordinate * ditherSeed, vec2(23.14069263277926, 2.665144142690225))) * 123456.0);
        vec4 steps = colour * 255.0;
        colour = (floor(steps) + vec4(greaterThan(fract(steps), vec4(threshold)))) / 255.0;
    }
    gl_FragColor = vec4(colour.rgb, p.a);
}
