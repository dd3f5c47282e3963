// The eraser's content (input 2) applied to the layer tile (input 1): erasing, painting under a
// locked alpha, or laying black over a mask.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform int lockAlpha;
uniform int paintBlack;
uniform int hardEdges;

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    vec4 top = texture2D(inputImageTexture2, textureCoordinate2);
    float a = (hardEdges == 1 ? step(0.5, top.a) : top.a) * inputAlpha;
    if (paintBlack == 1) {
        float alpha = bottom.a + a * (1.0 - bottom.a);
        // Where nothing is left the colour is black.
        vec3 colour = alpha > 0.0 ? bottom.rgb * bottom.a * (1.0 - a) / alpha : vec3(0.0);
        gl_FragColor = vec4(colour, alpha);
    } else if (lockAlpha == 1) {
        gl_FragColor = vec4(mix(bottom.rgb, top.rgb, a), bottom.a);
    } else {
        gl_FragColor = vec4(bottom.rgb, bottom.a * (1.0 - a));
    }
}
