// Pixelize: phase 1 averages each row over its cell of w level pixels, phase 2 each column over
// its cell of h, weighted by alpha. Cells start at multiples of their side in the level's
// document grid, left of and above the origin too; a side under one pixel passes through.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float mipmapSize;
uniform float ratio;

// The largest cell side: the size's maximum at level 1.
const int kMaximumSide = 300;

void main()
{
    float side = phase == 1 ? (ratio < 0.0 ? mipmapSize * (1.0 + ratio) : mipmapSize)
                            : (ratio > 0.0 ? mipmapSize * (1.0 - ratio) : mipmapSize);
    int w = int(side);
    if (w == 0) {
        gl_FragColor = texture2D(inputImageTexture, textureCoordinate);
        return;
    }
    ivec2 xy = filTextureCoordinateToDocumentMipmapInt(textureCoordinate);
    ivec2 stride = phase == 1 ? ivec2(1, 0) : ivec2(0, 1);
    int along = phase == 1 ? xy.x : xy.y;
    // The half keeps the floor clear of division rounding at multiples of w.
    int start = int(floor((float(along) + 0.5) / float(w))) * w;
    ivec2 first = xy + stride * (start - along);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < kMaximumSide; ++i) {
        if (i >= w) break;
        vec4 p = filTexture2DAtDocumentMipmapInt(inputImageTexture, first + stride * i);
        sum += vec4(p.rgb * p.a, p.a);
    }
    gl_FragColor = sum.a > 0.0 ? vec4(sum.rgb / sum.a, sum.a / float(w)) : vec4(0.0);
}
