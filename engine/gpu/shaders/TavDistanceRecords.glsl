// The distance records shared by the distance kernels, inserted in place of
// _DISTANCE_RECORD_FUNCTIONS_. The including shader declares textureCoordinate,
// inputImageTexture, textureWidth, textureHeight and position (1 outside, 2 inside, 3 centred).
// A record holds in red the distance in whole pixels to the nearest source pixel of the pixel's
// row (0 on a source pixel, 255 when none lies within the reach), in green that pixel's uncovered
// fraction; blue and alpha the same along the column. In the centred mode a pixel on the shape's
// edge carries instead an edge code 246 … 254 naming the classes (empty, full, partial) of its two
// neighbours across the edge: 254 - (3 × class of the far neighbour + class of the near one), far
// being below (red) or to the right (blue).
const float kNothingFound = 255.0;
const float kLowestEdgeCode = 246.0;

float alphaAt(vec2 c)
{
    return texture2D(inputImageTexture, c).a;
}

float byteOf(float channel)
{
    return floor(channel * 255.0 + 0.5);
}

// 0 for an empty neighbour, 1 for a full one, 2 for a partly covered one.
float coverageClass(float a)
{
    return a == 0.0 ? 0.0 : (a == 1.0 ? 1.0 : 2.0);
}

float edgeCode(float far, float near)
{
    return 254.0 - (3.0 * coverageClass(far) + coverageClass(near));
}

bool isEdgeCode(float code)
{
    return position == 3 && code >= kLowestEdgeCode && code < kNothingFound;
}

// The first offset along step whose (possibly inverted) alpha on either side is above 0, with the
// uncovered fraction found there.
vec2 nearestSource(vec2 step, float reach, bool inverted)
{
    for (int i = 1; i < 1024; ++i) {
        if (float(i) > reach) break;
        float before = alphaAt(textureCoordinate - float(i) * step);
        float after = alphaAt(textureCoordinate + float(i) * step);
        if (inverted) {
            before = 1.0 - before;
            after = 1.0 - after;
        }
        if (before > 0.0 || after > 0.0) return vec2(float(i), min(1.0 - before, 1.0 - after));
    }
    return vec2(kNothingFound, 0.0);
}

vec4 distanceRecord(float reach)
{
    vec2 dx = vec2(1.0 / float(textureWidth), 0.0);
    vec2 dy = vec2(0.0, 1.0 / float(textureHeight));
    float a = alphaAt(textureCoordinate);
    float a0 = position == 2 ? 1.0 - a : a;
    vec4 record = vec4(0.0);
    bool rowDone = false;
    bool columnDone = false;
    if (position == 3) {
        float top = alphaAt(textureCoordinate - dy);
        float bottom = alphaAt(textureCoordinate + dy);
        float left = alphaAt(textureCoordinate - dx);
        float right = alphaAt(textureCoordinate + dx);
        bool partial = a0 > 0.0 && a0 < 1.0;
        if (partial || (a0 == 0.0 && (bottom == 1.0 || top == 1.0))) {
            record.rg = vec2(edgeCode(bottom, top) / 255.0, 1.0 - a0);
            rowDone = true;
        }
        if (partial || (a0 == 1.0 && (left == 0.0 || right == 0.0))) {
            record.ba = vec2(edgeCode(right, left) / 255.0, 1.0 - a0);
            columnDone = true;
        }
        if (rowDone && columnDone) return record;
    } else if (a0 > 0.0) {
        return vec4(0.0, 1.0 - a0, 0.0, 1.0 - a0);
    }
    // A covered pixel of the centred mode looks for uncovered ones, an empty one for covered ones.
    bool inverted = position == 2 || (position == 3 && a0 != 0.0);
    if (!rowDone) {
        vec2 found = nearestSource(dx, reach, inverted);
        record.rg = vec2(found.x / 255.0, found.y);
    }
    if (!columnDone) {
        vec2 found = nearestSource(dy, reach, inverted);
        record.ba = vec2(found.x / 255.0, found.y);
    }
    return record;
}

// The distance through a record i pixels away that found its source d pixels across, with the
// uncovered fraction u there. An edge code is its own source: the edge lies between the record and
// its neighbour on this side (codes of an empty neighbour) or beyond that neighbour (a full one).
float candidate(float d, float u, float i, bool facesEmptyCodes, bool facesFullCodes)
{
    if (!isEdgeCode(d)) return sqrt(d * d + i * i) + u;
    if (facesEmptyCodes) return i + u;
    if (facesFullCodes) return i + 1.0 - u;
    return kNothingFound;
}

// Codes whose neighbour towards us (class c of far or near) is empty or full.
bool farIs(float code, float c)
{
    float far = floor((254.0 - code) / 3.0);
    return far == c;
}

bool nearIs(float code, float c)
{
    float far = floor((254.0 - code) / 3.0);
    return 254.0 - code - 3.0 * far == c;
}

float distanceFromRecords(float reach)
{
    vec2 dx = vec2(1.0 / float(textureWidth), 0.0);
    vec2 dy = vec2(0.0, 1.0 / float(textureHeight));
    if (isEdgeCode(byteOf(texture2D(inputImageTexture, textureCoordinate).r))) return 0.0;
    float best = kNothingFound;
    // Every candidate at offset i is at least i: the sweeps stop once the offset reaches the best.
    for (int i = 1; i < 1024; ++i) {
        float offset = float(i);
        if (offset > reach || offset >= best) break;
        vec4 above = texture2D(inputImageTexture, textureCoordinate - offset * dy);
        vec4 below = texture2D(inputImageTexture, textureCoordinate + offset * dy);
        float codeAbove = byteOf(above.r);
        float codeBelow = byteOf(below.r);
        // Above us the record's far (lower) neighbour faces us, below us its near (upper) one.
        best = min(best, candidate(codeAbove, above.g, offset, farIs(codeAbove, 0.0), farIs(codeAbove, 1.0)));
        best = min(best, candidate(codeBelow, below.g, offset, nearIs(codeBelow, 0.0), nearIs(codeBelow, 1.0)));
    }
    for (int i = 1; i < 1024; ++i) {
        float offset = float(i);
        if (offset > reach || offset >= best) break;
        vec4 left = texture2D(inputImageTexture, textureCoordinate - offset * dx);
        vec4 right = texture2D(inputImageTexture, textureCoordinate + offset * dx);
        float codeLeft = byteOf(left.b);
        float codeRight = byteOf(right.b);
        best = min(best, candidate(codeLeft, left.a, offset, farIs(codeLeft, 0.0), farIs(codeLeft, 1.0)));
        best = min(best, candidate(codeRight, right.a, offset, nearIs(codeRight, 0.0), nearIs(codeRight, 1.0)));
    }
    return best;
}
