// The brush tip: coverage of the current pixel by a round tip or by an image tip.
// The including shader declares gradation, gradationAngle, gradationCenter, gradationLength,
// hardEdgesThreshold, the sampler inputImageTexture2 and the varying textureCoordinate2.
uniform vec2 drawTileOrigin;
uniform float drawCircleDiameter;
uniform vec2 drawCircleCenter;
uniform float drawCircleHardness;
uniform float drawCircleEdgeSoftness;
uniform float drawCircleAngle;
uniform float drawCircleSqueeze;
uniform float drawCircleTiltScale;
uniform float drawCircleTiltAngle;
uniform float drawCircleRandomSeed;
uniform vec2 stampSize;

// Branch switches. A pass that knows them for a whole dab defines them as true or false before
// this library, so the compiler keeps only the branch the dab takes; otherwise each is decided
// per pixel from the uniforms.
#ifndef DAB_IMAGE_TIP
#define DAB_IMAGE_TIP (drawCircleDiameter < -0.5)
#endif
#ifndef DAB_GRADATION
#define DAB_GRADATION (gradation > 0.0)
#endif
#ifndef DAB_HARD_EDGES
#define DAB_HARD_EDGES (hardEdgesThreshold < 0.99)
#endif
#ifndef DAB_NOISE
#define DAB_NOISE (drawCircleRandomSeed >= 0.0)
#endif
#ifndef DAB_TILT
#define DAB_TILT (drawCircleTiltScale != 1.0)
#endif
#ifndef DAB_ROTATE
#define DAB_ROTATE (drawCircleAngle != 0.0 && (gradation > 0.0 || drawCircleSqueeze != 1.0))
#endif
#ifndef DAB_ROUND
#define DAB_ROUND (drawCircleSqueeze == 1.0)
#endif
#ifndef DAB_SOFT_EDGE
#define DAB_SOFT_EDGE (drawCircleEdgeSoftness > 0.01)
#endif

_PIXEL_NOISE_FUNCTIONS_

// A negative seed leaves the value alone; otherwise it moves by up to its distance from 0 or 1.
float circleOrImageBrushNoise(vec2 p, float value)
{
    if (!DAB_NOISE) return value;
    float r = pixelNoise(p * drawCircleRandomSeed) * 2.0 - 1.0;
    return value + r * min(value, 1.0 - value);
}

float circleOrImageBrushFinish(float value, float g)
{
    if (DAB_GRADATION) value *= pow(1.0 - g, gradation * 3.0);
    if (DAB_HARD_EDGES) value = value < hardEdgesThreshold ? 0.0 : 1.0;
    return circleOrImageBrushNoise(gl_FragCoord.xy, value);
}

// The tip's radius in the direction t of an ellipse with radii r.
float circleOrImageBrushRadius(vec2 r, float t) { return r.x * r.y / length(vec2(r.x * sin(t), r.y * cos(t))); }

float circleOrImageBrush(float offsetY)
{
    vec2 location = drawTileOrigin + gl_FragCoord.xy + vec2(0.0, offsetY);
    float g = 0.0;
    if (DAB_GRADATION)
        g = clamp(dot(location - gradationCenter, vec2(-sin(gradationAngle), cos(gradationAngle))) / gradationLength,
                  0.0, 1.0);

    if (DAB_IMAGE_TIP) {
        vec2 offset = vec2(0.0);
        if (offsetY > 0.1 || offsetY < -0.1)
            offset = vec2(sin(drawCircleAngle) * offsetY, cos(drawCircleAngle) * offsetY) / stampSize;
        return circleOrImageBrushFinish(texture2D(inputImageTexture2, textureCoordinate2 + offset).r, g);
    }
    if (drawCircleDiameter <= 0.0) return 0.0;

    float e = drawCircleEdgeSoftness + 0.5;
    if (e > 1.4 && e < 1.6) e = 1.0;
    float radius = drawCircleDiameter / 2.0;
    radius = radius * drawCircleHardness + radius * (1.0 - drawCircleHardness) * 1.66;
    radius = min(2000.0, radius);
    float multiplier = 1.0;
    vec2 r = vec2(radius, radius * drawCircleSqueeze);
    if (r.x < 0.5) {
        multiplier = r.x * r.x / 0.25;
        r = vec2(0.5, 0.5 * drawCircleSqueeze);
    }
    r += 0.5;

    vec2 v = location - drawCircleCenter;
    if (DAB_TILT) {
        float c = cos(drawCircleTiltAngle);
        float s = sin(drawCircleTiltAngle);
        vec2 a = vec2(v.x * c + v.y * s, v.y * c - v.x * s);
        a.y = a.y / drawCircleTiltScale;
        v = vec2(a.x * c - a.y * s, a.y * c + a.x * s);
    }
    if (DAB_ROTATE) {
        float c = cos(drawCircleAngle);
        float s = sin(drawCircleAngle);
        v = vec2(v.x * c + v.y * s, v.y * c - v.x * s);
    }

    // A round tip has the same radius in every direction.
    float t = 0.0;
    float tipRadius = r.x;
    if (!DAB_ROUND) {
        t = abs(v.x) <= 0.0001 ? 3.14159 * 0.5 : atan(v.y, v.x);
        tipRadius = circleOrImageBrushRadius(r, t);
    }
    float d = length(v / 100.0) * 100.0;
    if (d > tipRadius) return 0.0;
    float fullRadius = tipRadius * drawCircleHardness;
    float fallOff = tipRadius - fullRadius;
    float value;
    if (d < fullRadius) value = 1.0;
    else if (fallOff == 0.0) value = 0.0;
    else value = (sin((pow(1.0 - (d - fullRadius) / fallOff, 1.66) - 0.5) * 3.14159) + 1.0) / 2.0;

    if (DAB_SOFT_EDGE) {
        vec2 rE = max(vec2(0.0), r - e);
        float edgeRadius = 0.0;
        if (rE.x * rE.y > 0.001) edgeRadius = DAB_ROUND ? rE.x : circleOrImageBrushRadius(rE, t);
        if (d > edgeRadius && d < tipRadius) value *= 1.0 - (d - edgeRadius) / (tipRadius - edgeRadius);
    }
    return clamp(circleOrImageBrushFinish(value * multiplier, g), 0.0, 1.0);
}
