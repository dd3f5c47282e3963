// Input 2 over input 1, the alphas added.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float ta = top.a * inputAlpha;
    float a = ta + bottom.a;
    vec3 rgb = a > 0.0 ? mix(bottom.rgb, top.rgb, ta / a) : vec3(0.0);
    gl_FragColor = vec4(rgb, min(a, 1.0));
}
