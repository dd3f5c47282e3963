// Levels: each colour channel through its own levels, alpha through its levels when asked, then
// red, green and blue through the master levels.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int processAlpha;
uniform float blackLevel;
uniform float whiteLevel;
uniform float gamma;
uniform float outputBlackLevel;
uniform float outputWhiteLevel;
uniform float minRLevel;
uniform float maxRLevel;
uniform float gammaR;
uniform float outputMinRLevel;
uniform float outputMaxRLevel;
uniform float minGLevel;
uniform float maxGLevel;
uniform float gammaG;
uniform float outputMinGLevel;
uniform float outputMaxGLevel;
uniform float minBLevel;
uniform float maxBLevel;
uniform float gammaB;
uniform float outputMinBLevel;
uniform float outputMaxBLevel;
uniform float minALevel;
uniform float maxALevel;
uniform float gammaA;
uniform float outputMinALevel;
uniform float outputMaxALevel;
_COLOR_FUNCTIONS_

// One channel's levels; equal input levels make the channel that level itself.
float channelLevels(float v, float lo, float hi, float g, float outLo, float outHi, bool power)
{
    if (lo == hi) return hi;
    if (v == hi) return outHi;
    float p = clamp((v - lo) / (hi - lo), 0.0, 1.0);
    if (power) p = gammaPower(p, g);
    return mix(outLo, outHi, p);
}

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    vec3 rgb = vec3(channelLevels(p.r, minRLevel, maxRLevel, gammaR, outputMinRLevel, outputMaxRLevel, true),
                    channelLevels(p.g, minGLevel, maxGLevel, gammaG, outputMinGLevel, outputMaxGLevel, true),
                    channelLevels(p.b, minBLevel, maxBLevel, gammaB, outputMinBLevel, outputMaxBLevel, true));
    float a = p.a;
    if (processAlpha == 1 && a > 0.0)
        a = channelLevels(a, minALevel, maxALevel, gammaA, outputMinALevel, outputMaxALevel, gammaA != 1.0);
    if (whiteLevel == blackLevel) {
        rgb = vec3(whiteLevel);
    } else {
        vec3 level = clamp((rgb - blackLevel) / (whiteLevel - blackLevel), 0.0, 1.0);
        rgb = mix(vec3(outputBlackLevel), vec3(outputWhiteLevel), gammaPower(level, gamma));
    }
    gl_FragColor = vec4(rgb, a);
}
