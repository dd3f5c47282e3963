// The content (input 2) with its alpha times the mask's (input 1).
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    gl_FragColor = vec4(top.rgb, top.a * bottom.a * inputAlpha);
}
