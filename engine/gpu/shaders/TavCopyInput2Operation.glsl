// Input 2, unpacked when it is half-packed; with lockAlpha 1 it takes the alpha of input 1.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int lockAlpha;
uniform int unpackInput2;
_HALFPACK_FUNCTIONS_

void main()
{
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    if (unpackInput2 == 1) top = halfUnpack(top);
    if (lockAlpha == 1) top.a = texture2D(inputImageTexture, textureCoordinate).a;
    gl_FragColor = top;
}
