// Edge detect in three phases: phases 1 and 2 pre-blur along rows and columns (a copy when the
// curve has no taps), phase 3 turns the 3 x 3 gradient of every channel into an edge strength E
// and draws it as grey (colour mode 1), per channel (2) or in the pixel's own colour (3), light on
// black or dark on white; any other mode draws black. Every tap is read at a whole texel's centre,
// so the diagonal weights do not smear.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureWidth;
uniform int textureHeight;
uniform int phase;
uniform float amount;
uniform int threshold;
uniform int colorMode;
uniform int black;

_GAUSS_CURVE_FUNCTIONS_

vec2 texelCentre(vec2 size)
{
    return (floor(textureCoordinate * size) + 0.5) / size;
}

vec4 texelAt(vec2 centre, float i, float j, vec2 size)
{
    return texture2D(inputImageTexture, centre + vec2(i, j) / size);
}

void main()
{
    vec2 size = vec2(float(textureWidth), float(textureHeight));
    vec2 centre = texelCentre(size);
    if (phase < 3) {
        gl_FragColor = curveSum > 0.0 ? gaussBlurAlong(centre, gaussStepOfPhase(phase, textureWidth, textureHeight))
                                      : texture2D(inputImageTexture, centre);
        return;
    }
    vec4 x = texelAt(centre, 0.0, 0.0, size);
    vec4 g1 = abs(texelAt(centre, -1.0, 0.0, size) - texelAt(centre, 1.0, 0.0, size));
    vec4 g2 = abs(texelAt(centre, 0.0, -1.0, size) - texelAt(centre, 0.0, 1.0, size));
    vec4 g3 = abs(texelAt(centre, -1.0, -1.0, size) - texelAt(centre, 1.0, 1.0, size)) * 0.7071;
    vec4 g4 = abs(texelAt(centre, 1.0, -1.0, size) - texelAt(centre, -1.0, 1.0, size)) * 0.7071;
    vec4 g = mix(mix(mix(mix(vec4(0.0), vec4(1.0), g1), vec4(1.0), g2), vec4(1.0), g3), vec4(1.0), g4);
    g.rgb *= amount * 4.0;
    float tn = float(threshold) / 100.0;
    float m = (1.0 + 4.0 * tn) / 255.0;
    g = clamp(g * (g - m) / (1.0 - m), 0.0, 1.0);
    // The power is the identity at threshold 0, and dear on a software rasteriser.
    if (threshold > 0) g = pow(g, vec4(1.0 + 7.0 * tn));
    float e = (g.r + g.g + g.b) / 3.0;
    vec3 light = vec3(0.0);
    vec3 dark = vec3(0.0);
    if (colorMode == 1) {
        light = vec3(e);
        dark = vec3(1.0 - e);
    } else if (colorMode == 2) {
        light = g.rgb;
        dark = 1.0 - g.rgb;
    } else if (colorMode == 3) {
        light = e * x.rgb;
        dark = 1.0 - e * (1.0 - x.rgb);
    }
    gl_FragColor = vec4(black == 1 ? light : dark, x.a);
}
