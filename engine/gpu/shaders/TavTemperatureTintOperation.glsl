// Temperature warms (red up, blue down) or cools; tint moves towards green or magenta.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float temperature;
uniform float tint;
uniform int preserveLuminosity;
_COLOR_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    vec3 x = vec3(min(1.0, p.r * (1.0 + 0.3 * temperature)), p.g, min(1.0, p.b * (1.0 - 0.3 * temperature)));
    x = min(vec3(1.0), x * vec3(1.0 - 0.3 * tint, 1.0 + 0.3 * tint, 1.0 - 0.3 * tint));
    if (preserveLuminosity == 1) x = preservedLuminosity(p.rgb, x);
    gl_FragColor = vec4(x, p.a);
}
