// Colour inverted, alpha kept.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(1.0 - p.rgb, p.a);
}
