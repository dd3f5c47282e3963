// The picture tinted red at 70 % where the one-component selection mask is 0.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float ta = (1.0 - top.r) * 0.7;
    float a = mix(ta, 1.0, bottom.a);
    vec3 rgb = a > 0.0 ? mix(bottom.rgb, vec3(0.9, 0.1, 0.1), ta / a) : vec3(0.0);
    gl_FragColor = vec4(rgb, a);
}
