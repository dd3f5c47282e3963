// Stripes: the pixel's place across the bands, measured along the axis nearer to the bands'
// normal, folded into one period of band and gap; a one-pixel ramp on both edges of a band.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float angle;
uniform float thickness;
uniform float spacing;
uniform float stripeOpacity;
uniform vec3 color;
uniform vec2 origin;

const float kPi = 3.14159265;

void main()
{
    vec2 d = filFragCoordToDocumentLocation(gl_FragCoord.xy) + 0.5 - origin;
    float a = angle;
    float pos;
    if (abs(angle) <= 0.25 * kPi) {
        pos = d.y + d.x * tan(a);
    } else {
        a = angle > 0.25 * kPi ? 0.5 * kPi - angle : -0.5 * kPi - angle;
        pos = d.x + d.y * tan(a);
    }
    float band = thickness / cos(a);
    float period = band + spacing / cos(a);
    pos -= floor(pos / period) * period;
    float coverage = pos < 1.0 ? pos : pos <= band ? 1.0 : pos <= band + 1.0 ? band + 1.0 - pos : 0.0;
    gl_FragColor = filPaintOver(texture2D(inputImageTexture, textureCoordinate), color, coverage * stripeOpacity);
}
