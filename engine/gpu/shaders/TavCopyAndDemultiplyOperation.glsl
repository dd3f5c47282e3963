// Colour divided by alpha; nothing is left of a fully transparent pixel.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
}
