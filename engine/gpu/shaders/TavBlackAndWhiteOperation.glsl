// Black and white: a grey by the chosen formula, made lighter or darker by the weight of each hue
// range the pixel's hue lies in, optionally tinted with inputColor at the grey's luminance.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int method;
uniform int tint;
uniform vec3 inputColor;
uniform float red;
uniform float green;
uniform float blue;
uniform float cyan;
uniform float magenta;
uniform float yellow;
_COLOR_FUNCTIONS_

float grey(vec3 c)
{
    if (method == 1) return luminance(c);
    if (method == 2) return (maxOf(c) + minOf(c)) / 2.0;
    if (method == 3) return (c.r + c.g + c.b) / 3.0;
    if (method == 4) return minOf(c);
    if (method == 5) return maxOf(c);
    return 0.0;
}

// 4 at the range's centre, 0 from 1/6 turn away.
float rangeWeight(float h, float centre) { return max(0.0, 1.0 / 6.0 - abs(centre - h)) * 24.0; }

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float h = hueTurns(p.rgb);
    float s = maxOf(p.rgb) - minOf(p.rgb);
    float g = grey(p.rgb);
    // Red sits at both ends of the turn.
    g *= 1.0 + max(rangeWeight(h, 0.0), rangeWeight(h, 1.0)) * red * s;
    g *= 1.0 + rangeWeight(h, 1.0 / 6.0) * yellow * s;
    g *= 1.0 + rangeWeight(h, 2.0 / 6.0) * green * s;
    g *= 1.0 + rangeWeight(h, 3.0 / 6.0) * cyan * s;
    g *= 1.0 + rangeWeight(h, 4.0 / 6.0) * blue * s;
    g *= 1.0 + rangeWeight(h, 5.0 / 6.0) * magenta * s;
    vec3 rgb = tint == 1 ? clip(inputColor + (g - luminance(inputColor))) : vec3(g);
    gl_FragColor = vec4(rgb, p.a);
}
