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
// its neighbour towards us when that neighbour is empty, beyond it when it is full. Before us
// (above, left) that neighbour is the code's far one, after us (below, right) its near one.
float candidate(vec2 record, float i, bool before)
{
    float d = byteOf(record.x);
    float u = record.y;
    if (!isEdgeCode(d)) return sqrt(d * d + i * i) + u;
    float far = floor((254.0 - d) / 3.0);
    float facing = before ? far : 254.0 - d - 3.0 * far;
    if (facing == 0.0) return i + u;
    if (facing == 1.0) return i + 1.0 - u;
    return kNothingFound;
}

// The best distance through the records along step (their pair of channels being those measured
// across it), from best; every candidate at offset i is at least i, so the sweep stops once the
// offset reaches the best.
float sweep(vec2 step, bool rowRecords, float reach, float best)
{
    for (int i = 1; i < 1024; ++i) {
        float offset = float(i);
        if (offset > reach || offset >= best) break;
        vec4 before = texture2D(inputImageTexture, textureCoordinate - offset * step);
        vec4 after = texture2D(inputImageTexture, textureCoordinate + offset * step);
        best = min(best, candidate(rowRecords ? before.rg : before.ba, offset, true));
        best = min(best, candidate(rowRecords ? after.rg : after.ba, offset, false));
    }
    return best;
}

// D from the records of the pixel's column (their row distances) and of its row (their column
// distances); the pixel's own record takes no part, except for a source pixel without a source
// within reach of it, which lies at its own uncovered fraction rather than nowhere. An edge pixel
// of the centred mode is at 0.
float distanceFromRecords(float reach)
{
    vec4 own = texture2D(inputImageTexture, textureCoordinate);
    if (isEdgeCode(byteOf(own.r))) return 0.0;
    float best = sweep(vec2(0.0, 1.0 / float(textureHeight)), true, reach, kNothingFound);
    best = sweep(vec2(1.0 / float(textureWidth), 0.0), false, reach, best);
    bool loneSource = best >= kNothingFound && position != 3 && byteOf(own.r) == 0.0;
    return loneSource ? own.g : best;
}
