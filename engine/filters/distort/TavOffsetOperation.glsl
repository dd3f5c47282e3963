// The offset: each pixel shows the input's pixel (offsetX, offsetY) document pixels before it. The
// source rect makes the input cover that pixel.
_FILTER_LOCATIONS_FUNCTIONS_
uniform sampler2D inputImageTexture;
uniform int offsetX;
uniform int offsetY;

void main()
{
    ivec2 d = filFragCoordToDocumentLocationInt(gl_FragCoord.xy);
    gl_FragColor = filTexture2DAtDocumentLocationInt(inputImageTexture, d - ivec2(offsetX, offsetY));
}
