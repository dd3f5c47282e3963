// Input 1 at an opacity, each pixel shown fully or not at all.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float inputAlpha;

// Seedless pixel noise: the same pattern in every tile.
float h(float n)
{
    return fract(sin(n) * 43758.5453);
}

float rand(vec2 p)
{
    return fract(sin(dot(vec2(h(p.x), h(p.y)), vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float a = p.a * inputAlpha;
    if (a > 0.0) a = rand(textureCoordinate) <= a ? 1.0 : 0.0;
    gl_FragColor = vec4(p.rgb, a);
}
