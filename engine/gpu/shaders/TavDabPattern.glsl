// The brush pattern: a one-channel texture (aux 1) tiled over the document, with its own scale,
// angle, offset, brightness, contrast and inversion, combined with a coverage by table C.
// Needs the dab tables first. Also declares the tile uniforms of dab passes.
uniform sampler2D inputImageTextureAux;
uniform int patternWidth;
uniform int patternHeight;
uniform float patternScale;
uniform float patternAngle;
uniform float patternBrightness;
uniform float patternContrastSlant;
uniform float patternOpacity;
uniform int patternInvert;
uniform int patternBlending;
uniform vec2 patternOffset;
uniform float patternEmboss;
uniform int tileOriginXDocSpace;
uniform int tileOriginYDocSpace;
uniform int tileSizeDocSpace;

// A texture coordinate of the tile as a document position in pixels.
vec2 dabDocumentLocation(vec2 c)
{
    return c * float(tileSizeDocSpace) + vec2(float(tileOriginXDocSpace), float(tileOriginYDocSpace));
}

float dabPatternValue(vec2 c)
{
    vec2 p = dabDocumentLocation(c);
    if (patternAngle != 0.0) p = dabRotate(p, patternAngle);
    if (patternScale > 1.0) p += (patternScale - 1.0) / 2.0;
    // The pattern storage has a one-pixel border that is never sampled.
    vec2 size = vec2(float(patternWidth), float(patternHeight));
    vec2 n = size - 2.0;
    vec2 q = mod(p / patternScale + floor(patternOffset * n), n);
    float v = texture2D(inputImageTextureAux, (q + 1.0) / size).r;
    if (patternContrastSlant < 1.0) {
        v = clamp((v - 0.5) * patternContrastSlant + 0.5, 0.0, 1.0);
        v = clamp(v + patternBrightness, 0.0, 1.0);
    } else {
        v = clamp(v + patternBrightness, 0.0, 1.0);
        v = clamp((v - 0.5) * patternContrastSlant + 0.5, 0.0, 1.0);
    }
    if (patternInvert == 1) v = 1.0 - v;
    return v;
}

float dabPattern(vec2 c, float a) { return dabCombineTableC(a, dabPatternValue(c), patternOpacity, patternBlending); }

// The pattern's emboss value at c for the alpha a reached after the pattern; a negative
// patternEmboss weights it by the transparency of the alpha A.
float dabPatternEmbossValue(vec2 c, float a, float A)
{
    vec2 d = vec2(0.0, patternScale / float(patternHeight));
    float e = dabPattern(c + d, a) - dabPattern(c - d, a);
    return patternEmboss < 0.0 ? -e * (1.0 - A) : e;
}
