// Uniform noise in [-amount, amount) from the document-anchored random values at q, 2q and 3q:
// the first for all three channels, or one each with color. Alpha is kept.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float amount;
uniform int color;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float u1 = filRandomFloat();
    vec3 u = color == 1 ? vec3(u1, filRandomFloat2(), filRandomFloat3()) : vec3(u1);
    gl_FragColor = vec4(clamp(p.rgb + (2.0 * u - 1.0) * amount, 0.0, 1.0), p.a);
}
