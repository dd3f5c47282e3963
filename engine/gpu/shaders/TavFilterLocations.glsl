// Locations of filter kernels: fragment, document, layer and mipmap positions in pixels, and
// sampling at them. "Document" is document space at full resolution, "Mipmap" the pixel grid
// of the level being processed; the output texture's size is (textureWidth, textureHeight).
uniform int textureWidth;
uniform int textureHeight;
uniform int imageWidth;
uniform int imageHeight;
uniform int tileOriginXDocSpace;
uniform int tileOriginYDocSpace;
uniform int textureWidthDocSpace;
uniform int textureHeightDocSpace;
uniform int inputTileOriginXDocSpace;
uniform int inputTileOriginYDocSpace;
uniform int inputTextureWidthDocSpace;
uniform int inputTextureHeightDocSpace;
uniform int layerWidth;
uniform int layerHeight;
uniform int layerOriginX;
uniform int layerOriginY;
uniform int phase;
uniform float randomSeed;

vec2 filTextureSize() { return vec2(float(textureWidth), float(textureHeight)); }
vec2 filTileOrigin() { return vec2(float(tileOriginXDocSpace), float(tileOriginYDocSpace)); }
vec2 filTextureSizeDocSpace() { return vec2(float(textureWidthDocSpace), float(textureHeightDocSpace)); }
vec2 filInputTileOrigin() { return vec2(float(inputTileOriginXDocSpace), float(inputTileOriginYDocSpace)); }
vec2 filInputTextureSizeDocSpace() { return vec2(float(inputTextureWidthDocSpace), float(inputTextureHeightDocSpace)); }
vec2 filLayerOrigin() { return vec2(float(layerOriginX), float(layerOriginY)); }
vec2 filLayerSize() { return vec2(float(layerWidth), float(layerHeight)); }
// The tile origin in pixels of the current level.
vec2 filMipmapTileOrigin() { return filTileOrigin() * (float(textureWidth) / float(textureWidthDocSpace)); }
bool filOutsideUnit(vec2 t) { return t.x < 0.0 || t.y < 0.0 || t.x > 1.0 || t.y > 1.0; }

float filLinearInterpolationFloat(float p1, float p2, float p3, float p4, vec2 d)
{
    return (1.0 - d.y) * (p1 + d.x * (p2 - p1)) + d.y * (p3 + d.x * (p4 - p3));
}

vec3 filLinearInterpolationVec3(vec3 p1, vec3 p2, vec3 p3, vec3 p4, vec2 d)
{
    return (1.0 - d.y) * (p1 + d.x * (p2 - p1)) + d.y * (p3 + d.x * (p4 - p3));
}

// Straight-alpha colours interpolate weighted by their alphas.
vec4 filLinearInterpolationVec4(vec4 p1, vec4 p2, vec4 p3, vec4 p4, vec2 d)
{
    float alpha = filLinearInterpolationFloat(p1.a, p2.a, p3.a, p4.a, d);
    if (alpha <= 0.0) return vec4(0.0);
    vec3 colour = filLinearInterpolationVec3(p1.rgb * p1.a, p2.rgb * p2.a, p3.rgb * p3.a, p4.rgb * p4.a, d);
    return vec4(colour / alpha, alpha);
}

vec2 filFragCoordToDocumentLocation(vec2 f)
{
    return filTileOrigin() + f / filTextureSize() * filTextureSizeDocSpace();
}

vec2 filDocumentLocationToLayerLocationNorm(vec2 p) { return (p - filLayerOrigin()) / filLayerSize(); }

vec2 filFragCoordToLayerLocationNorm(vec2 f)
{
    return filDocumentLocationToLayerLocationNorm(filFragCoordToDocumentLocation(f));
}

vec2 filLayerLocationNormToDocumentLocation(vec2 n) { return n * filLayerSize() + filLayerOrigin(); }

vec2 filDocumentLocationToTextureCoordinate(vec2 p)
{
    return (p - filInputTileOrigin()) / filInputTextureSizeDocSpace();
}

vec4 filTexture2DAtDocumentLocation(sampler2D s, vec2 p)
{
    vec2 t = filDocumentLocationToTextureCoordinate(p);
    if (filOutsideUnit(t)) return vec4(0.0);
    return texture2D(s, t);
}

vec2 filLayerPixel(vec2 c, int clamped)
{
    if (clamped == 1) c = clamp(c, vec2(0.5), filLayerSize() - 0.5);
    return c;
}

vec4 filTexture2DAtLayerPixel(sampler2D s, vec2 c)
{
    vec2 t = (c + 0.5) / filLayerSize();
    if (filOutsideUnit(t)) return vec4(0.0);
    return texture2D(s, t);
}

vec4 filTexture2DAtLayerLocationNorm(sampler2D s, vec2 n, int clamped)
{
    return filTexture2DAtLayerPixel(s, filLayerPixel(floor(n * filLayerSize()), clamped));
}

