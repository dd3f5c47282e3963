// The bloom on the level's document pixel grid. Phase 1 thresholds every tap and blurs along rows,
// phase 2 along columns, both only at the grid pixels (multiples of the spacing k, 1 in highest
// quality) with the curve's taps k pixels apart; phase 3 (preview only) mixes every pixel from the
// four grid pixels at or before and after it. The last phase shapes the glow with the burn curve
// and composites it over the unblurred source, input 2.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float opacity;
uniform float radius;
uniform float threshold;
uniform float burn;
uniform int blending;
uniform int colorMode;
uniform int highestQuality;

_GAUSS_CURVE_FUNCTIONS_

vec3 thresholded(vec3 c)
{
    // A threshold of 1 leaves nothing brighter than it, so nothing glows.
    if (threshold >= 1.0) return vec3(0.0);
    float y = dot(c, vec3(0.299, 0.587, 0.114));
    float pos = clamp((y - threshold) / (1.0 - threshold), 0.0, 1.0);
    if (colorMode == 1) return vec3(pos);
    if (colorMode == 2) return c * pos;
    return clamp((c - threshold) / (1.0 - threshold), 0.0, 1.0);
}

vec4 premultipliedAt(vec2 p)
{
    vec4 c = filTexture2DAtDocumentMipmapInt(inputImageTexture, ivec2(p));
    if (phase == 1) c.rgb = thresholded(c.rgb);
    return vec4(c.rgb * c.a, c.a);
}

_GAUSS_GRID_FUNCTIONS_

vec4 composited(vec3 glow)
{
    vec4 o = texture2D(inputImageTexture2, textureCoordinate2);
    vec3 g = burn > 0.0 ? 1.0 - pow(1.0 - glow, vec3(1.0 + 4.0 * burn)) : pow(glow, vec3(1.0 - 4.0 * burn));
    vec3 r;
    if (blending == 1) r = o.rgb + g - o.rgb * g;
    else if (blending == 2) r = o.rgb / max(1.0 - g, 0.0000001);
    else r = o.rgb + g;
    return vec4(clamp(o.rgb + (r - o.rgb) * opacity, 0.0, 1.0), o.a);
}

void main()
{
    float spacing = highestQuality == 1 ? 1.0 : floor(radius / 20.0 + 1.0);
    int lastPhase = highestQuality == 1 ? 2 : 3;
    vec2 p = vec2(filTextureCoordinateToDocumentMipmapInt(textureCoordinate));
    vec4 glow;
    if (phase == 3) {
        glow = filTexture2DMixedFromGridAtDocumentMipmapInt(inputImageTexture, p, spacing);
    } else {
        // Off the grid the blur is never read: the whole numbers keep the remainder exact.
        vec2 offGrid = p - floor((p + 0.5) / spacing) * spacing;
        if (phase != lastPhase && (offGrid.x > 0.5 || offGrid.y > 0.5)) {
            gl_FragColor = vec4(0.0);
            return;
        }
        glow = blurredAlongAxis(p, spacing);
    }
    gl_FragColor = phase == lastPhase ? composited(glow.rgb) : glow;
}
