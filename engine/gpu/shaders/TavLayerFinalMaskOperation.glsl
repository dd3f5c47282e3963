// A mask layer's luminance, faded toward 1 where it is transparent, as the content's alpha factor.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform int adjustment;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float m = mix(1.0, dot(top.rgb, vec3(0.299, 0.587, 0.114)), top.a * inputAlpha);
    gl_FragColor = vec4(bottom.rgb, adjustment == 1 ? m : bottom.a * m);
}
