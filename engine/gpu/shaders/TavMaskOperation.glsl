// The content's alpha times the mask's: the content is input 1 and the mask input 2, or, with
// MASK_SWAPPED, the content input 2 and the mask input 1.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
#ifdef MASK_SWAPPED
    vec4 content = top;
    vec4 mask = bottom;
#else
    vec4 content = bottom;
    vec4 mask = top;
#endif
    gl_FragColor = vec4(content.rgb, content.a * mask.a * inputAlpha);
}
