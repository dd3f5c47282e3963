// The pinch: the offset scaled by sin(π/2 · r)^−k, k the amount (doubled when negative); 1 at the
// rim. The centre keeps its place, where a positive amount would divide by zero.
_FILTER_LOCATIONS_FUNCTIONS_
uniform sampler2D inputImageTexture;
uniform vec2 center;
uniform float amount;
uniform int proportional;
uniform int interpolation;
uniform float scale;
uniform float pinchWidth;
uniform float pinchHeight;

vec2 ellipticBox() { return vec2(pinchWidth, pinchHeight); }

bool ellipticMap(vec2 n, float r, out vec2 m)
{
    if (r >= 1.0) return false;
    float k = amount < 0.0 ? 2.0 * amount : amount;
    m = r > 0.0 ? pow(sin(3.14159 * 0.5 * r), -k) * n : n;
    return true;
}
