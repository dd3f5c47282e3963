// Blur or sharpen under a dab: a 3 x 3 filter of the drawable content (input 1, premultiplied)
// whose centre weight follows the strength, laid over the content by the tip's coverage (input 2).
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform int blurOrSharpen;
uniform int textureWidth;
uniform int textureHeight;

vec4 dabPremultiplied(vec2 c)
{
    vec4 p = texture2D(inputImageTexture, c);
    return vec4(p.rgb * p.a, p.a);
}

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    float w = blurOrSharpen == 1 ? -512.0 + inputAlpha * (-64.0 + 512.0) : 64.0 + inputAlpha * (0.25 - 64.0);
    vec2 texel = vec2(1.0 / float(textureWidth), 1.0 / float(textureHeight));
    vec4 neighbours = vec4(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            if (x != 0 || y != 0) neighbours += dabPremultiplied(textureCoordinate + vec2(float(x), float(y)) * texel);
    vec4 filtered = clamp((w * vec4(bottom.rgb * bottom.a, bottom.a) + neighbours) / (w + 8.0), 0.0, 1.0);
    float a = texture2D(inputImageTexture2, textureCoordinate2).r;
    float alpha = bottom.a * (1.0 - a) + filtered.a * a;
    vec3 colour = alpha > 0.0 ? (bottom.rgb * bottom.a * (1.0 - a) + filtered.rgb * a) / alpha : bottom.rgb;
    gl_FragColor = vec4(colour, alpha);
}
