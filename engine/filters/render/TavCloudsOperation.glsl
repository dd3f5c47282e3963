// Clouds: octaves of gradient noise on a lattice hashed from the seed, toned and blended with the
// layer's colour; opaque. Every octave of a seamless cloud has a whole number of cells across the
// image, at least one, and its lattice corners wrap, so the result repeats with the image size.
_FILTER_LOCATIONS_FUNCTIONS_
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float size;
uniform float ratio;
uniform int turbulence;
uniform int colors;
uniform int seamless;
uniform int octaves;
uniform float brightness;
uniform float contrast;
uniform float details;
uniform int blending;

const int kMostOctaves = 10;

vec2 fade(vec2 t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
float mod289(float x) { return x - floor(x / 289.0) * 289.0; }
float permute(float x) { return mod289((34.0 * x + 1.0) * x); }
// a − n·trunc(a / n) of whole numbers held as floats.
vec2 wrapCell(vec2 a, vec2 n) { return a - n * vec2(ivec2(a / n)); }

vec2 imageSize() { return vec2(float(imageWidth), float(imageHeight)); }
// Whole cells per image for a seamless cloud: never none, which would divide by zero.
vec2 wholeCells(vec2 c) { return max(floor(c + 0.5), 1.0); }

float cornerRandom(vec2 k, float z) { return filRandomFromLocation(k / imageSize() * z + z) - 0.5; }
vec2 cornerGradient(vec2 k, float z) { return vec2(cornerRandom(k, z), cornerRandom(k, z * 0.234567)); }

float gradientNoise(vec2 x, vec2 c, float z)
{
    vec2 l = x * c;
    vec2 i = floor(l);
    vec2 f = l - i;
    vec2 i0 = i;
    vec2 i1 = i + 1.0;
    if (seamless == 1) {
        vec2 n = wholeCells(c);
        i0 = wrapCell(i0, n);
        i1 = wrapCell(i1, n);
    }
    float v00 = dot(cornerGradient(i0, z), f);
    float v10 = dot(cornerGradient(vec2(i1.x, i0.y), z), f - vec2(1.0, 0.0));
    float v01 = dot(cornerGradient(vec2(i0.x, i1.y), z), f - vec2(0.0, 1.0));
    float v11 = dot(cornerGradient(i1, z), f - vec2(1.0, 1.0));
    vec2 u = fade(f);
    return mix(mix(v00, v10, u.x), mix(v01, v11, u.x), u.y) * 3.0;
}

vec3 brightnessContrast(vec3 x)
{
    x = clamp(x + brightness, -1.0, 1.0);
    if (contrast < 0.0) return x * (1.0 + contrast);
    float slope = 1.0 + contrast * contrast * contrast * contrast * 124.0;
    vec3 t = pow((x + 1.0) * 0.5, vec3(slope));
    vec3 s = pow((1.0 - x) * 0.5, vec3(slope));
    return 2.0 * t / (t + s) - 1.0;
}

vec3 blendWithLayer(vec3 b, vec3 f)
{
    if (blending == 20) return abs(b - f);
    if (blending == 3) return min(b, f);
    if (blending == 4) return b * f;
    if (blending == 8) return max(b, f);
    if (blending == 9) return b + f - b * f;
    if (blending == 13) return mix(2.0 * b * f, 1.0 - 2.0 * (1.0 - b) * (1.0 - f), step(0.5, b));
    return f;
}

void main()
{
    vec2 p = filFragCoordToDocumentLocation(gl_FragCoord.xy);
    vec2 image = imageSize();
    vec2 s0 = vec2(1.0);
    if (image.x > image.y) s0.y = image.y / image.x;
    else s0.x = image.x / image.y;
    if (ratio > 0.0) s0.y = ratio > 0.999 ? image.y : s0.y / (1.0 - ratio);
    else s0.x = ratio < -0.999 ? image.x : s0.x / (1.0 + ratio);
    vec2 c = s0 * max(image.x, image.y) / size;

    vec3 sum = vec3(0.0);
    float weightSum = 0.0;
    float w = 1.0;
    float r = permute(randomSeed);
    for (int octave = 0; octave < kMostOctaves; ++octave) {
        if (octave >= octaves) break;
        if (seamless == 1) c = wholeCells(c);
        vec2 q;
        q.x = p.x + r / c.x;
        r = permute(r);
        q.y = p.y + r / c.y;
        q /= image;
        float first = gradientNoise(q, c, 1.0);
        vec3 value = colors == 1 ? vec3(first, gradientNoise(q, c, 0.123), gradientNoise(q, c, 0.789)) : vec3(first);
        if (turbulence == 1) value = abs(value);
        sum += w * value;
        weightSum += w;
        c *= 2.0;
        w *= details;
    }
    vec3 v = sum / weightSum;
    v = turbulence == 1 ? brightnessContrast(2.0 * v - 0.5) + 0.5 : (brightnessContrast(v) + 1.0) * 0.5;
    vec3 cloud = colors == 1 ? v : vec3(v.r);
    gl_FragColor = vec4(blendWithLayer(texture2D(inputImageTexture, textureCoordinate).rgb, cloud), 1.0);
}
