// The liquify vector field: W x H cells ("vectorsSize") in a texture of W columns and 2H rows, the
// x component of cell (x, y) in row 2y and its y component in row 2y + 1, each stored as
// n = (v + 2) / 4 in four base-255 digits. Stored values are held to [-2, 2).
uniform vec2 vectorsSize;

vec4 elastifyEncode(float v)
{
    float n = (clamp(v, -2.0, 2.0 - 1.0 / 4194304.0) + 2.0) / 4.0;
    vec4 digits = fract(n * vec4(1.0, 255.0, 65025.0, 16581375.0));
    return digits - digits.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}

float elastifyDecode(vec4 texel)
{
    vec4 digits = floor(texel * 255.0 + 0.5) / 255.0;
    return dot(digits, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0)) * 4.0 - 2.0;
}

// Both stored components of the cell (whole numbers) of the field.
vec2 elastifyStoredAt(sampler2D field, vec2 cell)
{
    vec2 size = vec2(vectorsSize.x, 2.0 * vectorsSize.y);
    vec2 texel = vec2(cell.x, 2.0 * cell.y) + 0.5;
    return vec2(elastifyDecode(texture2D(field, texel / size)), elastifyDecode(texture2D(field, (texel + vec2(0.0, 1.0)) / size)));
}

// The stored vector at a cell-space position (cell centres at half-integers): bilinear between the
// four cells around it, the position held to the grid's centres.
vec2 elastifyStoredAtPosition(sampler2D field, vec2 p)
{
    vec2 l = clamp(p - 0.5, vec2(0.0), vectorsSize - 1.0);
    vec2 l0 = floor(l);
    vec2 l1 = min(l0 + 1.0, vectorsSize - 1.0);
    vec2 f = l - l0;
    vec2 top = mix(elastifyStoredAt(field, l0), elastifyStoredAt(field, vec2(l1.x, l0.y)), f.x);
    vec2 bottom = mix(elastifyStoredAt(field, vec2(l0.x, l1.y)), elastifyStoredAt(field, l1), f.x);
    return mix(top, bottom, f.y);
}