vec4 filTexture2DInterpolatedAtLayerLocationNorm(sampler2D s, vec2 n, int clamped)
{
    vec2 q = n * filLayerSize() - 0.5;
    vec2 q0 = floor(q);
    vec2 d = q - q0;
    vec2 a = filLayerPixel(q0, clamped);
    vec2 b = filLayerPixel(q0 + 1.0, clamped);
    return filLinearInterpolationVec4(filTexture2DAtLayerPixel(s, a), filTexture2DAtLayerPixel(s, vec2(b.x, a.y)),
                                      filTexture2DAtLayerPixel(s, vec2(a.x, b.y)), filTexture2DAtLayerPixel(s, b), d);
}

vec4 filTexture2DInterpolatedAtDocumentLocation(sampler2D s, vec2 p)
{
    vec2 q = p - 0.5;
    vec2 q0 = floor(q);
    vec2 d = q - q0;
    vec2 c = q0 + 0.5;
    return filLinearInterpolationVec4(filTexture2DAtDocumentLocation(s, c),
                                      filTexture2DAtDocumentLocation(s, c + vec2(1.0, 0.0)),
                                      filTexture2DAtDocumentLocation(s, c + vec2(0.0, 1.0)),
                                      filTexture2DAtDocumentLocation(s, c + vec2(1.0, 1.0)), d);
}

vec2 filTextureCoordinateToDocumentMipmap(vec2 t) { return t * filTextureSize() + filMipmapTileOrigin(); }

vec4 filTexture2DAtDocumentMipmap(sampler2D s, vec2 m)
{
    return texture2D(s, (m - filMipmapTileOrigin()) / filTextureSize());
}

vec4 filTexture2DInterpolatedAtDocumentMipmap(sampler2D s, vec2 m)
{
    vec2 q = m - 0.5;
    vec2 q0 = floor(q);
    vec2 d = q - q0;
    vec2 c = q0 + 0.5;
    return filLinearInterpolationVec4(filTexture2DAtDocumentMipmap(s, c),
                                      filTexture2DAtDocumentMipmap(s, c + vec2(1.0, 0.0)),
                                      filTexture2DAtDocumentMipmap(s, c + vec2(0.0, 1.0)),
                                      filTexture2DAtDocumentMipmap(s, c + vec2(1.0, 1.0)), d);
}

ivec2 filFragCoordToDocumentLocationInt(vec2 f) { return ivec2(filFragCoordToDocumentLocation(f)); }

vec4 filTexture2DAtDocumentLocationInt(sampler2D s, ivec2 i)
{
    return texture2D(s, filDocumentLocationToTextureCoordinate(vec2(i) + 0.5));
}

ivec2 filTextureCoordinateInt(vec2 t) { return ivec2(floor(t * filTextureSize())); }

vec4 filTexture2DAtTextureCoordinateInt(sampler2D s, ivec2 i) { return texture2D(s, (vec2(i) + 0.5) / filTextureSize()); }

ivec2 filTextureCoordinateToDocumentMipmapInt(vec2 t) { return ivec2(floor(filTextureCoordinateToDocumentMipmap(t))); }

vec4 filTexture2DAtDocumentMipmapInt(sampler2D s, ivec2 i) { return filTexture2DAtDocumentMipmap(s, vec2(i) + 0.5); }

// The straight colours of the pixels at multiples of spacing around the integer mipmap position
// p, mixed bilinearly by where p lies between them: the last phase of the fast blurs' preview.
vec4 filTexture2DMixedFromGridAtDocumentMipmapInt(sampler2D s, vec2 p, float spacing)
{
    // p and spacing are whole numbers: the half keeps the floor clear of division rounding.
    vec2 p0 = floor((p + 0.5) / spacing) * spacing;
    vec2 p1 = p0 + spacing;
    vec2 f = (p - p0) / spacing;
    vec4 top = mix(filTexture2DAtDocumentMipmapInt(s, ivec2(p0)), filTexture2DAtDocumentMipmapInt(s, ivec2(p1.x, p0.y)), f.x);
    vec4 bottom = mix(filTexture2DAtDocumentMipmapInt(s, ivec2(p0.x, p1.y)), filTexture2DAtDocumentMipmapInt(s, ivec2(p1)), f.x);
    return mix(top, bottom, f.y);
}

_PIXEL_NOISE_FUNCTIONS_

float filRandomFromLocation(vec2 p) { return pixelNoise(p * randomSeed); }

float filRandomFloat() { return filRandomFromLocation(filFragCoordToDocumentLocation(gl_FragCoord.xy)); }
float filRandomFloat2() { return filRandomFromLocation(2.0 * filFragCoordToDocumentLocation(gl_FragCoord.xy)); }
float filRandomFloat3() { return filRandomFromLocation(3.0 * filFragCoordToDocumentLocation(gl_FragCoord.xy)); }

// A pattern colour k laid over the straight-alpha pixel p with coverage a: the pixel is left as it
// is where nothing covers it, and gains the coverage where it was transparent.
vec4 filPaintOver(vec4 p, vec3 k, float a)
{
    if (a <= 0.0) return p;
    float alpha = p.a + (1.0 - p.a) * a;
    return vec4(((1.0 - a) * p.rgb * p.a + a * k) / alpha, alpha);
}
