// Premultiplied colours of input 1 (below) and input 2 (blended result) interpolated by the opacity.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float a = mix(bottom.a, top.a, inputAlpha);
    vec3 rgb = a > 0.0 ? mix(bottom.rgb * bottom.a, top.rgb * top.a, inputAlpha) / a : vec3(0.0);
    gl_FragColor = vec4(rgb, a);
}
