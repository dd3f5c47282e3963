// The bevel shading, in five phases (six with a blur radius), K = radius + 1:
// 1. distance records (TavDistanceRecords.glsl) of the outside (1) or inside (2) mode;
// 2. bevel records: (outside marker, 1 - frac(d), floor(d) / 255, frac(d)) with d the distance of
//    a band pixel, or the uncovered fraction of a source pixel (marker 1 when fully covered);
// 3. shade records (shadow, highlight, marker, band value v): the slope of d by a Sobel
//    gradient, turned a quarter (and for the inside a half) turn, plus "angle", splits into a
//    shadow half from "offset" to pi - "offset" and a highlight half, each a triangle of height v
//    over its directions; a flat band pixel has its marker raised by 0.5;
// 4. repair: flat band pixels that are a local extreme take the mean of their neighbours' positive
//    amounts, source pixels the amounts of the nearest band pixel within twice the blur radius;
// 5, 6. the amounts smoothed along rows, then columns, with the gaussian curve when the blur radius
//    is above 0.1; the last phase then applies contrast, "hardEdges" and the opacities:
//    red the shadow, green the highlight (only one of them above 0), alpha the larger.
// pi is taken as 3.14159 throughout, so that the branch cuts of the directions stay where the
// shading was tuned.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTextureAux;
uniform int textureWidth;
uniform int textureHeight;
uniform float radius;
uniform float blurRadius;
uniform int position;
uniform float angle;
uniform float offset;
uniform float contrast;
uniform int hardEdges;
uniform float shadowsOpacity;
uniform float highlightsOpacity;
uniform int curveLength;
uniform float curveSum;
uniform int phase;

_DISTANCE_RECORD_FUNCTIONS_

const float kPi = 3.14159;

vec4 bevelRecord(float reach)
{
    vec4 own = texture2D(inputImageTexture, textureCoordinate);
    float d = own.g;
    float marker = own.g == 0.0 ? 1.0 : 0.0;
    if (own.r > 0.0) {
        d = distanceFromRecords(reach);
        marker = 0.0;
    }
    return vec4(marker, 1.0 - fract(d), floor(d) / 255.0, fract(d));
}

float distanceAt(vec2 c)
{
    vec4 record = texture2D(inputImageTexture, c);
    return byteOf(record.b) + record.a;
}

// atan2 with the sine-side argument first; 0 where both are 0, where GLSL leaves it open.
float direction(float y, float x)
{
    return x == 0.0 && y == 0.0 ? 0.0 : atan(y, x);
}

vec4 shadeRecord(float reach)
{
    vec2 dx = vec2(1.0 / float(textureWidth), 0.0);
    vec2 dy = vec2(0.0, 1.0 / float(textureHeight));
    vec4 own = texture2D(inputImageTexture, textureCoordinate);
    float d = byteOf(own.b) + own.a;
    float topLeft = distanceAt(textureCoordinate - dx - dy);
    float top = distanceAt(textureCoordinate - dy);
    float topRight = distanceAt(textureCoordinate + dx - dy);
    float left = distanceAt(textureCoordinate - dx);
    float right = distanceAt(textureCoordinate + dx);
    float bottomLeft = distanceAt(textureCoordinate - dx + dy);
    float bottom = distanceAt(textureCoordinate + dy);
    float bottomRight = distanceAt(textureCoordinate + dx + dy);
    float gy = (bottomLeft + 2.0 * bottom + bottomRight) - (topLeft + 2.0 * top + topRight);
    float gx = (topRight + 2.0 * right + bottomRight) - (topLeft + 2.0 * left + bottomLeft);

    float t = direction(gx, gy) + kPi / 2.0;
    if (t > kPi) t -= 2.0 * kPi;
    if (position == 2) {
        t += kPi;
        if (t > kPi) t -= 2.0 * kPi;
    }
    float marker = own.r;
    float whole = byteOf(own.b);
    if (abs(gx) < 5.0 && abs(gy) < 5.0 && whole > 0.0 && whole < 255.0) marker += 0.5;
    t += angle;
    if (t > kPi) t -= 2.0 * kPi;
    else if (t < -kPi) t += 2.0 * kPi;

    float band = reach - d;
    float v = band >= 1.0 ? 1.0 : (band < 0.0 ? 0.0 : band);
    float shadow = 0.0;
    float highlight = 0.0;
    bool wrapped = t < -kPi - offset;
    if ((t >= offset && t < kPi - offset) || wrapped) {
        float turned = wrapped ? t + 2.0 * kPi : t;
        float p = (turned - offset) / (kPi - 2.0 * offset) * kPi;
        shadow = p < kPi / 2.0 ? v * p / (kPi / 2.0) : v * (kPi - p) / (kPi / 2.0);
    } else {
        float turned = t > kPi - offset ? t - 2.0 * kPi : t;
        float p = -kPi + (offset - turned) / (kPi + 2.0 * offset) * kPi;
        highlight = p > -kPi / 2.0 ? -v * p / (kPi / 2.0) : v * (kPi + p) / (kPi / 2.0);
    }
    return vec4(shadow, highlight, marker, v);
}

