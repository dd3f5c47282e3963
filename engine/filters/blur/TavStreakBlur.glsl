
// The average along the path, after the member's streakReach (L), streakPreviewPairs (K) and
// streakSample (the straight colour at offset i on side +1 or -1).
vec4 premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }

void main()
{
    float reach = streakReach();
    float divider = 2.0 * reach + 1.0;
    vec4 sum = premultiplied(texture2D(inputImageTexture, textureCoordinate)) / divider;
    float spacing = 1.0;
    if (highestQuality != 1) {
        spacing = max(1.0, reach / streakPreviewPairs());
        divider /= spacing;
    }
    for (int n = 0; n < 1000000; ++n) {
        float i = 1.0 + float(n) * spacing;
        if (i >= reach + 1.0) break;
        vec4 pair = premultiplied(streakSample(i, 1.0)) + premultiplied(streakSample(i, -1.0));
        if (i > reach) pair *= 1.0 - (i - reach);
        sum += pair / divider;
    }
    gl_FragColor = sum.a > 0.0 ? clamp(vec4(sum.rgb / sum.a, sum.a), 0.0, 1.0) : vec4(0.0);
}
