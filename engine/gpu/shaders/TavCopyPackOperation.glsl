// Input 1, its alpha scaled, half-packed. A packed input at full opacity is copied texel for texel.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float inputAlpha;
uniform int unpackInput1;
_HALFPACK_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    if (unpackInput1 == 1 && inputAlpha == 1.0) {
        gl_FragColor = p;
    } else {
        if (unpackInput1 == 1) p = halfUnpack(p);
        gl_FragColor = halfPack(vec4(p.rgb, p.a * inputAlpha));
    }
}
