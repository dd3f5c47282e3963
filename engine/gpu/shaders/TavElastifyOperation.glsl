// The liquified layer: each pixel shows the layer's source (aux 2, the layer's rect scaled to the
// texture) at its own location plus the displacement the vector field (aux 1) holds there, in
// document pixels: the stored vector / storingMultiplier x pixelsPerVector x multiplier. Reads
// outside the layer are transparent, or repeat the edge pixels with clampedEdges.
_FILTER_LOCATIONS_FUNCTIONS_
uniform sampler2D inputImageTextureAux;
uniform sampler2D inputImageTextureAux2;
uniform vec2 elastifyBoundsOrigin;
uniform vec2 elastifyBoundsSize;
uniform float storingMultiplier;
uniform float pixelsPerVector;
uniform float multiplier;
uniform int clampedEdges;
uniform int interpolation;
uniform int showOriginal;

// The source's layer pixel c (whole numbers).
vec4 sourcePixel(vec2 c)
{
    if (clampedEdges == 1) c = clamp(c, vec2(0.0), filLayerSize() - 1.0);
    vec2 t = (c + 0.5) / filLayerSize();
    if (filOutsideUnit(t)) return vec4(0.0);
    return texture2D(inputImageTextureAux2, t);
}

// The source at a position in layer pixels, nearest or bilinear between pixel centres.
vec4 sourceAt(vec2 p)
{
    if (interpolation == 0) return sourcePixel(floor(p));
    vec2 q = p - 0.5;
    vec2 q0 = floor(q);
    return filLinearInterpolationVec4(sourcePixel(q0), sourcePixel(q0 + vec2(1.0, 0.0)), sourcePixel(q0 + vec2(0.0, 1.0)),
                                      sourcePixel(q0 + vec2(1.0, 1.0)), q - q0);
}

void main()
{
    vec2 p = filFragCoordToDocumentLocation(gl_FragCoord.xy);
    if (showOriginal == 0) {
        vec2 cell = (p - elastifyBoundsOrigin) / elastifyBoundsSize * vectorsSize;
        p += elastifyStoredAtPosition(inputImageTextureAux, cell) / storingMultiplier * pixelsPerVector * multiplier;
    }
    gl_FragColor = sourceAt(p - filLayerOrigin());
}
