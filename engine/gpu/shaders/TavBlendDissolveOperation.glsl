// Painting dissolve: every pixel of the stroke (input 2) is painted fully or not at all, with the
// probability of its alpha times the opacity "inputAlpha"; the pattern follows dissolveSeed.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform int unpackInput2;
uniform float inputAlpha;
uniform int lockAlpha;
uniform float dissolveSeed;
uniform float ditherSeed;
uniform float ditherStrength;

_HALFPACK_FUNCTIONS_

_PIXEL_NOISE_FUNCTIONS_

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    if (unpackInput2 == 1) top = halfUnpack(top);

    float ta = top.a * inputAlpha;
    if (ta >= 0.98) ta = 1.0;
    else if (ta > 0.0) ta = pixelNoise(textureCoordinate2 * dissolveSeed) <= ta ? 1.0 : 0.0;
    if (ditherStrength > 0.00001 && ta > 0.00001) ta += (pixelNoise(textureCoordinate2) - 0.5) / ditherStrength;

    float a = mix(ta, 1.0, bottom.a);
    if (lockAlpha == 1) gl_FragColor = vec4(mix(bottom.rgb, top.rgb, ta), bottom.a);
    else gl_FragColor = vec4(mix(bottom.rgb, top.rgb, a > 0.0 ? ta / a : 0.0), a);
}
