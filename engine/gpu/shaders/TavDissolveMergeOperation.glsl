// Input 2 over input 1, each pixel of input 2 shown fully or not at all.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;

// Seedless pixel noise: the same pattern in every tile.
_PIXEL_NOISE_FUNCTIONS_

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float ta = top.a * inputAlpha;
    if (ta > 0.0) ta = pixelNoise(textureCoordinate) <= ta ? 1.0 : 0.0;
    float a = mix(ta, 1.0, bottom.a);
    vec3 rgb = a > 0.0 ? mix(bottom.rgb, top.rgb, ta / a) : vec3(0.0);
    gl_FragColor = vec4(rgb, a);
}
