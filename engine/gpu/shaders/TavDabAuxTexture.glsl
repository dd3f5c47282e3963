// The dual-brush texture (aux 3) laid over a dab's coverage once per placement and combined by
// table B: mode 2 "Texture" fixed to the document, mode 3 "Stamp" fixed to the tip. Needs the dab
// tables and the pattern library (for the tile uniforms) first, and the varyings
// textureCoordinate, textureCoordinate2 and the uniform stampSize.
uniform sampler2D inputImageTextureAux3;
uniform int auxMode;
uniform float rotatingAngle;
uniform vec2 movementVector;
uniform vec2 stampLocation;
uniform float auxStampAngle;
uniform vec2 auxSize;
uniform float auxScale;
uniform vec2 auxTextureRatio;
uniform vec2 auxOffset;
uniform int auxBlending;
uniform float auxFlow;
uniform int auxJitterCount;
uniform vec3 moreAuxData1;
uniform vec3 moreAuxData2;
uniform vec3 moreAuxData3;
uniform vec3 moreAuxData4;
uniform vec3 moreAuxData5;
uniform vec3 moreAuxData6;
uniform vec3 moreAuxData7;
uniform vec3 moreAuxData8;
uniform vec3 moreAuxData9;

// One placement: data is (angle, offset x, offset y), d moves the sample in texture coordinates.
float dabAuxTexture(vec3 data, vec2 d, float a)
{
    vec2 uv;
    if (auxMode == 3) {
        vec2 q = textureCoordinate2 + d - 0.5 - movementVector * 10.0 / float(tileSizeDocSpace);
        q = dabRotate(q * auxTextureRatio / auxScale, data.x);
        uv = fract(q + 0.5 + data.yz);
    } else {
        vec2 p = dabDocumentLocation(textureCoordinate + d);
        p = dabRotate((p - stampLocation) / auxScale, data.x);
        vec2 m = dabRotate(movementVector, auxStampAngle);
        uv = fract((p + m) / auxSize + data.yz + 0.5);
    }
    float t = texture2D(inputImageTextureAux3, uv).r * auxFlow;
    return dabCombineTableB(a, t, auxBlending);
}

// The data of placement k: the first, then one per further copy.
vec3 dabAuxData(int k)
{
    if (k == 0) return vec3(rotatingAngle, auxOffset);
    if (k == 1) return moreAuxData1;
    if (k == 2) return moreAuxData2;
    if (k == 3) return moreAuxData3;
    if (k == 4) return moreAuxData4;
    if (k == 5) return moreAuxData5;
    if (k == 6) return moreAuxData6;
    if (k == 7) return moreAuxData7;
    if (k == 8) return moreAuxData8;
    return moreAuxData9;
}

// Every placement in order (at most ten). A loop that stops at the count, rather than one test
// per copy, spares the GPU the copies that are not there.
float dabAuxTextures(vec2 d, float a)
{
    for (int k = 0; k < 10; ++k) {
        if (k > 0 && k >= auxJitterCount) break;
        a = dabAuxTexture(dabAuxData(k), d, a);
    }
    return a;
}
