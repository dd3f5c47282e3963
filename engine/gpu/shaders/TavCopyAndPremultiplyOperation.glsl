// Colour multiplied by alpha.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(p.rgb * p.a, p.a);
}
