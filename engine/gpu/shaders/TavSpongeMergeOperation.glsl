// The sponge under the drawable's content (input 2): (de)saturation and (de)vibrance of the
// layer tile (input 1) around its luminosity, scaled by the content's alpha; the alpha is kept.
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float inputAlpha;
uniform int spongeMode;

const float kStrength = 0.5;

float dabLow(float v)
{
    if (v < 0.25) return sin(2.0 * 3.14159 * v);
    if (v < 0.75) return 0.5 + 0.5 * sin(2.0 * 3.14159 * v);
    return 0.0;
}

// The factor that the distance of every channel from the luminosity is multiplied by.
float dabSpongeFactor(vec3 c, float l)
{
    float hi = max(max(c.r, c.g), c.b);
    float lo = min(min(c.r, c.g), c.b);
    float s = hi > 0.0 ? (hi - lo) / hi : 0.0;
    float d = dabLow(0.75 * s) + 0.5;
    float k = 1.0;
    if (spongeMode == 1) k = 1.0 - kStrength;
    else if (spongeMode == 2) k = (1.7 - 1.0) * kStrength * 2.0 + 1.0;
    else if (spongeMode == 3) k = s > 0.0 ? max(0.0, s - 0.2 * d * kStrength * 2.0) / s : 0.0;
    else if (spongeMode == 4) k = ((s > 0.0 ? (s + 0.2 * d) / s : s + 0.2 * d) - 1.0) * kStrength * 2.0 + 1.0;
    if (spongeMode == 2 || spongeMode == 4) {
        // No channel may leave 0..1.
        for (int i = 0; i < 3; ++i) {
            float v = i == 0 ? c.r : (i == 1 ? c.g : c.b);
            if (v < l) k = min(k, l / (l - v));
            else if (v > l) k = min(k, (l - 1.0) / (l - v));
        }
        k = max(1.0, k);
    }
    return k;
}

void main()
{
    vec4 bottom = texture2D(inputImageTexture, textureCoordinate);
    float a = texture2D(inputImageTexture2, textureCoordinate2).a * inputAlpha;
    float l = 0.299 * bottom.r + 0.587 * bottom.g + 0.114 * bottom.b;
    vec3 sponged = l + (bottom.rgb - l) * dabSpongeFactor(bottom.rgb, l);
    gl_FragColor = vec4(mix(bottom.rgb, sponged, a), bottom.a);
}
