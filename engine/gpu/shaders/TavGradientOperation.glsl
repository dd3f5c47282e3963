// A gradient at the document position, its colours read from a 2048-entry strip (aux 1, 2048 x 2:
// row 0 the high part, row 1 the low part of each entry, value = high + low / 255).
varying vec2 textureCoordinate;
uniform sampler2D inputImageTextureAux;
uniform int shape;
uniform int repeat;
uniform int invert;
uniform int dither;
uniform float ditherSeed;
uniform vec2 origin;
uniform float distance;
uniform vec2 vector;
uniform int imageWidth;
uniform int imageHeight;
uniform int tileSize;
uniform int tileOriginXDocSpace;
uniform int tileOriginYDocSpace;
uniform int tileSizeDocSpace;

const float PI = 3.14159;

// The angle of a, from the two-argument arc tangent taking a.x first.
float theta(vec2 a)
{
    return atan(a.x, a.y);
}

float radar(vec2 q, vec2 v)
{
    float beta = theta(v) - theta(q);
    if (beta < 0.0) beta += 2.0 * PI;
    return beta / (2.0 * PI);
}

float location(vec2 q, vec2 v, float d)
{
    if (shape == 1) return dot(q, v) / d;
    if (shape == 2) return abs(dot(q, v)) / d;
    if (shape == 3) return length(q) / d;
    if (shape == 4) {
        float phi = theta(v) + PI / 4.0;
        float x = q.x * cos(phi) - q.y * sin(phi);
        float y = q.x * sin(phi) + q.y * cos(phi);
        return max(abs(x), abs(y)) * 1.41421 / d;
    }
    if (shape == 5) return radar(q, v);
    if (shape == 6) {
        float r = radar(q, v);
        return r < 0.5 ? r * 2.0 : (1.0 - r) * 2.0;
    }
    return 0.0;
}

float repeated(float l)
{
    if (repeat == 1) return clamp(l, 0.0, 1.0);
    if (repeat == 2) return l - floor(l);
    if (repeat == 3) {
        l = abs(l);
        return mod(l, 2.0) <= 1.0 ? l - floor(l) : 1.0 - l + floor(l);
    }
    return l;
}

vec4 entry(float x)
{
    return texture2D(inputImageTextureAux, vec2(x, 0.25)) + texture2D(inputImageTextureAux, vec2(x, 0.75)) / 255.0;
}

void main()
{
    if (distance == 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec2 tileOrigin = vec2(float(tileOriginXDocSpace), float(tileOriginYDocSpace));
    vec2 position = tileOrigin + gl_FragCoord.xy / float(tileSize) * float(tileSizeDocSpace);
    float l = repeated(location(position - origin, vector, distance));
    if (invert == 1) l = 1.0 - l;

    float steps = l * 2047.0;
    float x1 = (floor(steps) + 0.5) / 2048.0;
    vec4 color = mix(entry(x1), entry(x1 + 1.0 / 2048.0), fract(steps));

    if (dither == 1) {
        float r = fract(cos(dot(textureCoordinate * ditherSeed, vec2(23.14069263277926, 2.665144142690225))) * 123456.0);
        vec4 scaled = color * 255.0;
        color = (floor(scaled) + 1.0 - step(fract(scaled), vec4(r))) / 255.0;
    }
    gl_FragColor = color;
}
