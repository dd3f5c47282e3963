// The alpha, into the first (for a one-component output, the only) channel.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(p.a, 0.0, 0.0, 0.0);
}
