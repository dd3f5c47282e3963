// A pattern repeated over the picture from its origin. The pattern image (aux 1) holds
// premultiplied colour inside a one-texel border of wrapped texels, so linear filtering joins the
// repeats without seams; one pattern texel covers `scale` picture pixels.
uniform sampler2D inputImageTextureAux;
uniform int patternWidth;
uniform int patternHeight;
uniform int tileOriginXDocSpace;
uniform int tileOriginYDocSpace;
uniform int tileSizeDocSpace;

// Whether the pattern has an inside to repeat at a usable scale.
bool patternIsDrawable(float scale)
{
    return scale > 0.0 && patternWidth > 2 && patternHeight > 2;
}

// The pattern at the centre of the output pixel whose place in the tile is tileCoordinate
// (0..1), in straight colour. A transparent texel has no colour to recover: it gives
// transparent black, never the NaN a division by its zero alpha would leave.
vec4 repeatedPatternAt(vec2 tileCoordinate, float scale)
{
    vec2 size = vec2(float(patternWidth), float(patternHeight));
    vec2 p = tileCoordinate * float(tileSizeDocSpace) + vec2(float(tileOriginXDocSpace), float(tileOriginYDocSpace));
    if (scale > 1.0) p += (scale - 1.0) / 2.0;
    vec2 q = mod(p / scale, size - 2.0);
    vec4 texel = texture2D(inputImageTextureAux, (q + 1.0) / size);
    return texel.a > 0.0 ? vec4(texel.rgb / texel.a, texel.a) : vec4(0.0);
}
