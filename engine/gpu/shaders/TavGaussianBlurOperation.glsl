// One axis of the shared gaussian blur, along rows in phase 1 and along columns in phase 2: the
// premultiplied centre and curveLength − 1 pixels on either side, weighted by the curve texture
// (16-bit weights, red the high byte) and divided by 2 × curveSum + 1, then turned back into
// straight colour. Phase 1 may invert every input alpha first; phase 2 may harden the result.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTextureAux;
uniform int textureWidth;
uniform int textureHeight;
uniform float radius;
uniform float hardness;
uniform int invertAlpha;
uniform int phase;
uniform int curveLength;
uniform float curveSum;

vec4 premultipliedAt(vec2 c)
{
    vec4 p = texture2D(inputImageTexture, c);
    if (phase == 1 && invertAlpha == 1) p.a = 1.0 - p.a;
    return vec4(p.rgb * p.a, p.a);
}

float curveWeight(int i)
{
    vec4 texel = texture2D(inputImageTextureAux, vec2((float(i) + 0.5) / float(curveLength), 0.5));
    return texel.r / 257.0 * 256.0 + texel.g / 257.0;
}

void main()
{
    vec2 d = phase == 1 ? vec2(1.0 / float(textureWidth), 0.0) : vec2(0.0, 1.0 / float(textureHeight));
    float norm = 2.0 * curveSum + 1.0;
    vec4 sum = premultipliedAt(textureCoordinate);
    for (int i = 1; i < 16384; ++i) {
        if (i >= curveLength) break;
        vec2 offset = float(i) * d;
        sum += curveWeight(i) * (premultipliedAt(textureCoordinate - offset) + premultipliedAt(textureCoordinate + offset));
    }
    sum /= norm;
    if (sum.a <= 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    float alpha = sum.a;
    // Hardness 1 divides by zero: every pixel the blur reaches becomes opaque, alpha 0 stays 0.
    if (phase == 2 && hardness > 0.0) alpha = hardness >= 1.0 ? 1.0 : alpha / (1.0 - hardness);
    gl_FragColor = clamp(vec4(sum.rgb / sum.a, alpha), 0.0, 1.0);
}
