// The perspective resampling: each pixel shows the input at the inverse image of its document
// location (m00 … m22, row-major, destination to source), nearest (interpolation 0) or bilinear
// on premultiplied colour. Locations outside the gathered input read as transparent.
_FILTER_LOCATIONS_FUNCTIONS_
uniform sampler2D inputImageTexture;
uniform int interpolation;
uniform float m00;
uniform float m01;
uniform float m02;
uniform float m10;
uniform float m11;
uniform float m12;
uniform float m20;
uniform float m21;
uniform float m22;

void main()
{
    vec2 p = filFragCoordToDocumentLocation(gl_FragCoord.xy);
    float w = m20 * p.x + m21 * p.y + m22;
    w = w == 0.0 ? 1.0 : 1.0 / w;
    vec2 q = vec2((m00 * p.x + m01 * p.y + m02) * w, (m10 * p.x + m11 * p.y + m12) * w);
    if (interpolation == 0)
        gl_FragColor = filTexture2DAtDocumentLocation(inputImageTexture, q);
    else
        gl_FragColor = filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, q);
}
