// Input 1 at an opacity, or, with lastMaskFix, white with the input's faded luminance as alpha.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float inputAlpha;
uniform int lastMaskFix;
uniform int unpackInput1;
_HALFPACK_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    if (unpackInput1 == 1) p = halfUnpack(p);
    float a = p.a * inputAlpha;
    if (lastMaskFix == 1)
        gl_FragColor = vec4(1.0, 1.0, 1.0, mix(1.0, dot(p.rgb, vec3(0.299, 0.587, 0.114)), a));
    else
        gl_FragColor = vec4(p.rgb, a);
}
