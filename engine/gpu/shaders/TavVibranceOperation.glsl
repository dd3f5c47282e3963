// Vibrance: the colour pushed away from (or towards) its luminance grey by a factor m, skin tones
// protected when raising, and the largest channel kept. At 0 the factor is exactly 1, so a
// vibrance left at 0 changes nothing; lowering reaches the full sine term at -1.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float vibrance;
_COLOR_FUNCTIONS_

float factor(vec3 c, float peak)
{
    if (vibrance <= 0.0) {
        float s = peak > 0.0 ? (peak - minOf(c)) / peak : 0.0;
        return mix(0.2, 1.0, vibrance + 1.0) - 0.09 * sin(2.0 * 3.14159 * s) * -vibrance;
    }
    float rg = c.g > 0.001 ? c.r / c.g : 10.0;
    float gb = c.b > 0.001 ? c.g / c.b : 10.0;
    float skinDistance = clamp(max(abs(rg - 1.25), abs(gb - 1.3333)), 0.0, 1.0);
    return 1.0 + vibrance * 0.6 * mix(0.25, 1.0, skinDistance);
}

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float peak = maxOf(p.rgb);
    vec3 x = mix(vec3(luminance(p.rgb)), p.rgb, factor(p.rgb, peak));
    float newPeak = maxOf(x);
    if (newPeak > 0.0001) x = min(x * peak / newPeak, 1.0);
    gl_FragColor = vec4(x, p.a);
}
