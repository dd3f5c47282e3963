// A solid colour with the one component as its alpha.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec3 color;

void main()
{
    gl_FragColor = vec4(color, texture2D(inputImageTexture, textureCoordinate).r);
}
