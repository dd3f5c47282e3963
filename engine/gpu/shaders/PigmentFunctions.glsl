// Pigment mixing through the pigment table (bound with linear filtering, so lookups interpolate
// within a tile and these functions interpolate between tiles). The forward region (the table's
// top-left 512 x 512) maps a colour to concentrations (A, B, C), and the reverse region (the bottom
// half) maps concentrations back to a colour.
uniform sampler2D inputImageTexturePigmentLUT;

// Column and row of a tile number. Half a step keeps a quotient that lands just below a whole
// number from choosing the tile before.
vec2 pigmentTile(float number, float tilesPerRow)
{
    float row = floor((number + 0.5) / tilesPerRow);
    return vec2(number - tilesPerRow * row, row);
}

// Colour to concentrations (A, B, C): 64 steps per channel, the tile chosen by blue.
vec3 getLUTColor(vec3 color)
{
    float s = color.b * 63.0;
    vec2 inTile = vec2(0.5 / 512.0) + (1.0 / 8.0 - 1.0 / 512.0) * color.rg;
    vec2 region = vec2(0.2962962963, 0.1481481482);
    vec2 p1 = (pigmentTile(floor(s), 8.0) / 8.0 + inTile) * region;
    vec2 p2 = (pigmentTile(ceil(s), 8.0) / 8.0 + inTile) * region;
    return mix(texture2D(inputImageTexturePigmentLUT, p1), texture2D(inputImageTexturePigmentLUT, p2), fract(s)).rgb;
}

// Concentrations (A, B, C) to colour: 144 steps per concentration, the tile chosen by C.
vec3 getLUTColor2(vec3 pigments)
{
    float s = pigments.b * 143.0;
    vec2 inTile = vec2(0.5 / 1728.0) + (1.0 / 12.0 - 1.0 / 1728.0) * pigments.rg;
    vec2 p1 = pigmentTile(floor(s), 12.0) / 12.0 + inTile;
    vec2 p2 = pigmentTile(ceil(s), 12.0) / 12.0 + inTile;
    p1.y = 0.5 + p1.y * 0.5;
    p2.y = 0.5 + p2.y * 0.5;
    return mix(texture2D(inputImageTexturePigmentLUT, p1), texture2D(inputImageTexturePigmentLUT, p2), fract(s)).rgb;
}

// Mixes color1 into color0 by t as paint. The residuals (what the tables miss of each colour) are
// mixed along, so t = 0 and t = 1 give the two colours back, also outside the pigments' gamut.
vec3 pigment_mix(vec3 color0, vec3 color1, float t)
{
    vec3 p0 = getLUTColor(clamp(color0, 0.0, 1.0));
    vec3 e0 = color0 - getLUTColor2(p0);
    vec3 p1 = getLUTColor(clamp(color1, 0.0, 1.0));
    vec3 e1 = color1 - getLUTColor2(p1);
    return clamp(getLUTColor2(mix(p0, p1, t)) + mix(e0, e1, t), 0.0, 1.0);
}

// As pigment_mix, with paint of color1 mixed into a partly transparent color0: color0's share
// is weighted by its alpha. The caller keeps mix(color0.a, 1.0, t) above 0.
vec3 pigment_mix2(vec4 color0, vec3 color1, float t)
{
    float a = color0.a;
    float resAlpha = mix(a, 1.0, t);
    vec3 p0 = getLUTColor(clamp(color0.rgb, 0.0, 1.0));
    vec3 e0 = color0.rgb - getLUTColor2(p0);
    vec3 p1 = getLUTColor(clamp(color1, 0.0, 1.0));
    vec3 e1 = color1 - getLUTColor2(p1);
    return clamp(getLUTColor2(mix(p0 * a, p1, t) / resAlpha) + mix(e0 * a, e1, t) / resAlpha, 0.0, 1.0);
}
