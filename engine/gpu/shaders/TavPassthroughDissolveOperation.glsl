// Input 1 at an opacity, each pixel shown fully or not at all.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float inputAlpha;

// Seedless pixel noise: the same pattern in every tile.
_PIXEL_NOISE_FUNCTIONS_

void main()
{
    vec4 p = texture2D(inputImageTexture, textureCoordinate);
    float a = p.a * inputAlpha;
    if (a > 0.0) a = pixelNoise(textureCoordinate) <= a ? 1.0 : 0.0;
    gl_FragColor = vec4(p.rgb, a);
}
