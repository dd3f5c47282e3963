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

// A negative seed leaves the value alone; otherwise it moves by up to its distance from 0 or 1.
float circleOrImageBrushNoise(vec2 p, float value)
{
    if (drawCircleRandomSeed < 0.0) return value;
    vec2 h = fract(sin(p * drawCircleRandomSeed) * 43758.5453);
    float r = fract(sin(dot(h, vec2(12.9898, 78.233))) * 43758.5453) * 2.0 - 1.0;
    return value + r * min(value, 1.0 - value);
}

float circleOrImageBrushFinish(float value, float g)
{
    if (gradation > 0.0) value *= pow(1.0 - g, gradation * 3.0);
    if (hardEdgesThreshold < 0.99) value = value < hardEdgesThreshold ? 0.0 : 1.0;
    return circleOrImageBrushNoise(gl_FragCoord.xy, value);
}

// The tip's radius in the direction t of an ellipse with radii r.
float circleOrImageBrushRadius(vec2 r, float t) { return r.x * r.y / length(vec2(r.x * sin(t), r.y * cos(t))); }

float circleOrImageBrush(float offsetY)
{
    vec2 location = drawTileOrigin + gl_FragCoord.xy + vec2(0.0, offsetY);
    float g = 0.0;
    if (gradation > 0.0)
        g = clamp(dot(location - gradationCenter, vec2(-sin(gradationAngle), cos(gradationAngle))) / gradationLength,
                  0.0, 1.0);

    if (drawCircleDiameter < -0.5) {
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
    if (drawCircleTiltScale != 1.0) {
        float c = cos(drawCircleTiltAngle);
        float s = sin(drawCircleTiltAngle);
        vec2 a = vec2(v.x * c + v.y * s, v.y * c - v.x * s);
        a.y = a.y / drawCircleTiltScale;
        v = vec2(a.x * c - a.y * s, a.y * c + a.x * s);
    }
    if (drawCircleAngle != 0.0 && (gradation > 0.0 || drawCircleSqueeze != 1.0)) {
        float c = cos(drawCircleAngle);
        float s = sin(drawCircleAngle);
        v = vec2(v.x * c + v.y * s, v.y * c - v.x * s);
    }

    float t = abs(v.x) <= 0.0001 ? 3.14159 * 0.5 : atan(v.y, v.x);
    float tipRadius = circleOrImageBrushRadius(r, t);
    float d = length(v / 100.0) * 100.0;
    if (d > tipRadius) return 0.0;
    float fullRadius = tipRadius * drawCircleHardness;
    float fallOff = tipRadius - fullRadius;
    float value;
    if (d < fullRadius) value = 1.0;
    else if (fallOff == 0.0) value = 0.0;
    else value = (sin((pow(1.0 - (d - fullRadius) / fallOff, 1.66) - 0.5) * 3.14159) + 1.0) / 2.0;

    if (drawCircleEdgeSoftness > 0.01) {
        vec2 rE = max(vec2(0.0), r - e);
        float edgeRadius = rE.x * rE.y > 0.001 ? circleOrImageBrushRadius(rE, t) : 0.0;
        if (d > edgeRadius && d < tipRadius) value *= 1.0 - (d - edgeRadius) / (tipRadius - edgeRadius);
    }
    return clamp(circleOrImageBrushFinish(value * multiplier, g), 0.0, 1.0);
}
