// Bump map: the emboss's luminance difference of two bilinear samples along the light
// direction, times amount, added onto the pixel's own colour; its alpha stays.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float angle;
uniform int height;
uniform float amount;

void main()
{
    vec2 p = filFragCoordToDocumentLocation(gl_FragCoord.xy);
    vec2 v = vec2(-cos(angle), sin(angle)) * float(height) * 0.5;
    const vec3 luma = vec3(0.299, 0.587, 0.114);
    float a = dot(filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, p - v).rgb, luma);
    float b = dot(filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, p + v).rgb, luma);
    vec4 pixel = filTexture2DAtDocumentLocation(inputImageTexture, p);
    gl_FragColor = vec4(clamp(pixel.rgb + (a - b) * amount, 0.0, 1.0), pixel.a);
}
