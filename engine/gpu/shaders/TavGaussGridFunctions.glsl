// One axis of the gaussian of the curve texture (_GAUSS_CURVE_FUNCTIONS_, before this) on the
// level's document pixel grid: at document pixel p, along rows in phase 1 and columns otherwise,
// taps spacing pixels apart, read through the kernel's own premultipliedAt(p), divided by
// 2 × curveSum + 1, turned back into straight colour and clamped; transparent where the blur
// reaches no alpha. The kernel declares phase.
vec4 blurredAlongAxis(vec2 p, float spacing)
{
    vec2 e = phase == 1 ? vec2(spacing, 0.0) : vec2(0.0, spacing);
    vec4 sum = premultipliedAt(p);
    for (int i = 1; i < 16384; ++i) {
        if (i >= curveLength) break;
        vec2 offset = float(i) * e;
        sum += gaussCurveWeight(i) * (premultipliedAt(p - offset) + premultipliedAt(p + offset));
    }
    sum /= 2.0 * curveSum + 1.0;
    return sum.a > 0.0 ? clamp(vec4(sum.rgb / sum.a, sum.a), 0.0, 1.0) : vec4(0.0);
}
