// One warp quad: the source (input 2) sampled at the quad's texture coordinates and laid over the
// output. Storages hold straight alpha: the bilinear sample mixes premultiplied colours and
// divides by the mixed alpha, so transparent texels lend no colour.
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture2;
uniform int inputWidth;
uniform int inputHeight;
uniform int interpolation;
uniform int alphaBlending;

vec4 texelAt(vec2 index, vec2 size)
{
    return texture2D(inputImageTexture2, (index + 0.5) / size);
}

vec4 sampleSource(vec2 c)
{
    if (interpolation == 0) return texture2D(inputImageTexture2, c);
    vec2 size = vec2(float(inputWidth), float(inputHeight));
    vec2 p = c * size - 0.5;
    vec2 i = floor(p);
    vec2 d = p - i;
    vec4 p00 = texelAt(i, size);
    vec4 p10 = texelAt(i + vec2(1.0, 0.0), size);
    vec4 p01 = texelAt(i + vec2(0.0, 1.0), size);
    vec4 p11 = texelAt(i + vec2(1.0, 1.0), size);
    float a = mix(mix(p00.a, p10.a, d.x), mix(p01.a, p11.a, d.x), d.y);
    if (a <= 0.0) return vec4(0.0);
    vec3 rgb = mix(mix(p00.rgb * p00.a, p10.rgb * p10.a, d.x), mix(p01.rgb * p01.a, p11.rgb * p11.a, d.x), d.y);
    return vec4(rgb / a, a);
}

void main()
{
    vec4 top = sampleSource(textureCoordinate2);
    if (alphaBlending == 0) {
        // GL blending composites it over the bottom canvas.
        gl_FragColor = top;
        return;
    }
    vec4 bottom = vec4(0.0);
    _FETCH_VERSION_ bottom = gl_LastFragData[0]; _FETCH_VERSION_
    float a = mix(bottom.a, 1.0, top.a);
    gl_FragColor = a > 0.0 ? vec4(mix(bottom.rgb * bottom.a, top.rgb, top.a) / a, a) : vec4(0.0);
}
