// A 3 x 3 sharpen: the centre weighs pos = 1 / (1 − strength), each of the eight neighbours
// neg = (1 − pos) / 8, so a flat area stays as it is. A neighbour counts towards the centre's
// colour by its own transparency, so transparent pixels neither darken nor lighten an edge.
// Not clamped: a half-float output keeps the overshoot.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureWidth;
uniform int textureHeight;
uniform float strength;

void main()
{
    vec2 dx = vec2(1.0 / float(textureWidth), 0.0);
    vec2 dy = vec2(0.0, 1.0 / float(textureHeight));
    vec2 t = textureCoordinate;
    vec4 centre = texture2D(inputImageTexture, t);
    vec3 neighbours = vec3(0.0);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            if (i == 0 && j == 0) continue;
            vec4 p = texture2D(inputImageTexture, t + float(i) * dx + float(j) * dy);
            neighbours += centre.rgb + (p.rgb - centre.rgb) * p.a;
        }
    float pos = 1.0 / (1.0 - strength);
    float neg = (1.0 - pos) / 8.0;
    gl_FragColor = vec4(pos * centre.rgb + neg * neighbours, centre.a);
}
