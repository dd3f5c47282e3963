// A repeated pattern at the document position. The pattern image has a one-texel border and holds
// premultiplied colour; the output is straight. Sizes of 2 or less and scales of 0 or less would
// divide by zero: they paint nothing.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTextureAux;
uniform float scale;
uniform int patternWidth;
uniform int patternHeight;
uniform int tileOriginXDocSpace;
uniform int tileOriginYDocSpace;
uniform int tileSizeDocSpace;

void main()
{
    vec2 size = vec2(float(patternWidth), float(patternHeight));
    if (scale <= 0.0 || size.x <= 2.0 || size.y <= 2.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec2 p = textureCoordinate * float(tileSizeDocSpace) + vec2(float(tileOriginXDocSpace), float(tileOriginYDocSpace));
    if (scale > 1.0) p += (scale - 1.0) / 2.0;
    vec2 c = mod(p / scale, size - 2.0);
    vec4 texel = texture2D(inputImageTextureAux, (c + 1.0) / size);
    gl_FragColor = texel.a > 0.0 ? vec4(texel.rgb / texel.a, texel.a) : vec4(0.0);
}
