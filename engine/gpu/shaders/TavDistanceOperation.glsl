// The band mask of the distance kernel, in two phases.
// Phase 1 writes a distance record per pixel (TavDistanceRecords.glsl), searching radius + 1
// pixels along its row and column; the centred mode (position 3) marks the edge pixels instead.
// Phase 2 joins each record with those of its column (their row distances) and of its row (their
// column distances) into D, and turns D into the band value.
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform int textureWidth;
uniform int textureHeight;
uniform float radius;
uniform float smoothness;
uniform int position;
uniform int invertOutput;
uniform int phase;

_DISTANCE_RECORD_FUNCTIONS_

void main()
{
    float r = position == 3 ? radius / 2.0 : radius;
    float reach = r + 1.0;
    if (phase == 1) {
        gl_FragColor = distanceRecord(reach);
        return;
    }
    float d = distanceFromRecords(reach);
    float v = 1.0 - d / reach;
    // Smoothness 0 (hardness 1) leaves no ramp: every pixel short of the reach is opaque.
    if (v > smoothness) v = 1.0;
    else v = smoothness > 0.0 ? v / smoothness : 0.0;
    float overlap = reach - d;
    if (overlap < 0.0) v = 0.0;
    else if (overlap < 1.0) v *= overlap;
    v = clamp(v, 0.0, 1.0);
    if (invertOutput == 1) v = 1.0 - v;
    gl_FragColor = vec4(0.0, 0.0, 0.0, v);
}
