// The colour of an outer effect over its mask (input 1).
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec3 inputColor;

void main()
{
    gl_FragColor = vec4(inputColor, texture2D(inputImageTexture, textureCoordinate).a);
}
