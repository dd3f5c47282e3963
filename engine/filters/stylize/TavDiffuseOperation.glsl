// Diffuse: the pixel at its integer document position displaced by a distance up to "amount" and
// an angle, both hashed from the position, each step rounded half away from zero. The position is
// floored, so pixels left of or above the origin keep their own place at amount 0.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int amount;

// The document position of the pixel's centre, from the level's pixel grid: the same bits in
// every tile, whatever its size, so the noise hashed from it scatters overlapping tiles alike.
vec2 pixelCentreInDocument()
{
    float scale = exp2(floor(log2(float(textureWidthDocSpace) / float(textureWidth)) + 0.5));
    return (floor(filTextureCoordinateToDocumentMipmap(textureCoordinate)) + 0.5) * scale;
}

float roundedAwayFromZero(float d) { return sign(d) * floor(abs(d) + 0.5); }

void main()
{
    vec2 p = pixelCentreInDocument();
    ivec2 q = ivec2(floor(p));
    float dist = filRandomFromLocation(p) * float(amount);
    float theta = filRandomFromLocation(2.0 * p) * 2.0 * 3.14159265;
    ivec2 d = ivec2(roundedAwayFromZero(dist * cos(theta)), roundedAwayFromZero(dist * sin(theta)));
    gl_FragColor = filTexture2DAtDocumentLocationInt(inputImageTexture, q + d);
}
