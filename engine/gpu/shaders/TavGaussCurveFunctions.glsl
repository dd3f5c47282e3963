// One axis of a gaussian read from a curve texture (16-bit weights, red the high byte, the centre
// first): the premultiplied centre and curveLength − 1 pixels on either side, divided by
// 2 × curveSum + 1, turned back into straight colour. The kernel declares inputImageTexture.
uniform sampler2D inputImageTextureAux;
uniform int curveLength;
uniform float curveSum;

vec4 gaussPremultipliedAt(vec2 c)
{
    vec4 p = texture2D(inputImageTexture, c);
    return vec4(p.rgb * p.a, p.a);
}

float gaussCurveWeight(int i)
{
    vec4 texel = texture2D(inputImageTextureAux, vec2((float(i) + 0.5) / float(curveLength), 0.5));
    return texel.r / 257.0 * 256.0 + texel.g / 257.0;
}

// The blur around t in steps of d; transparent where the blur reaches no alpha.
vec4 gaussBlurAlong(vec2 t, vec2 d)
{
    vec4 sum = gaussPremultipliedAt(t);
    for (int i = 1; i < 16384; ++i) {
        if (i >= curveLength) break;
        vec2 offset = float(i) * d;
        sum += gaussCurveWeight(i) * (gaussPremultipliedAt(t - offset) + gaussPremultipliedAt(t + offset));
    }
    sum /= 2.0 * curveSum + 1.0;
    return sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a) : vec4(0.0);
}

// The step of one pixel along rows in phase 1 and along columns otherwise.
vec2 gaussStepOfPhase(int phase, int width, int height)
{
    return phase == 1 ? vec2(1.0 / float(width), 0.0) : vec2(0.0, 1.0 / float(height));
}