bool isLocalExtreme(float s, float before, float after)
{
    return (s - before) * (after - s) < 0.0;
}

// The mean of the positive values among the eight neighbours, or s when there is none.
float meanOfPositive(float s, vec4 direct, vec4 diagonal)
{
    float sum = 0.0;
    float count = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (direct[i] > 0.0) {
            sum += direct[i];
            count += 1.0;
        }
        if (diagonal[i] > 0.0) {
            sum += diagonal[i];
            count += 1.0;
        }
    }
    return count > 0.0 ? sum / count : s;
}

vec4 repairedRecord()
{
    vec2 dx = vec2(1.0 / float(textureWidth), 0.0);
    vec2 dy = vec2(0.0, 1.0 / float(textureHeight));
    vec4 own = texture2D(inputImageTexture, textureCoordinate);
    float marker = byteOf(own.b) / 255.0;
    if (marker == 0.0 || (own.a > 0.0 && own.a < 1.0)) return own;
    if (marker > 0.49 && marker < 0.51) {
        // top, bottom, left, right; then the diagonals.
        vec4 t = texture2D(inputImageTexture, textureCoordinate - dy);
        vec4 b = texture2D(inputImageTexture, textureCoordinate + dy);
        vec4 l = texture2D(inputImageTexture, textureCoordinate - dx);
        vec4 r = texture2D(inputImageTexture, textureCoordinate + dx);
        vec4 tl = texture2D(inputImageTexture, textureCoordinate - dx - dy);
        vec4 tr = texture2D(inputImageTexture, textureCoordinate + dx - dy);
        vec4 bl = texture2D(inputImageTexture, textureCoordinate - dx + dy);
        vec4 br = texture2D(inputImageTexture, textureCoordinate + dx + dy);
        vec4 repaired = own;
        if (isLocalExtreme(own.r, l.r, r.r) || isLocalExtreme(own.r, t.r, b.r))
            repaired.r = meanOfPositive(own.r, vec4(t.r, b.r, l.r, r.r), vec4(tl.r, tr.r, bl.r, br.r));
        if (isLocalExtreme(own.g, l.g, r.g) || isLocalExtreme(own.g, t.g, b.g))
            repaired.g = meanOfPositive(own.g, vec4(t.g, b.g, l.g, r.g), vec4(tl.g, tr.g, bl.g, br.g));
        return repaired;
    }
    // A source pixel borrows from the nearest band pixel, so that the smoothing does not pull the
    // band's amounts down at its edge.
    vec2 steps[4];
    steps[0] = -dy;
    steps[1] = dy;
    steps[2] = -dx;
    steps[3] = dx;
    for (int i = 1; i < 1024; ++i) {
        if (float(i) > 2.0 * blurRadius) break;
        for (int k = 0; k < 4; ++k) {
            vec4 other = texture2D(inputImageTexture, textureCoordinate + float(i) * steps[k]);
            if (byteOf(other.b) == 0.0) return vec4(other.rg, own.ba);
        }
    }
    return own;
}

float curveWeight(int i)
{
    vec4 texel = texture2D(inputImageTextureAux, vec2((float(i) + 0.5) / float(curveLength), 0.5));
    return texel.r / 257.0 * 256.0 + texel.g / 257.0;
}

vec2 blurredAmounts(vec2 step)
{
    vec2 sum = texture2D(inputImageTexture, textureCoordinate).rg;
    for (int i = 1; i < 16384; ++i) {
        if (i >= curveLength) break;
        vec2 o = float(i) * step;
        sum += curveWeight(i) * (texture2D(inputImageTexture, textureCoordinate - o).rg + texture2D(inputImageTexture, textureCoordinate + o).rg);
    }
    return sum / (2.0 * curveSum + 1.0);
}

vec4 smoothedOrFinal()
{
    vec4 own = texture2D(inputImageTexture, textureCoordinate);
    vec2 amounts = own.rg;
    bool blurs = blurRadius > 0.1;
    if (blurs) {
        vec2 step = phase == 5 ? vec2(1.0 / float(textureWidth), 0.0) : vec2(0.0, 1.0 / float(textureHeight));
        amounts = blurredAmounts(step);
        if (phase == 5) return vec4(amounts, own.ba);
    }
    amounts *= 1.0 + contrast;
    if (hardEdges == 1) amounts *= own.a;
    float shadow = shadowsOpacity * clamp(amounts.x - amounts.y, 0.0, 1.0);
    float highlight = highlightsOpacity * clamp(amounts.y - amounts.x, 0.0, 1.0);
    return vec4(shadow, highlight, 0.0, max(shadow, highlight));
}

void main()
{
    float reach = radius + 1.0;
    if (phase == 1) gl_FragColor = distanceRecord(reach);
    else if (phase == 2) gl_FragColor = bevelRecord(reach);
    else if (phase == 3) gl_FragColor = shadeRecord(reach);
    else if (phase == 4) gl_FragColor = repairedRecord();
    else gl_FragColor = smoothedOrFinal();
}
