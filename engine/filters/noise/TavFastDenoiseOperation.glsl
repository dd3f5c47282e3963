// The fast denoise. Phase 1 averages the L*a*b* lightness over the square window |x|, |y| <
// lumaRadius and the colour over |x|, |y| < chromaRadius, each sample weighing max(t − d, 0):
// t = (threshold / 255)² for the lightness and 0.33 for the colour, d the lightness difference
// to the centre or, with patch, the mean RGB distance of the 3 × 3 patches (black to white is 1).
// Along a row the candidate patch shifts by one column, so each step reads three new texels.
// Phase 2 re-sharpens with S = 9·C − (the eight neighbours), C + (S − C) × sharpen / 4.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int lumaRadius;
uniform int chromaRadius;
uniform int step;
uniform float sharpen;
uniform int threshold;
uniform int patch;

const float kInverseSqrt3 = 0.57735026918962576;
const vec3 kWhite = vec3(95.047, 100.0, 108.883);

vec3 labFromRGB(vec3 c)
{
    vec3 linear = 100.0 * mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), vec3(greaterThan(c, vec3(0.04045))));
    vec3 xyz = vec3(dot(linear, vec3(0.4124, 0.3576, 0.1805)), dot(linear, vec3(0.2126, 0.7152, 0.0722)),
                    dot(linear, vec3(0.0193, 0.1192, 0.9505))) / kWhite;
    vec3 f = mix(7.787 * xyz + 16.0 / 116.0, pow(max(xyz, 0.0), vec3(1.0 / 3.0)), vec3(greaterThan(xyz, vec3(0.008856))));
    return vec3((116.0 * f.y - 16.0) / 100.0, (500.0 * (f.x - f.y) + 128.0) / 255.0, (200.0 * (f.y - f.z) + 128.0) / 255.0);
}

vec3 rgbFromLab(vec3 lab)
{
    float fy = (lab.x * 100.0 + 16.0) / 116.0;
    vec3 f = vec3(fy + (lab.y * 255.0 - 128.0) / 500.0, fy, fy - (lab.z * 255.0 - 128.0) / 200.0);
    vec3 cubed = f * f * f;
    vec3 xyz = mix((f - 16.0 / 116.0) / 7.787, cubed, vec3(greaterThan(cubed, vec3(0.008856)))) * kWhite / 100.0;
    vec3 linear = vec3(dot(xyz, vec3(3.2406, -1.5372, -0.4986)), dot(xyz, vec3(-0.9689, 1.8758, 0.0415)),
                       dot(xyz, vec3(0.0557, -0.2040, 1.0570)));
    vec3 c = mix(12.92 * linear, 1.055 * pow(max(linear, 0.0), vec3(1.0 / 2.4)) - 0.055, vec3(greaterThan(linear, vec3(0.0031308))));
    return clamp(c, 0.0, 1.0);
}

vec3 rgbAt(vec2 offset, vec2 pixel) { return texture2D(inputImageTexture, textureCoordinate + offset * pixel).rgb; }

vec4 smoothed(vec2 pixel)
{
    vec4 centre = texture2D(inputImageTexture, textureCoordinate);
    vec3 centreLab = labFromRGB(centre.rgb);
    float tL = float(threshold) / 255.0;
    tL *= tL;
    const float tC = 0.33;
    int reach = max(lumaRadius, chromaRadius) - 1;
    // The centre patch, then the candidate's, column by column (left, middle, right).
    vec3 c0 = rgbAt(vec2(-1.0, -1.0), pixel), c1 = rgbAt(vec2(-1.0, 0.0), pixel), c2 = rgbAt(vec2(-1.0, 1.0), pixel);
    vec3 c3 = rgbAt(vec2(0.0, -1.0), pixel), c4 = centre.rgb, c5 = rgbAt(vec2(0.0, 1.0), pixel);
    vec3 c6 = rgbAt(vec2(1.0, -1.0), pixel), c7 = rgbAt(vec2(1.0, 0.0), pixel), c8 = rgbAt(vec2(1.0, 1.0), pixel);
    vec3 q0, q1, q2, q3, q4, q5, q6, q7, q8;
    float lightness = 0.0, lightnessWeights = 0.0;
    vec2 colour = vec2(0.0);
    float colourWeights = 0.0;
    for (int row = 0; row < 16384; ++row) {
        int y = row - reach;
        if (y > reach) break;
        for (int column = 0; column < 16384; ++column) {
            int x = column - reach;
            if (x > reach) break;
            vec2 offset = vec2(float(x), float(y));
            vec3 q = rgbAt(offset, pixel);
            vec3 lab = labFromRGB(q);
            float d;
            if (patch == 1) {
                if (column == 0) {
                    q0 = rgbAt(offset + vec2(-1.0, -1.0), pixel), q1 = rgbAt(offset + vec2(-1.0, 0.0), pixel);
                    q2 = rgbAt(offset + vec2(-1.0, 1.0), pixel), q3 = rgbAt(offset + vec2(0.0, -1.0), pixel);
                    q6 = rgbAt(offset + vec2(1.0, -1.0), pixel);
                    q7 = rgbAt(offset + vec2(1.0, 0.0), pixel), q8 = rgbAt(offset + vec2(1.0, 1.0), pixel);
                    q5 = rgbAt(offset + vec2(0.0, 1.0), pixel);
                } else {
                    q0 = q3, q1 = q4, q2 = q5;
                    q3 = q6, q5 = q8;
                    q6 = rgbAt(offset + vec2(1.0, -1.0), pixel);
                    q7 = rgbAt(offset + vec2(1.0, 0.0), pixel), q8 = rgbAt(offset + vec2(1.0, 1.0), pixel);
                }
                q4 = q;
                d = (distance(q0, c0) + distance(q1, c1) + distance(q2, c2) + distance(q3, c3) + distance(q4, c4) + distance(q5, c5)
                     + distance(q6, c6) + distance(q7, c7) + distance(q8, c8))
                    / 9.0 * kInverseSqrt3;
            } else {
                d = abs(lab.x - centreLab.x);
            }
            if (abs(x) < lumaRadius && abs(y) < lumaRadius) {
                float w = max(tL - d, 0.0);
                lightness += w * lab.x;
                lightnessWeights += w;
            }
            if (abs(x) < chromaRadius && abs(y) < chromaRadius) {
                float w = max(tC - d, 0.0);
                colour += w * lab.yz;
                colourWeights += w;
            }
        }
    }
    return vec4(rgbFromLab(vec3(lightness / lightnessWeights, colour / colourWeights)), centre.a);
}

vec4 sharpened(vec2 pixel)
{
    vec4 centre = texture2D(inputImageTexture, textureCoordinate);
    vec3 neighbours = vec3(0.0);
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            if (i != 0 || j != 0) neighbours += rgbAt(vec2(float(i), float(j)), pixel);
    vec3 s = 9.0 * centre.rgb - neighbours;
    return vec4(clamp(centre.rgb + (s - centre.rgb) * sharpen * 0.25, 0.0, 1.0), centre.a);
}

void main()
{
    vec2 pixel = float(step) / vec2(float(textureWidth), float(textureHeight));
    gl_FragColor = phase == 2 ? sharpened(pixel) : smoothed(pixel);
}
