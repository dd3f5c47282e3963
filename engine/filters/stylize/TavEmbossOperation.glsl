// Emboss: the difference of two bilinear samples height / 2 before and after the pixel along the
// light direction, times amount, around mid grey; on the luminance unless color. The pixel keeps
// its own alpha.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float angle;
uniform int height;
uniform float amount;
uniform int color;

void main()
{
    vec2 p = filFragCoordToDocumentLocation(gl_FragCoord.xy);
    vec2 v = vec2(-cos(angle), sin(angle)) * float(height) * 0.5;
    vec3 a = filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, p - v).rgb;
    vec3 b = filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, p + v).rgb;
    if (color == 0) {
        const vec3 luma = vec3(0.299, 0.587, 0.114);
        a = vec3(dot(a, luma));
        b = vec3(dot(b, luma));
    }
    gl_FragColor = vec4(clamp((a - b) * amount + 0.5, 0.0, 1.0), filTexture2DAtDocumentLocation(inputImageTexture, p).a);
}
