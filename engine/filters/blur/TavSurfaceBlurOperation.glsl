// The surface blur: every step-th pixel of the square window of reach R = (radius div step + 1)
// × step around the centre c weighs max(T − d, 0), T = threshold / 255, with d the distance of
// the colours scaled so that black to white is 1 for the colour and the alpha difference for
// the alpha. Colour is averaged premultiplied, alpha on its own. Reads beyond the input repeat
// its border. Where a weight sum is 0 (threshold 0) the centre pixel stays as it is.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureWidth;
uniform int textureHeight;
uniform int radius;
uniform int threshold;
uniform int step;

const float kInverseSqrt3 = 0.57735026918962576;

void main()
{
    vec4 c = texture2D(inputImageTexture, textureCoordinate);
    float t = float(threshold) / 255.0;
    float s = float(step);
    // Integer division in float: both are whole numbers, the half keeps floor clear of rounding.
    float reach = (floor((float(radius) + 0.5) / s) + 1.0) * s;
    vec2 pixel = vec2(1.0 / float(textureWidth), 1.0 / float(textureHeight));
    vec4 colour = vec4(0.0);
    float colourWeights = 0.0;
    float alpha = 0.0;
    float alphaWeights = 0.0;
    for (int row = 0; row <= 32768; ++row) {
        float j = -reach + float(row) * s;
        if (j > reach) break;
        for (int column = 0; column <= 32768; ++column) {
            float i = -reach + float(column) * s;
            if (i > reach) break;
            vec4 q = texture2D(inputImageTexture, textureCoordinate + vec2(i, j) * pixel);
            float wColour = max(t - distance(q.rgb, c.rgb) * kInverseSqrt3, 0.0);
            float wAlpha = max(t - abs(q.a - c.a), 0.0);
            colour += vec4(q.rgb * q.a, q.a) * wColour;
            colourWeights += wColour;
            alpha += q.a * wAlpha;
            alphaWeights += wAlpha;
        }
    }
    if (colourWeights <= 0.0 || alphaWeights <= 0.0) {
        gl_FragColor = c;
        return;
    }
    colour /= colourWeights;
    vec3 rgb = colour.a > 0.0 ? colour.rgb / colour.a : c.rgb;
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), alpha / alphaWeights);
}
