// The circle waves: a rotation by angle · sin(2π · count · r) · (1 − r)², count waves from the
// centre to the rim.
_FILTER_LOCATIONS_FUNCTIONS_
uniform sampler2D inputImageTexture;
uniform vec2 center;
uniform float angle;
uniform float count;
uniform int proportional;
uniform int interpolation;
uniform float scale;
uniform float circleWavesWidth;
uniform float circleWavesHeight;

vec2 ellipticBox() { return vec2(circleWavesWidth, circleWavesHeight); }

bool ellipticMap(vec2 n, float r, out vec2 m)
{
    if (r >= 1.0) return false;
    float a = angle * sin(r * 3.14159 * 2.0 * count) * (1.0 - r) * (1.0 - r);
    m = vec2(cos(a) * n.x + sin(a) * n.y, -sin(a) * n.x + cos(a) * n.y);
    return true;
}
