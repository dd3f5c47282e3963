// The patch-matching denoise. Every pixel Q with alpha above 0 in the disc x² + y² ≤ R² weighs
// w = 1 − (its patch's mean RGB distance to the centre's patch, black to white 1). K =
// trunc(2.1 + 13.8 × strength) slots keep the best matches: a candidate at least as good as the
// weakest kept one replaces it, and a scan finds the new weakest. The kept slots up to the first
// weak one (below 0.85, after at least K / 2 of them) are averaged; the pixels with w ≥ 0.7 +
// 0.295 × threshold form the smoothing average, blended in by the weakest weight × smoothing.
// Along a row the candidate patch shifts by one column, reading only its new right-hand column.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float strength;
uniform float smoothing;
uniform float threshold;
uniform int windowRadius;
uniform int patchRadius;

const float kInverseSqrt3 = 0.57735026918962576;
const int kSlots = 15;
const int kPatchSide = 7;

vec4 at(vec2 offset, vec2 pixel) { return texture2D(inputImageTexture, textureCoordinate + offset * pixel); }

void main()
{
    vec2 pixel = 1.0 / vec2(float(textureWidth), float(textureHeight));
    vec4 centre = at(vec2(0.0), pixel);
    int patchHalf = patchRadius == 1 ? 1 : (patchRadius == 3 ? 3 : 2);
    int side = 2 * patchHalf + 1;
    float norm = kInverseSqrt3 / float(side * side);
    int k = int(2.1 + 13.8 * strength);
    int kMin = max(k / 2, 2);
    float smoothingThreshold = 0.7 + 0.295 * threshold;

    vec3 centrePatch[kPatchSide * kPatchSide];
    vec3 candidate[kPatchSide * kPatchSide];
    for (int i = 0; i < kPatchSide; ++i)
        for (int j = 0; j < kPatchSide; ++j)
            if (i < side && j < side) centrePatch[i * kPatchSide + j] = at(vec2(float(i - patchHalf), float(j - patchHalf)), pixel).rgb;

    float weights[kSlots];
    vec4 kept[kSlots];
    for (int s = 0; s < kSlots; ++s) {
        weights[s] = 0.0;
        kept[s] = vec4(0.0);
    }
    float weakest = 0.0;
    int weakestSlot = 0;
    vec4 smoothingSum = vec4(0.0);
    float smoothingWeights = 0.0;

    int r = windowRadius;
    for (int row = 0; row < 16384; ++row) {
        int y = row - r;
        if (y > r) break;
        bool shiftable = false;
        for (int column = 0; column < 16384; ++column) {
            int x = column - r;
            if (x > r) break;
            if (x * x + y * y > r * r) {
                shiftable = false;
                continue;
            }
            vec2 offset = vec2(float(x), float(y));
            // Columns i of the candidate patch, rows j: shifted one column left when the previous
            // offset was its left neighbour, so only the new right-hand column is read.
            for (int i = 0; i < kPatchSide; ++i) {
                if (i >= side) break;
                bool reuse = shiftable && i < side - 1;
                for (int j = 0; j < kPatchSide; ++j) {
                    if (j >= side) break;
                    candidate[i * kPatchSide + j] =
                        reuse ? candidate[(i + 1) * kPatchSide + j] : at(offset + vec2(float(i - patchHalf), float(j - patchHalf)), pixel).rgb;
                }
            }
            shiftable = true;
            vec4 q = at(offset, pixel);
            if (q.a <= 0.0) continue;
            float sum = 0.0;
            for (int i = 0; i < kPatchSide * kPatchSide; ++i) {
                if (i / kPatchSide >= side) break;
                if (mod(float(i), float(kPatchSide)) < float(side)) sum += distance(candidate[i], centrePatch[i]);
            }
            float w = 1.0 - sum * norm;
            if (w >= weakest) {
                weights[weakestSlot] = w;
                kept[weakestSlot] = q;
                weakest = w;
                for (int s = 0; s < kSlots; ++s) {
                    if (s >= k) break;
                    if (weights[s] < weakest) {
                        weakestSlot = s;
                        weakest = weights[s];
                    }
                    if (weights[s] == 0.0) break;
                }
            }
            if (smoothing > 0.0 && w >= smoothingThreshold) {
                smoothingSum += q * w;
                smoothingWeights += w;
            }
        }
    }

    int count = k;
    for (int s = 0; s < kSlots; ++s) {
        if (s >= k) break;
        if (s > kMin && weights[s] < 0.85) {
            count = s;
            break;
        }
    }
    vec4 d = vec4(0.0);
    float sumOfWeights = 0.0;
    for (int s = 0; s < kSlots; ++s) {
        if (s >= count) break;
        d += kept[s] * weights[s];
        sumOfWeights += weights[s];
    }
    // Only a transparent pixel without an opaque neighbour has no weight; its colour is unseen.
    d = sumOfWeights > 0.0 ? d / sumOfWeights : centre;
    if (smoothing > 0.0 && smoothingWeights > 0.0) d += (smoothingSum / smoothingWeights - d) * weakest * smoothing;
    gl_FragColor = vec4(d.rgb, centre.a);
}
