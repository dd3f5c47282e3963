// The last step of a layer effect: the top (input 2) over the bottom (input 1) with the alphas
// added (the stored alpha saturates at 1).
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float a = top.a + bottom.a;
    gl_FragColor = vec4(mix(bottom.rgb, top.rgb, a > 0.0 ? top.a / a : 0.0), a);
}
