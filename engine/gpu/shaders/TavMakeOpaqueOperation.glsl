// Input 1 laid over a solid colour; opaque pixels unchanged.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform vec3 inputColor;

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = p.a >= 1.0 ? p : vec4(mix(inputColor, p.rgb, p.a), 1.0);
}
