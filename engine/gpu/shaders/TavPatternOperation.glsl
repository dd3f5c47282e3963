// A repeated pattern at the document position, in straight colour. Sizes of 2 or less and scales
// of 0 or less would divide by zero: they paint nothing.
varying vec2 textureCoordinate;
_REPEATED_PATTERN_FUNCTIONS_
uniform float scale;

void main()
{
    gl_FragColor = patternIsDrawable(scale) ? repeatedPatternAt(textureCoordinate, scale) : vec4(0.0);
}
