// The outline of a tip raster (input 1, red) for the brush cursor: opaque black where the tip's
// edge runs, opaque white around that, transparent elsewhere.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
_FILTER_LOCATIONS_FUNCTIONS_

bool dabOn(ivec2 p) { return filTexture2DAtTextureCoordinateInt(inputImageTexture, p).r > 0.0; }

// Exactly one of the two texels is covered.
bool dabSplit(ivec2 p, ivec2 d) { return dabOn(p + d) != dabOn(p - d); }

// An edge runs through p when one of the four pairs of opposite neighbours is split.
bool dabEdge(ivec2 p)
{
    return dabSplit(p, ivec2(1, 0)) || dabSplit(p, ivec2(0, 1)) || dabSplit(p, ivec2(1, 1)) || dabSplit(p, ivec2(1, -1));
}

void main()
{
    ivec2 p = filTextureCoordinateInt(textureCoordinate);
    if (dabEdge(p)) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            if ((x != 0 || y != 0) && dabEdge(p + ivec2(x, y))) {
                gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0);
                return;
            }
    gl_FragColor = vec4(0.0);
}
