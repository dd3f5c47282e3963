// Colour looked up in a 64-level cube (aux 1: 8 x 8 slices of 64 x 64 texels, slice = blue level),
// between the two nearest blue slices; alpha kept.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTextureAux;

vec4 slice(float s, vec2 rg)
{
    vec2 cell = vec2(mod(s, 8.0), floor(s / 8.0));
    return texture2D(inputImageTextureAux, cell / 8.0 + vec2(0.5 / 512.0) + (1.0 / 8.0 - 1.0 / 512.0) * rg);
}

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float z = p.b * 63.0;
    vec4 c = mix(slice(floor(z), p.rg), slice(ceil(z), p.rg), fract(z));
    gl_FragColor = vec4(c.rgb, p.a);
}
