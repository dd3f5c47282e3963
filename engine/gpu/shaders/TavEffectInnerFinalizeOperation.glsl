// The colours of an inner effect from its mask (input 1) and the layer's content (input 2), by
// colouring mode ("reversed"): 1 the colour outside the mask, 2 the repeated pattern (or the
// colour everywhere without one), 3 the colour wherever the mask reaches, else the content's alpha, 4 the
// shadow colour (inputColor2) by input 1's red, else the highlight colour by its green; any other
// mode the colour over the mask.
varying vec2 textureCoordinate;
_REPEATED_PATTERN_FUNCTIONS_
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform vec3 inputColor;
uniform vec3 inputColor2;
uniform int reversed;
uniform int patternMono;
uniform float patternScale;

void main()
{
    vec4 mask = texture2D(inputImageTexture, textureCoordinate);
    vec3 color = inputColor;
    float alpha = mask.a;
    if (reversed == 1) {
        alpha = 1.0 - mask.a;
    } else if (reversed == 2) {
        alpha = 1.0;
        if (patternWidth > 0) {
            if (!patternIsDrawable(patternScale)) {
                gl_FragColor = vec4(0.0);
                return;
            }
            // A grey pattern is one opaque channel: its grey is the colour.
            vec4 pattern = repeatedPatternAt(textureCoordinate, patternScale);
            gl_FragColor = patternMono == 1 ? vec4(vec3(pattern.r), 1.0) : pattern;
            return;
        }
    } else if (reversed == 3) {
        // The stack masks this result with the band once more, and that mask carries the band's
        // partial coverage: within the band the colour is whole, or an antialiased edge pixel would
        // show at its coverage squared.
        alpha = mask.a > 0.0 ? 1.0 : texture2D(inputImageTexture2, textureCoordinate2).a;
    } else if (reversed == 4) {
        if (mask.r > 0.0) {
            color = inputColor2;
            alpha = mask.r;
        } else {
            alpha = mask.g > 0.0 ? mask.g : 0.0;
        }
    }
    gl_FragColor = vec4(color, alpha);
}
