// Each colour channel, and alpha when alphaLevels is above 0, rounded to its number of levels.
// Fewer than two levels act as two: a single level has no step to divide by.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int levels;
uniform int alphaLevels;

float steps(int count) { return max(float(count), 2.0) - 1.0; }

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float n = steps(levels);
    vec3 rgb = floor(p.rgb * n + 0.5) / n;
    float a = p.a;
    if (alphaLevels > 0) {
        float na = steps(alphaLevels);
        a = floor(a * na + 0.5) / na;
    }
    gl_FragColor = vec4(rgb, a);
}
