// The one component thresholded: exactly one half counts as off.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(p.r > 0.5 ? 1.0 : 0.0, p.gba);
}
