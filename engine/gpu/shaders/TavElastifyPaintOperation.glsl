// One liquify dab into the vector field (input 1: a copy of the field; the output: the field).
// Modes 1-6 displace: the field is read at the displaced position and the displacement added;
// 7 scales the field towards zero; 8 mixes it with its average along a row or a column. Cells
// outside the dab's radius are copied; "resetOnly" writes zero vectors everywhere it draws. The
// pass may draw only part of the field (the dab's square): positions come from the fragment's
// place in the field, not from the quad.
uniform sampler2D inputImageTexture;
uniform int resetOnly;
uniform float storingMultiplier;
uniform float pixelsPerVector;
uniform vec2 paintLocation;
uniform vec2 paintDirection;
uniform float paintRadius;
uniform float paintStrength;
uniform int paintMode;
uniform int smoothDirection;

// The plain average of this component over the cells from -r to +r around the cell along the row
// or the column, cells outside the field left out.
float elastifySmoothed(vec2 cell, float component)
{
    int r = int(clamp(max(vectorsSize.x, vectorsSize.y) / 40.0, 1.0, 30.0));
    vec2 step = smoothDirection == 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    float sum = 0.0;
    float count = 0.0;
    for (int i = -30; i <= 30; ++i) {
        if (i < -r || i > r) continue;
        vec2 c = floor(cell) + float(i) * step;
        if (c.x < 0.0 || c.y < 0.0 || c.x >= vectorsSize.x || c.y >= vectorsSize.y) continue;
        vec2 stored = elastifyStoredAt(inputImageTexture, c);
        sum += component == 0.0 ? stored.x : stored.y;
        count += 1.0;
    }
    return sum / count / storingMultiplier;
}

void main()
{
    vec2 u = gl_FragCoord.xy;
    vec2 cell = vec2(u.x, floor(u.y / 2.0) + 0.5);
    float component = mod(floor(u.y), 2.0);
    if (resetOnly == 1) {
        gl_FragColor = elastifyEncode(0.0);
        return;
    }
    vec2 v = cell - paintLocation;
    float d = length(v);
    if (d > paintRadius) {
        gl_FragColor = texture2D(inputImageTexture, u / vec2(vectorsSize.x, 2.0 * vectorsSize.y));
        return;
    }
    float falloff = pow((cos(sqrt(d / paintRadius) * 3.14159265) + 1.0) * 0.5, 0.7);
    float k = falloff * paintStrength;
    vec2 here = elastifyStoredAtPosition(inputImageTexture, cell) / storingMultiplier;
    float old = component == 0.0 ? here.x : here.y;
    float result;
    if (paintMode == 7) {
        result = old * (1.0 - 4.0 * k);
    } else if (paintMode == 8) {
        result = old + (elastifySmoothed(cell, component) - old) * 10.0 * k;
    } else {
        vec2 D;
        if (paintMode == 1) D = -4.0 * k * paintDirection;
        else if (paintMode == 2) D = -0.5 * k * v;
        else if (paintMode == 3) D = 0.5 * k * v;
        else if (paintMode == 4) D = 0.5 * k * vec2(v.y, -v.x);
        else if (paintMode == 5) D = 0.5 * k * vec2(-v.y, v.x);
        else D = -5.0 * k * vec2(paintDirection.y, -paintDirection.x);
        vec2 displaced = elastifyStoredAtPosition(inputImageTexture, cell + D) / storingMultiplier + D;
        result = component == 0.0 ? displaced.x : displaced.y;
    }
    gl_FragColor = elastifyEncode(result * storingMultiplier);
}
