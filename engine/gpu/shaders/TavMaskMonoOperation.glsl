// The content's alpha times a one-component mask.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int unpackInput1;
_HALFPACK_FUNCTIONS_

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    if (unpackInput1 == 1) bottom = halfUnpack(bottom);
    gl_FragColor = vec4(bottom.rgb, bottom.a * top.r);
}
