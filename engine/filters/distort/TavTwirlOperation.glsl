// The twirl: a rotation by angle · (1 − r)² inside the ellipse, angle at the centre, 0 at the rim.
_FILTER_LOCATIONS_FUNCTIONS_
uniform sampler2D inputImageTexture;
uniform vec2 center;
uniform float angle;
uniform int proportional;
uniform int interpolation;
uniform float scale;
uniform float twirlWidth;
uniform float twirlHeight;

vec2 ellipticBox() { return vec2(twirlWidth, twirlHeight); }

bool ellipticMap(vec2 n, float r, out vec2 m)
{
    float t = 1.0 - r;
    if (t < 0.0) return false;
    float a = angle * t * t;
    m = vec2(cos(a) * n.x + sin(a) * n.y, -sin(a) * n.x + cos(a) * n.y);
    return true;
}
